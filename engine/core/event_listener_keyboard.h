// Listener for key presses and releases.
#pragma once

#include <functional>

#include "engine/core/event_listener.h"
#include "engine/core/key_code.h"

namespace brio {

// Splits keyboard events between a press and a release handler, chosen by the event's pressed
// state. All instances share one listener id, and either handler alone is enough for
// checkAvailable to answer true.
class EventListenerKeyboard : public EventListener {
 public:
  static constexpr const char* kListenerId = "__keyboard";

  static EventListenerKeyboard* create();
  EventListenerKeyboard() : EventListener(Event::Type::Keyboard, kListenerId) {}

  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;

  bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
  void handle(Event* event) override;
};

}  // namespace brio
