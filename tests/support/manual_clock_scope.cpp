/*
 * Swaps the engine clock's source for a hand-moved one in the constructor and puts the machine's
 * back in the destructor.
 */
#include "support/manual_clock_scope.h"

namespace kri_test {

ManualClockScope::ManualClockScope(std::int64_t steadyMillis, std::int64_t systemMillis)
    : m_clock(std::make_shared<brio::ManualClock>(steadyMillis, systemMillis)) {
  brio::Clock::setSource(m_clock);
}

ManualClockScope::~ManualClockScope() { brio::Clock::resetSource(); }

}  // namespace kri_test
