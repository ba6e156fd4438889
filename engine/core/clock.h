// Clocks: the steady (monotonic) clock and the system (wall) clock, read through a replaceable source so that tests
// can move time by hand.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace brio {

// Where Clock reads time from. Implementations must be safe to read from any thread.
class ClockSource {
 public:
  virtual ~ClockSource() = default;
  // Monotonic time in nanoseconds since an arbitrary fixed start; never goes back.
  virtual std::int64_t steadyNanos() const = 0;
  // Wall-clock time in milliseconds since 1970-01-01 UTC; may jump when the device's date is changed.
  virtual std::int64_t systemMillis() const = 0;
};

// Static access to the current source. Reads and source changes are thread-safe.
class Clock {
 public:
  static std::int64_t steadyNanos();
  static std::int64_t steadyMillis();
  static std::int64_t systemMillis();
  // System time in whole seconds since 1970-01-01 UTC.
  static std::int64_t systemSeconds();
  // The steady time as a std::chrono time point (for code that measures durations with chrono).
  static std::chrono::steady_clock::time_point steadyNow();

  // Reads all later times from source (shared: callers may keep it to move time). A null source is ignored.
  static void setSource(std::shared_ptr<ClockSource> source);
  // Back to the real clocks of the machine.
  static void resetSource();
};

// The machine's own clocks (std::chrono steady_clock and system_clock).
class RealClock : public ClockSource {
 public:
  std::int64_t steadyNanos() const override;
  std::int64_t systemMillis() const override;
};

// A clock moved only by hand; both times start at the values given. Thread-safe.
class ManualClock : public ClockSource {
 public:
  explicit ManualClock(std::int64_t steadyMillis = 0, std::int64_t systemMillis = 0);

  std::int64_t steadyNanos() const override { return m_steadyNanos.load(); }
  std::int64_t systemMillis() const override { return m_systemMillis.load(); }

  // Moves both clocks forward by ms (as real time passing would).
  void advance(std::int64_t ms);
  void advanceNanos(std::int64_t ns);
  // Sets the steady time (it is the caller's business to keep it from going back).
  void setSteadyMillis(std::int64_t ms);
  // Sets only the wall clock, as a user changing the device's date would.
  void setSystemMillis(std::int64_t ms);

 private:
  std::atomic<std::int64_t> m_steadyNanos;
  std::atomic<std::int64_t> m_systemMillis;
};

}  // namespace brio
