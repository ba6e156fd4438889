// Frame pumping waits for work other threads hand to the engine thread, and gives up at its time limit.
#include "support/frames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/director.h"
#include "engine/core/scheduler.h"

namespace {

using namespace std::chrono_literals;

class FramesTest : public ::testing::Test {
 protected:
  // The director is shared by the whole process, so it is reset on both sides of a test: no scene
  // comes in from an earlier one or stays for the next.
  void SetUp() override { brio::Director::resetForTests(); }
  void TearDown() override { brio::Director::resetForTests(); }
};

TEST_F(FramesTest, PumpUntilRunsFramesUntilPostedWorkArrives) {
  kri_test::runNewScene();
  // A plain bool is enough: the worker only posts the closure, and the test thread, being the
  // engine thread, both sets and reads it.
  bool delivered = false;
  std::thread worker([&delivered] {
    std::this_thread::sleep_for(50ms);
    brio::Director::getInstance().getScheduler()->postToEngineThread([&delivered] { delivered = true; });
  });
  EXPECT_TRUE(kri_test::pumpUntil([&delivered] { return delivered; }));
  worker.join();
}

TEST_F(FramesTest, PumpUntilGivesUpAtItsTimeLimit) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(kri_test::pumpUntil([] { return false; }, 100ms));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 100ms);
  // Loose on purpose of a slow machine: only a wait far past 100 ms fails.
  EXPECT_LT(waited, 2s);
}

}  // namespace
