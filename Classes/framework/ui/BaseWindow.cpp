/*
 * Plays a window's show and hide as tagged actions on the holder node. showUp and hideDown check
 * and change the state, then choose an effect by mode. Each effect ends its main sequence with a
 * call to _onShowUpFinished or _onHideDownFinished, and there the state settles and the callback
 * runs. An override that plays its own effect must reach the same finishing method, or the window
 * stays in Showing or Hiding and ignores further calls.
 */
#include "framework/ui/BaseWindow.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/action_composite.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "framework/util/GameUtils.h"

bool BaseWindow::m_isDefaultAutoSetWindowToFadeZoom = false;
int BaseWindow::m_defaultAutoSetWindowToFadeZoomSpeedLevel = 2;

namespace {

// The show and hide durations of the fade-zoom modes by speed level (any level above the table: the last row).
struct FadeZoomSpeed {
  float show;
  float hide;
};
constexpr FadeZoomSpeed kFadeZoomSpeeds[] = {{0.35f, 0.15f}, {0.5f, 0.2f}, {0.7f, 0.3f}};

FadeZoomSpeed fadeZoomSpeed(int level) {
  // Negative levels take the last row too, so the index never leaves the table.
  return level == 0 || level == 1 ? kFadeZoomSpeeds[level] : kFadeZoomSpeeds[2];
}

// action eased with E while eased is set.
template <class E>
brio::ActionInterval* easedIf(bool eased, brio::ActionInterval* action) {
  return eased ? static_cast<brio::ActionInterval*>(E::create(action)) : action;
}

}  // namespace

// --- Set-up ----------------------------------------------------------------------------------------------------

bool BaseWindow::init() {
  if (!Layer::init()) return false;
  setContentSize(brio::Director::getInstance().getVisibleSize());
  m_shieldLayer = ShieldLayer::create();
  m_uiHolder = brio::Node::create();
  if (m_shieldLayer == nullptr || m_uiHolder == nullptr) return false;
  m_shieldLayer->setFadeInOutTime(kShieldFadeTime);
  addChild(m_shieldLayer);
  m_uiHolder->setPosition(_centre());
  m_uiHolder->setCascadeOpacityEnabled(true);
  addChild(m_uiHolder);
  // Must come before _addUIItems: it sets the panel, title and button pointers to null and would
  // wipe the ones just built. Durations and modes set before init are lost here as well.
  _setDefaults();
  _addUIItems();
  m_uiHolder->setVisible(false);
  // Comes after _addUIItems so that the buttons pushed there are switched off too.
  m_keyTargetsPackage.setButtonsEnabledMerged(false);
  // Runs last because it replaces the modes and durations from _setDefaults and must find the
  // nodes that _addUIItems has built.
  if (m_isDefaultAutoSetWindowToFadeZoom) autoSetWindowSwitchModeToFadeZoom(m_defaultAutoSetWindowToFadeZoomSpeedLevel);
  return true;
}

void BaseWindow::_setDefaults() {
  m_easeEnabled = true;
  m_windowState = WindowState::Hidden;
  m_hideDownMode = kZoomFromLarge;
  m_panel = nullptr;
  m_titleLabel = nullptr;
  m_closeButton = nullptr;
  m_showUpDuration = kDefaultShowUpDuration;
  m_removeWhenHideDown = false;
  m_showUpMode = kZoomFromSmall;
  m_hideDownDuration = kDefaultHideDownDuration;
}

void BaseWindow::_addUIItems() {
  brio::Sprite* panel = brio::Sprite::create();
  panel->setCascadeOpacityEnabled(true);
  m_uiHolder->addChild(panel);
  m_panel = panel;
  m_titleLabel = VerinLabel::create();
  if (m_titleLabel != nullptr) m_panel->addChild(m_titleLabel);
  m_closeButton = SpriteButton::create();
  m_closeButton->setCallback([this] { hideDown(); });
  m_panel->addChild(m_closeButton);
  m_keyTargetsPackage.pushBackButton(m_closeButton, m_closeButton);
  m_keyTargetsPackage.setSelectedButton(m_closeButton);
}

