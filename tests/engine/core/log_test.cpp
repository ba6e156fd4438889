#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CapturedLine {
  brio::LogLevel level;
  std::string tag;
  std::string message;
};

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    brio::setLogSink([this](brio::LogLevel level, const std::string& tag, const std::string& message) {
      lines.push_back({level, tag, message});
    });
  }
  void TearDown() override {
    brio::setLogSink(nullptr);
    brio::setLogLevel(brio::LogLevel::Debug);
  }
  std::vector<CapturedLine> lines;
};

TEST_F(LogTest, FormatsWithTagAndLevel) {
  brio::log(brio::LogLevel::Warn, "DataCoder", "set encode user file failed! %d", 7);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, brio::LogLevel::Warn);
  EXPECT_EQ(lines[0].tag, "DataCoder");
  EXPECT_EQ(lines[0].message, "set encode user file failed! 7");
}

TEST_F(LogTest, FailedCheckLogsFileFunctionLineAndGoesOn) {
  int after = 0;
  BRIO_CHECK(1 + 1 == 3);
  after = 1;
  BRIO_CHECK(true);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(after, 1);
  EXPECT_NE(lines[0].message.find("log_test.cpp function:TestBody line:"), std::string::npos) << lines[0].message;
}

TEST_F(LogTest, LevelFilterDropsLowerLevels) {
  brio::setLogLevel(brio::LogLevel::Warn);
  brio::log(brio::LogLevel::Debug, "t", "dropped");
  brio::log(brio::LogLevel::Error, "t", "kept");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].message, "kept");
}

}  // namespace
