// Mouse (desktop) button, movement and wheel events.
#pragma once

#include "engine/core/event.h"
#include "engine/core/types.h"

namespace brio {

class EventMouse : public Event {
 public:
  enum class Kind { Down, Up, Move, Scroll };
  enum class Button { None = -1, Left = 0, Right = 1, Middle = 2 };

  EventMouse(Kind kind, const Vec2& location) : Event(Type::Mouse), kind_(kind), location_(location) {}

  Kind getMouseEventType() const { return kind_; }
  // GL points of the design resolution (y up).
  Vec2 getLocation() const { return location_; }
  Button getMouseButton() const { return button_; }
  void setMouseButton(Button button) { button_ = button; }
  // Wheel steps; positive y scrolls up.
  float getScrollX() const { return scrollX_; }
  float getScrollY() const { return scrollY_; }
  void setScrollData(float x, float y) {
    scrollX_ = x;
    scrollY_ = y;
  }

 private:
  Kind kind_;
  Vec2 location_;
  Button button_ = Button::None;
  float scrollX_ = 0.f;
  float scrollY_ = 0.f;
};

}  // namespace brio