// A negative (or not-a-number) duration counts as 0: an effect that cannot be made would never finish.
void BaseWindow::setShowUpAndHideDownDuration(float showSeconds, float hideSeconds) {
  // Zero has to be the first argument: std::max returns the first one when the comparison is
  // false, as it is for not-a-number. With the arguments swapped, such a value would pass through.
  m_showUpDuration = std::max(0.f, showSeconds);
  m_hideDownDuration = std::max(0.f, hideSeconds);
}

void BaseWindow::setWindowSwitchMode(WindowSwitchMode show, WindowSwitchMode hide) {
  m_showUpMode = show;
  m_hideDownMode = hide;
}

void BaseWindow::autoSetWindowSwitchModeToFadeZoom(int speedLevel) {
  // Opacity travels down only through nodes that pass it on, so one node without the setting would
  // keep its children fully visible during the fade. Nodes added after this call are not covered.
  GameUtils::setCascadeOpacityEnabledRecursively(m_uiHolder, true);
  setWindowSwitchMode(kFadeZoomSmall, kFadeZoomLarge);
  const FadeZoomSpeed speed = fadeZoomSpeed(speedLevel);
  setShowUpAndHideDownDuration(speed.show, speed.hide);
}

void BaseWindow::setDefaultAutoSetWindowSwitchModeToFadeZoom(bool enabled, int speedLevel) {
  m_isDefaultAutoSetWindowToFadeZoom = enabled;
  m_defaultAutoSetWindowToFadeZoomSpeedLevel = speedLevel;
}

// --- Geometry --------------------------------------------------------------------------------------------------

brio::Vec2 BaseWindow::_centre() const {
  return brio::Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f);
}

// Gives the holder position at which a panel centred on the holder lies just outside the window.
// For a 720 by 1280 window and a 400 by 300 panel, kMoveUp gives (360, -150), so the panel's top
// edge touches the window's bottom edge.
brio::Vec2 BaseWindow::_moveShowStart(WindowSwitchMode mode) const {
  const brio::Size window = getContentSize();
  const brio::Size panel = _panelSize();
  switch (mode) {
    case kMoveUp: return brio::Vec2(window.width / 2.f, -panel.height / 2.f);
    case kMoveDown: return brio::Vec2(window.width / 2.f, window.height + panel.height / 2.f);
    case kMoveLeft: return brio::Vec2(window.width + panel.width / 2.f, window.height / 2.f);
    case kMoveRight: return brio::Vec2(-panel.width / 2.f, window.height / 2.f);
    default: return m_uiHolder->getPosition();
  }
}

// A subclass must set the panel in _addUIItems; without one the effects take a panel of no size.
brio::Size BaseWindow::_panelSize() const {
  BRIO_CHECK(m_panel != nullptr);
  return m_panel != nullptr ? m_panel->getContentSize() : brio::Size();
}

// A move hide ends where the opposite move show would start.
brio::Vec2 BaseWindow::_moveHideEnd(WindowSwitchMode mode) const {
  switch (mode) {
    case kMoveUp: return _moveShowStart(kMoveDown);
    case kMoveDown: return _moveShowStart(kMoveUp);
    case kMoveLeft: return _moveShowStart(kMoveRight);
    case kMoveRight: return _moveShowStart(kMoveLeft);
    default: return _centre();
  }
}

// --- Showing ---------------------------------------------------------------------------------------------------

// The holder turns visible only after the shield has shown, so that a blurred shield does not take the window's
// own content into its picture of what lies behind it.
void BaseWindow::showUp() {
  if (getParent() == nullptr || m_windowState != WindowState::Hidden) return;
  // The screen origin is turned into the parent's coordinates: under an unscaled parent whose
  // origin stands at (100, 50) the window goes to (-100, -50).
  setPosition(getParent()->convertToNodeSpace(brio::Vec2()));
  _stopEffects();
  m_windowState = WindowState::Showing;
  m_shieldLayer->showUp();
  m_uiHolder->setVisible(true);
  m_keyTargetsPackage.pauseKeyListener();
  m_keyTargetsPackage.showUp();
  _holderEffectShowUp();
}

