/*
 * Answers time queries by forwarding them to one shared, swappable source, which is the machine's
 * clocks until another is set. Each read takes a counted copy of the source pointer under the
 * lock, so a source replaced in mid-read stays alive until that read returns. ManualClock keeps
 * its two times in separate atomics and needs no lock.
 */
#include "engine/core/clock.h"

#include <mutex>

namespace brio {

namespace {

std::mutex& sourceMutex() {
  static std::mutex mutex;
  return mutex;
}

// Guarded by sourceMutex(); readers copy the pointer under the lock and read the time outside it.
std::shared_ptr<ClockSource>& currentSourceSlot() {
  static std::shared_ptr<ClockSource> source = std::make_shared<RealClock>();
  return source;
}

std::shared_ptr<ClockSource> currentSource() {
  std::lock_guard<std::mutex> lock(sourceMutex());
  return currentSourceSlot();
}

}  // namespace

std::int64_t Clock::steadyNanos() { return currentSource()->steadyNanos(); }

std::int64_t Clock::steadyMillis() { return steadyNanos() / 1000000; }

std::int64_t Clock::systemMillis() { return currentSource()->systemMillis(); }

std::int64_t Clock::systemSeconds() {
  const std::int64_t ms = systemMillis();
  // Rounds down before 1970 too, where plain division would round towards zero: -1 ms gives -1 s,
  // -1000 gives -1, -1001 gives -2.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// Follows the source, so its points compare with steady_clock::now() only while the real clock is
// set.
std::chrono::steady_clock::time_point Clock::steadyNow() {
  return std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::nanoseconds(steadyNanos())));
}

void Clock::setSource(std::shared_ptr<ClockSource> source) {
  // Keeps the slot from becoming null: the readers dereference it unchecked.
  if (!source) return;
  std::lock_guard<std::mutex> lock(sourceMutex());
  currentSourceSlot() = std::move(source);
}

void Clock::resetSource() { setSource(std::make_shared<RealClock>()); }

std::int64_t RealClock::steadyNanos() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::int64_t RealClock::systemMillis() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

ManualClock::ManualClock(std::int64_t steadyMillis, std::int64_t systemMillis)
    : m_steadyNanos(steadyMillis * 1000000), m_systemMillis(systemMillis) {}

void ManualClock::advance(std::int64_t ms) {
  m_steadyNanos += ms * 1000000;
  m_systemMillis += ms;
}

void ManualClock::advanceNanos(std::int64_t ns) {
  // The wall clock moves by whole milliseconds as the steady one crosses them.
  const std::int64_t before = m_steadyNanos.fetch_add(ns);
  // From 1,500,000 ns, adding 600,000 crosses 2,000,000, so the wall clock gains 2 - 1 = 1 ms;
  // adding 400,000 would gain none.
  m_systemMillis += (before + ns) / 1000000 - before / 1000000;
}

void ManualClock::setSteadyMillis(std::int64_t ms) { m_steadyNanos = ms * 1000000; }

void ManualClock::setSystemMillis(std::int64_t ms) { m_systemMillis = ms; }

}  // namespace brio
