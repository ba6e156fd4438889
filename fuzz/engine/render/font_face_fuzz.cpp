// Font files as labels open them (through a file, as the game's fonts come), then a few glyphs rendered, plain
// and outlined, with their kerning.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/render/font_face.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/kri-font-fuzz-" + std::to_string(getpid()) + ".ttf";
  static const bool quiet = [] {
    brio::setLogSink([](brio::LogLevel, const std::string&, const std::string&) {});
    return true;
  }();
  (void)quiet;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  for (const int outline : {0, 2}) {
    const auto face = brio::FontFace::open(path, 16.f, outline);
    if (!face) continue;
    brio::RenderedGlyph glyph;
    for (const char32_t c : {U'A', U'g', U'\u00e9', U'\u4e2d'}) face->renderGlyph(c, &glyph);
    face->getKerning(U'A', U'V');
  }
  std::remove(path.c_str());
  return 0;
}
