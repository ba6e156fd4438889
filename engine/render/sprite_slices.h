// Nine-slice layout of a sprite: the quads that draw its texture rect with the corners at their own size, the edges
// stretched along one axis and the centre along both, to fill the sprite's content size.
#pragma once

#include <vector>

#include "engine/core/types.h"
#include "engine/render/render_command.h"

namespace brio {

// What a sprite shows and how it is cut. Sizes and offsets in points; the texture size in pixels (zero: no texture,
// every texture coordinate 0.5).
struct SpriteSlicing {
  Rect rect;              // the texture rect (stored turned 90 degrees clockwise when rotated)
  bool rotated = false;   //
  Size original;          // the untrimmed picture the rect was cut from
  Vec2 trimOffset;        // the rect's centre from the picture's centre (unflipped, y up)
  Size content;           // the size to fill
  Rect center;            // the centre part, normalised to the picture (origin top-left, y down)
  bool flippedX = false;  //
  bool flippedY = false;  //
  Size texturePixels;     //
};

// Fills quads (node space, colours untouched) with up to nine quads; parts without area are left out. Caps wider
// or taller together than the content shrink in proportion; the trimmed-away margins of the picture stay empty.
void sliceSprite(const SpriteSlicing& slicing, std::vector<Quad>& quads);

}  // namespace brio
