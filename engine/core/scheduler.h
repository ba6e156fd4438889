// Runs per-frame updates and timed callbacks, and the hand-over of work from other threads to the engine thread.
#pragma once

#include <climits>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"

namespace brio {

// Targets are identified by address (a Node*, or any object with an update(float) method). Everything except
// postToEngineThread() is engine-thread only. Scheduling, unscheduling, pausing and removing targets from inside a
// callback are safe: a removed entry never runs again once the removing call returned, and an entry added during
// update() first runs in the next update(). A scheduler may itself be driven by another one (scheduleUpdate of the
// scheduler), e.g. a private scheduler with its own time scale.
class Scheduler : public Ref {
 public:
  // repeat value meaning "run until unscheduled".
  static constexpr unsigned kRepeatForever = UINT_MAX - 1;
  // Priority of the engine's own per-frame work (the director's action manager): runs before any other update.
  static constexpr int kPrioritySystem = INT_MIN;

  using UpdateFunction = void (*)(void* target, float dt);

  static Scheduler* create();
  Scheduler();
  ~Scheduler() override;

  // Calls target->update(dt) once per update(), ordered by priority (lower first; equal priorities in the order they
  // were scheduled). Scheduling a target again with another priority moves it. A Ref target is retained during its
  // call, so it may release its last owner (remove itself from its parent) from inside update().
  template <class T>
  void scheduleUpdate(T* target, int priority, bool paused) {
    scheduleUpdateFunction(target, &callUpdate<T>, priority, paused);
  }
  void scheduleUpdateFunction(void* target, UpdateFunction function, int priority, bool paused);
  void unscheduleUpdate(const void* target);
  bool isUpdateScheduled(const void* target) const;

  // Calls callback(elapsed seconds since its last run) every interval seconds (0 = every update) after a first wait
  // of delay seconds, 1 + repeat times in all (kRepeatForever: until unscheduled). Delay 0 and repeat 0 runs once, at
  // the next update(). A long frame runs a timer as many times as its intervals fit. The key names the timer within
  // its target; scheduling an existing key replaces that timer.
  void schedule(std::function<void(float)> callback, void* target, float interval, unsigned repeat, float delay,
                bool paused, const std::string& key);
  void unschedule(const std::string& key, const void* target);
  bool isScheduled(const std::string& key, const void* target) const;

  // Removes the target's update and timers.
  void unscheduleAllForTarget(const void* target);
  // Removes every update and timer (kPrioritySystem updates too).
  void unscheduleAll();

  // Pausing holds a target's update and timers (time does not advance for its timers) until resumed.
  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  // Moves target's update and timers (with their progress) and pause state to another scheduler.
  void transferTarget(const void* target, Scheduler* to);

  // Multiplies every dt given to update(). Default 1.
  void setTimeScale(float scale) { m_timeScale = scale; }
  float getTimeScale() const { return m_timeScale; }

  // One tick: runs the functions handed over by postToEngineThread (in order), then the updates by priority, then
  // the timers, all with dt x time scale.
  void update(float dt);

  // Any thread: queues fn to run on the engine thread at the start of the next update(), in posting order.
  void postToEngineThread(std::function<void()> fn);
  // Any thread: drops the functions handed over and not yet run (shutdown, test reset).
  void discardHandedOver();

 private:
  struct TargetState;
  struct UpdateEntry;
  struct Timer;

  template <class T>
  static void callUpdate(void* target, float dt) {
    T* object = static_cast<T*>(target);
    if constexpr (std::is_base_of_v<Ref, T>) {
      RefPtr<T> keepAlive(object);
      object->update(dt);
    } else {
      object->update(dt);
    }
  }

  TargetState* find(const void* target) const;
  TargetState& findOrCreate(void* target, bool paused);
  void insertUpdate(std::unique_ptr<UpdateEntry> entry);
  void removeUpdateOf(TargetState& state);
  void removeTimer(Timer& timer);
  void releaseStateIfEmpty(TargetState& state);
  void runHandedOver();
  void runUpdates(float dt);
  void runTimers(float dt);
  void advance(Timer& timer, float dt);
  void fire(Timer& timer, float elapsed);
  void compact();

  // Engine thread only.
  std::vector<std::unique_ptr<UpdateEntry>> m_updates;         // sorted by priority, stable
  std::vector<std::unique_ptr<UpdateEntry>> m_pendingUpdates;  // added during update(), merged after it
  std::vector<std::unique_ptr<TargetState>> m_targets;         // in order of first schedule
  std::unordered_map<const void*, TargetState*> m_byTarget;
  float m_timeScale = 1.f;
  int m_updating = 0;
  bool m_needsCompact = false;

  // Shared with every thread, guarded by m_handOverLock.
  std::mutex m_handOverLock;
  std::vector<std::function<void()>> m_handedOver;
};

}  // namespace brio
