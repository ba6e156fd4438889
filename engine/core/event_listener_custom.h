// Listener for the custom events of one name.
#pragma once

#include <functional>
#include <string>

#include "engine/core/event_listener.h"

namespace brio {

// Passes a custom event to the one callback given at construction. The event name doubles as the
// listener id, so listeners of different names have different ids, and an empty callback makes
// checkAvailable answer false.
class EventListenerCustom : public EventListener {
 public:
  static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);
  EventListenerCustom(const std::string& eventName, std::function<void(EventCustom*)> callback)
      : EventListener(Event::Type::Custom, eventName), onEvent(std::move(callback)) {}

  std::function<void(EventCustom*)> onEvent;

  bool checkAvailable() const override { return static_cast<bool>(onEvent); }
  void handle(Event* event) override;
};

}  // namespace brio
