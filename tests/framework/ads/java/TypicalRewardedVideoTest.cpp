// The typical rewarded video against the Java stand-ins, on stepped frames: the first call's answers, the load's
// bar in count mode and in timed mode while the stand-in holds its answers back, an ad that turns ready during the
// load, and one whole rewarded video from the first call to the reward, with and without it.
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "AdsJavaFixture.h"
#include "engine/core/scene.h"
#include "engine/render/image.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "framework/ui/VerinLoadingBar.h"

namespace {

using ads_java_test::AdsJavaFixture;
using ads_java_test::callsOf;
using ads_java_test::voidFromJavaThread;
using ads_test::QueueRow;
using ads_test::UnitRow;
using Preload = TypicalRewardedVideoPreloadStatus;
using Result = TypicalRewardedVideoLoadResult;

// What the load's callback got, with the page mode at the call and the thread it ran on.
struct LoadResults {
  std::vector<Result> results;
  bool pageModeAtCall = false;
  std::thread::id thread;

  TypicalRewardedVideoLoadCallback callback() {
    return [this](Result result) {
      results.push_back(result);
      pageModeAtCall = AdsGroupPlatformTool::getInstance()->isPageMode();
      thread = std::this_thread::get_id();
    };
  }
};

class TypicalRewardedVideoTest : public AdsJavaFixture {
 protected:
  void TearDown() override {
    setAnswerDelay(10);  // the answers held back come after the fixture's drain
    AdsJavaFixture::TearDown();
  }

  static void setAnswerDelay(int millis) {
    brio::jni::callStaticVoid(kri_test::kDesktopScript, "setAnswerDelayMillis", "(I)V", millis);
  }

  // Ends one run of a test that starts the ads system again: answers come soon again, the controller goes, and page
  // mode is off (the next start waits for it to go on).
  static void endRun() {
    setAnswerDelay(10);
    AdsGroupController::destroyInstance();
    AdsGroupPlatformTool::getInstance()->doPageMode(false);
  }

  // The scene "Double Mana" on queue 1 of the units, and the ads start.
  void start(const QueueRow& queue, const std::vector<UnitRow>& units) {
    writeSettings();
    writeScenes({{"Double Mana", queue.id}});
    writeQueues({queue});
    writeUnits(units);
    startFromJava();
    EventTracker::getInstance();
    kri_test::takeCalls();
  }

  static TypicalRewardedVideoDynamicInfo request(const std::string& byText = "top bar") {
    TypicalRewardedVideoDynamicInfo info;
    info.sceneName = "Double Mana";
    info.byText = byText;
    info.scene = ads()->getAdsScene(info.sceneName);
    if (info.scene != nullptr && info.scene->queueID != 0) info.queue = ads()->getQueue(info.scene->queueID);
    return info;
  }

  // A loading bar of a plain picture in a running scene.
  static VerinLoadingBar* addBar() {
    brio::Scene* scene = kri_test::runNewScene();  // first: its frame drains the autorelease pool
    const std::vector<unsigned char> pixels(40 * 8 * 4, 255);
    brio::Image image;
    image.initWithRawData(pixels.data(), pixels.size(), 40, 8, brio::PixelFormat::RGBA8888, false);
    brio::Texture2D* texture = brio::TextureCache::getInstance().addImage(image, "tex:ads-bar");
    brio::SpriteFrameCache::getInstance().addSpriteFrame(
        brio::SpriteFrame::createWithTexture(texture, brio::Rect(0, 0, 40, 8)), "ads-bar.png");
    VerinLoadingBar* bar = VerinLoadingBar::createWithSpriteFrameName("ads-bar.png");
    EXPECT_NE(bar, nullptr);
    if (bar != nullptr) scene->addChild(bar);
    return bar;
  }

  // The tables and the ads start, a bar, and the load started behind it while the stand-in holds its answers back
  // (the units stay loading until the test reports for them); the bar, or null.
  VerinLoadingBar* startHeldLoad(const QueueRow& queue, const std::vector<UnitRow>& units, LoadResults& load) {
    start(queue, units);
    VerinLoadingBar* bar = addBar();
    if (bar == nullptr) return nullptr;
    setAnswerDelay(60000);
    ads()->startLoadTypicalRewardedVideo(request(), bar, load.callback());
    return bar;
  }