void BaseWindow::_holderEffectShowUp() {
  switch (m_showUpMode) {
    case kZoomFromSmall:
    case kZoomFromLarge:
      m_uiHolder->setScale(m_showUpMode == kZoomFromSmall ? 0.f : 2.f);
      _showWithScale(1.f);
      break;
    case kMoveUp:
    case kMoveDown:
    case kMoveLeft:
    case kMoveRight:
      m_uiHolder->setPosition(_moveShowStart(m_showUpMode));
      _showWithMove(_centre());
      break;
    case kFadeZoomSmall:
    case kFadeZoomLarge:
      m_uiHolder->setOpacity(0);
      m_uiHolder->setScale(m_showUpMode == kFadeZoomSmall ? 0.5f : 1.5f);
      _showWithFadeScale(1.f);
      break;
    default: _showWithMove(_centre()); break;
  }
}

// Runs two actions side by side: a fade over the first fifth of the time and the scale over all of
// it. Only the scale's sequence carries the finishing call, so the end of the fade changes no
// state.
void BaseWindow::_showWithScale(float targetScale) {
  _stopEffects();
  const float d = m_showUpDuration;
  _runEffect(brio::FadeIn::create(0.2f * d));
  brio::ActionInterval* scale = easedIf<brio::EaseBackOut>(m_easeEnabled, brio::ScaleTo::create(d, targetScale));
  _runEffect(brio::Sequence::create(scale, brio::CallFunc::create([this] { _onShowUpFinished(); })));
}

void BaseWindow::_showWithMove(const brio::Vec2& target) {
  _stopEffects();
  const float d = m_showUpDuration;
  _runEffect(brio::FadeIn::create(0.5f * d));
  brio::ActionInterval* move = easedIf<brio::EaseBackOut>(m_easeEnabled, brio::MoveTo::create(d, target));
  _runEffect(brio::Sequence::create(move, brio::CallFunc::create([this] { _onShowUpFinished(); })));
}

// The window counts as shown (its buttons work) while the wobble after the first step still runs.
void BaseWindow::_showWithFadeScale(float s) {
  _stopEffects();
  const float d = m_showUpDuration;
  // Four equal steps share the 70 % of the time left after the first one. With d = 0.7 the first
  // step takes 0.21 s and each later one 0.1225 s, 0.7 s in all, and _onShowUpFinished runs at
  // 0.21 s.
  const float step = 0.25f * (d - 0.3f * d);
  _runEffect(brio::Sequence::create({
      brio::Spawn::create(brio::FadeTo::create(0.3f * d, 255), brio::ScaleTo::create(0.3f * d, 0.9f * s, 1.1f * s)),
      brio::CallFunc::create([this] { _onShowUpFinished(); }),
      brio::ScaleTo::create(step, 1.05f * s, 0.95f * s),
      brio::ScaleTo::create(step, 0.97f * s, 1.03f * s),
      brio::ScaleTo::create(step, 1.02f * s, 0.98f * s),
      brio::ScaleTo::create(step, s, s),
  }));
}

void BaseWindow::_onShowUpFinished() {
  const brio::RefPtr<BaseWindow> keep(this);  // the callback may remove the window
  // The state changes before the callback runs, so the callback may call hideDown, which works
  // only from Shown.
  m_windowState = WindowState::Shown;
  m_keyTargetsPackage.resumeKeyListener();
  m_keyTargetsPackage.setButtonsEnabledMerged(true);
  if (m_onShowUpCallback) m_onShowUpCallback();
}

// --- Hiding ----------------------------------------------------------------------------------------------------

void BaseWindow::hideDown() {
  if (m_windowState != WindowState::Shown) return;
  // Needed after a fade-zoom show: its wobble may still be running in the Shown state and would
  // pull the scale against the hide.
  _stopEffects();
  m_windowState = WindowState::Hiding;
  m_keyTargetsPackage.pauseKeyListener();
  m_keyTargetsPackage.setButtonsEnabledMerged(false);
  _holderEffectHideDown();
}

