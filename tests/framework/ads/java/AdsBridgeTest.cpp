// The Java ads bridge through the Java VM and the desktop stand-ins: the static Java calls with their exact
// signatures, the start that initNative triggers on a Java thread, the named callbacks answered from Java threads,
// and the demo pack's tables, whose placements the desktop stand-in fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "AdsJavaFixture.h"

namespace {

using ads_java_test::AdsJavaFixture;
using ads_java_test::boolFromJavaThread;
using ads_java_test::Calls;
using ads_java_test::callsOf;
using ads_java_test::kAds;
using ads_java_test::stringFromJavaThread;
using ads_java_test::voidFromJavaThread;
using ads_test::QueueRow;
using ads_test::UnitRow;
using kri_test::takeCalls;

class AdsBridgeTest : public AdsJavaFixture {
 protected:
  // Three queues named by two scenes (networks 3 and 5; queue 3 is named by none); queue 1 loads at start.
  void writeThreeQueues(const std::string& mainServer) const {
    writeSettings(mainServer, "", 3, "key:value");
    writeScenes({{"Video", 1}, {"Page", 2}});
    QueueRow video{1, "1|2", 1, 2, 0};
    video.initLoad = true;
    video.closeLoad = true;
    writeQueues({video, {2, "3"}, {3, "4"}});
    writeUnits({{1, "", 1, 3}, {2, "", 1, 3}, {3, "", 2, 3}, {4, "", 1, 5}});
  }
};

TEST_F(AdsBridgeTest, JavaCallsCarryTheirExactSignatures) {
  loadQueue({1, "4"}, {{4, "p-x", 2, 3}});
  AdsUnit* x = unit(4);
  x->appID = "app-x";
  const kri_test::LogCapture log;
  const AdsGroupPlatformTool* tool = AdsGroupPlatformTool::getInstance();
  EXPECT_FALSE(tool->isAdsReady(*x));
  tool->loadAds(*x);
  tool->destroyAds(*x);
  tool->showAds(*x);
  tool->doAdsClose(*x);
  tool->_doAdsInit(*x);
  tool->setAdsMuted(true);
  EXPECT_EQ(callsOf("AdsGroupController."),
            (Calls{"AdsGroupController.isAdsReady(3,2,p-x)", "AdsGroupController.loadAds(3,2,p-x)",
                   "AdsGroupController.destroyAds(3,2,p-x)", "AdsGroupController.showAds(3,2,400,p-x)",
                   "AdsGroupController.doAdsClose(3,2,p-x)", "AdsGroupController.doAdsInit(3,2,app-x)",
                   "AdsGroupController.setAdsMuted(true)"}));
  EXPECT_EQ(log.count({"jni"}), 0);  // nothing refused, nothing missing
}

TEST_F(AdsBridgeTest, TheStartRegistersOnTheJavaThreadAndRunsOnTheEngineThread) {
  kri_test::LoopbackHttpServer server;
  server.setBody("/ads/advertisA.json", R"({"resultCode": 0})");
  writeThreeQueues(server.url("/ads/"));
  ads()->requireServerAdsOrder();  // as the loading scene may, before the start: held
  DataCoder::getInstance()->saveValue(AdsGroupController::kKeyMuted, true);

  startFromJava();
  // The stand-in fills both placements on its own thread.
  ASSERT_TRUE(kri_test::waitUntil([] { return unit(1)->isReady() && unit(2)->isReady(); }));
  EXPECT_EQ(callsOf("AdsGroupController."),
            (Calls{"AdsGroupController.startAdsSystem()", "AdsGroupController.doAdsInit(3,1,app)",
                   "AdsGroupController.doAdsInit(3,2,app)", "AdsGroupController.setAdsMuted(true)",
                   "AdsGroupController.isAdsReady(3,1,p1)", "AdsGroupController.isAdsReady(3,1,p2)",
                   "AdsGroupController.loadAds(3,1,p1)", "AdsGroupController.loadAds(3,1,p2)"}));
  EXPECT_TRUE(ads()->isAdsMuted());
  EXPECT_TRUE(GameUtils::getInstance()->isEngineThreadCheckRunning());
  EXPECT_TRUE(ads()->getQueue(1)->isReady(0, false));
  // The order asked for before the start goes out once the settings are read.
  EXPECT_TRUE(kri_test::pumpUntil([&server] { return server.requestCount() == 1; }));
  EXPECT_EQ(server.requests()[0].body, "gameId=12&table=5");
}

TEST_F(AdsBridgeTest, NamedCallbacksAnswerOnJavaThreads) {
  DataCoder::getInstance()->saveSet(AdsGroupController::kKeyNoAds, std::set<int>{AdsType_Page});
  writeThreeQueues("");
  startFromJava();
  EXPECT_EQ(stringFromJavaThread("getAdsSettingExtraArgs", "key"), "value");
  EXPECT_EQ(stringFromJavaThread("getAdsSettingExtraArgs", "absent"), "");
  EXPECT_TRUE(boolFromJavaThread("isPageMode"));
  EXPECT_TRUE(boolFromJavaThread("isNoPageAds"));
  AdsGroupPlatformTool::getInstance()->doPageMode(false);
  EXPECT_FALSE(boolFromJavaThread("isPageMode"));

  ASSERT_TRUE(kri_test::waitUntil([] { return unit(1)->isReady() && unit(2)->isReady(); }));  // the start's loads
  ads()->_onPlacementLoadError("p1", false, true);
  voidFromJavaThread("onAdsReady", 0, "p1");
  EXPECT_TRUE(unit(1)->isReady());
  voidFromJavaThread("onAdsLoadError", 1, "p1");  // no-fill mark, but no wait for this unit
  EXPECT_FALSE(unit(1)->isReady());
  EXPECT_FALSE(unit(1)->isInNoFill());
  EXPECT_TRUE(unit(1)->load());
}

TEST_F(AdsBridgeTest, CloseAndClickReportsRunOnTheEngineThread) {
  writeThreeQueues("");
  startFromJava();
  ASSERT_TRUE(kri_test::waitUntil([] { return unit(1)->isReady() && unit(2)->isReady(); }));
  takeCalls();
  const kri_test::LogCapture log;
  voidFromJavaThread("onAdsClicked", 100, "");
  voidFromJavaThread("onAdsClosed", 100, "1");
  voidFromJavaThread("onAdsClosed", 4242, "1");  // no such unit
  EXPECT_EQ(log.count({"-> Close"}), 0);         // not before the engine thread runs them
  ASSERT_TRUE(kri_test::pumpUntil([&log] { return log.count({"AdsGroupController: u1 -> Close"}) == 1; }));
  EXPECT_EQ(log.count({"AdsGroupController: u1 -> Click"}), 1);
  EXPECT_EQ(log.count({"-> Close"}), 1);
  // A closeLoad queue loads again from its first window; the click of a video is tracked.
  const Calls calls = takeCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "EventTracker.trackEvent(Video_Click)"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "AdsGroupController.isAdsReady(3,1,p1)"), calls.end());
}

