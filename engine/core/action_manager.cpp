#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/log.h"

namespace brio {
namespace {

// Many targets make update() bound by memory latency: later entries are fetched ahead.
constexpr size_t kPrefetchDistance = 4;

}  // namespace

ActionManager* ActionManager::create() { return static_cast<ActionManager*>((new ActionManager())->autorelease()); }

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
  for (TargetEntry& entry : targets_) {
    for (Action* action : entry.actions) {
      if (action != nullptr) action->release();
    }
  }
  for (Action* action : deferredReleases_) action->release();
}

size_t ActionManager::find(const Node* target) const {
  const auto it = byNode_.find(target);
  return it == byNode_.end() ? kNotFound : it->second;
}

size_t ActionManager::findOrCreate(Node* target, bool paused) {
  const size_t found = find(target);
  if (found != kNotFound) return found;
  TargetEntry entry;
  entry.target = target;
  entry.paused = paused;
  targets_.push_back(std::move(entry));
  byNode_[target] = targets_.size() - 1;
  return targets_.size() - 1;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (action == nullptr || target == nullptr) {
    log(LogLevel::Error, "ActionManager", "addAction without an action or target");
    return;
  }
  TargetEntry& entry = targets_[findOrCreate(target, paused)];
  if (std::find(entry.actions.begin(), entry.actions.end(), action) != entry.actions.end()) {
    log(LogLevel::Error, "ActionManager", "the action is already running");
    return;
  }
  action->retain();
  entry.actions.push_back(action);
  ++entry.liveCount;
  action->startWithTarget(target);
}

void ActionManager::releaseAction(Action* action) {
  if (updating_ > 0) {
    deferredReleases_.push_back(action);
  } else {
    action->release();
  }
}

void ActionManager::releaseDeferred() {
  // A destructor may remove (and so release) further actions: they are released at once, updating_ being 0.
  std::vector<Action*> released;
  released.swap(deferredReleases_);
  for (Action* action : released) action->release();
}

void ActionManager::detachAt(size_t entryIndex, size_t index) {
  TargetEntry& entry = targets_[entryIndex];
  Action* action = entry.actions[index];
  entry.actions[index] = nullptr;
  --entry.liveCount;
  needsCompact_ = true;
  if (entry.liveCount == 0) dropTarget(entryIndex);
  releaseAction(action);
}

void ActionManager::dropTarget(size_t entryIndex) {
  TargetEntry& entry = targets_[entryIndex];
  if (entry.removed) return;
  entry.removed = true;
  byNode_.erase(entry.target);
  needsCompact_ = true;
}

