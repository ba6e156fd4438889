// Reading sprite-sheet property lists into frame records, for the SpriteFrameCache.
//
// Sheet format ("metadata"/"format", 0 when the sheet has no metadata): 0 frames with x, y, width, height, offsetX,
// offsetY, originalWidth, originalHeight; 1 and 2 "frame", "offset", "sourceSize" (and "rotated" in 2) as
// "{{x,y},{w,h}}" / "{x,y}" texts; 3 "textureRect", "spriteSize", "spriteOffset", "spriteSourceSize",
// "textureRotated" and "aliases". A rotated frame is stored turned in the texture; its size is the sprite's own
// (format 3's "spriteSize", or its "textureRect" with the sides swapped back).
#pragma once

#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/core/value.h"

namespace brio {

struct SheetFrame {
  std::string name;
  Rect rect;  // as SpriteFrame takes it: origin in the texture, the sprite's own (unturned) size
  bool rotated = false;
  Vec2 offset;
  Size originalSize;
  std::vector<std::string> aliases;
};

// The frames of a sheet. False, with *error naming the sheet's fault, for a format that is not 0 to 3, "frames"
// that is not a map (or is missing), a frame that is not a map, and a rectangle, point, size or number that does
// not parse; a missing offset or original size reads as none.
bool readSpriteSheet(const ValueMap& sheet, std::vector<SheetFrame>* frames, std::string* error);

}  // namespace brio