void BaseWindow::_holderEffectHideDown() {
  switch (m_hideDownMode) {
    case kZoomFromSmall:
    case kZoomFromLarge: _hideWithScale(m_hideDownMode == kZoomFromSmall ? 2.f : 0.f); break;
    case kMoveUp:
    case kMoveDown:
    case kMoveLeft:
    case kMoveRight: _hideWithMove(_moveHideEnd(m_hideDownMode)); break;
    case kFadeZoomSmall:
    case kFadeZoomLarge: _hideWithFadeScale(m_hideDownMode == kFadeZoomSmall ? 1.5f : 0.5f); break;
    default: _hideWithMove(_centre()); break;
  }
}

void BaseWindow::_runHideFade() {
  const float d = m_hideDownDuration;
  // Waiting and fading add up to the whole hide duration, so the holder stays opaque for most of
  // the motion. With the default 0.12 s it waits 0.096 s and fades in 0.024 s.
  _runEffect(brio::Sequence::create(brio::DelayTime::create(0.8f * d), brio::FadeOut::create(0.2f * d)));
}

void BaseWindow::_hideWithScale(float targetScale) {
  // Has to come before _runHideFade, whose action carries the same tag and would be stopped with
  // the rest.
  _stopEffects();
  _runHideFade();
  brio::ActionInterval* scale = easedIf<brio::EaseBackIn>(m_easeEnabled,
                                                          brio::ScaleTo::create(m_hideDownDuration, targetScale));
  _runEffect(brio::Sequence::create(scale, brio::CallFunc::create([this] { _onHideDownFinished(); })));
}

void BaseWindow::_hideWithMove(const brio::Vec2& target) {
  _stopEffects();
  _runHideFade();
  _runEffect(brio::Sequence::create(brio::MoveTo::create(m_hideDownDuration, target),
                                    brio::CallFunc::create([this] { _onHideDownFinished(); })));
}

// Squashes the holder for 30 % of the time, then scales and fades it together for the other 70 %.
// The width and height factors a and b depend on the direction: s = 0.5 goes to 0.9 by 1.1 and
// ends at 0.45 by 0.55, while s = 1.5 goes to 0.8 by 0.9 and ends at 1.2 by 1.35.
void BaseWindow::_hideWithFadeScale(float s) {
  _stopEffects();
  const float d = m_hideDownDuration;
  const float a = s < 1.f ? 0.9f : 0.8f;
  const float b = s < 1.f ? 1.1f : 0.9f;
  _runEffect(brio::Sequence::create(
      brio::ScaleTo::create(0.3f * d, a, b),
      brio::Spawn::create(brio::FadeTo::create(0.7f * d, 0), brio::ScaleTo::create(0.7f * d, s * a, s * b)),
      brio::CallFunc::create([this] { _onHideDownFinished(); })));
}

void BaseWindow::_onHideDownFinished() {
  const brio::RefPtr<BaseWindow> keep(this);  // the callback may remove the window
  // Already Hidden when the callback runs, so a showUp from there passes the state check.
  m_windowState = WindowState::Hidden;
  m_uiHolder->setVisible(false);
  m_shieldLayer->hideDown();
  m_keyTargetsPackage.hideDown();
  if (m_removeWhenHideDown) _scheduleRemoval();
  if (m_onHideDownCallback) m_onHideDownCallback();
}

void BaseWindow::_scheduleRemoval() {
  // Runs on the window itself and without the effect tag, so _stopEffects on the holder leaves it
  // alone.
  runAction(brio::Sequence::create(brio::DelayTime::create(kRemoveDelay), brio::RemoveSelf::create(true)));
}

// --- Effects ---------------------------------------------------------------------------------------------------

void BaseWindow::_runEffect(brio::Action* action) {
  // The effect actions share this tag, so _stopEffects can end a fade and a scale together without
  // touching other actions on the holder.
  action->setTag(kEffectActionTag);
  m_uiHolder->runAction(action);
}

void BaseWindow::_stopEffects() { m_uiHolder->stopAllActionsByTag(kEffectActionTag); }
