// Shared set-up of the GameUtils and HttpSender tests: a fresh save folder, a loopback server standing in for the
// time service and the game server, a hand-moved clock at a plausible date, and frames pumped on the test thread
// (which acts as the engine thread).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/net/http_client.h"
#include "framework/net/HttpSender.h"
#include "framework/save/DataCoder.h"
#include "framework/util/GameUtils.h"
#include "support/file_utils_scope.h"
#include "support/frames.h"
#include "support/loopback_http_server.h"
#include "support/manual_clock_scope.h"
#include "support/temp_dir.h"

namespace gameutils_test {

// 2024-03-01 12:00:00 UTC in ms.
constexpr long long kWebNow = 1709294400000LL;
constexpr const char* kTimePath = "/ts.php";

class GameUtilsFixture : public testing::Test {
 protected:
  void SetUp() override {
    brio::FileUtils::getInstance().setWritablePath(dir.folder());
    DataCoder::getInstance()->reloadUserData();
    // Every request of these tests goes to the loopback server; the time service fails until a test answers.
    HttpSender::getInstance()->init();
    HttpSender::getInstance()->setWebTimeURL(server.url(kTimePath));
    HttpSender::getInstance()->setServerURL(server.url("/game/"));
    server.setRoute(kTimePath, kri_test::LoopbackRoute{500, "", {}, {}, false});
  }

  void TearDown() override {
    GameUtils::destroyInstance();
    brio::HttpClient::destroyInstance();
    brio::Director::resetForTests();
  }

  // The singleton with its start-up web-time request answered (failed unless the route says otherwise).
  GameUtils* startUtils() {
    GameUtils* utils = GameUtils::getInstance();
    EXPECT_TRUE(kri_test::pumpUntil([utils] { return !utils->isInRefreshWebTime(); }));
    return utils;
  }

  // Answers the time service with seconds "<s>.<fraction> <more>".
  void answerTimeWith(long long millis) { server.setBody(kTimePath, std::to_string(millis / 1000) + ".25 100 extra"); }

  static void frame() { kri_test::pumpFrames(1); }

  const kri_test::FileUtilsScope fileUtils;  // goes after the folder
  const kri_test::TempDir dir{"kri-gameutils"};
  // An hour before the time service's answer, on a steady clock that has run for a while.
  const kri_test::ManualClockScope clock{1000000, kWebNow - 3600000};
  kri_test::LoopbackHttpServer server;
};

}  // namespace gameutils_test
