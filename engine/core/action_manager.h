// Steps the running actions of many nodes, once per frame.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"

namespace brio {

class Action;
class Node;

// Holds one reference to every running action (not to the target nodes: a node removes its own actions when it is
// cleaned up or destroyed). Adding, removing and pausing from inside an action's step, or from a callback that an
// action triggers, is safe: a removed action is never stepped again once the call returned, and an action added during
// update() is first stepped by the next update(). The manager's reference to an action removed while update() runs
// is dropped when update() returns. Engine thread only.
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
  // The running actions of one node. A removed action leaves a null slot until compact(); a removed target stays in
  // m_targets (marked) until compact(), but leaves m_byNode at once.
  struct TargetEntry {
    Node* target = nullptr;
    std::vector<Action*> actions;  // retained; null = removed
    size_t liveCount = 0;
    bool paused = false;
    bool removed = false;
  };
  static constexpr size_t kNotFound = static_cast<size_t>(-1);

  // Entries live by value in m_targets (one contiguous walk per frame), so they are named by index: an index stays
  // valid until compact(), a pointer or reference only until the next call that may add a target or run an action's
  // code (step, start, stop, destructor).
  size_t find(const Node* target) const;
  size_t findOrCreate(Node* target, bool paused);
  void detachAt(size_t entryIndex, size_t index);
  void dropTarget(size_t entryIndex);
  // Releases now, or at the end of update() while it runs: an action removed during update() (by itself or by
  // another one) stays alive until the loop is done with it, without a retain around every step.
  void releaseAction(Action* action);
  void releaseDeferred();
  // Steps the first actionCount actions of entry i, holding its node; stops and detaches the finished ones.
  void stepTarget(size_t i, size_t actionCount, float dt);
  static void stepHeld(Action* action, const Node* held, float dt);
  static bool isDoneHeld(const Action* action);
  // Fetches the action lists and actions of entries ahead of index, below size (at most m_targets.size()).
  void prefetchAhead(size_t index, size_t size) const;
  void compact();

  std::vector<TargetEntry> m_targets;                // in order of first action
  std::unordered_map<const Node*, size_t> m_byNode;  // index in m_targets
  std::vector<Action*> m_deferredReleases;           // removed while update() ran; released when it returns
  int m_updating = 0;  // > 0 while update() runs (update may nest through a private manager)
  bool m_needsCompact = false;
};

}  // namespace brio
