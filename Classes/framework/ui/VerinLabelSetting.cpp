/*
 * Overwrites every field of the record with its default, so a used record keeps nothing of its
 * earlier look.
 */
#include "framework/ui/VerinLabelSetting.h"

void VerinLabelSetting::init() {
  fontFile = "fonts/cfont_l.ttf";
  textColor = brio::Color4B(255, 255, 255, 255);
  fontSize = 28.f;
  shadowOffset = brio::Size();
  shadowColor = brio::Color4B(0, 0, 0, 255);
  outlineSize = 0;
  outlineColor = brio::Color4B(0, 0, 0, 255);
  dimensions = brio::Size();
  hAlignment = 0;
  vAlignment = 0;
}
