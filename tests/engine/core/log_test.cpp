/*
 * Checks through a capture object what a log line carries, how a failed BRIO_CHECK reports itself,
 * and that the level filter drops lines below the set level.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace {

class LogTest : public ::testing::Test {
 protected:
  // The level set by the filter test outlives the fixture; without this reset, later tests would
  // lose their Debug lines.
  void TearDown() override { brio::setLogLevel(brio::LogLevel::Debug); }
  kri_test::LogCapture log;
};

TEST_F(LogTest, FormatsWithTagAndLevel) {
  brio::log(brio::LogLevel::Warn, "DataCoder", "set encode user file failed! %d", 7);
  const auto lines = log.entries();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, brio::LogLevel::Warn);
  EXPECT_EQ(lines[0].tag, "DataCoder");
  EXPECT_EQ(lines[0].message, "set encode user file failed! 7");
}

TEST_F(LogTest, FailedCheckLogsFileFunctionLineAndGoesOn) {
  int after = 0;
  BRIO_CHECK(1 + 1 == 3);
  after = 1;
  // A passing check logs nothing, so the single entry counted below comes from the failed one.
  BRIO_CHECK(true);
  const auto lines = log.entries();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(after, 1);
  // TestBody is the method that TEST_F generates around this code, hence the function name in the
  // message.
  EXPECT_NE(lines[0].message.find("log_test.cpp function:TestBody line:"), std::string::npos) << lines[0].message;
}

TEST_F(LogTest, LevelFilterDropsLowerLevels) {
  brio::setLogLevel(brio::LogLevel::Warn);
  brio::log(brio::LogLevel::Debug, "t", "dropped");
  brio::log(brio::LogLevel::Error, "t", "kept");
  const auto lines = log.entries();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].message, "kept");
}

}  // namespace
