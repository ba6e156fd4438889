// Actions that happen at one moment: calls, removal from the parent, placing, showing and hiding.
//
// An instant action does its work at its first step after being added (the next ActionManager update, not when it is
// added) and is done after that step. Inside a Sequence or Spawn it does its work once, when the composite's time
// reaches it. create(...) returns an autoreleased action (nullptr after logging for an unusable argument); clone()
// returns a fresh copy owned by the caller, as Action::clone says. Engine thread only.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/action_interval.h"
#include "engine/core/types.h"

namespace brio {

class ActionInstant : public FiniteTimeAction {
 public:
  ActionInstant* clone() const override = 0;
  void startWithTarget(Node* target) override;
  // Applies update(1) once; done afterwards. The target is retained during the step (see ActionInterval::step).
  void step(float dt) override;
  bool isDone() const override;

 protected:
  ActionInstant() : FiniteTimeAction(0.f) {}

 private:
  bool m_done = false;
};

// Calls a function. The function may stop actions, remove the node or run new actions.
class CallFunc : public ActionInstant {
 public:
  // nullptr (after logging) when the function is empty.
  static CallFunc* create(std::function<void()> function);
  CallFunc* clone() const override;
  void update(float t) override;

 protected:
  explicit CallFunc(std::function<void()> function) : m_function(std::move(function)) {}

 private:
  std::function<void()> m_function;
};

// Calls a function with the node the action runs on (nullptr when it runs on none).
class CallFuncN : public ActionInstant {
 public:
  // nullptr (after logging) when the function is empty.
  static CallFuncN* create(std::function<void(Node*)> function);
  CallFuncN* clone() const override;
  void update(float t) override;

 protected:
  explicit CallFuncN(std::function<void(Node*)> function) : m_function(std::move(function)) {}

 private:
  std::function<void(Node*)> m_function;
};

// Removes the node from its parent; with cleanup (the default) its actions (this one included), schedules and
// listeners stop too. Steps after it in the same frame still find the node alive.
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  RemoveSelf* clone() const override;
  void update(float t) override;

 protected:
  explicit RemoveSelf(bool cleanup) : m_cleanup(cleanup) {}

 private:
  bool m_cleanup;
};

// Sets the position.
class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  Place* clone() const override;
  void update(float t) override;

 protected:
  explicit Place(const Vec2& position) : m_position(position) {}

 private:
  Vec2 m_position;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  Show* clone() const override;
  void update(float t) override;

 protected:
  Show() = default;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  Hide* clone() const override;
  void update(float t) override;

 protected:
  Hide() = default;
};

class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  ToggleVisibility* clone() const override;
  void update(float t) override;

 protected:
  ToggleVisibility() = default;
};

}  // namespace brio
