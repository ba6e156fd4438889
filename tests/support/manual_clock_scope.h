// A clock moved by hand: the engine's clocks read it while a test runs.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/clock.h"

namespace kri_test {

// While alive, brio::Clock reads a brio::ManualClock that starts at the times given (steady and wall clock, in
// milliseconds); when it goes, Clock reads the machine's clocks again. Scopes do not nest. Made and dropped on the test
// thread; the clock itself may be read and moved from any thread.
class ManualClockScope {
 public:
  explicit ManualClockScope(std::int64_t steadyMillis = 0, std::int64_t systemMillis = 0);
  ~ManualClockScope();
  ManualClockScope(const ManualClockScope&) = delete;
  ManualClockScope& operator=(const ManualClockScope&) = delete;

  brio::ManualClock& clock() const { return *m_clock; }
  // clock->advance(ms), as with a pointer to the clock.
  brio::ManualClock* operator->() const { return m_clock.get(); }

 private:
  const std::shared_ptr<brio::ManualClock> m_clock;
};

}  // namespace kri_test