  // Frames until the load's callback ran (false after 5 s); the frames it took.
  static int framesUntilResult(const LoadResults& load, int limit = 3000) {
    int frames = 0;
    while (load.results.empty() && frames < limit) {
      kri_test::pumpFrames(1);
      ++frames;
    }
    return frames;
  }

  // Waits (real time) until the loading thread has opened windows up to end.
  static bool waitForLoadingCount(const AdsQueue* queue, int end) {
    return kri_test::waitUntil([queue, end] { return queue->getLoadingCount() == end; });
  }
};

TEST_F(TypicalRewardedVideoTest, TheFirstCallAnswersNoNetworkNoQueueReadyOrNotReady) {
  start({1, "1"}, {{1}});
  AdsQueue* queue = ads()->getQueue(1);
  kri_test::setNetworkAvailable(false);
  EXPECT_EQ(ads()->trackAndPreloadTypicalRewardedVideo(request()), TypicalRewardedVideoPreloadStatus_NoNetwork);
  EXPECT_EQ(callsOf("EventTracker."),
            (ads_java_test::Calls{"EventTracker.trackEvent(Ads_All_Require,Double Mana)",
                                  "EventTracker.trackEvent(Ads_Video_Require,Double Mana by top bar)"}));
  kri_test::setNetworkAvailable(true);
  TypicalRewardedVideoDynamicInfo noQueue = request();
  noQueue.queue = nullptr;
  EXPECT_EQ(ads()->trackAndPreloadTypicalRewardedVideo(noQueue), TypicalRewardedVideoPreloadStatus_NoQueue);

  // Not ready: the running loading thread is stopped all the same.
  setAnswerDelay(60000);
  queue->load(false, false);
  ASSERT_TRUE(queue->isThreadRunning());
  EXPECT_EQ(ads()->trackAndPreloadTypicalRewardedVideo(request()), TypicalRewardedVideoPreloadStatus_NotReady);
  EXPECT_FALSE(queue->isThreadRunning());

  // Ready at the Java side only: the refresh finds it.
  setAnswerDelay(0);
  ads()->_onPlacementLoadError("p1", false, true);
  queue->load(false, false);
  ASSERT_TRUE(kri_test::waitUntil([] { return unit(1)->isReady(); }));
  ads()->_onPlacementLoadError("p1", false, true);
  EXPECT_EQ(ads()->trackAndPreloadTypicalRewardedVideo(request()), TypicalRewardedVideoPreloadStatus_Ready);
  EXPECT_TRUE(unit(1)->isReady());
}

TEST_F(TypicalRewardedVideoTest, WithoutAQueueOrABarTheLoadFailsAtOnce) {
  start({1, "1"}, {{1}});
  VerinLoadingBar* bar = addBar();
  ASSERT_NE(bar, nullptr);
  TypicalRewardedVideoDynamicInfo noQueue = request();
  noQueue.queue = nullptr;
  LoadResults load;
  ads()->startLoadTypicalRewardedVideo(noQueue, bar, load.callback());
  EXPECT_EQ(load.results, std::vector<Result>{TypicalRewardedVideoLoadResult_Failed});
  EXPECT_FALSE(bar->isScheduled(AdsGroupController::kTypicalLoadKey));
  LoadResults noBar;
  ads()->startLoadTypicalRewardedVideo(request(), static_cast<VerinLoadingBar*>(nullptr), noBar.callback());
  EXPECT_EQ(noBar.results, std::vector<Result>{TypicalRewardedVideoLoadResult_Failed});
}

TEST_F(TypicalRewardedVideoTest, CountModeCreepsTowardsTheWindowAndRunsOnWhenOnePasses) {
  LoadResults load;
  VerinLoadingBar* bar = startHeldLoad({1, "1|2|3", 1, 1, 0}, {{1}, {2}, {3}}, load);  // three windows of one
  ASSERT_NE(bar, nullptr);
  AdsQueue* queue = ads()->getQueue(1);
  EXPECT_FALSE(AdsGroupPlatformTool::getInstance()->isPageMode());
  ASSERT_TRUE(waitForLoadingCount(queue, 1));
  kri_test::pumpFrames(60);  // one second
  EXPECT_NEAR(bar->getPercent(), 100.f / 3.f, 0.01f);
  EXPECT_NEAR(bar->getPercentShown(), 5.f, 0.5f) << "5 % a second towards the end of the first window";

  voidFromJavaThread("onAdsLoadError", 0, "p1");
  ASSERT_TRUE(waitForLoadingCount(queue, 2));
  kri_test::pumpFrames(30);
  EXPECT_NEAR(bar->getPercentShown(), 100.f / 3.f, 1.5f) << "a passed window is run to at once, then crept on from";
  kri_test::pumpFrames(30);
  EXPECT_NEAR(bar->getPercent(), 200.f / 3.f, 0.01f);
  EXPECT_TRUE(load.results.empty());

  voidFromJavaThread("onAdsLoadError", 0, "p2");
  ASSERT_TRUE(waitForLoadingCount(queue, 3));
  voidFromJavaThread("onAdsLoadError", 0, "p3");
  ASSERT_TRUE(kri_test::waitUntil([queue] { return !queue->isThreadRunning(); }));
  EXPECT_LE(framesUntilResult(load), 70) << "the bar runs to 100 at 100 % a second";
  EXPECT_EQ(load.results, std::vector<Result>{TypicalRewardedVideoLoadResult_Failed});
  EXPECT_EQ(bar->getPercentShown(), 100.f);
  EXPECT_TRUE(load.pageModeAtCall);
  EXPECT_FALSE(bar->isScheduled(AdsGroupController::kTypicalLoadKey));
  kri_test::pumpFrames(30);
  EXPECT_EQ(load.results.size(), 1u);
}

TEST_F(TypicalRewardedVideoTest, TimedModeFillsOverTheLoadsTotalTime) {
  struct Case {
    int duration;
    float percentAfterOneSecond;
  };
  // Four units in windows of two, one second a window: 1 x 2 + 1 = 3 s; a duration of 8 s holds whatever the
  // windows.
  const Case cases[] = {{0, 100.f / 3.f}, {8, 100.f / 8.f}};
  for (const Case& c : cases) {
    QueueRow row{1, "1|2|3|4", 1, 2, 1};
    row.duration = c.duration;
    LoadResults load;
    VerinLoadingBar* bar = startHeldLoad(row, {{1}, {2}, {3}, {4}}, load);
    ASSERT_NE(bar, nullptr);
    kri_test::pumpFrames(63);  // the first step sets the time up; one second of steps after it
    EXPECT_NEAR(bar->getPercentShown(), c.percentAfterOneSecond, 2.f) << "duration " << c.duration;
    ads()->getQueue(1)->cancelLoading();
    EXPECT_LE(framesUntilResult(load), 70) << "the ended loading runs the bar to 100";
    EXPECT_EQ(load.results, std::vector<Result>{TypicalRewardedVideoLoadResult_Failed});
    endRun();
  }
}

TEST_F(TypicalRewardedVideoTest, TimedModeEndsWhenTheLoadingThreadHasPassedEveryWindow) {
  LoadResults load;
  VerinLoadingBar* bar = startHeldLoad({1, "1|2", 1, 1, 1}, {{1}, {2}}, load);  // two windows of one second
  ASSERT_NE(bar, nullptr);
  AdsQueue* queue = ads()->getQueue(1);
  kri_test::pumpFrames(2);
  ASSERT_TRUE(kri_test::waitUntil([queue] { return !queue->isThreadRunning(); }, std::chrono::seconds(10)));
  EXPECT_LT(bar->getPercentShown(), 10.f);  // the bar's own time has hardly begun
  EXPECT_LE(framesUntilResult(load), 70);
  EXPECT_EQ(load.results, std::vector<Result>{TypicalRewardedVideoLoadResult_Failed});
}

TEST_F(TypicalRewardedVideoTest, AnAdReadyDuringTheLoadIsReportedATenthOfASecondLater) {
  LoadResults load;
  VerinLoadingBar* bar = startHeldLoad({1, "1|2", 1, 1, 0}, {{1}, {2}}, load);
  ASSERT_NE(bar, nullptr);
  AdsQueue* queue = ads()->getQueue(1);
  ASSERT_TRUE(waitForLoadingCount(queue, 1));
  kri_test::pumpFrames(6);
  voidFromJavaThread("onAdsReady", 0, "p1");
  kri_test::pumpFrames(3);  // a step sees it
  EXPECT_FALSE(bar->isScheduled(AdsGroupController::kTypicalLoadKey));
  EXPECT_FALSE(queue->isThreadRunning()) << "the loading is cancelled";
  EXPECT_TRUE(load.results.empty());
  EXPECT_FALSE(AdsGroupPlatformTool::getInstance()->isPageMode());
  const int frames = framesUntilResult(load);
  EXPECT_GE(frames, 3);
  EXPECT_LE(frames, 7);
  EXPECT_EQ(load.results, std::vector<Result>{TypicalRewardedVideoLoadResult_Ready});
  EXPECT_TRUE(load.pageModeAtCall);
}

TEST_F(TypicalRewardedVideoTest, ABarRemovedBeforeTheResultTakesTheCallbackWithIt) {
  for (const bool readyFirst : {false, true}) {
    LoadResults load;
    VerinLoadingBar* bar = startHeldLoad({1, "1"}, {{1}}, load);
    ASSERT_NE(bar, nullptr);
    kri_test::pumpFrames(6);
    if (readyFirst) {
      ads()->_onPlacementReady("p1", false);
      kri_test::pumpFrames(3);  // a step sees it: the success waits a tenth of a second on the bar
    }
    bar->removeFromParent();
    kri_test::pumpFrames(30);
    EXPECT_TRUE(load.results.empty()) << (readyFirst ? "after the ready step" : "while loading");
    endRun();
  }
}

TEST_F(TypicalRewardedVideoTest, ARewardedVideoRunsFromTheFirstCallToItsRewardOnce) {
  start({1, "1|2", 1, 1, 0}, {{1, "", 1, 2, false, false, false, 30}, {2}});
  VerinLoadingBar* bar = addBar();
  ASSERT_NE(bar, nullptr);
  // The first load finds nothing: u1 is not filled (and waits 30 s after it), u2 fails. Then u2 is watched to its
  // end, then closed before it.
  brio::jni::callStaticVoid(kri_test::kDesktopScript, "nextAdNotFilled", "()V");
  brio::jni::callStaticVoid(kri_test::kDesktopScript, "nextAdLoadFails", "()V");
  struct Round {
    const char* script;
    Result result;
    bool rewarded;
  };
  const Round rounds[] = {{nullptr, TypicalRewardedVideoLoadResult_Failed, false},
                          {nullptr, TypicalRewardedVideoLoadResult_Ready, true},
                          {"nextAdRewardDenied", TypicalRewardedVideoLoadResult_Ready, false}};
  for (const Round& round : rounds) {
    if (round.script != nullptr) brio::jni::callStaticVoid(kri_test::kDesktopScript, round.script, "()V");
    const TypicalRewardedVideoDynamicInfo info = request();
    ASSERT_EQ(ads()->trackAndPreloadTypicalRewardedVideo(info), TypicalRewardedVideoPreloadStatus_NotReady);
    LoadResults load;
    ads()->startLoadTypicalRewardedVideo(info, bar, load.callback());
    ASSERT_TRUE(kri_test::pumpUntil([&load] { return !load.results.empty(); }));
    ASSERT_EQ(load.results, std::vector<Result>{round.result});
    EXPECT_EQ(load.thread, std::this_thread::get_id());
    EXPECT_TRUE(load.pageModeAtCall);
    if (round.result == TypicalRewardedVideoLoadResult_Failed) continue;

    std::vector<std::pair<AdsUnit*, bool>> closes;
    std::vector<std::thread::id> threads;
    ASSERT_TRUE(ads()->showAdsScene(info.sceneName, info.byText, [&closes, &threads](AdsUnit* unit, bool rewarded) {
      closes.emplace_back(unit, rewarded);
      threads.push_back(std::this_thread::get_id());
    }));
    ASSERT_TRUE(kri_test::pumpUntil([&closes] { return !closes.empty(); }));
    kri_test::pumpFrames(30);
    EXPECT_EQ(closes, (std::vector<std::pair<AdsUnit*, bool>>{{unit(2), round.rewarded}}));
    EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
  }
  EXPECT_EQ(ads()->getQueue(1)->getShowCount(), 2);
  EXPECT_TRUE(unit(1)->isInNoFill());
}

}  // namespace
