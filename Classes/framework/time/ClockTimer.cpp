#include "framework/time/ClockTimer.h"

#include <climits>
#include <cstdint>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "framework/util/GameUtils.h"

namespace {

constexpr const char* kUpdateManualKey = "updateManualClock";
constexpr const char* kCheckManualKey = "checkTimeEventOfManualClock";
constexpr const char* kCheckSysKey = "checkTimeEventOfSysClock";

// Whole milliseconds of a duration, as seconds.
double truncatedSeconds(std::chrono::steady_clock::duration span) {
  return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(span).count()) / 1000.0;
}

// Seconds truncated to whole milliseconds. The tolerance keeps a value such as 2.999 (stored as 2.99899...) at
// 2999 ms instead of dropping a millisecond to the binary rounding.
std::chrono::milliseconds wholeMilliseconds(double seconds) {
  const double ms = seconds * 1000.0;
  return std::chrono::milliseconds(static_cast<std::int64_t>(ms + (ms >= 0 ? 1e-6 : -1e-6)));
}

}  // namespace

ClockTimer* ClockTimer::create() { return brio::createAutoreleased<ClockTimer>(); }

ClockTimer::~ClockTimer() { clearTimeEvents(); }

bool ClockTimer::init() {
  if (!Node::init()) return false;
  m_manualElapsed = 0.0;
  m_manualDeltaMark = 0.0;
  m_isPaused = false;
  m_manualClockUpdateEnabled = false;
  m_manualEventCheckEnabled = false;
  m_sysEventCheckEnabled = false;
  resetNow();
  return true;
}

void ClockTimer::resetNow() {
  const TimePoint now = brio::Clock::steadyNow();
  m_beginTime = m_sysZero = m_pauseStart = m_sysDeltaMark = now;
  m_sysEventIter = m_manualEventIter = m_timeEvents.begin();
  m_manualElapsed = m_manualDeltaMark = 0.0;
}

void ClockTimer::setBeginTimeOfSysClock(TimePoint point) {
  m_beginTime = m_sysZero = m_sysDeltaMark = point;
  refreshEventPositions();
}

ClockTimer::TimePoint ClockTimer::sysNowOrPauseStart() const {
  return m_isPaused ? m_pauseStart : brio::Clock::steadyNow();
}

double ClockTimer::elapsedOfSysClock() const { return truncatedSeconds(sysNowOrPauseStart() - m_sysZero); }

void ClockTimer::pauseTimer() {
  if (m_isPaused) return;
  m_pauseStart = brio::Clock::steadyNow();
  m_isPaused = true;
}

void ClockTimer::resumeTimer() {
  if (!m_isPaused) return;
  m_sysZero += brio::Clock::steadyNow() - m_pauseStart;
  m_isPaused = false;
}

void ClockTimer::updateManualClock(float dt) {
  if (!m_isPaused) m_manualElapsed += dt;
}

void ClockTimer::setOffset(double seconds, bool refresh) {
  m_sysZero -= wholeMilliseconds(seconds);
  m_manualElapsed += seconds;
  if (refresh) refreshEventPositions();
}

void ClockTimer::resetOffset(double seconds) {
  resetNow();
  setOffset(seconds, true);
}

double ClockTimer::getDeltaTimeOfSysClock() const { return truncatedSeconds(sysNowOrPauseStart() - m_sysDeltaMark); }

void ClockTimer::resetDeltaTimeOfSysClock() { m_sysDeltaMark = sysNowOrPauseStart(); }

void ClockTimer::setSwitch(bool& flag, bool enabled, const char* key, std::function<void(float)> step) {
  flag = enabled;
  if (enabled) {
    schedule(std::move(step), 0.f, key);
  } else {
    unschedule(key);
  }
}

void ClockTimer::setManualClockUpdateEnable(bool enabled) {
  setSwitch(m_manualClockUpdateEnabled, enabled, kUpdateManualKey, [this](float dt) { updateManualClock(dt); });
}

void ClockTimer::setManualClockEventCheckEnable(bool enabled) {
  setSwitch(m_manualEventCheckEnabled, enabled, kCheckManualKey, [this](float dt) { checkTimeEventOfManualClock(dt); });
}

