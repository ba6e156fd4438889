// The concrete listeners' handlers. Each handler is called through a local copy, so a handler may replace or clear
// itself (or its listener's other handlers) while it runs.
#include <algorithm>

#include "engine/core/event_listener.h"
#include "engine/core/event_listener_custom.h"
#include "engine/core/event_listener_keyboard.h"
#include "engine/core/event_listener_mouse.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/key_code.h"

namespace brio {

// Implements creation and delivery for the concrete listeners. Each create hands back an
// autoreleased object. The keyboard, mouse and custom versions of handle downcast the event
// without a check, so the caller must pass only events of the listener's own type; they then
// choose a handler and skip it when it is empty. The touch listener takes no part in that path and
// instead keeps a list of claimed touch ids.
EventListener::~EventListener() = default;

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  return static_cast<EventListenerTouchOneByOne*>((new EventListenerTouchOneByOne())->autorelease());
}

// Exists because the base declares handle pure virtual. The touch handlers also take a Touch,
// which this signature does not carry.
void EventListenerTouchOneByOne::handle(Event*) {}

bool EventListenerTouchOneByOne::hasClaimed(int touchId) const {
  return std::find(m_claimedTouches.begin(), m_claimedTouches.end(), touchId) != m_claimedTouches.end();
}

void EventListenerTouchOneByOne::claim(int touchId) {
  // Keeps ids unique, so claiming touch 3 twice stores it once.
  if (!hasClaimed(touchId)) m_claimedTouches.push_back(touchId);
}

void EventListenerTouchOneByOne::unclaim(int touchId) {
  // remove moves the kept ids forward and erase cuts off the tail; an id that was not claimed
  // leaves the list unchanged.
  m_claimedTouches.erase(std::remove(m_claimedTouches.begin(), m_claimedTouches.end(), touchId),
                         m_claimedTouches.end());
}

EventListenerKeyboard* EventListenerKeyboard::create() {
  return static_cast<EventListenerKeyboard*>((new EventListenerKeyboard())->autorelease());
}

void EventListenerKeyboard::handle(Event* event) {
  auto* key = static_cast<EventKeyboard*>(event);
  const auto handler = key->isPressed() ? onKeyPressed : onKeyReleased;
  if (handler) handler(key->getKeyCode(), event);
}

EventListenerMouse* EventListenerMouse::create() {
  return static_cast<EventListenerMouse*>((new EventListenerMouse())->autorelease());
}

void EventListenerMouse::handle(Event* event) {
  auto* mouse = static_cast<EventMouse*>(event);
  // Stays empty when the chosen member is unset, and the event is then ignored.
  std::function<void(EventMouse*)> handler;
  switch (mouse->getMouseEventType()) {
    case EventMouse::Kind::Down: handler = onMouseDown; break;
    case EventMouse::Kind::Up: handler = onMouseUp; break;
    case EventMouse::Kind::Move: handler = onMouseMove; break;
    case EventMouse::Kind::Scroll: handler = onMouseScroll; break;
  }
  if (handler) handler(mouse);
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
  return static_cast<EventListenerCustom*>((new EventListenerCustom(eventName, std::move(callback)))->autorelease());
}

void EventListenerCustom::handle(Event* event) {
  const auto handler = onEvent;
  if (handler) handler(static_cast<EventCustom*>(event));
}

}  // namespace brio
