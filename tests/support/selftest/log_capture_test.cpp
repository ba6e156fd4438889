// The log capture keeps what any thread logs while it is alive, and only that.
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(LogCaptureTest, KeepsLinesFromEveryThreadAtOrAboveItsLevelUntilItGoes) {
  {
    // The inner block ends this capture before the next one starts, so the two never overlap.
    const kri_test::LogCapture log(brio::LogLevel::Warn);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([t] {
        for (int i = 0; i < 50; ++i) {
          brio::log(brio::LogLevel::Warn, "worker", "thread %d line %d", t, i);
          brio::log(brio::LogLevel::Info, "worker", "dropped");
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    // 4 threads x 50 Warn lines; the 200 Info lines are below the level and must not count.
    EXPECT_EQ(log.size(), 200u);
    // Both pieces must be in the same line, and only the last line of thread 3 has them.
    EXPECT_EQ(log.count({"worker: thread 3 ", " line 49"}), 1);
    EXPECT_EQ(log.count({"dropped"}), 0);
    EXPECT_EQ(log.indexOf("worker: thread"), 0);
    EXPECT_EQ(log.indexOf("thread"), -1) << "prefixes are matched against \"tag: message\"";
  }
  // Opened after the first has gone, it must hold nothing of the 200 lines.
  const kri_test::LogCapture next;
  brio::log(brio::LogLevel::Error, "t", "after");
  EXPECT_EQ(next.lines(), std::vector<std::string>{"t: after"});
}

}  // namespace
