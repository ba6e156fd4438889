/*
 * Resets a tutorial step and fills one in: quickSet stores its arguments, then has
 * refreshGuideByOwnType derive modes and rectangles from the tip kind.
 */
#include "framework/ui/NoviceGuideInfo.h"

void NoviceGuideInfo::init() {
  // Moving a fresh value over this one resets a field added later without naming it here.
  NoviceGuideInfo fresh;
  fresh.tipsText = std::move(tipsText);
  fresh.excludeName = std::move(excludeName);
  fresh.touchRect = touchRect;
  fresh.holeRect = holeRect;
  fresh.allowedKeys = std::move(allowedKeys);
  *this = std::move(fresh);
}

void NoviceGuideInfo::quickSet(int stepId, int tips, const std::string& target, int style, float delay,
                               const brio::Rect& rect, int x, int y, bool hide, bool close, bool whenClosed) {
  id = stepId;
  tipsType = tips;
  targetName = target;
  tipsStyle = style;
  runDelay = delay;
  touchRect = rect;
  holeRect = rect;
  tipsX = x;
  tipsY = y;
  hideOnFinish = hide;
  closeOnFinish = close;
  runWhenClosed = whenClosed;
  // Must come last, as it reads tipsType and touchRect. Keys and callbacks assigned before
  // quickSet are lost here, so assign them afterwards.
  refreshGuideByOwnType();
}

void NoviceGuideInfo::refreshGuideByOwnType() {
  finishStepMode = 0;
  areaMode = 0;
  targetMode = 0;
  keyMode = 0;
  autoNextDelay = 0.f;
  allowedKeys.clear();
  onTrigger = nullptr;
  onFinish = nullptr;
  switch (tipsType) {
    case kTipsButton:
      touchRect = brio::Rect();
      holeRect = brio::Rect();
      break;
    case kTipsArea:
      finishStepMode = 1;
      areaMode = 3;
      targetMode = 1;
      holeRect = touchRect;
      break;
    case kTipsDialog:
      finishStepMode = 4;
      targetMode = 2;
      touchRect = brio::Rect();
      holeRect = brio::Rect();
      break;
    default: break;
  }
}
