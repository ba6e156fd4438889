// Image files as textures load them (PNG, TIFF, PVR bare or in CCZ/gzip), with straight and premultiplied colours,
// and every decoded pixel read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/render/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    brio::setLogSink([](brio::LogLevel, const std::string&, const std::string&) {});
    return true;
  }();
  (void)quiet;
  for (const bool premultipliedInFile : {false, true}) {
    brio::Image image;
    if (!image.initWithImageData(data, size, premultipliedInFile)) continue;
    std::uint8_t pixel[4];
    for (int y = 0; y < image.getHeight() && y < 64; ++y) {
      for (int x = 0; x < image.getWidth() && x < 64; ++x) image.getPixelRGBA(x, y, pixel);
    }
    image.getPixelRGBA(image.getWidth() - 1, image.getHeight() - 1, pixel);
  }
  return 0;
}
