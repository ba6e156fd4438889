// Text atlases as the skeleton node reads them, and the lookups of their regions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/skeleton/atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto atlas = brio::Atlas::parse(std::string(reinterpret_cast<const char*>(data), size));
  if (!atlas) return 0;
  for (const brio::AtlasRegion& region : atlas->regions()) {
    if (atlas->findRegion(region.name) == nullptr || region.page >= static_cast<int>(atlas->pages().size())) {
      __builtin_trap();
    }
  }
  return 0;
}
