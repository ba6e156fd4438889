// Shared set-up of the GameUtils and HttpSender tests: a fresh save folder, a loopback server standing in for the
// time service and the game server, a hand-moved clock at a plausible date, and frame pumping on the test thread
// (which acts as the engine thread).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/net/http_client.h"
#include "framework/net/HttpSender.h"
#include "framework/save/DataCoder.h"
#include "framework/util/GameUtils.h"
#include "support/loopback_http_server.h"

namespace gameutils_test {

// 2024-03-01 12:00:00 UTC in ms.
constexpr long long kWebNow = 1709294400000LL;
constexpr const char* kTimePath = "/ts.php";

class GameUtilsFixture : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kri-gameutils-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = std::string(pattern) + "/";
    brio::FileUtils::getInstance().setWritablePath(root);
    DataCoder::getInstance()->reloadUserData();
    clock = std::make_shared<brio::ManualClock>(1000000, kWebNow - 3600000);
    brio::Clock::setSource(clock);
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
    brio::Clock::resetSource();
    brio::FileUtils::getInstance().removeDirectory(root);
  }

  // The singleton with its start-up web-time request answered (failed unless the route says otherwise).
  GameUtils* startUtils() {
    GameUtils* utils = GameUtils::getInstance();
    EXPECT_TRUE(pumpUntil([utils] { return !utils->isInRefreshWebTime(); }));
    return utils;
  }

  // Answers the time service with seconds "<s>.<fraction> <more>".
  void answerTimeWith(long long millis) {
    server.setBody(kTimePath, std::to_string(millis / 1000) + ".25 100 extra");
  }

  // Runs frames until done() holds or about 5 s pass; true when it holds.
  static bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  static void frame() { brio::Director::getInstance().mainLoop(1.f / 60.f); }

  std::string root;
  std::shared_ptr<brio::ManualClock> clock;
  kri_test::LoopbackHttpServer server;
};

}  // namespace gameutils_test
