/*
 * Drives one line through fade-in, display and fade-out with two tagged action sequences, of which
 * starting one stops the other. The end of the fade-out is reported through the callback, whose
 * owner then removes the line.
 */
#include "framework/ui/NativeToastUnit.h"

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/ui/linear_layout_parameter.h"

NativeToastUnit* NativeToastUnit::create() { return brio::createAutoreleased<NativeToastUnit>(); }

bool NativeToastUnit::init() {
  if (!brio::Widget::init()) return false;
  m_label = VerinLabel::create(VerinLabelSetting());
  if (m_label == nullptr) return false;
  m_label->setAnchorPoint(brio::Vec2());
  addChild(m_label);
  setAnchorPoint(brio::Vec2(0.5f, 0.f));
  brio::LinearLayoutParameter* parameter = brio::LinearLayoutParameter::create();
  parameter->setGravity(brio::LinearLayoutParameter::Gravity::CenterHorizontal);
  setLayoutParameter(parameter);
  setCascadeOpacityEnabled(true);
  setOpacity(0);
  return true;
}

void NativeToastUnit::refreshContentSizeByLabel() { setContentSize(m_label->getContentSize()); }

void NativeToastUnit::startFadeInOut(float fadeIn, float show, float fadeOut) {
  if (getActionByTag(kFadeInOutTag) != nullptr) return;
  stopActionByTag(kFadeOutTag);
  // With 0.3, 3 and 0.3 seconds the line lasts about 3.6 seconds, unless startFadeOut is called
  // earlier from outside.
  brio::Action* sequence = brio::Sequence::create(brio::FadeIn::create(fadeIn), brio::DelayTime::create(show),
                                                  brio::CallFunc::create([this, fadeOut] { startFadeOut(fadeOut); }));
  sequence->setTag(kFadeInOutTag);
  runAction(sequence);
}

void NativeToastUnit::startFadeOut(float seconds) {
  // A line pushed out by newer ones may be asked again; the running fade goes on and the callback
  // comes once.
  if (getActionByTag(kFadeOutTag) != nullptr) return;
  // Cancels the pending delay, so a line pushed out early does not start a second fade-out later.
  stopActionByTag(kFadeInOutTag);
  brio::Action* sequence = brio::Sequence::create(brio::FadeOut::create(seconds),
                                                  brio::CallFunc::create([this] { _onFadeOutFinished(); }));
  sequence->setTag(kFadeOutTag);
  runAction(sequence);
}

// The callback may remove this unit: it runs on a copy, with the unit kept alive until it returns.
void NativeToastUnit::_onFadeOutFinished() {
  // Without a callback the line stays where it is, faded out.
  if (!m_onFadeOutFinished) return;
  const brio::RefPtr<NativeToastUnit> keep(this);
  const FadeOutFinishedCallback callback = m_onFadeOutFinished;
  callback(this);
}