void ActionManager::removeAction(Action* action) {
  if (action == nullptr) return;
  // Normally found under its original target; a subclass that lost it is looked for everywhere.
  const size_t original = find(action->getOriginalTarget());
  if (original != kNotFound) {
    const std::vector<Action*>& actions = targets_[original].actions;
    const auto it = std::find(actions.begin(), actions.end(), action);
    if (it != actions.end()) {
      detachAt(original, static_cast<size_t>(it - actions.begin()));
      return;
    }
  }
  for (size_t i = 0; i < targets_.size(); ++i) {
    if (targets_[i].removed) continue;
    const std::vector<Action*>& actions = targets_[i].actions;
    const auto it = std::find(actions.begin(), actions.end(), action);
    if (it != actions.end()) {
      detachAt(i, static_cast<size_t>(it - actions.begin()));
      return;
    }
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  const size_t entryIndex = find(target);
  if (entryIndex == kNotFound) return;
  const std::vector<Action*>& actions = targets_[entryIndex].actions;
  for (size_t i = 0; i < actions.size(); ++i) {
    if (actions[i] != nullptr && actions[i]->getTag() == tag) {
      detachAt(entryIndex, i);
      return;
    }
  }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  const size_t entryIndex = find(target);
  if (entryIndex == kNotFound) return;
  // Entries are re-read after each removal: a released action's destructor may add targets.
  for (size_t i = 0; i < targets_[entryIndex].actions.size() && !targets_[entryIndex].removed; ++i) {
    const Action* action = targets_[entryIndex].actions[i];
    if (action != nullptr && action->getTag() == tag) detachAt(entryIndex, i);
  }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  const size_t entryIndex = find(target);
  if (entryIndex == kNotFound) return;
  dropTarget(entryIndex);
  TargetEntry& entry = targets_[entryIndex];
  // Released last: an action's destructor may remove other actions.
  std::vector<Action*> released;
  for (Action*& action : entry.actions) {
    if (action != nullptr) released.push_back(action);
    action = nullptr;
  }
  entry.liveCount = 0;
  for (Action* action : released) releaseAction(action);
}

void ActionManager::removeAllActions() {
  std::vector<Node*> targets;
  targets.reserve(byNode_.size());
  for (const auto& entry : byNode_) targets.push_back(targets_[entry.second].target);
  for (Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  const size_t entryIndex = find(target);
  if (entryIndex == kNotFound) return nullptr;
  for (Action* action : targets_[entryIndex].actions) {
    if (action != nullptr && action->getTag() == tag) return action;
  }
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  const size_t entryIndex = find(target);
  return entryIndex == kNotFound ? 0 : targets_[entryIndex].liveCount;
}

size_t ActionManager::getNumberOfRunningActions() const {
  size_t count = 0;
  for (const auto& entry : byNode_) count += targets_[entry.second].liveCount;
  return count;
}

void ActionManager::pauseTarget(Node* target) {
  const size_t entryIndex = find(target);
  if (entryIndex != kNotFound) targets_[entryIndex].paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  const size_t entryIndex = find(target);
  if (entryIndex != kNotFound) targets_[entryIndex].paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  const size_t entryIndex = find(target);
  return entryIndex != kNotFound && targets_[entryIndex].paused;
}

void ActionManager::transferTarget(Node* target, ActionManager* to) {
  const size_t entryIndex = find(target);
  if (entryIndex == kNotFound || to == nullptr || to == this) return;
  const TargetEntry& entry = targets_[entryIndex];
  TargetEntry& destination = to->targets_[to->findOrCreate(target, entry.paused)];
  destination.paused = entry.paused;
  for (Action* action : entry.actions) {
    if (action == nullptr) continue;
    // Moved with its progress: no restart.
    action->retain();
    destination.actions.push_back(action);
    ++destination.liveCount;
  }
  removeAllActionsFromTarget(target);
}

// Inlined into update(), its only caller.
__attribute__((always_inline)) inline void ActionManager::prefetchAhead(size_t index, size_t size) const {
  // Entries are read in order (the hardware follows them); their action lists and actions are not: the list of an
  // entry far ahead is fetched, then the first two actions of a nearer one, whose list came in meanwhile.
  if (index + 2 * kPrefetchDistance < size) __builtin_prefetch(targets_[index + 2 * kPrefetchDistance].actions.data());
  if (index + kPrefetchDistance >= size) return;
  const std::vector<Action*>& actions = targets_[index + kPrefetchDistance].actions;
  const size_t count = actions.size();
  if (count > 0) __builtin_prefetch(actions[0]);
  if (count > 1) __builtin_prefetch(actions[1]);
}

void ActionManager::update(float dt) {
  ++updating_;
  // Targets and actions added during this loop are appended past the counts read here. An action's step may add
  // targets (moving targets_) or actions (moving an entry's list): both are read again after every step. Removed
  // actions are released only when the loop is done (releaseAction), so the one stepping needs no retain.
  const size_t targetCount = targets_.size();
  for (size_t i = 0; i < targetCount; ++i) {
    prefetchAhead(i, targetCount);
    const size_t actionCount = targets_[i].actions.size();
    for (size_t j = 0; j < actionCount; ++j) {
      const TargetEntry& entry = targets_[i];
      if (entry.removed || entry.paused) break;
      Action* action = entry.actions[j];
      if (action == nullptr) continue;
      action->step(dt);
      if (targets_[i].actions[j] == action && action->isDone()) {
        action->stop();
        if (targets_[i].actions[j] == action) detachAt(i, j);
      }
    }
  }
  if (--updating_ > 0) return;
  if (!deferredReleases_.empty()) releaseDeferred();
  if (needsCompact_) compact();
}

void ActionManager::compact() {
  needsCompact_ = false;
  for (TargetEntry& entry : targets_) {
    std::vector<Action*>& actions = entry.actions;
    if (entry.liveCount != actions.size()) {
      actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    }
  }
  const auto firstRemoved =
      std::find_if(targets_.begin(), targets_.end(), [](const TargetEntry& e) { return e.removed; });
  const size_t firstMoved = static_cast<size_t>(firstRemoved - targets_.begin());
  targets_.erase(std::remove_if(firstRemoved, targets_.end(), [](const TargetEntry& e) { return e.removed; }),
                 targets_.end());
  // The entries behind the first removed one moved down: their index in byNode_ follows.
  for (size_t i = firstMoved; i < targets_.size(); ++i) byNode_[targets_[i].target] = i;
}

}  // namespace brio
