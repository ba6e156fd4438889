// The embedded image data of particle files: bytes that should be a zlib or gzip stream of a PNG or TIFF image,
// given as the base64 text the files hold, made into a texture the way a particle node makes one.
#include <cstddef>
#include <cstdint>

#include "engine/core/base64.h"
#include "framework/ui/ParticleNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ParticleNode::createTextureWithString("fuzz", brio::base64::encode(data, size));
  ParticleNode::clearAllKeysTexture();
  return 0;
}
