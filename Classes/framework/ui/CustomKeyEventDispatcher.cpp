/*
 * Passes key presses and releases on as custom events, and sends releases of its own when auto
 * release is on. onKeyPress and onKeyRelease filter what the keyboard listener reports, while
 * dispatchPressEvent and dispatchReleaseEvent send straight away, past the filters. update first
 * ages the events already sent and then runs down the auto-release timers, which hold the seconds
 * left for each key.
 */
#include "framework/ui/CustomKeyEventDispatcher.h"

#include <algorithm>
#include <utility>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_keyboard.h"

namespace {

brio::EventDispatcher* engineDispatcher() { return brio::Director::getInstance().getEventDispatcher(); }

}  // namespace

bool CustomKeyEventDispatcher::init() {
  if (!Node::init()) return false;
  brio::EventListenerKeyboard* keyboard = brio::EventListenerKeyboard::create();
  keyboard->onKeyPressed = [this](brio::KeyCode code, brio::Event*) { onKeyPress(code); };
  keyboard->onKeyReleased = [this](brio::KeyCode code, brio::Event*) { onKeyRelease(code); };
  engineDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
  scheduleUpdate();
  return true;
}

brio::EventListenerCustom* CustomKeyEventDispatcher::addCustomKeyListener(std::function<void(brio::EventCustom*)> f) {
  brio::EventListenerCustom* listener = brio::EventListenerCustom::create(CustomKeyEvent::kEventName, std::move(f));
  engineDispatcher()->addEventListenerWithFixedPriority(listener, 1);
  m_customListeners.emplace_back(listener);
  return listener;
}

void CustomKeyEventDispatcher::removeEventListener(brio::EventListenerCustom* listener) {
  const auto kept = std::find_if(m_customListeners.begin(), m_customListeners.end(),
                                 [listener](const auto& held) { return held.get() == listener; });
  // A listener not held here is only compared by address, never used.
  if (kept == m_customListeners.end()) return;
  if (listener->isRegistered()) engineDispatcher()->removeEventListener(listener);
  m_customListeners.erase(kept);
}

void CustomKeyEventDispatcher::clearEventListener() {
  for (const auto& listener : m_customListeners) {
    if (listener->isRegistered()) engineDispatcher()->removeEventListener(listener.get());
  }
  m_customListeners.clear();
}

void CustomKeyEventDispatcher::setAutoReleaseEnable(bool enabled) {
  if (enabled == m_autoReleaseEnabled) return;
  m_autoReleaseEnabled = enabled;
  m_autoReleaseTimers.clear();
}

void CustomKeyEventDispatcher::onKeyPress(brio::KeyCode keyCode) {
  if (m_paused || (m_dispatchPressOnlyOnceBeforeRelease && !m_releasedSinceLastPress)) return;
  if (m_autoReleaseEnabled) {
    const bool held = m_autoReleaseTimers.count(keyCode) != 0;
    // A repeated press of a held key only restarts its timer and sends nothing. With a delay of
    // 0.1 s, presses at 0 and 0.08 s bring one release at about 0.18 s.
    m_autoReleaseTimers[keyCode] = m_autoReleaseTimeDelay;
    if (held) return;
  }
  m_releasedSinceLastPress = false;
  dispatchPressEvent(keyCode);
}

void CustomKeyEventDispatcher::onKeyRelease(brio::KeyCode keyCode) {
  // Noted even while paused, otherwise a key let go during a pause would block the next press
  // under the once-only rule.
  m_releasedSinceLastPress = true;
  if (!m_paused && !m_onlyDispatchPressEvent && !m_autoReleaseEnabled) dispatchReleaseEvent(keyCode);
}

void CustomKeyEventDispatcher::dispatchPressEvent(brio::KeyCode keyCode) { dispatchKeyEvent(keyCode, true); }

void CustomKeyEventDispatcher::dispatchReleaseEvent(brio::KeyCode keyCode) { dispatchKeyEvent(keyCode, false); }

void CustomKeyEventDispatcher::dispatchKeyEvent(brio::KeyCode keyCode, bool pressed) {
  CustomKeyEvent* event = CustomKeyEvent::create(keyCode, pressed, this);
  m_events.emplace_back(event);
  engineDispatcher()->dispatchCustomEvent(CustomKeyEvent::kEventName, event);
}

void CustomKeyEventDispatcher::update(float dt) {
  // Events age before the timers run, so a release sent by a timer in this update still has its
  // two updates left.
  countDownEvents();
  if (m_autoReleaseEnabled) countDownTimers(dt);
}

void CustomKeyEventDispatcher::countDownEvents() {
  const auto done = std::remove_if(m_events.begin(), m_events.end(),
                                   [](const brio::RefPtr<CustomKeyEvent>& e) { return e->_countDownFrame(); });
  m_events.erase(done, m_events.end());
}

void CustomKeyEventDispatcher::countDownTimers(float dt) {
  // Due keys are gathered first because erasing them, or a listener calling back into this class,
  // could change the map during the loop.
  std::vector<brio::KeyCode> due;
  for (auto& [key, left] : m_autoReleaseTimers) {
    left -= dt;
    if (left <= 0.f) due.push_back(key);
  }
  for (const brio::KeyCode key : due) {
    m_autoReleaseTimers.erase(key);
    if (!m_onlyDispatchPressEvent) dispatchReleaseEvent(key);
  }
}

void CustomKeyEventDispatcher::onExit() {
  Node::onExit();
  // These listeners have a fixed priority and are not tied to this node, so they are removed by
  // hand.
  clearEventListener();
  engineDispatcher()->removeEventListenersForTarget(this);
}
