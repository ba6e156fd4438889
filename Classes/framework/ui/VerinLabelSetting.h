// The look of a VerinLabel as one record: font, size, colours, shadow, outline, box and alignment. A plain value.
#pragma once

#include <string>

#include "engine/core/types.h"

struct VerinLabelSetting {
  std::string fontFile;        // TTF font path, through the search paths
  brio::Color4B textColor;     // text colour
  float fontSize = 0.f;        // points
  brio::Size shadowOffset;     // points, y up; (0, 0) is no shadow
  brio::Color4B shadowColor;   // shadow colour
  int outlineSize = 0;         // points; 0 or less is no outline
  brio::Color4B outlineColor;  // outline colour
  brio::Size dimensions;       // box width (also the line width for wrapping) and height; 0 leaves an axis free
  int hAlignment = 0;          // 0 left, 1 centre, 2 right
  int vAlignment = 0;          // 0 top, 1 centre, 2 bottom

  VerinLabelSetting() { init(); }
  // Back to the defaults: "fonts/cfont_l.ttf" at 28 points, white text, black shadow and outline colours, no
  // shadow, no outline, no box, top left.
  void init();
};
