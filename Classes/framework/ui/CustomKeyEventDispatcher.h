// Turns the engine's keyboard events into the custom event "CustomKeyboard" that focus packages listen to: presses
// (and, when asked, releases) as CustomKeyEvent payloads, optionally once per press until the key is released, or
// with a release of its own a short while after the last press (auto release).
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/event_listener_custom.h"
#include "engine/core/key_code.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "framework/ui/CustomKeyEvent.h"

// Engine thread only. A node: it listens to the keyboard while it is in the running scene (scene-graph priority)
// and counts down its events and auto-release timers in its per-frame update. Leaving the scene drops every
// listener registered through it and its keyboard listener.
class CustomKeyEventDispatcher : public brio::Node {
 public:
  static CustomKeyEventDispatcher* create() { return brio::createAutoreleased<CustomKeyEventDispatcher>(); }
  bool init() override;

  // Registers f for "CustomKeyboard" with the engine's dispatcher and keeps the listener; returns it.
  brio::EventListenerCustom* addCustomKeyListener(std::function<void(brio::EventCustom*)> f);
  void removeEventListener(brio::EventListenerCustom* listener);
  void clearEventListener();

  void pauseDispatch() { m_paused = true; }
  void resumeDispatch() { m_paused = false; }
  // Default on: releases are not sent.
  void setOnlyDispatchPressEvent(bool only) { m_onlyDispatchPressEvent = only; }
  // A changed setting drops every running timer.
  void setAutoReleaseEnable(bool enabled);
  // Seconds after the last press of a key at which its auto release comes. Default 0.1.
  void setAutoReleaseTimeDelay(float seconds) { m_autoReleaseTimeDelay = seconds; }
  // While set, a press is ignored until a release came since the last one.
  void setDispatchPressOnlyOnceBeforeRelease(bool once) { m_dispatchPressOnlyOnceBeforeRelease = once; }

  // Sends one event (kept alive for two updates).
  void dispatchPressEvent(brio::KeyCode keyCode);
  void dispatchReleaseEvent(brio::KeyCode keyCode);
  void onKeyPress(brio::KeyCode keyCode);
  void onKeyRelease(brio::KeyCode keyCode);
  void update(float dt) override;
  void onExit() override;

  // Events sent and not yet let go, oldest first (tests).
  size_t getKeptEventCount() const { return m_events.size(); }

 private:
  void dispatchKeyEvent(brio::KeyCode keyCode, bool pressed);
  void countDownEvents();
  void countDownTimers(float dt);

  std::vector<brio::RefPtr<brio::EventListenerCustom>> m_customListeners;
  std::vector<brio::RefPtr<CustomKeyEvent>> m_events;
  std::map<brio::KeyCode, float> m_autoReleaseTimers;  // seconds left
  bool m_paused = false;
  bool m_onlyDispatchPressEvent = true;
  bool m_autoReleaseEnabled = false;
  bool m_releasedSinceLastPress = true;
  float m_autoReleaseTimeDelay = 0.1f;
  bool m_dispatchPressOnlyOnceBeforeRelease = false;
};
