// Where the game's frame shows in a window of another size: scaled by one factor to fit, centred, with bars on the
// two sides where the shapes differ, never cut. Touches go back through the same mapping.
#pragma once

#include "engine/core/types.h"

namespace kri {

// Pixels of a window (origin top-left, y down) and the frame inside them.
struct FrameFit {
  // The frame of frameWidth x frameHeight pixels fitted into a window of windowWidth x windowHeight pixels. A window
  // or frame without area (a minimised window) gives the frame at (0, 0), pixel for pixel, in a window its size.
  static FrameFit of(int frameWidth, int frameHeight, int windowWidth, int windowHeight);

  // A window pixel as a pixel of the frame (origin top-left, y down); outside [0, frame size) in the bars.
  brio::Vec2 toFrame(const brio::Vec2& windowPixel) const;
  // True when the window pixel shows the frame (not a bar).
  bool shows(const brio::Vec2& windowPixel) const;
  // Distance of the frame's bottom edge from the window's bottom edge, in pixels (GL's origin is bottom-left).
  int bottom() const { return windowHeight - top - height; }

  int frameWidth = 0;
  int frameHeight = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  int left = 0;  // the frame's place in the window
  int top = 0;
  int width = 0;
  int height = 0;
};

}  // namespace kri
