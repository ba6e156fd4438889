#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/log.h"

namespace brio {
namespace {

// Float time adds up with rounding errors; a timer counts as due when this close to its interval.
constexpr float kTimeEpsilon = 1e-5f;

}  // namespace

// Everything scheduled for one target. Erased from byTarget_ as soon as it holds nothing live; freed by compact().
struct Scheduler::TargetState {
  void* target = nullptr;
  bool paused = false;
  bool removed = false;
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
  unsigned repeat = 0;
  unsigned runs = 0;
  float elapsed = 0.f;
  bool waitingForDelay = false;
  bool removed = false;
  TargetState* state = nullptr;
};

Scheduler* Scheduler::create() { return static_cast<Scheduler*>((new Scheduler())->autorelease()); }

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

Scheduler::TargetState* Scheduler::find(const void* target) const {
  const auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : it->second;
}

Scheduler::TargetState& Scheduler::findOrCreate(void* target, bool paused) {
  if (TargetState* state = find(target)) return *state;
  auto state = std::make_unique<TargetState>();
  state->target = target;
  state->paused = paused;
  TargetState* raw = state.get();
  targets_.push_back(std::move(state));
  byTarget_[target] = raw;
  return *raw;
}

void Scheduler::scheduleUpdateFunction(void* target, UpdateFunction function, int priority, bool paused) {
  if (target == nullptr || function == nullptr) {
    log(LogLevel::Error, "Scheduler", "scheduleUpdate without a target or function");
    return;
  }
  TargetState& state = findOrCreate(target, paused);
  if (state.update != nullptr) {
    if (state.update->priority == priority && state.update->function == function) return;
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
  if (updating_ > 0) {
    pendingUpdates_.push_back(std::move(entry));
    return;
  }
  const auto at = std::upper_bound(updates_.begin(), updates_.end(), entry->priority,
                                   [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
  updates_.insert(at, std::move(entry));
}

void Scheduler::removeUpdateOf(TargetState& state) {
  if (state.update == nullptr) return;
  state.update->removed = true;
  state.update = nullptr;
  needsCompact_ = true;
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
  needsCompact_ = true;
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

void Scheduler::releaseStateIfEmpty(TargetState& state) {
  if (state.update != nullptr) return;
  for (const auto& timer : state.timers) {
    if (!timer->removed) return;
  }
  state.removed = true;
  byTarget_.erase(state.target);
  needsCompact_ = true;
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
  std::vector<void*> targets;
  targets.reserve(byTarget_.size());
  for (const auto& entry : byTarget_) targets.push_back(entry.second->target);
  for (void* target : targets) unscheduleAllForTarget(target);
}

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
    if (timer->removed) continue;
    // A copy, not a move: the callback may be the one running right now.
    to->schedule(timer->callback, state->target, timer->interval, timer->repeat, timer->delay, paused, timer->key);
    Timer& copy = *to->find(target)->timers.back();
    copy.runs = timer->runs;
    copy.elapsed = timer->elapsed;
    copy.waitingForDelay = timer->waitingForDelay;
  }
  if (TargetState* moved = to->find(target)) moved->paused = paused;
  unscheduleAllForTarget(target);
}

void Scheduler::update(float dt) {
  ++updating_;
  runHandedOver();
  const float scaled = dt * timeScale_;
  runUpdates(scaled);
  runTimers(scaled);
  if (--updating_ == 0) {
    for (auto& entry : pendingUpdates_) {
      if (!entry->removed) insertUpdate(std::move(entry));
    }
    pendingUpdates_.clear();
    if (needsCompact_) compact();
  }
}

void Scheduler::postToEngineThread(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard<std::mutex> lock(handOverLock_);
  handedOver_.push_back(std::move(fn));
}

void Scheduler::discardHandedOver() {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(handOverLock_);
    dropped.swap(handedOver_);
  }
}

void Scheduler::runHandedOver() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(handOverLock_);
    if (handedOver_.empty()) return;
    batch.swap(handedOver_);
  }
  for (auto& fn : batch) fn();
}

void Scheduler::runUpdates(float dt) {
  // Entries scheduled during this loop wait in pendingUpdates_; removed ones are only marked.
  const size_t count = updates_.size();
  for (size_t i = 0; i < count; ++i) {
    UpdateEntry* entry = updates_[i].get();
    if (entry->removed || entry->state->paused) continue;
    entry->function(entry->target, dt);
  }
}

void Scheduler::runTimers(float dt) {
  const size_t targetCount = targets_.size();
  for (size_t i = 0; i < targetCount; ++i) {
    TargetState* state = targets_[i].get();
    const size_t timerCount = state->timers.size();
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
  timer.callback(elapsed);
}

void Scheduler::advance(Timer& timer, float dt) {
  if (!timer.waitingForDelay && timer.interval <= 0.f) {
    fire(timer, dt);
    return;
  }
  timer.elapsed += dt;
  if (timer.waitingForDelay) {
    if (timer.elapsed + kTimeEpsilon < timer.delay) return;
    timer.elapsed = std::max(0.f, timer.elapsed - timer.delay);
    timer.waitingForDelay = false;
    fire(timer, timer.delay);
    if (timer.interval <= 0.f) {
      timer.elapsed = 0.f;
      return;
    }
  }
  while (!timer.removed && !timer.state->paused && timer.elapsed + kTimeEpsilon >= timer.interval) {
    timer.elapsed = std::max(0.f, timer.elapsed - timer.interval);
    fire(timer, timer.interval);
  }
}

void Scheduler::compact() {
  needsCompact_ = false;
  updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                [](const std::unique_ptr<UpdateEntry>& e) { return e->removed; }),
                 updates_.end());
  for (auto& state : targets_) {
    auto& timers = state->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [](const std::unique_ptr<Timer>& t) { return t->removed; }),
                 timers.end());
  }
  targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                [](const std::unique_ptr<TargetState>& s) { return s->removed; }),
                 targets_.end());
}

}  // namespace brio
