// Base of every action: something that changes a node over time, stepped once per frame by an ActionManager.
#pragma once

#include <climits>
#include <cstdint>

#include "engine/core/ref.h"

namespace brio {

class Node;

// Lifecycle as driven by ActionManager: startWithTarget(node) when added, step(dt) once per frame while not done,
// stop() once after a step leaves it done. Removing an action early (removeAction, stopAction, node cleanup) does
// NOT call stop(); it only drops the manager's reference. Engine thread only.
class Action : public Ref {
 public:
  // Every int is a valid tag (negative ones too); this one means "no tag".
  static constexpr int kNoTag = INT_MIN;

  ~Action() override;

  // A fresh, unstarted copy with the same parameters (and tag). Caller owns the returned object (count 1, not
  // autoreleased) unless the subclass documents otherwise. The base returns nullptr.
  virtual Action* clone() const;
  // Binds the action to its node (not retained) and resets its progress.
  virtual void startWithTarget(Node* target);
  // Called once when the action is done; the base clears the target.
  virtual void stop();
  // Advances by dt seconds of the manager's (scaled) time.
  virtual void step(float dt);
  // Applies progress t in [0, 1]; the base does nothing.
  virtual void update(float t);
  // True when the manager may remove the action. The base is done at once.
  virtual bool isDone() const;

  // The node the action currently moves (may differ from the original one inside composite actions).
  Node* getTarget() const { return m_target; }
  void setTarget(Node* target) { m_target = target; }
  // The node the action was started on by the manager.
  Node* getOriginalTarget() const { return m_originalTarget; }
  void setOriginalTarget(Node* target) { m_originalTarget = target; }

  int getTag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }

 protected:
  Action() = default;

  // How an ActionManager steps the action: through the virtual step() and isDone(), or, for the bases whose step()
  // is final, directly (no virtual call, and no retain of a target the manager already holds).
  enum class StepKind : std::uint8_t { Virtual, Interval, RepeatForever };
  void setStepKind(StepKind kind) { m_stepKind = kind; }

 private:
  friend class ActionManager;

  // The tag first: it fills the padding at the end of Ref, and the step kind the gap before the duration of a
  // FiniteTimeAction, so that the common actions stay within two cache lines.
  int m_tag = kNoTag;
  Node* m_target = nullptr;
  Node* m_originalTarget = nullptr;
  StepKind m_stepKind = StepKind::Virtual;
};

}  // namespace brio
