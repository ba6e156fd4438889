// A scene node that measures time on two clocks and fires time events: the system clock (the engine's steady clock,
// which the node can pause) and a manual clock that advances only by the amounts it is given (scaled battle time).
// Being a node, its per-frame checks stop when it leaves the scene and pause with the node's pause.
#pragma once

#include <chrono>
#include <functional>
#include <map>

#include "engine/core/node.h"

// Engine thread only.
class ClockTimer : public brio::Node {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  // Called with (event key, elapsed seconds of the clock that fired it).
  using TimeEventFunction = std::function<void(double key, double elapsed)>;
  // Events ordered by key (seconds of elapsed time); equal keys keep their insertion order.
  using TimeEvents = std::multimap<double, TimeEventFunction>;
  using TimeEventIter = TimeEvents::iterator;

  // Autoreleased; nullptr on failure. Both clocks start at 0 now.
  static ClockTimer* create();
  ~ClockTimer() override;
  bool init() override;

  // Both clocks back to 0 (the system clock counting from now); both event positions at the first event. The pause
  // state is kept.
  void resetNow();
  TimePoint getBeginTimeOfSysClock() const { return m_beginTime; }
  // The system clock counts from point (its delta mark too); event positions are recomputed.
  void setBeginTimeOfSysClock(TimePoint point);

  // Seconds, in whole milliseconds (truncated); frozen while paused.
  double elapsedOfSysClock() const;
  double elapseOfManualClock() const { return m_manualElapsed; }
  bool isTimePaused() const { return m_isPaused; }

  // Pausing stops the system clock and the manual clock's updates; resuming continues where they stopped.
  virtual void pauseTimer();
  virtual void resumeTimer();
  // Adds dt seconds to the manual clock unless paused.
  virtual void updateManualClock(float dt);

  // Moves both clocks forward by seconds (the system clock to whole milliseconds); refresh recomputes the event
  // positions, so events the jump passed over do not fire.
  void setOffset(double seconds, bool refresh);
  // resetNow(), then setOffset(seconds, true).
  void resetOffset(double seconds);

  // Seconds since the last delta reset of each clock.
  double getDeltaTimeOfSysClock() const;
  void resetDeltaTimeOfSysClock();
  double getDeltaTimeOfManualClock() const { return m_manualElapsed - m_manualDeltaMark; }
  void resetDeltaTimeOfManualClock() { m_manualDeltaMark = m_manualElapsed; }

  // Per-frame switches: schedule (true) or unschedule (false) updateManualClock (with the frame's dt),
  // checkTimeEventOfManualClock or checkTimeEventOfSysClock on this node, every frame.
  void setManualClockUpdateEnable(bool enabled);
  void setManualClockEventCheckEnable(bool enabled);
  void setSysClockEventCheckEnable(bool enabled);

  // Adds an event after those of the same key; a key already in a clock's past does not fire on that clock. The
  // position stays valid until the event is erased.
  TimeEventIter addTimeEvent(double key, TimeEventFunction function);
  // Nothing for the end position.
  void eraseTimeEvent(TimeEventIter position);
  void clearTimeEvents();
  // Removes the events that the clock has already passed (fired or skipped).
  void clearTimeEventsPassedByManualClock();
  void clearTimeEventsPassedBySysClock();
  const TimeEvents& getTimeEvents() const { return m_timeEvents; }

  // Fire, in key order, every event whose key the clock has reached since its position; an event function may add
  // or erase events, pause or remove this node.
  virtual void checkTimeEventOfManualClock(float dt);
  virtual void checkTimeEventOfSysClock(float dt);

  // Splits the seconds (truncated to a whole number) into days, hours, minutes and seconds; d, h and m may be null,
  // and a missing unit folds into the next smaller one; s is required.
  static void formatDuration(double seconds, int* s, int* m, int* h, int* d);

 private:
  TimePoint sysNowOrPauseStart() const;
  void refreshEventPositions();
  void placeNewEvent(TimeEventIter added, double elapsed, TimeEventIter& position);
  void removeEventsBefore(TimeEventIter position);
  // Runs one pass of algorithm 1 over one clock; elapsed reads the clock anew before each event.
  void firePassedEvents(TimeEventIter& position, const std::function<double()>& elapsed);
  void setSwitch(bool& flag, bool enabled, const char* key, std::function<void(float)> step);

  TimePoint m_beginTime;
  TimePoint m_sysZero;
  TimePoint m_pauseStart;
  TimePoint m_sysDeltaMark;
  TimeEvents m_timeEvents;
  TimeEventIter m_sysEventIter;
  TimeEventIter m_manualEventIter;
  double m_manualElapsed = 0.0;
  double m_manualDeltaMark = 0.0;
  bool m_isPaused = false;
  bool m_manualClockUpdateEnabled = false;
  bool m_manualEventCheckEnabled = false;
  bool m_sysEventCheckEnabled = false;
};
