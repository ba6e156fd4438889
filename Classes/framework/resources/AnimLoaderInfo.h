// One row of the frame-animation tables: which sprite frames make the animation and how it plays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AnimLoaderInfo {
  // Frame numbers from .. to inclusive; counts down when from > to.
  struct FrameRange {
    std::int16_t from = 0;
    std::int16_t to = 0;
  };

  std::string id;
  // Sprite-frame name pattern holding one "%d" for the frame number.
  std::string res;
  std::vector<FrameRange> frames;
  // Seconds per frame.
  float interval = 0.f;
  int loop = 1;
  // Put back the sprite's earlier frame when done; an empty frame ends the animation.
  bool restore = false;
  // Points added to the offset of every frame.
  float offsetX = 0.f;
  float offsetY = 0.f;
};
