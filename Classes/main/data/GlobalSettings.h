// Screen settings of the game and its purchase-result handler. This first form holds the design and screen sizes,
// sets the design resolution at launch, and reports each payment result; crediting the player comes with the
// player's data. Static only; engine thread.
#pragma once

#include "engine/core/types.h"

struct PurchaseResult;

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

  // The standing result callback of the store's goods of group 1 (PurchaseManager calls it on the engine thread
  // for every result without a callback of its own). Statuses 0 (paid) and 1 (restored) are a payment to credit,
  // any status above 1 a failure; each is logged as "Pay Result: Success|Failed, <message>". A result without a
  // good is logged and ignored.
  static void onPurchaseStaticCallback(const PurchaseResult& result);

  GlobalSettings() = delete;
};
