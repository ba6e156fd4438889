#include "framework/ui/NoviceGuideDelegate.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"

void NoviceGuideDelegate::goNextGuideStep() {
  if (!m_guideHooked) return;
  brio::Director::getInstance().getEventDispatcher()->dispatchCustomEvent(kNextGuideEvent, this);
}
