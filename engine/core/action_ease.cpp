/*
 * Runs an inner interval action along a curve. The ease keeps the time, and its update hands the
 * curved progress directly to the inner update, so the inner action's own step takes no part.
 */
#include "engine/core/action_ease.h"

#include <cmath>

#include "engine/core/log.h"

namespace brio {

ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner->getDuration()), m_inner(inner) {
  m_inner->retain();
}

ActionEase::~ActionEase() { m_inner->release(); }

bool ActionEase::checkInner(const ActionInterval* inner) {
  if (inner != nullptr) return true;
  log(LogLevel::Error, "Action", "ease: no inner action");
  return false;
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_inner->startWithTarget(target);
}

void ActionEase::update(float t) { m_inner->update(ease(t)); }

void ActionEase::stop() {
  m_inner->stop();
  ActionInterval::stop();
}

bool ActionEase::checkRate(float rate) {
  // Infinity passes the > 0 test, so isfinite has to refuse it.
  if (std::isfinite(rate) && rate > 0.f) return true;
  log(LogLevel::Error, "Action", "ease: unusable rate %f", static_cast<double>(rate));
  return false;
}

}  // namespace brio
