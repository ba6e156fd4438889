// Listener for mouse buttons, movement and the wheel.
#pragma once

#include <functional>

#include "engine/core/event_listener.h"
#include "engine/core/event_mouse.h"

namespace brio {

// Routes each mouse event to one of four handlers by its kind, under an id shared by all
// instances. checkAvailable is not overridden, so a listener with no handlers still counts as
// available.
class EventListenerMouse : public EventListener {
 public:
  static constexpr const char* kListenerId = "__mouse";

  static EventListenerMouse* create();
  EventListenerMouse() : EventListener(Event::Type::Mouse, kListenerId) {}

  std::function<void(EventMouse*)> onMouseDown;
  std::function<void(EventMouse*)> onMouseUp;
  std::function<void(EventMouse*)> onMouseMove;
  std::function<void(EventMouse*)> onMouseScroll;

  void handle(Event* event) override;
};

}  // namespace brio
