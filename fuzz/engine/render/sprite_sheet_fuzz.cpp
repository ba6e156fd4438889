// Sprite-sheet property lists as the sprite-frame cache reads them: the XML text, then its frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/plist.h"
#include "engine/render/sprite_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    brio::setLogSink([](brio::LogLevel, const std::string&, const std::string&) {});
    return true;
  }();
  (void)quiet;
  const brio::ValueMap sheet = brio::plist::parseValueMap(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<brio::SheetFrame> frames;
  std::string error;
  brio::readSpriteSheet(sheet, &frames, &error);
  return 0;
}
