// A countdown node built on a child ClockTimer: a duration, a finished callback, events keyed by elapsed or by
// remaining time, and the states initial (or paused), running and finished.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/node.h"
#include "framework/time/ClockTimer.h"

// Engine thread only.
class AntiClockTimer : public brio::Node {
 public:
  enum Status : std::uint8_t { kInitial = 0, kRunning = 1, kFinished = 2 };

  // Autoreleased; nullptr on failure. duration in seconds; useSysClock counts on the steady clock, otherwise on the
  // manual clock (advanced by updateManualClock). The clock counts from creation; startPaused pauses the node until
  // it enters the running scene.
  static AntiClockTimer* create(double duration, bool useSysClock, bool startPaused);
  ~AntiClockTimer() override;
  using brio::Node::init;
  bool init(double duration, bool useSysClock, bool startPaused);

  // Node pause and resume, passed on to the child clock.
  void pause() override;
  void resume() override;

  // Called once each time the countdown finishes; may be empty. It may remove this node.
  void setFinishedCallback(std::function<void()> callback) { m_finishedCallback = std::move(callback); }
  double getDuration() const { return m_duration; }
  // Moves the finish event to the new duration.
  void setDuration(double duration);
  Status getStatus() const { return m_countdownStatus; }
  bool isUseSysClock() const { return m_useSysClock; }

  // Seconds counted so far, and seconds left (negative after the end), on the chosen clock.
  double getExpendDuration() const;
  double getRestDuration() const { return m_duration - getExpendDuration(); }
  // refresh: events the change passed over do not fire.
  void setRestDuration(double rest, bool refresh);
  // A time at or past the duration stops one millisecond short of it, so the finish fires at the next check.
  void setExpendDuration(double spent, bool refresh);

  // Both do nothing once finished.
  virtual void pauseTimer();
  virtual void resumeTimer();
  // Counts again from 0, running, also after the countdown finished.
  void restart();

  virtual void updateManualClock(float dt) { m_clock->updateManualClock(dt); }
  void setManualClockUpdateEnable(bool enabled) { m_clock->setManualClockUpdateEnable(enabled); }

  // fn(t, elapsed) once the chosen clock reaches t seconds.
  ClockTimer::TimeEventIter addExpendTimeEvent(double t, ClockTimer::TimeEventFunction fn);
  // fn(t, seconds left) once t seconds or fewer remain; the key is fixed now (a later setDuration does not move it).
  ClockTimer::TimeEventIter addRestTimeEvent(double t, ClockTimer::TimeEventFunction fn);
  // Every event goes except the finish event.
  void clearTimeEvents();
  void clearTimeEventsPassed();

  // The child clock (owned by this node as its child).
  ClockTimer* getClock() const { return m_clock; }

 private:
  void addFinishEvent();
  void onFinished();
  double chosenElapsed() const;

  ClockTimer::TimeEventIter m_finishedEvent;
  std::function<void()> m_finishedCallback;
  bool m_useSysClock = true;
  double m_duration = 0.0;
  Status m_countdownStatus = kInitial;
  ClockTimer* m_clock = nullptr;  // a child, kept by the child list
  bool m_nodePaused = false;      // pause() called without a resume() since
};
