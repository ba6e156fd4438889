// Showing ads by scene against the Java stand-ins: the show and its close report with the pending callback, a
// callback that shows again, an ad the Java side lost, a show with nothing ready, clicks, the request and show
// events, show counts kept per queue across a restart, switched-off pages, mute, the background page the Java side
// asks for, and the sign-in's page-mode switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AdsJavaFixture.h"
#include "support/log_capture.h"

namespace {

using ads_java_test::AdsJavaFixture;
using ads_java_test::Calls;
using ads_java_test::callsOf;
using ads_java_test::voidFromJavaThread;
using ads_test::QueueRow;
using ads_test::UnitRow;

// Every close callback a test got, with the thread it ran on.
struct Closes {
  struct Close {
    // Null when the request ended without any unit to show; a unit that was picked but lost is
    // still passed.
    AdsUnit* unit;
    bool rewarded;
    std::thread::id thread;
  };
  std::vector<Close> calls;

  // The callback keeps a pointer to this object, so a Closes must outlive every show it was handed
  // to. Tests therefore wait for the close before they end.
  AdsCloseCallback callback() {
    return [this](AdsUnit* unit, bool rewarded) { calls.push_back({unit, rewarded, std::this_thread::get_id()}); };
  }
  // Leaves the thread out, so that a test can compare unit and reward with a plain list.
  std::vector<std::pair<AdsUnit*, bool>> results() const {
    std::vector<std::pair<AdsUnit*, bool>> plain;
    for (const Close& close : calls) plain.emplace_back(close.unit, close.rewarded);
    return plain;
  }
};

using Results = std::vector<std::pair<AdsUnit*, bool>>;

// Compares the whole recorded text, arguments included; a prefix does not match.
bool contains(const Calls& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class AdsShowTest : public AdsJavaFixture {
 protected:
  // The tables, then the ads start through the Java layer; the tracker's own first events are left behind.
  void start(const std::vector<std::pair<std::string, int>>& scenes, const std::vector<QueueRow>& queues,
             const std::vector<UnitRow>& units) const {
    writeSettings();
    writeScenes(scenes);
    writeQueues(queues);
    writeUnits(units);
    // The tables have to be written before this, because the start reads them. It returns once
    // page mode is on.
    startFromJava();
    // Creates the tracker now, so that its first events fall before the takeCalls() that empties
    // the record, not into a test's expected list.
    EventTracker::getInstance();
    kri_test::takeCalls();
  }

  // The queue loads until the stand-in has filled every unit named.
  static void loadUntilReady(AdsQueue* queue, const std::vector<int>& rowIDs) {
    queue->load(false, false);
    ASSERT_TRUE(kri_test::waitUntil(
        [&rowIDs] { return std::all_of(rowIDs.begin(), rowIDs.end(), [](int id) { return unit(id)->isReady(); }); }));
    queue->cancelLoading();
  }

  // Frames until the callbacks hold count calls; then a few more frames, so that a late extra call would show.
  static bool pumpUntilCalls(const Closes& closes, std::size_t count) {
    // Stops at count or more, so a caller that wants exactly count has to compare the results
    // afterwards.
    const bool reached = kri_test::pumpUntil([&closes, count] { return closes.calls.size() >= count; });
    kri_test::pumpFrames(10);
    return reached;
  }

  static int savedShowCount(int queueID) {
    // No show count is negative, so a value that was not loaded cannot pass for a saved 0.
    int count = -1;
    DataCoder::getInstance()->loadValue("AQ" + std::to_string(queueID), &count);
    return count;
  }
};

TEST_F(AdsShowTest, ShowAndCloseCallTheCallbackOnceOnTheEngineThread) {
  QueueRow row{1, "1", 1, 1, 0};
  row.closeLoad = true;
  start({{"Gift Box", 1}}, {row}, {{1}});
  AdsQueue* queue = ads()->getQueue(1);
  loadUntilReady(queue, {1});
  // Drops the calls made by loading, so that the exact list below begins with the show.
  kri_test::takeCalls();
  // Has to be set before the show, as it applies to the next ad shown.
  brio::jni::callStaticVoid(kri_test::kDesktopScript, "nextAdClicked", "()V");
  const kri_test::LogCapture log;

  Closes first;
  ASSERT_TRUE(ads()->showAdsScene("Gift Box", "shop", first.callback()));
  EXPECT_TRUE(queue->isShowing());
  EXPECT_FALSE(unit(1)->isReady());
  // The count goes up and is saved when the ad is shown, not when it closes, so it is already 1
  // while the callback is still pending.
  EXPECT_EQ(queue->getShowCount(), 1);
  EXPECT_EQ(savedShowCount(1), 1);
  // The order matters: the Java side is asked first, then the events go out, then the ad is shown.
  // The 100 stands for unit 1 and is the number a close report brings back; unit 2 has 200 in a
  // later test.
  EXPECT_EQ(callsOf(""),
            (Calls{"AdsGroupController.isAdsReady(2,1,p1)", "EventTracker.trackEvent(Ads_All_Show,u1 at Gift Box)",
                   "EventTracker.trackEvent(Ads_Video_Show,u1 at Gift Box by shop)",
                   "AdsGroupController.showAds(2,1,100,p1)"}));
  // A second request while the ad is on screen is answered at once.
  Closes second;
  // The refusal runs its own callback inside the call, with no unit and no reward, and leaves the
  // first show's pending callback untouched.
  EXPECT_FALSE(ads()->showAdsScene("Gift Box", "", second.callback()));
  EXPECT_EQ(second.results(), (Results{{nullptr, false}}));
  EXPECT_TRUE(first.calls.empty());

  ASSERT_TRUE(pumpUntilCalls(first, 1));
  EXPECT_EQ(first.results(), (Results{{unit(1), true}}));
  // The test's thread is the one that pumps the frames, so it is the engine thread here.
  EXPECT_EQ(first.calls[0].thread, std::this_thread::get_id());
  EXPECT_FALSE(queue->isShowing());
  EXPECT_EQ(log.count({"AdsGroupController: u1 -> Show"}), 1);
  EXPECT_EQ(log.count({"AdsGroupController: u1 -> Click"}), 1);
  ASSERT_TRUE(kri_test::waitUntil([] { return unit(1)->isReady(); })) << "a closeLoad queue loads again";
  // The empty prefix matches every call, and reading them empties the record. What is found after
  // the duplicate report therefore comes from that report.
  const Calls afterClose = callsOf("");
  EXPECT_TRUE(contains(afterClose, "EventTracker.trackEvent(Video_Click)"));
  EXPECT_TRUE(contains(afterClose, "AdsGroupController.loadAds(2,1,p1)"));

  // A duplicate close report calls nothing more, but loads the closeLoad queue again (its units are refreshed).
  voidFromJavaThread("onAdsClosed", 100, "1");
  // The log has been captured since before the show, so the real close is the first of the two
  // lines and the duplicate is the second.
  ASSERT_TRUE(kri_test::pumpUntil([&log] { return log.count({"-> Close"}) == 2; }));
  kri_test::pumpFrames(10);
  EXPECT_EQ(first.calls.size(), 1u);
  EXPECT_EQ(second.calls.size(), 1u);
  EXPECT_TRUE(contains(callsOf("AdsGroupController."), "AdsGroupController.isAdsReady(2,1,p1)"));
}

TEST_F(AdsShowTest, ACallbackThatShowsAgainKeepsItsOwnPendingCallback) {
  start({{"S", 1}}, {{1, "1|2", 1, 2, 0}}, {{1, "", 1, 2, true}, {2, "", 1, 2, true}});  // prior
  loadUntilReady(ads()->getQueue(1), {1, 2});
  Closes again;
  Closes first;
  // Records the close in first, then shows again while the close report is still being handled.
  // The pending callback must be detached before it is called; clearing it afterwards would drop
  // the one registered here.
  const AdsCloseCallback showAgain = [&first, &again](AdsUnit* unit, bool rewarded) {
    first.callback()(unit, rewarded);
    EXPECT_TRUE(ads()->showAdsScene("S", "", again.callback()));
  };
  ASSERT_TRUE(ads()->showAdsScene("S", "", showAgain));
  ASSERT_TRUE(pumpUntilCalls(first, 1));
  ASSERT_TRUE(pumpUntilCalls(again, 1)) << "the second show's callback was lost";
  EXPECT_EQ(first.results(), (Results{{unit(1), true}}));
  // The first show used up unit 1, which leaves unit 2 for the second; two shows make a count of
  // 2.
  EXPECT_EQ(again.results(), (Results{{unit(2), true}}));
  EXPECT_EQ(ads()->getQueue(1)->getShowCount(), 2);
}

TEST_F(AdsShowTest, AnAdTheJavaSideLostClosesAtOnceWithoutRewardAndLoadsAgain) {
  start({{"S", 1}}, {{1, "1"}}, {{1}});
  // The forced report changes the state on this side alone, so the unit looks ready until the show
  // asks the Java side.
  ads()->_onPlacementReady("p1", true);  // ready here, not at the Java side
  kri_test::takeCalls();
  Closes closes;
  EXPECT_FALSE(ads()->showAdsScene("S", "", closes.callback()));
  // The callback gets the unit that was picked, unlike a request that finds nothing ready, which
  // gets null. No showAds call follows and the show is not counted.
  EXPECT_EQ(closes.results(), (Results{{unit(1), false}}));
  EXPECT_FALSE(ads()->getQueue(1)->isShowing());
  EXPECT_EQ(ads()->getQueue(1)->getShowCount(), 0);
  EXPECT_EQ(callsOf("AdsGroupController."),
            (Calls{"AdsGroupController.isAdsReady(2,1,p1)", "AdsGroupController.loadAds(2,1,p1)"}));
  EXPECT_TRUE(unit(1)->isLoading());
}

TEST_F(AdsShowTest, NothingReadyAnswersAtOnceAndAShowLoadQueueLoadsAfterItsWait) {
  QueueRow row{1, "1"};
  row.showLoad = true;
  start({{"S", 1}}, {row}, {{1}});
  kri_test::takeCalls();
  Closes closes;
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(ads()->showAdsScene("S", "", closes.callback()));
  // The wait happens inside showAdsScene: the call itself holds its caller for at least 400 ms
  // before it returns false.
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(400));
  EXPECT_EQ(closes.results(), (Results{{nullptr, false}}));
  EXPECT_EQ(ads()->getQueue(1)->getShowCount(), 0);
  EXPECT_TRUE(kri_test::waitUntil([] { return unit(1)->isReady(); })) << "the queue loaded again";
}

TEST_F(AdsShowTest, RequestEventsFollowTheFirstUnitsType) {
  // Each queue has at most one unit, so that unit's type decides the second event, whatever the
  // scene is called: "Offline" is a page here. The "-" gives a queue without units, and 7 is a
  // type with no event of its own.
  start({{"Video", 1}, {"Offline", 2}, {"Native", 3}, {"Other", 4}, {"Odd", 5}, {"Empty", 6}},
        {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "-"}},
        {{1, "", AdsType_Video}, {2, "", AdsType_Page}, {3, "", AdsType_Native}, {4, "", AdsType_Other}, {5, "", 7}});
  struct Case {
    const char* scene;
    const char* byText;
    Calls events;
  };
  const Case cases[] = {
      {"Video",
       "shop",
       {"EventTracker.trackEvent(Ads_All_Require,Video)", "EventTracker.trackEvent(Ads_Video_Require,Video by shop)"}},
      {"Offline",
       "",
       {"EventTracker.trackEvent(Ads_All_Require,Offline)", "EventTracker.trackEvent(Ads_Page_Require,Offline)"}},
      {"Native",
       "x",
       {"EventTracker.trackEvent(Ads_All_Require,Native)", "EventTracker.trackEvent(Ads_Native_Require,Native by x)"}},
      {"Other",
       "",
       {"EventTracker.trackEvent(Ads_All_Require,Other)", "EventTracker.trackEvent(Ads_Other_Require,Other)"}},
      {"Odd", "y", {"EventTracker.trackEvent(Ads_All_Require,Odd)"}},  // a type without events of its own
      {"Empty", "", {}},                                               // a queue without units
      {"Unknown", "", {}},
  };
  kri_test::takeCalls();
  for (const Case& c : cases) {
    // The extra text goes into the type's event alone: "Video" with "shop" sends Ads_All_Require
    // with "Video" and Ads_Video_Require with "Video by shop". An empty text leaves out the " by "
    // as well.
    ads()->countAdsSceneRequire(c.scene, c.byText);
    EXPECT_EQ(callsOf("EventTracker."), c.events) << c.scene;
  }
}

