// Base64 text as the particle files and embedded textures carry it: what decodes must encode back to a text that
// decodes to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  brio::Data bytes;
  if (!brio::base64::decode(text, bytes)) return 0;
  brio::Data again;
  const std::string coded = brio::base64::encode(bytes.getBytes(), bytes.getSize());
  if (!brio::base64::decode(coded, again) || again.getSize() != bytes.getSize()) std::abort();
  for (std::size_t i = 0; i < bytes.getSize(); ++i) {
    if (again.getBytes()[i] != bytes.getBytes()[i]) std::abort();
  }
  return 0;
}
