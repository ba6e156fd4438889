#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/action_composite.h"
#include "engine/core/action_interval.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace brio {
namespace {

// Many targets make update() bound by memory latency: later entries are fetched ahead.
constexpr size_t kPrefetchDistance = 4;

}  // namespace

ActionManager* ActionManager::create() { return static_cast<ActionManager*>((new ActionManager())->autorelease()); }

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
  for (TargetEntry& entry : m_targets) {
    for (Action* action : entry.actions) {
      if (action != nullptr) action->release();
    }
  }
  for (Action* action : m_deferredReleases) action->release();
}

size_t ActionManager::find(const Node* target) const {
  const auto it = m_byNode.find(target);
  return it == m_byNode.end() ? kNotFound : it->second;
}

size_t ActionManager::findOrCreate(Node* target, bool paused) {
  const size_t found = find(target);
  if (found != kNotFound) return found;
  TargetEntry entry;
  entry.target = target;
  entry.paused = paused;
  m_targets.push_back(std::move(entry));
  m_byNode[target] = m_targets.size() - 1;
  return m_targets.size() - 1;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (action == nullptr || target == nullptr) {
    log(LogLevel::Error, "ActionManager", "addAction without an action or target");
    return;
  }
  TargetEntry& entry = m_targets[findOrCreate(target, paused)];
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
  if (m_updating > 0) {
    m_deferredReleases.push_back(action);
  } else {
    action->release();
  }
}

void ActionManager::releaseDeferred() {
  // A destructor may remove (and so release) further actions: they are released at once, m_updating being 0.
  std::vector<Action*> released;
  released.swap(m_deferredReleases);
  for (Action* action : released) action->release();
}

void ActionManager::detachAt(size_t entryIndex, size_t index) {
  TargetEntry& entry = m_targets[entryIndex];
  Action* action = entry.actions[index];
  entry.actions[index] = nullptr;
  --entry.liveCount;
  m_needsCompact = true;
  if (entry.liveCount == 0) dropTarget(entryIndex);
  releaseAction(action);
}

void ActionManager::dropTarget(size_t entryIndex) {
  TargetEntry& entry = m_targets[entryIndex];
  if (entry.removed) return;
  entry.removed = true;
  m_byNode.erase(entry.target);
  m_needsCompact = true;
}