TEST_F(AdsShowTest, ATypicalPageShowsOnlyWithPagesOnAndAWatchedVideoCountsForTheDay) {
  start({{"Offline", 1}}, {{1, "1"}}, {{1, "", AdsType_Page}});
  loadUntilReady(ads()->getQueue(1), {1});
  ads()->_onPlacementLoadError("p1", false, true);  // the Java side holds it: the check asks
  ads()->setNoAds(AdsType_Page, true);
  kri_test::takeCalls();
  // With pages switched off the call ends before tracking, so not even a request event is sent.
  ads()->trackAndShowTypicalPageWithNoAdsCheck("Offline", "");
  EXPECT_TRUE(callsOf("").empty());
  ads()->setNoAds(AdsType_Page, false);
  ads()->trackAndShowTypicalPageWithNoAdsCheck("Offline", "menu");
  const Calls calls = callsOf("");
  EXPECT_TRUE(contains(calls, "EventTracker.trackEvent(Ads_Page_Require,Offline by menu)"));
  EXPECT_TRUE(contains(calls, "AdsGroupController.showAds(2,2,100,p1)"));

  // The value sent is the running total, not a step of one: the first video sends 1.0 and the
  // second 2.0.
  ads()->trackTypicalCompleteRewardedVideo();
  ads()->trackTypicalCompleteRewardedVideo();
  EXPECT_EQ(callsOf("EventTracker.trackSumValue"),
            (Calls{"EventTracker.trackSumValue(Daily_Video,1.0)", "EventTracker.trackSumValue(Daily_Video,2.0)"}));
}

