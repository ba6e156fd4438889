// Particle property lists as particle nodes read them: the XML text, the emitter it sets up (embedded textures
// included), and a few seconds of emission.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/autorelease_pool.h"
#include "engine/core/log.h"
#include "engine/core/plist.h"
#include "engine/render/particle_system_quad.h"
#include "engine/render/texture_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    brio::setLogSink([](brio::LogLevel, const std::string&, const std::string&) {});
    return true;
  }();
  (void)quiet;
  const brio::ValueMap map = brio::plist::parseValueMap(std::string(reinterpret_cast<const char*>(data), size));
  if (brio::ParticleSystemQuad* system = brio::ParticleSystemQuad::create(map)) {
    for (int i = 0; i < 20; ++i) system->update(0.1f);
  }
  brio::AutoreleasePool::mainPool().clear();
  brio::TextureCache::getInstance().removeAllTextures();
  return 0;
}
