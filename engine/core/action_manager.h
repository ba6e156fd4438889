// Steps the running actions of many nodes, once per frame.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"

namespace brio {

class Action;
class Node;

// Holds one reference to every running action (not to the target nodes: a node removes its own actions when it is
// cleaned up or destroyed). Adding, removing and pausing from inside an action's step, or from a callback that an
// action triggers, is safe: a removed action is never stepped again once the call returned, and an action added during
// update() is first stepped by the next update(). Engine thread only.
//
// The director's manager is scheduled on the director's scheduler at Scheduler::kPrioritySystem (INT_MIN), so actions
// step before every scheduled update, whatever its priority.
class ActionManager : public Ref {
 public:
  static ActionManager* create();
  ActionManager();
  ~ActionManager() override;

  // Retains the action and starts it on target. paused applies when the target has no running action yet;
  // otherwise the target keeps its current pause state. Adding an action that is already running is ignored.
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  // Removes the first action of target with this tag.
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();

  // The first running action of target with this tag, or nullptr. Not retained for the caller.
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  size_t getNumberOfRunningActions() const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;

  // Moves target's running actions (with their progress) and pause state to another manager.
  void transferTarget(Node* target, ActionManager* to);

  // Steps each running action of each unpaused target once by dt; stops and removes the finished ones.
  void update(float dt);

 private:
  struct TargetEntry;

  TargetEntry* find(const Node* target) const;
  TargetEntry* findOrCreate(Node* target, bool paused);
  void detachAt(TargetEntry& entry, size_t index);
  void dropTarget(TargetEntry& entry);
  void prefetchAhead(size_t index) const;
  void compact();

  std::vector<std::unique_ptr<TargetEntry>> targets_;  // in order of first action
  std::unordered_map<const Node*, TargetEntry*> byNode_;
  int updating_ = 0;        // > 0 while update() runs (update may nest through a private manager)
  bool needsCompact_ = false;
};

}  // namespace brio
