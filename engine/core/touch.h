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
  Touch(int id, const Vec2& location) : m_id(id), m_start(location), m_previous(location), m_current(location) {}

  int getID() const { return m_id; }
  Vec2 getLocation() const { return m_current; }
  Vec2 getPreviousLocation() const { return m_previous; }
  Vec2 getStartLocation() const { return m_start; }
  // Movement since the previous location.
  Vec2 getDelta() const { return m_current - m_previous; }

  // The previous location becomes the old current one.
  void moveTo(const Vec2& location) {
    m_previous = m_current;
    m_current = location;
  }

 private:
  int m_id;
  Vec2 m_start;
  Vec2 m_previous;
  Vec2 m_current;
};

class EventTouch : public Event {
 public:
  enum class Phase { Began, Moved, Ended, Cancelled };

  EventTouch(Phase phase, Touch* touch) : Event(Type::Touch), m_phase(phase), m_touch(touch) {}

  Phase getPhase() const { return m_phase; }
  Touch* getTouch() const { return m_touch; }

 private:
  Phase m_phase;
  Touch* m_touch;
};

}  // namespace brio