TEST_F(AdsBridgeTest, TheDemoPackHasRewardedVideosTheDesktopStandInFills) {
  brio::FileUtils& files = brio::FileUtils::getInstance();
  files.setDefaultResourceRootPath(KRI_DEMOPACK_ROOT);
  files.setSearchPaths({"res"});
  startFromJava();
  ASSERT_TRUE(ads()->getAdsSetting().mainServer.rfind("http://127.0.0.1:", 0) == 0);
  for (const char* placement :
       {"Double Mana", "Must Capture", "Cut CD", "Gift Box", "Offline", "Wooden Box", "Free Diamond"}) {
    const AdsScene* scene = ads()->getAdsScene(placement);
    ASSERT_NE(scene, nullptr) << placement;
    ASSERT_NE(ads()->getQueue(scene->queueID), nullptr) << placement;
  }
  const AdsQueue* video = ads()->getQueue(ads()->getAdsScene("Gift Box")->queueID);
  EXPECT_TRUE(kri_test::waitUntil([video] { return video->isReady(0, false); }));
  EXPECT_EQ(video->getReadyUnit(0, false)->type, AdsType_Video);
  EXPECT_TRUE(kri_test::pumpUntil([] { return !ads()->isServerOrderInFlight(); }, std::chrono::seconds(10)));
}

}  // namespace
