// The engine's clocks read the hand-moved clock only while its scope lives.
#include "support/manual_clock_scope.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kWall = 1709294400000;  // 2024-03-01 12:00:00 UTC

TEST(ManualClockScopeTest, ClocksReadTheManualClockUntilTheScopeGoes) {
  {
    const kri_test::ManualClockScope manual(5000, kWall);
    EXPECT_EQ(brio::Clock::steadyMillis(), 5000);
    EXPECT_EQ(brio::Clock::systemMillis(), kWall);
    manual->advance(1500);
    manual.clock().setSystemMillis(kWall - 1);
    EXPECT_EQ(brio::Clock::steadyMillis(), 6500);
    EXPECT_EQ(brio::Clock::systemMillis(), kWall - 1);
  }
  EXPECT_GT(brio::Clock::systemMillis(), kWall) << "the machine's clock again";
}

}  // namespace
