/*
 * Supplies the neutral defaults: an action that ignores time, is done at once and, when stopped,
 * forgets only its current target.
 */
#include "engine/core/action.h"

namespace brio {

Action::~Action() = default;

Action* Action::clone() const { return nullptr; }

void Action::startWithTarget(Node* target) {
  m_target = target;
  m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

bool Action::isDone() const { return true; }

}  // namespace brio
