#include "framework/time/AntiClockTimer.h"

AntiClockTimer* AntiClockTimer::create(double duration, bool useSysClock, bool startPaused) {
  return brio::createAutoreleased<AntiClockTimer>(duration, useSysClock, startPaused);
}

// The clock's events call into this node; clearing them first keeps a clock that outlives its countdown (one still
// running an event pass) from reaching it.
AntiClockTimer::~AntiClockTimer() {
  if (m_clock != nullptr) m_clock->clearTimeEvents();
}

bool AntiClockTimer::init(double duration, bool useSysClock, bool startPaused) {
  if (!Node::init()) return false;
  m_duration = duration;
  m_useSysClock = useSysClock;
  m_clock = ClockTimer::create();
  if (m_clock == nullptr) return false;
  if (startPaused) pause();
  addChild(m_clock);
  addFinishEvent();
  if (m_useSysClock) {
    m_clock->setSysClockEventCheckEnable(true);
  } else {
    m_clock->setManualClockEventCheckEnable(true);
  }
  return true;
}

void AntiClockTimer::pause() {
  Node::pause();
  m_nodePaused = true;
  if (m_clock != nullptr) m_clock->pause();
}

void AntiClockTimer::resume() {
  Node::resume();
  m_nodePaused = false;
  if (m_clock != nullptr) m_clock->resume();
}

void AntiClockTimer::addFinishEvent() {
  m_finishedEvent = m_clock->addTimeEvent(m_duration, [this](double, double) { onFinished(); });
}

// The clock node's checks stop; the callback comes last, since it may remove this node.
void AntiClockTimer::onFinished() {
  m_countdownStatus = kFinished;
  m_clock->pause();
  if (m_finishedCallback) {
    const std::function<void()> callback = m_finishedCallback;
    callback();
  }
}

void AntiClockTimer::setDuration(double duration) {
  m_duration = duration;
  m_clock->eraseTimeEvent(m_finishedEvent);
  addFinishEvent();
}

double AntiClockTimer::chosenElapsed() const {
  return m_useSysClock ? m_clock->elapsedOfSysClock() : m_clock->elapseOfManualClock();
}

double AntiClockTimer::getExpendDuration() const { return chosenElapsed(); }

void AntiClockTimer::setRestDuration(double rest, bool refresh) {
  m_clock->resetNow();
  m_clock->setOffset(m_duration - rest, refresh);
}

void AntiClockTimer::setExpendDuration(double spent, bool refresh) {
  const double target = spent >= m_duration ? m_duration - 0.001 : spent;
  m_clock->setOffset(target - chosenElapsed(), refresh);
}

void AntiClockTimer::pauseTimer() {
  if (m_countdownStatus == kFinished) return;
  m_countdownStatus = kInitial;
  m_clock->pauseTimer();
}

void AntiClockTimer::resumeTimer() {
  if (m_countdownStatus == kFinished) return;
  m_countdownStatus = kRunning;
  m_clock->resumeTimer();
}

// The finish paused the clock node; a restart resumes it so that the countdown runs again. A countdown that is
// itself paused, or not in the running scene, leaves that to its own resume.
void AntiClockTimer::restart() {
  m_countdownStatus = kRunning;
  m_clock->resetNow();
  resumeTimer();
  if (isRunning() && !m_nodePaused) m_clock->resume();
}

ClockTimer::TimeEventIter AntiClockTimer::addExpendTimeEvent(double t, ClockTimer::TimeEventFunction fn) {
  return m_clock->addTimeEvent(t, std::move(fn));
}

ClockTimer::TimeEventIter AntiClockTimer::addRestTimeEvent(double t, ClockTimer::TimeEventFunction fn) {
  return m_clock->addTimeEvent(m_duration - t, [this, t, fn = std::move(fn)](double, double elapsed) {
    if (fn) fn(t, m_duration - elapsed);
  });
}

void AntiClockTimer::clearTimeEvents() {
  m_clock->clearTimeEvents();
  addFinishEvent();
}

void AntiClockTimer::clearTimeEventsPassed() {
  if (m_countdownStatus == kFinished) {
    clearTimeEvents();
  } else if (m_useSysClock) {
    m_clock->clearTimeEventsPassedBySysClock();
  } else {
    m_clock->clearTimeEventsPassedByManualClock();
  }
}