void ClockTimer::setSysClockEventCheckEnable(bool enabled) {
  setSwitch(m_sysEventCheckEnabled, enabled, kCheckSysKey, [this](float dt) { checkTimeEventOfSysClock(dt); });
}

// A new event becomes the clock's next one when it lies ahead of the clock and before the current next one. An event
// of the same key as the next one goes after it and is reached in turn, so events that already fired in this pass
// are never fired again.
void ClockTimer::placeNewEvent(TimeEventIter added, double elapsed, TimeEventIter& position) {
  const double key = added->first;
  if (key >= elapsed && (position == m_timeEvents.end() || key < position->first)) position = added;
}

ClockTimer::TimeEventIter ClockTimer::addTimeEvent(double key, TimeEventFunction function) {
  const TimeEventIter added = m_timeEvents.emplace(key, std::move(function));
  placeNewEvent(added, elapsedOfSysClock(), m_sysEventIter);
  placeNewEvent(added, m_manualElapsed, m_manualEventIter);
  return added;
}

void ClockTimer::eraseTimeEvent(TimeEventIter position) {
  if (position == m_timeEvents.end()) return;
  if (position == m_manualEventIter) ++m_manualEventIter;
  if (position == m_sysEventIter) ++m_sysEventIter;
  m_timeEvents.erase(position);
}

void ClockTimer::clearTimeEvents() {
  m_timeEvents.clear();
  m_sysEventIter = m_manualEventIter = m_timeEvents.end();
}

void ClockTimer::removeEventsBefore(TimeEventIter position) {
  // The other clock's position may point into the removed range; it moves to the first event kept.
  for (TimeEventIter* other : {&m_sysEventIter, &m_manualEventIter}) {
    for (TimeEventIter it = m_timeEvents.begin(); it != position; ++it) {
      if (*other == it) {
        *other = position;
        break;
      }
    }
  }
  m_timeEvents.erase(m_timeEvents.begin(), position);
}

void ClockTimer::clearTimeEventsPassedByManualClock() { removeEventsBefore(m_manualEventIter); }

void ClockTimer::clearTimeEventsPassedBySysClock() { removeEventsBefore(m_sysEventIter); }

// Both positions at the first event ahead of their clock (an event of key 0 counts as ahead of a clock at 0).
void ClockTimer::refreshEventPositions() {
  const auto firstAhead = [this](double elapsed) {
    return elapsed == 0.0 ? m_timeEvents.lower_bound(0.0) : m_timeEvents.upper_bound(elapsed);
  };
  m_sysEventIter = firstAhead(elapsedOfSysClock());
  m_manualEventIter = firstAhead(m_manualElapsed);
}

void ClockTimer::firePassedEvents(TimeEventIter& position, const std::function<double()>& elapsed) {
  // An event function may release the last owner of this node.
  brio::RefPtr<ClockTimer> keepAlive(this);
  while (position != m_timeEvents.end()) {
    const double now = elapsed();
    if (position->first > now) break;
    const double key = position->first;
    // A copy: the function may erase its own event while it runs.
    const TimeEventFunction function = position->second;
    ++position;
    if (function) function(key, now);
  }
}

void ClockTimer::checkTimeEventOfManualClock(float) {
  firePassedEvents(m_manualEventIter, [this] { return m_manualElapsed; });
}

void ClockTimer::checkTimeEventOfSysClock(float) {
  firePassedEvents(m_sysEventIter, [this] { return elapsedOfSysClock(); });
}

void ClockTimer::formatDuration(double seconds, int* s, int* m, int* h, int* d) {
  BRIO_CHECK(s != nullptr);
  if (s == nullptr) return;
  // Beyond the int range (a duration of 68 years) the value is clamped instead of overflowing.
  int whole = 0;
  if (seconds >= static_cast<double>(INT_MAX)) {
    whole = INT_MAX;
  } else if (seconds <= static_cast<double>(INT_MIN)) {
    whole = INT_MIN;
  } else if (seconds == seconds) {
    whole = static_cast<int>(seconds);
  }
  GameUtils::formatTimeWithSeconds(whole, s, m, h, d);
}
