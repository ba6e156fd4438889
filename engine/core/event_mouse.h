// Mouse (desktop) button, movement and wheel events.
#pragma once

#include "engine/core/event.h"
#include "engine/core/types.h"

namespace brio {

class EventMouse : public Event {
 public:
  enum class Kind { Down, Up, Move, Scroll };
  enum class Button { None = -1, Left = 0, Right = 1, Middle = 2 };

  EventMouse(Kind kind, const Vec2& location) : Event(Type::Mouse), m_kind(kind), m_location(location) {}

  Kind getMouseEventType() const { return m_kind; }
  // GL points of the design resolution (y up).
  Vec2 getLocation() const { return m_location; }
  Button getMouseButton() const { return m_button; }
  void setMouseButton(Button button) { m_button = button; }
  // Wheel steps; positive y scrolls up.
  float getScrollX() const { return m_scrollX; }
  float getScrollY() const { return m_scrollY; }
  void setScrollData(float x, float y) {
    m_scrollX = x;
    m_scrollY = y;
  }

 private:
  Kind m_kind;
  Vec2 m_location;
  Button m_button = Button::None;
  float m_scrollX = 0.f;
  float m_scrollY = 0.f;
};

}  // namespace brio
