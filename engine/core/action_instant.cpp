/*
 * Implements the actions that do their work in a single update. The base step marks the action
 * done and calls the subclass's update, which ignores its progress argument and acts on the target
 * or calls the stored function. The node actions do nothing without a target.
 */
#include "engine/core/action_instant.h"

#include "engine/core/log.h"
#include "engine/core/node.h"

namespace brio {
namespace {

template <class T>
T* autoreleased(T* action) {
  action->autorelease();
  return action;
}

}  // namespace

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  // Cleared at each start, so that the same object can run again.
  m_done = false;
}

void ActionInstant::step(float) {
  const RefPtr<Node> keepAlive(getTarget());
  // Set before update, because the called function may start this action again; setting it
  // afterwards would overwrite the false from that start.
  m_done = true;
  update(1.f);
}

bool ActionInstant::isDone() const { return m_done; }

CallFunc* CallFunc::create(std::function<void()> function) {
  // Refused here because update calls the function unchecked, and calling an empty std::function
  // throws.
  if (!function) {
    log(LogLevel::Error, "Action", "CallFunc: empty function");
    return nullptr;
  }
  return autoreleased(new CallFunc(std::move(function)));
}

CallFunc* CallFunc::clone() const { return finishClone(new CallFunc(m_function)); }

void CallFunc::update(float) { m_function(); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
  if (!function) {
    log(LogLevel::Error, "Action", "CallFuncN: empty function");
    return nullptr;
  }
  return autoreleased(new CallFuncN(std::move(function)));
}

CallFuncN* CallFuncN::clone() const { return finishClone(new CallFuncN(m_function)); }

void CallFuncN::update(float) { m_function(getTarget()); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return autoreleased(new RemoveSelf(cleanup)); }

RemoveSelf* RemoveSelf::clone() const { return finishClone(new RemoveSelf(m_cleanup)); }

void RemoveSelf::update(float) {
  // The node may lose its parent's reference here; the one held by step keeps it alive until step
  // returns.
  if (Node* node = getTarget()) node->removeFromParentAndCleanup(m_cleanup);
}

Place* Place::create(const Vec2& position) { return autoreleased(new Place(position)); }

Place* Place::clone() const { return finishClone(new Place(m_position)); }

void Place::update(float) {
  if (Node* node = getTarget()) node->setPosition(m_position);
}

Show* Show::create() { return autoreleased(new Show()); }

Show* Show::clone() const { return finishClone(new Show()); }

void Show::update(float) {
  if (Node* node = getTarget()) node->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }

Hide* Hide::clone() const { return finishClone(new Hide()); }

void Hide::update(float) {
  if (Node* node = getTarget()) node->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }

ToggleVisibility* ToggleVisibility::clone() const { return finishClone(new ToggleVisibility()); }

void ToggleVisibility::update(float) {
  // Reads the visibility when it runs, not at the start, so changes made in between count.
  if (Node* node = getTarget()) node->setVisible(!node->isVisible());
}

}  // namespace brio
