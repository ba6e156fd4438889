// One finger on the screen, and the event that carries one of its phases.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/types.h"

namespace brio {

// Locations are in GL points of the design resolution (origin bottom-left, y up). Owned by the director while the
// finger is down; retain it to keep it longer.
class Touch : public Ref {
 public:
  Touch(int id, const Vec2& location) : id_(id), start_(location), previous_(location), current_(location) {}

  int getID() const { return id_; }
  Vec2 getLocation() const { return current_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  // Movement since the previous location.
  Vec2 getDelta() const { return current_ - previous_; }

  // The previous location becomes the old current one.
  void moveTo(const Vec2& location) {
    previous_ = current_;
    current_ = location;
  }

 private:
  int id_;
  Vec2 start_;
  Vec2 previous_;
  Vec2 current_;
};

class EventTouch : public Event {
 public:
  enum class Phase { Began, Moved, Ended, Cancelled };

  EventTouch(Phase phase, Touch* touch) : Event(Type::Touch), phase_(phase), touch_(touch) {}

  Phase getPhase() const { return phase_; }
  Touch* getTouch() const { return touch_; }

 private:
  Phase phase_;
  Touch* touch_;
};

}  // namespace brio
