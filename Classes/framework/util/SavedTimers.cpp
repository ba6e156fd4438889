/*
 * Keeps named timers as absolute start times rather than running counters, so nothing has to tick:
 * time left is start + duration - now, and time elapsed is now - start. Changing a timer therefore
 * means moving its start. Start and duration of a count-down live in two maps saved under separate
 * keys, and a name counts as known only when both hold it. Arithmetic on times goes through
 * SaturatingMath, so extreme saved values stick at the limits instead of overflowing.
 */
#include "framework/util/SavedTimers.h"

#include <algorithm>

#include "framework/save/DataCoder.h"
#include "framework/util/SaturatingMath.h"

void SavedTimers::startCountDown(const std::string& name, long long ms, bool restart, long long now) {
  long long* start = nullptr;
  long long* duration = nullptr;
  // A name with only one of its two entries also lands here, and both are then written afresh.
  if (!findCountDown(name, start, duration)) {
    m_countDownStarts[name] = now;
    m_countDownDurations[name] = ms;
    saveCountDownStarts();
    saveCountDownDurations();
    return;
  }
  // The start is kept, so time already spent still counts: with 4000 of 10000 ms gone, a new
  // duration of 15000 leaves 11000. An unchanged duration costs no write.
  if (*duration != ms) {
    *duration = ms;
    saveCountDownDurations();
  }
  if (restart) {
    *start = now;
    saveCountDownStarts();
  }
}

long long SavedTimers::countDownLeft(const std::string& name, long long now) const {
  long long start = 0;
  long long duration = 0;
  if (!countDownOf(name, start, duration)) return kNoTimer;
  // An expired timer answers 0, which stays distinct from the negative kNoTimer.
  return std::max(0LL, SaturatingMath::sub(SaturatingMath::add(start, duration), now));
}

long long SavedTimers::setCountDownLeft(const std::string& name, long long ms, long long now) {
  long long* start = nullptr;
  long long* duration = nullptr;
  if (!findCountDown(name, start, duration)) return kNoTimer;
  // The start is then solved from the wanted time left: at now 10000 with duration 5000 and ms
  // 2000 it becomes 7000, and countDownLeft gives 2000 again.
  const long long left = ms < 0 ? 0 : std::min(ms, *duration);
  *start = SaturatingMath::sub(SaturatingMath::add(now, left), *duration);
  saveCountDownStarts();
  return left;
}

long long SavedTimers::cutCountDown(const std::string& name, long long ms, long long now) {
  long long* start = nullptr;
  long long* duration = nullptr;
  // Capping the start at now keeps a negative ms from leaving more than the full duration. With
  // start 10000, duration 5000 and now 11000, cutting 2000 moves the start to 8000 and leaves
  // 2000.
  if (!findCountDown(name, start, duration)) return kNoTimer;
  *start = std::min(SaturatingMath::sub(*start, ms), now);
  saveCountDownStarts();
  return std::max(0LL, SaturatingMath::sub(SaturatingMath::add(*start, *duration), now));
}

void SavedTimers::removeCountDown(const std::string& name) {
  // The halves are erased independently, so an incomplete pair is cleaned up too, and only a map
  // that changed is written.
  if (m_countDownStarts.erase(name) != 0) saveCountDownStarts();
  if (m_countDownDurations.erase(name) != 0) saveCountDownDurations();
}

void SavedTimers::reloadCountDowns() {
  DataCoder::getInstance()->loadMap(kKeyCountDownStarts, m_countDownStarts);
  DataCoder::getInstance()->loadMap(kKeyCountDownDurations, m_countDownDurations);
}

void SavedTimers::startCountUp(const std::string& name, bool restart, long long now) {
  if (m_countUpStarts.count(name) != 0 && !restart) return;
  m_countUpStarts[name] = now;
  saveCountUpStarts();
}

long long SavedTimers::countUpTime(const std::string& name, long long now) const {
  const auto it = m_countUpStarts.find(name);
  if (it == m_countUpStarts.end()) return kNoTimer;
  // A clock that reads earlier than the start counts as no time elapsed.
  return std::max(0LL, SaturatingMath::sub(now, it->second));
}

long long SavedTimers::setCountUp(const std::string& name, long long ms, long long now) {
  const auto it = m_countUpStarts.find(name);
  if (it == m_countUpStarts.end()) return kNoTimer;
  const long long elapsed = std::max(ms, 0LL);
  it->second = SaturatingMath::sub(now, elapsed);
  saveCountUpStarts();
  return elapsed;
}

long long SavedTimers::gainCountUp(const std::string& name, long long ms, long long now) {
  const auto it = m_countUpStarts.find(name);
  if (it == m_countUpStarts.end()) return kNoTimer;
  // The cap at now means the difference returned below cannot be negative: start 8000, now 10000
  // and ms 1000 give 3000.
  it->second = std::min(SaturatingMath::sub(it->second, ms), now);
  saveCountUpStarts();
  return SaturatingMath::sub(now, it->second);
}

void SavedTimers::removeCountUp(const std::string& name) {
  if (m_countUpStarts.erase(name) != 0) saveCountUpStarts();
}

void SavedTimers::reloadCountUps() { DataCoder::getInstance()->loadMap(kKeyCountUpStarts, m_countUpStarts); }

// The pointers lead into the maps, so writing through them changes the timer, but the caller must
// still save the matching map. They are left untouched on false.
bool SavedTimers::findCountDown(const std::string& name, long long*& start, long long*& duration) {
  const auto s = m_countDownStarts.find(name);
  const auto d = m_countDownDurations.find(name);
  if (s == m_countDownStarts.end() || d == m_countDownDurations.end()) return false;
  start = &s->second;
  duration = &d->second;
  return true;
}

bool SavedTimers::countDownOf(const std::string& name, long long& start, long long& duration) const {
  const auto s = m_countDownStarts.find(name);
  const auto d = m_countDownDurations.find(name);
  if (s == m_countDownStarts.end() || d == m_countDownDurations.end()) return false;
  start = s->second;
  duration = d->second;
  return true;
}

void SavedTimers::saveCountDownStarts() const {
  DataCoder::getInstance()->saveMap(kKeyCountDownStarts, m_countDownStarts);
}

void SavedTimers::saveCountDownDurations() const {
  DataCoder::getInstance()->saveMap(kKeyCountDownDurations, m_countDownDurations);
}

void SavedTimers::saveCountUpStarts() const { DataCoder::getInstance()->saveMap(kKeyCountUpStarts, m_countUpStarts); }