TEST_F(AdsShowTest, ShowCountsAreSavedPerQueueAndARestartGoesOnWithTheRotation) {
  const std::vector<UnitRow> units{{1, "", 1, 2, true}, {2, "", 1, 2, true}, {3, "", 1, 2, true}};  // prior
  start({{"S", 7}}, {{7, "1|2|3", 2, 1, 0}}, units);
  loadUntilReady(ads()->getQueue(7), {1, 2, 3});
  Closes closes;
  ASSERT_TRUE(ads()->showAdsScene("S", "", closes.callback()));
  ASSERT_TRUE(pumpUntilCalls(closes, 1));
  EXPECT_EQ(closes.calls[0].unit, unit(1));
  EXPECT_EQ(savedShowCount(7), 1);

  // A restart reads the count back: the ring starts one unit further on.
  AdsGroupController::destroyInstance();
  ads()->reloadStaticInfos();
  // The new controller gets the count from the saved value, not from memory. With three units, a
  // count of 1 starts the ring at unit 2, which is why the show below sends 200 and p2.
  EXPECT_EQ(ads()->getQueue(7)->getShowCount(), 1);
  // Ready states are not kept over the restart, so the units have to be refreshed from the Java
  // side before a show can find one.
  EXPECT_TRUE(ads()->refreshAdsSceneReadyStatusSmartly("S", false));  // the Java side still holds u2 and u3
  kri_test::takeCalls();
  ASSERT_TRUE(ads()->showAdsScene("S", "", closes.callback()));
  EXPECT_TRUE(contains(callsOf("AdsGroupController."), "AdsGroupController.showAds(2,1,200,p2)"));
  // The same Closes goes on, so two calls are expected. Just their number is compared, because the
  // first entry's unit came from the controller destroyed above.
  ASSERT_TRUE(pumpUntilCalls(closes, 2));
  EXPECT_EQ(savedShowCount(7), 2);
}

