// Compressed data as textures and particle files carry it: zlib or gzip streams and CCZ containers, inflated with a
// small cap so that a bomb stops early.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/zip_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    brio::setLogSink([](brio::LogLevel, const std::string&, const std::string&) {});
    return true;
  }();
  (void)quiet;
  constexpr std::size_t kCap = 1u << 20;
  brio::zip_utils::isGzip(data, size);
  brio::zip_utils::inflateMemory(data, size, kCap);
  brio::zip_utils::inflateCCZ(data, size, kCap);
  return 0;
}
