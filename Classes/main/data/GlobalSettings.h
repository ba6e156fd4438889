// Screen settings of the game. This first form holds the design and screen sizes and sets the design resolution
// at launch. Static only; engine thread.
#pragma once

#include "engine/core/types.h"

class GlobalSettings {
 public:
  // Canvas size of the layout editor, design resolution and smallest design size, in points.
  static const brio::Size GS_EDITOR_SIZE;
  static const brio::Size GS_DESIGN_SIZE;
  static const brio::Size GS_DESIGN_MIN_SIZE;
  // Visible size in design points; 0 x 0 until refreshResolution().
  static brio::Size GS_SCREEN_SIZE;
  static float GS_SCREEN_WIDTH;
  static float GS_SCREEN_HEIGHT;

  // Sets the design resolution to GS_DESIGN_SIZE with the height fixed (the width follows the window's aspect),
  // then records the visible size. The launch calls it once before the first scene.
  static void refreshResolution();

  GlobalSettings() = delete;
};