TEST_F(AdsShowTest, SwitchedOffPagesStillShowAReadyOneAndMuteIsSentAndKept) {
  start({{"S", 1}}, {{1, "1"}}, {{1, "", AdsType_Page}});
  loadUntilReady(ads()->getQueue(1), {1});
  ads()->setNoAds(AdsType_Page, true);
  // The page switch is honoured by this refresh but not by showAdsScene, which shows a ready page
  // regardless. A caller that must respect the switch has to check it before showing.
  EXPECT_FALSE(ads()->refreshAdsSceneReadyStatusSmartly("S", true));
  Closes closes;
  EXPECT_TRUE(ads()->showAdsScene("S", "", closes.callback()));
  ASSERT_TRUE(pumpUntilCalls(closes, 1));
  EXPECT_EQ(closes.results(), (Results{{unit(1), false}}));  // a page earns no reward

  kri_test::takeCalls();
  ads()->setAdsMuted(true);
  // An unchanged value is sent again, not filtered out.
  ads()->setAdsMuted(true);
  EXPECT_EQ(callsOf("AdsGroupController."),
            (Calls{"AdsGroupController.setAdsMuted(true)", "AdsGroupController.setAdsMuted(true)"}));
  AdsGroupController::destroyInstance();
  ads()->reloadStaticInfos();
  EXPECT_TRUE(ads()->isAdsMuted());
  EXPECT_TRUE(ads()->isNoPageAds());
  ads()->refreshAdsMutedToPlatform();
  // The record was emptied before the restart, so this single call shows that reading the saved
  // mute does not send it; refreshAdsMutedToPlatform does.
  EXPECT_EQ(callsOf("AdsGroupController."), (Calls{"AdsGroupController.setAdsMuted(true)"}));
}

