// Waiting ends when another thread's work is done, and gives up at its time limit.
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(WaitUntilTest, EndsWhenAnotherThreadIsDoneAndGivesUpAtItsTimeLimit) {
  std::atomic<bool> done{false};
  std::thread worker([&done] {
    std::this_thread::sleep_for(30ms);
    done.store(true);
  });
  EXPECT_TRUE(kri_test::waitUntil([&done] { return done.load(); }));
  worker.join();

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(kri_test::waitUntil([] { return false; }, 50ms));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 50ms);
  EXPECT_LT(waited, 2s);
}

}  // namespace
