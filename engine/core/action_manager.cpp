#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/log.h"

namespace brio {
namespace {

// Many targets make update() bound by memory latency: later entries are fetched ahead.
constexpr size_t kPrefetchDistance = 4;

}  // namespace

// The running actions of one node. A removed action leaves a null slot until compact(); a removed target stays in
// targets_ (marked) until compact(), but leaves byNode_ at once.
struct ActionManager::TargetEntry {
  Node* target = nullptr;
  std::vector<Action*> actions;  // retained; null = removed
  size_t liveCount = 0;
  bool paused = false;
  bool removed = false;
};

ActionManager* ActionManager::create() { return static_cast<ActionManager*>((new ActionManager())->autorelease()); }

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
  for (auto& entry : targets_) {
    for (Action* action : entry->actions) {
      if (action != nullptr) action->release();
    }
  }
}

ActionManager::TargetEntry* ActionManager::find(const Node* target) const {
  const auto it = byNode_.find(target);
  return it == byNode_.end() ? nullptr : it->second;
}

ActionManager::TargetEntry* ActionManager::findOrCreate(Node* target, bool paused) {
  if (TargetEntry* entry = find(target)) return entry;
  auto entry = std::make_unique<TargetEntry>();
  entry->target = target;
  entry->paused = paused;
  TargetEntry* raw = entry.get();
  targets_.push_back(std::move(entry));
  byNode_[target] = raw;
  return raw;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (action == nullptr || target == nullptr) {
    log(LogLevel::Error, "ActionManager", "addAction without an action or target");
    return;
  }
  TargetEntry* entry = findOrCreate(target, paused);
  if (std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end()) {
    log(LogLevel::Error, "ActionManager", "the action is already running");
    return;
  }
  action->retain();
  entry->actions.push_back(action);
  ++entry->liveCount;
  action->startWithTarget(target);
}

void ActionManager::detachAt(TargetEntry& entry, size_t index) {
  Action* action = entry.actions[index];
  entry.actions[index] = nullptr;
  --entry.liveCount;
  needsCompact_ = true;
  if (entry.liveCount == 0) dropTarget(entry);
  action->release();
}

void ActionManager::dropTarget(TargetEntry& entry) {
  if (entry.removed) return;
  entry.removed = true;
  byNode_.erase(entry.target);
  needsCompact_ = true;
}

void ActionManager::removeAction(Action* action) {
  if (action == nullptr) return;
  // Normally found under its original target; a subclass that lost it is looked for everywhere.
  if (TargetEntry* entry = find(action->getOriginalTarget())) {
    const auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it != entry->actions.end()) {
      detachAt(*entry, static_cast<size_t>(it - entry->actions.begin()));
      return;
    }
  }
  for (const auto& entry : targets_) {
    if (entry->removed) continue;
    const auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it != entry->actions.end()) {
      detachAt(*entry, static_cast<size_t>(it - entry->actions.begin()));
      return;
    }
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  TargetEntry* entry = find(target);
  if (entry == nullptr) return;
  for (size_t i = 0; i < entry->actions.size(); ++i) {
    if (entry->actions[i] != nullptr && entry->actions[i]->getTag() == tag) {
      detachAt(*entry, i);
      return;
    }
  }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  TargetEntry* entry = find(target);
  if (entry == nullptr) return;
  for (size_t i = 0; i < entry->actions.size() && !entry->removed; ++i) {
    if (entry->actions[i] != nullptr && entry->actions[i]->getTag() == tag) detachAt(*entry, i);
  }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  TargetEntry* entry = find(target);
  if (entry == nullptr) return;
  dropTarget(*entry);
  // Released last: an action's destructor may remove other actions.
  std::vector<Action*> released;
  for (Action*& action : entry->actions) {
    if (action != nullptr) released.push_back(action);
    action = nullptr;
  }
  entry->liveCount = 0;
  for (Action* action : released) action->release();
}

void ActionManager::removeAllActions() {
  std::vector<Node*> targets;
  targets.reserve(byNode_.size());
  for (const auto& entry : byNode_) targets.push_back(entry.second->target);
  for (Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  const TargetEntry* entry = find(target);
  if (entry == nullptr) return nullptr;
  for (Action* action : entry->actions) {
    if (action != nullptr && action->getTag() == tag) return action;
  }
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  const TargetEntry* entry = find(target);
  return entry == nullptr ? 0 : entry->liveCount;
}

size_t ActionManager::getNumberOfRunningActions() const {
  size_t count = 0;
  for (const auto& entry : byNode_) count += entry.second->liveCount;
  return count;
}

void ActionManager::pauseTarget(Node* target) {
  if (TargetEntry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (TargetEntry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  const TargetEntry* entry = find(target);
  return entry != nullptr && entry->paused;
}

void ActionManager::transferTarget(Node* target, ActionManager* to) {
  TargetEntry* entry = find(target);
  if (entry == nullptr || to == nullptr || to == this) return;
  TargetEntry* destination = to->findOrCreate(target, entry->paused);
  destination->paused = entry->paused;
  for (Action* action : entry->actions) {
    if (action == nullptr) continue;
    // Moved with its progress: no restart.
    action->retain();
    destination->actions.push_back(action);
    ++destination->liveCount;
  }
  removeAllActionsFromTarget(target);
}

void ActionManager::update(float dt) {
  ++updating_;
  // Targets and actions added during this loop are appended past the counts read here.
  const size_t targetCount = targets_.size();
  for (size_t i = 0; i < targetCount; ++i) {
    prefetchAhead(i);
    TargetEntry* entry = targets_[i].get();
    const size_t actionCount = entry->actions.size();
    for (size_t j = 0; j < actionCount && !entry->removed && !entry->paused; ++j) {
      Action* action = entry->actions[j];
      if (action == nullptr) continue;
      action->retain();  // survives removal from inside its own step
      action->step(dt);
      if (entry->actions[j] == action && action->isDone()) {
        action->stop();
        if (entry->actions[j] == action) detachAt(*entry, j);
      }
      action->release();
    }
  }
  if (--updating_ == 0 && needsCompact_) compact();
}

void ActionManager::prefetchAhead(size_t index) const {
  // Three stages, each one reading only what an earlier stage fetched: the entry far ahead, the action list of a
  // nearer entry, then the actions of a still nearer one.
  const size_t size = targets_.size();
  if (index + 3 * kPrefetchDistance < size) __builtin_prefetch(targets_[index + 3 * kPrefetchDistance].get());
  if (index + 2 * kPrefetchDistance < size) __builtin_prefetch(targets_[index + 2 * kPrefetchDistance]->actions.data());
  if (index + kPrefetchDistance >= size) return;
  const TargetEntry* entry = targets_[index + kPrefetchDistance].get();
  const size_t count = std::min<size_t>(entry->actions.size(), 4);
  for (size_t i = 0; i < count; ++i) __builtin_prefetch(entry->actions[i]);
}

void ActionManager::compact() {
  needsCompact_ = false;
  for (auto& entry : targets_) {
    auto& actions = entry->actions;
    if (entry->liveCount != actions.size()) {
      actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    }
  }
  targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                [](const std::unique_ptr<TargetEntry>& e) { return e->removed; }),
                 targets_.end());
}

}  // namespace brio