TEST_F(AdsShowTest, TheBackgroundPageTheJavaSideAsksForShowsOnTheEngineThread) {
  start({{AdsGroupPlatformTool::kBackgroundScene, 1}}, {{1, "1"}}, {{1, "", AdsType_Page}});
  loadUntilReady(ads()->getQueue(1), {1});
  ads()->_onPlacementLoadError("p1", false, true);  // only the Java side holds it: the request asks
  kri_test::takeCalls();
  voidFromJavaThread("showBackgroundAdsScene", 0, "");
  EXPECT_TRUE(callsOf("").empty()) << "nothing before the engine thread runs it";
  ASSERT_TRUE(kri_test::pumpUntil([] { return ads()->getQueue(1)->isShowing(); }));
  // The Java side is asked twice: once when the request refreshes the scene's readiness, and once
  // more by the show itself just before it goes ahead.
  EXPECT_EQ(
      callsOf(""),
      (Calls{"EventTracker.trackEvent(Ads_All_Require,Background)",
             "EventTracker.trackEvent(Ads_Page_Require,Background)", "AdsGroupController.isAdsReady(2,2,p1)",
             "AdsGroupController.isAdsReady(2,2,p1)", "EventTracker.trackEvent(Ads_All_Show,u1 at Background)",
             "EventTracker.trackEvent(Ads_Page_Show,u1 at Background)", "AdsGroupController.showAds(2,2,100,p1)"}));
  // The page has to close first: a queue that is still showing refuses the next show.
  ASSERT_TRUE(kri_test::pumpUntil([] { return !ads()->getQueue(1)->isShowing(); }));

  // The delayed request on the running scene, only while page mode is on and pages are on.
  kri_test::runNewScene();
  // The first show used up the page, so it is loaded again for the delayed request.
  loadUntilReady(ads()->getQueue(1), {1});
  const AdsGroupPlatformTool* tool = AdsGroupPlatformTool::getInstance();
  EXPECT_TRUE(tool->checkToShowBackgroundPage());
  EXPECT_TRUE(tool->checkToShowBackgroundPage());  // replaces the first
  kri_test::takeCalls();
  // After 29 frames nothing is shown; two more, 31 in all, bring exactly one show, although the
  // request was made twice.
  kri_test::pumpFrames(29);
  EXPECT_TRUE(callsOf("AdsGroupController.showAds").empty());
  kri_test::pumpFrames(2);
  EXPECT_EQ(callsOf("AdsGroupController.showAds"), (Calls{"AdsGroupController.showAds(2,2,100,p1)"}));
  ads()->setNoAds(AdsType_Page, true);
  EXPECT_FALSE(tool->checkToShowBackgroundPage());
  // Pages are switched on again, so that the refusal below can come from page mode alone.
  ads()->clearNoAds();
  AdsGroupPlatformTool::getInstance()->doPageMode(false);
  EXPECT_FALSE(tool->checkToShowBackgroundPage());
}

TEST_F(AdsShowTest, ASignInSwitchesPageModeOffUntilItsResult) {
  start({{"S", 1}}, {{1, "1"}}, {{1}});
  ASSERT_TRUE(AdsGroupPlatformTool::getInstance()->isPageMode());
  bool answered = false;
  LoginManager::getInstance()->login([&answered](bool) { answered = true; });
  // Page mode goes off within the login call, before any frame has run.
  EXPECT_FALSE(AdsGroupPlatformTool::getInstance()->isPageMode());
  // The login callback writes to a local variable, so the test waits for it before going on. By
  // then page mode is on again.
  ASSERT_TRUE(kri_test::pumpUntil([&answered] { return answered; }));
  EXPECT_TRUE(AdsGroupPlatformTool::getInstance()->isPageMode());
}

}  // namespace