void ActionManager::removeAction(Action* action) {
  if (action == nullptr) return;
  // Normally found under its original target; a subclass that lost it is looked for everywhere.
  const size_t original = find(action->getOriginalTarget());
  if (original != kNotFound) {
    const std::vector<Action*>& actions = m_targets[original].actions;
    const auto it = std::find(actions.begin(), actions.end(), action);
    if (it != actions.end()) {
      detachAt(original, static_cast<size_t>(it - actions.begin()));
      return;
    }
  }
  for (size_t i = 0; i < m_targets.size(); ++i) {
    if (m_targets[i].removed) continue;
    const std::vector<Action*>& actions = m_targets[i].actions;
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
  const std::vector<Action*>& actions = m_targets[entryIndex].actions;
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
  for (size_t i = 0; i < m_targets[entryIndex].actions.size() && !m_targets[entryIndex].removed; ++i) {
    const Action* action = m_targets[entryIndex].actions[i];
    if (action != nullptr && action->getTag() == tag) detachAt(entryIndex, i);
  }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  const size_t entryIndex = find(target);
  if (entryIndex == kNotFound) return;
  dropTarget(entryIndex);
  TargetEntry& entry = m_targets[entryIndex];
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
  targets.reserve(m_byNode.size());
  for (const auto& entry : m_byNode) targets.push_back(m_targets[entry.second].target);
  for (Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  const size_t entryIndex = find(target);
  if (entryIndex == kNotFound) return nullptr;
  for (Action* action : m_targets[entryIndex].actions) {
    if (action != nullptr && action->getTag() == tag) return action;
  }
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  const size_t entryIndex = find(target);
  return entryIndex == kNotFound ? 0 : m_targets[entryIndex].liveCount;
}

size_t ActionManager::getNumberOfRunningActions() const {
  size_t count = 0;
  for (const auto& entry : m_byNode) count += m_targets[entry.second].liveCount;
  return count;
}

void ActionManager::pauseTarget(Node* target) {
  const size_t entryIndex = find(target);
  if (entryIndex != kNotFound) m_targets[entryIndex].paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  const size_t entryIndex = find(target);
  if (entryIndex != kNotFound) m_targets[entryIndex].paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  const size_t entryIndex = find(target);
  return entryIndex != kNotFound && m_targets[entryIndex].paused;
}

void ActionManager::transferTarget(Node* target, ActionManager* to) {
  const size_t entryIndex = find(target);
  if (entryIndex == kNotFound || to == nullptr || to == this) return;
  const TargetEntry& entry = m_targets[entryIndex];
  TargetEntry& destination = to->m_targets[to->findOrCreate(target, entry.paused)];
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
  // Entries are read in order (the hardware follows them); their action lists, nodes and actions are not: the list
  // and the node of an entry far ahead are fetched, then the first two actions of a nearer one, whose list came in
  // meanwhile.
  if (index + 2 * kPrefetchDistance < size) {
    const TargetEntry& far = m_targets[index + 2 * kPrefetchDistance];
    __builtin_prefetch(far.actions.data());
    __builtin_prefetch(far.target);
  }
  if (index + kPrefetchDistance >= size) return;
  const std::vector<Action*>& actions = m_targets[index + kPrefetchDistance].actions;
  const size_t count = actions.size();
  if (count > 0) __builtin_prefetch(actions[0]);
  if (count > 1) __builtin_prefetch(actions[1]);
}

// Inlined into stepTarget(): the common bases are advanced without a virtual call and without retaining the target,
// which stepTarget() holds.
__attribute__((always_inline)) inline void ActionManager::stepHeld(Action* action, const Node* held, float dt) {
  // An action moved onto another node (setTarget) steps the general way, which retains the node it moves.
  const Action::StepKind kind = action->m_target == held ? action->m_stepKind : Action::StepKind::Virtual;
  switch (kind) {
    case Action::StepKind::Interval: static_cast<ActionInterval*>(action)->advance(dt); return;
    case Action::StepKind::RepeatForever: static_cast<RepeatForever*>(action)->advance(dt); return;
    case Action::StepKind::Virtual: action->step(dt); return;
  }
}

__attribute__((always_inline)) inline bool ActionManager::isDoneHeld(const Action* action) {
  switch (action->m_stepKind) {
    case Action::StepKind::Interval: return static_cast<const ActionInterval*>(action)->m_done;
    case Action::StepKind::RepeatForever: return false;
    case Action::StepKind::Virtual: break;
  }
  return action->isDone();
}

// Inlined into update(), its only caller.
__attribute__((always_inline)) inline void ActionManager::stepTarget(size_t i, size_t actionCount, float dt) {
  Node* const target = m_targets[i].target;
  // One hold for all of the node's steps: an action (or code it calls) may drop the node's last other owner. Once
  // this hold is the only one left, the node is released at once, as it would have been after that step.
  target->retain();
  for (size_t j = 0; j < actionCount; ++j) {
    const TargetEntry& entry = m_targets[i];
    if (entry.removed || entry.paused) break;
    Action* action = entry.actions[j];
    if (action == nullptr) continue;
    stepHeld(action, target, dt);
    if (target->getReferenceCount() == 1) break;
    if (m_targets[i].actions[j] == action && isDoneHeld(action)) {
      action->stop();
      if (m_targets[i].actions[j] == action) detachAt(i, j);
      if (target->getReferenceCount() == 1) break;
    }
  }
  target->release();
}

void ActionManager::update(float dt) {
  ++m_updating;
  // Targets and actions added during this loop are appended past the counts read here. An action's step may add
  // targets (moving m_targets) or actions (moving an entry's list): both are read again after every step. Removed
  // actions are released only when the loop is done (releaseAction), so the one stepping needs no retain.
  const size_t targetCount = m_targets.size();
  for (size_t i = 0; i < targetCount; ++i) {
    prefetchAhead(i, targetCount);
    const TargetEntry& entry = m_targets[i];
    if (entry.removed || entry.paused || entry.actions.empty()) continue;
    stepTarget(i, entry.actions.size(), dt);
  }
  if (--m_updating > 0) return;
  if (!m_deferredReleases.empty()) releaseDeferred();
  if (m_needsCompact) compact();
}

void ActionManager::compact() {
  m_needsCompact = false;
  for (TargetEntry& entry : m_targets) {
    std::vector<Action*>& actions = entry.actions;
    if (entry.liveCount != actions.size()) {
      actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    }
  }
  const auto firstRemoved = std::find_if(m_targets.begin(), m_targets.end(),
                                         [](const TargetEntry& e) { return e.removed; });
  const size_t firstMoved = static_cast<size_t>(firstRemoved - m_targets.begin());
  m_targets.erase(std::remove_if(firstRemoved, m_targets.end(), [](const TargetEntry& e) { return e.removed; }),
                  m_targets.end());
  // The entries behind the first removed one moved down: their index in m_byNode follows.
  for (size_t i = firstMoved; i < m_targets.size(); ++i) m_byNode[m_targets[i].target] = i;
}

}  // namespace brio
