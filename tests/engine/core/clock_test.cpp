#include "engine/core/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using brio::Clock;
using brio::ManualClock;

class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { Clock::resetSource(); }
};

TEST_F(ClockTest, RealClocksMatchTheMachine) {
  const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
  EXPECT_NEAR(static_cast<double>(Clock::systemMillis()), static_cast<double>(wall), 1000.0);
  EXPECT_NEAR(static_cast<double>(Clock::systemSeconds()), static_cast<double>(Clock::systemMillis() / 1000), 1.0);
  const std::int64_t before = Clock::steadyNanos();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_GE(Clock::steadyNanos() - before, 2000000);
}

TEST_F(ClockTest, ManualClockMovesOnlyWhenTold) {
  auto manual = std::make_shared<ManualClock>(5000, 1700000000000);
  Clock::setSource(manual);
  EXPECT_EQ(Clock::steadyMillis(), 5000);
  EXPECT_EQ(Clock::steadyNanos(), 5000000000);
  EXPECT_EQ(Clock::systemMillis(), 1700000000000);
  EXPECT_EQ(Clock::systemSeconds(), 1700000000);
  EXPECT_EQ(Clock::steadyNow().time_since_epoch(), std::chrono::milliseconds(5000));

  manual->advance(1500);
  EXPECT_EQ(Clock::steadyMillis(), 6500);
  EXPECT_EQ(Clock::systemMillis(), 1700000001500);

  // A date change moves the wall clock alone.
  manual->setSystemMillis(1600000000000);
  EXPECT_EQ(Clock::steadyMillis(), 6500);
  EXPECT_EQ(Clock::systemMillis(), 1600000000000);

  manual->setSteadyMillis(10);
  EXPECT_EQ(Clock::steadyMillis(), 10);
}

TEST_F(ClockTest, AdvancingByNanosecondsCarriesWholeMillisecondsToTheWallClock) {
  auto manual = std::make_shared<ManualClock>(0, 1000);
  Clock::setSource(manual);
  manual->advanceNanos(600000);
  EXPECT_EQ(Clock::systemMillis(), 1000);
  manual->advanceNanos(600000);
  EXPECT_EQ(Clock::steadyNanos(), 1200000);
  EXPECT_EQ(Clock::systemMillis(), 1001);
}

TEST_F(ClockTest, ResetAndNullSourceRestoreOrKeepTheRealClock) {
  Clock::setSource(std::make_shared<ManualClock>(1, 2));
  Clock::setSource(nullptr);
  EXPECT_EQ(Clock::systemMillis(), 2);
  Clock::resetSource();
  EXPECT_GT(Clock::systemMillis(), 1000000000000);
}

TEST_F(ClockTest, ReadsAndSourceChangesFromManyThreadsAreSafe) {
  auto manual = std::make_shared<ManualClock>();
  Clock::setSource(manual);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      std::int64_t last = 0;
      for (int i = 0; i < 2000; ++i) {
        const std::int64_t now = Clock::steadyMillis();
        EXPECT_GE(now, last);
        last = now;
      }
    });
  }
  for (int i = 0; i < 2000; ++i) manual->advance(1);
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(Clock::steadyMillis(), 2000);
}

}  // namespace
