/*
 * Keeps one state per target, holding its pause flag, its timers and a pointer to its update
 * entry; update entries themselves live in one list sorted by priority. A tick runs the
 * handed-over functions, then the updates, then the timers. Callbacks may change the schedule at
 * any point, so removal only marks an entry, and compact() frees the marked ones when no tick is
 * running. Only the queue of handed-over functions is shared between threads, under its own lock.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/log.h"

namespace brio {
namespace {

// Float time adds up with rounding errors; a timer counts as due when this close to its interval.
constexpr float kTimeEpsilon = 1e-5f;

}  // namespace

// Everything scheduled for one target. Erased from m_byTarget as soon as it holds nothing live; freed by compact().
struct Scheduler::TargetState {
  void* target = nullptr;
  bool paused = false;
  bool removed = false;
  // Does not own the entry, which sits in m_updates or m_pendingUpdates.
  UpdateEntry* update = nullptr;  // the live update entry, or nullptr
  std::vector<std::unique_ptr<Timer>> timers;
};

struct Scheduler::UpdateEntry {
  void* target = nullptr;
  UpdateFunction function = nullptr;
  int priority = 0;
  TargetState* state = nullptr;
  bool removed = false;
};

struct Scheduler::Timer {
  std::function<void(float)> callback;
  std::string key;
  float interval = 0.f;
  float delay = 0.f;
  // Runs after the first one, so 2 means three calls in all.
  unsigned repeat = 0;
  unsigned runs = 0;
  // Counts towards delay while waitingForDelay is set, and towards interval afterwards.
  float elapsed = 0.f;
  bool waitingForDelay = false;
  bool removed = false;
  TargetState* state = nullptr;
};

Scheduler* Scheduler::create() { return static_cast<Scheduler*>((new Scheduler())->autorelease()); }

Scheduler::Scheduler() = default;

// Defined here because destroying the unique_ptr members needs the complete nested types, which
// the header only declares.
Scheduler::~Scheduler() = default;

Scheduler::TargetState* Scheduler::find(const void* target) const {
  const auto it = m_byTarget.find(target);
  return it == m_byTarget.end() ? nullptr : it->second;
}

// The paused argument counts only for a new state; a target that already has one keeps its current
// pause flag.
Scheduler::TargetState& Scheduler::findOrCreate(void* target, bool paused) {
  if (TargetState* state = find(target)) return *state;
  auto state = std::make_unique<TargetState>();
  state->target = target;
  state->paused = paused;
  TargetState* raw = state.get();
  // The state lives on the heap, so raw stays valid when m_targets grows and moves its pointers.
  m_targets.push_back(std::move(state));
  m_byTarget[target] = raw;
  return *raw;
}

void Scheduler::scheduleUpdateFunction(void* target, UpdateFunction function, int priority, bool paused) {
  if (target == nullptr || function == nullptr) {
    log(LogLevel::Error, "Scheduler", "scheduleUpdate without a target or function");
    return;
  }
  TargetState& state = findOrCreate(target, paused);
  if (state.update != nullptr) {
    // An identical request changes nothing, so the entry keeps its place among equal priorities.
    if (state.update->priority == priority && state.update->function == function) return;
    // The state is not released here although it may now be empty, because the new entry is about
    // to use it.
    removeUpdateOf(state);
  }
  auto entry = std::make_unique<UpdateEntry>();
  entry->target = target;
  entry->function = function;
  entry->priority = priority;
  entry->state = &state;
  state.update = entry.get();
  insertUpdate(std::move(entry));
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
  // A tick walks m_updates by index, and an insertion would shift the entries under it.
  if (m_updating > 0) {
    m_pendingUpdates.push_back(std::move(entry));
    return;
  }
  // upper_bound lands after equal priorities: adding 0 to 0, 0, 5 gives index 2, which keeps
  // scheduling order.
  const auto at = std::upper_bound(m_updates.begin(), m_updates.end(), entry->priority,
                                   [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
  m_updates.insert(at, std::move(entry));
}

void Scheduler::removeUpdateOf(TargetState& state) {
  if (state.update == nullptr) return;
  // The entry may be the one running now, so it is marked and unlinked from its state but not
  // deleted.
  state.update->removed = true;
  state.update = nullptr;
  m_needsCompact = true;
}

void Scheduler::unscheduleUpdate(const void* target) {
  TargetState* state = find(target);
  if (state == nullptr) return;
  removeUpdateOf(*state);
  releaseStateIfEmpty(*state);
}

bool Scheduler::isUpdateScheduled(const void* target) const {
  const TargetState* state = find(target);
  return state != nullptr && state->update != nullptr;
}

void Scheduler::schedule(std::function<void(float)> callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
  if (!callback || target == nullptr) {
    log(LogLevel::Error, "Scheduler", "schedule \"%s\" without a callback or target", key.c_str());
    return;
  }
  TargetState& state = findOrCreate(target, paused);
  for (auto& timer : state.timers) {
    // The replaced timer stays in the vector as removed, so lookups by key must skip such timers.
    if (!timer->removed && timer->key == key) removeTimer(*timer);
  }
  auto timer = std::make_unique<Timer>();
  timer->callback = std::move(callback);
  timer->key = key;
  timer->interval = std::max(0.f, interval);
  timer->delay = std::max(0.f, delay);
  timer->repeat = repeat;
  timer->waitingForDelay = timer->delay > 0.f;
  timer->state = &state;
  state.timers.push_back(std::move(timer));
}

void Scheduler::removeTimer(Timer& timer) {
  timer.removed = true;
  m_needsCompact = true;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
  TargetState* state = find(target);
  if (state == nullptr) return;
  for (auto& timer : state->timers) {
    if (!timer->removed && timer->key == key) removeTimer(*timer);
  }
  releaseStateIfEmpty(*state);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  const TargetState* state = find(target);
  if (state == nullptr) return false;
  return std::any_of(state->timers.begin(), state->timers.end(),
                     [&key](const std::unique_ptr<Timer>& t) { return !t->removed && t->key == key; });
}

// Call this after a removal that may have been the target's last. Once the state leaves
// m_byTarget, scheduling the target again builds a fresh state, even while the old one still
// awaits compact().
void Scheduler::releaseStateIfEmpty(TargetState& state) {
  if (state.update != nullptr) return;
  for (const auto& timer : state.timers) {
    if (!timer->removed) return;
  }
  state.removed = true;
  m_byTarget.erase(state.target);
  m_needsCompact = true;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  TargetState* state = find(target);
  if (state == nullptr) return;
  removeUpdateOf(*state);
  for (auto& timer : state->timers) {
    if (!timer->removed) removeTimer(*timer);
  }
  releaseStateIfEmpty(*state);
}

void Scheduler::unscheduleAll() {
  // Targets are collected first because each removal erases from m_byTarget, which would
  // invalidate the iterator of a direct loop.
  std::vector<void*> targets;
  targets.reserve(m_byTarget.size());
  for (const auto& entry : m_byTarget) targets.push_back(entry.second->target);
  for (void* target : targets) unscheduleAllForTarget(target);
}

// The flag lives in the state, so pausing a target with nothing scheduled is not remembered.
void Scheduler::pauseTarget(const void* target) {
  if (TargetState* state = find(target)) state->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
  if (TargetState* state = find(target)) state->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
  const TargetState* state = find(target);
  return state != nullptr && state->paused;
}

void Scheduler::transferTarget(const void* target, Scheduler* to) {
  TargetState* state = find(target);
  if (state == nullptr || to == nullptr || to == this) return;
  const bool paused = state->paused;
  if (state->update != nullptr) {
    to->scheduleUpdateFunction(state->target, state->update->function, state->update->priority, paused);
  }
  for (const auto& timer : state->timers) {
    // A timer making its last call is already marked as removed, so it does not move.
    if (timer->removed) continue;
    // A copy, not a move: the callback may be the one running right now.
    to->schedule(timer->callback, state->target, timer->interval, timer->repeat, timer->delay, paused, timer->key);
    // schedule() appends, so back() is the timer just added; its progress then overwrites the
    // fresh start values.
    Timer& copy = *to->find(target)->timers.back();
    copy.runs = timer->runs;
    copy.elapsed = timer->elapsed;
    copy.waitingForDelay = timer->waitingForDelay;
  }
  // Needed when the target already had a state in the other scheduler, since schedule() leaves
  // that state's pause flag alone.
  if (TargetState* moved = to->find(target)) moved->paused = paused;
  unscheduleAllForTarget(target);
}

void Scheduler::update(float dt) {
  // A counter rather than a flag, so that an update() called from inside a callback does not end
  // the outer tick.
  ++m_updating;
  runHandedOver();
  const float scaled = dt * m_timeScale;
  runUpdates(scaled);
  runTimers(scaled);
  // Only the outermost call merges and compacts, as the outer loops still index these vectors.
  // With the counter back at 0, insertUpdate() places entries straight into m_updates.
  if (--m_updating == 0) {
    for (auto& entry : m_pendingUpdates) {
      if (!entry->removed) insertUpdate(std::move(entry));
    }
    m_pendingUpdates.clear();
    if (m_needsCompact) compact();
  }
}

void Scheduler::postToEngineThread(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard<std::mutex> lock(m_handOverLock);
  m_handedOver.push_back(std::move(fn));
}

void Scheduler::discardHandedOver() {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(m_handOverLock);
    // The functions are destroyed after the lock is released, so a captured object's destructor
    // may itself post without deadlocking.
    dropped.swap(m_handedOver);
  }
}

void Scheduler::runHandedOver() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(m_handOverLock);
    if (m_handedOver.empty()) return;
    // Taking the whole batch keeps the lock off while the functions run; whatever they post waits
    // for a later update().
    batch.swap(m_handedOver);
  }
  for (auto& fn : batch) fn();
}

void Scheduler::runUpdates(float dt) {
  // Entries scheduled during this loop wait in m_pendingUpdates; removed ones are only marked.
  const size_t count = m_updates.size();
  for (size_t i = 0; i < count; ++i) {
    UpdateEntry* entry = m_updates[i].get();
    if (entry->removed || entry->state->paused) continue;
    entry->function(entry->target, dt);
  }
}

void Scheduler::runTimers(float dt) {
  const size_t targetCount = m_targets.size();
  for (size_t i = 0; i < targetCount; ++i) {
    TargetState* state = m_targets[i].get();
    const size_t timerCount = state->timers.size();
    // Rechecked for every timer, since a callback may pause or remove its own target. Timers it
    // adds to this state lie beyond timerCount and are not reached by this loop.
    for (size_t j = 0; j < timerCount && !state->removed && !state->paused; ++j) {
      Timer* timer = state->timers[j].get();
      if (!timer->removed) advance(*timer, dt);
    }
  }
}

void Scheduler::fire(Timer& timer, float elapsed) {
  ++timer.runs;
  // A finished timer is removed before its last call, so the call may schedule the same key again.
  if (timer.repeat != kRepeatForever && timer.runs > timer.repeat) {
    removeTimer(timer);
    releaseStateIfEmpty(*timer.state);
  }
  // A removed timer and its callback stay allocated until compact(), so the function can finish
  // running.
  timer.callback(elapsed);
}

// With interval 0.5 and no delay, a dt of 1.2 fires twice with 0.5 each and keeps 0.2 for the next
// tick. With delay 1 and interval 0.5, a dt of 1.6 fires with 1, then with 0.5, and keeps 0.1.
void Scheduler::advance(Timer& timer, float dt) {
  if (!timer.waitingForDelay && timer.interval <= 0.f) {
    fire(timer, dt);
    return;
  }
  timer.elapsed += dt;
  if (timer.waitingForDelay) {
    if (timer.elapsed + kTimeEpsilon < timer.delay) return;
    // The time beyond the delay already counts towards the first interval.
    timer.elapsed = std::max(0.f, timer.elapsed - timer.delay);
    timer.waitingForDelay = false;
    fire(timer, timer.delay);
    // A zero interval must not reach the loop below, whose time condition would then stay true.
    if (timer.interval <= 0.f) {
      timer.elapsed = 0.f;
      return;
    }
  }
  // A callback may remove or pause its timer, so both are tested before each run; a paused timer
  // keeps its remaining time.
  while (!timer.removed && !timer.state->paused && timer.elapsed + kTimeEpsilon >= timer.interval) {
    // The tolerance can fire slightly early, which would leave a small negative remainder without
    // the clamp.
    timer.elapsed = std::max(0.f, timer.elapsed - timer.interval);
    fire(timer, timer.interval);
  }
}

// Must not run during a tick. A state is marked as removed only after its update entry is, so both
// go in the same pass and no surviving entry points to a freed state.
void Scheduler::compact() {
  m_needsCompact = false;
  m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(),
                                 [](const std::unique_ptr<UpdateEntry>& e) { return e->removed; }),
                  m_updates.end());
  for (auto& state : m_targets) {
    auto& timers = state->timers;
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [](const std::unique_ptr<Timer>& t) { return t->removed; }),
        timers.end());
  }
  m_targets.erase(std::remove_if(m_targets.begin(), m_targets.end(),
                                 [](const std::unique_ptr<TargetState>& s) { return s->removed; }),
                  m_targets.end());
}

}  // namespace brio
