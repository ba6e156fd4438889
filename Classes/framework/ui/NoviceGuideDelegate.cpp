#include "framework/ui/NoviceGuideDelegate.h"

#include "framework/ui/NoviceGuide.h"

void NoviceGuideDelegate::goNextGuideStep() {
  if (m_guideHooked) NoviceGuide::dispatchNextStepRequest(this);
}
