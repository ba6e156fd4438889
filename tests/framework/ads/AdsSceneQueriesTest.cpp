// The scene-level queries of the ads controller without a Java VM: scenes without a queue, the window counts a
// rewarded-video bar is timed by, the switched-off ad types kept across a restart, and a scene taken out of the
// tables.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AdsFixture.h"

namespace {

using ads_test::AdsFixture;
using ads_test::QueueRow;
using ads_test::UnitRow;

class AdsSceneQueriesTest : public AdsFixture {
 protected:
  // Scene "S" on queue 1 of the units, "Off" on queue id 0, "Lost" on a queue id that names no queue.
  AdsQueue* loadScenes(const QueueRow& queue, const std::vector<UnitRow>& units) const {
    writeSettings();
    writeScenes({{"S", queue.id}, {"Off", 0}, {"Lost", 9}});
    writeQueues({queue});
    writeUnits(units);
    ads()->reloadStaticInfos();
    return ads()->getQueue(queue.id);
  }
};

TEST_F(AdsSceneQueriesTest, ScenesWithoutAQueueAnswerNothingAndCallTheShowCallbackAtOnce) {
  QueueRow row{1, "1|2", 1, 2, 5};
  row.duration = 8;
  ASSERT_NE(loadScenes(row, {{1}, {2}}), nullptr);
  for (const char* name : {"Unknown", "Off", "Lost"}) {
    int loaded = -1;
    int count = -1;
    int windows = -1;
    EXPECT_EQ(ads()->getAdsSceneLoadingPercent(name, &loaded, &count, &windows), 100.f) << name;
    EXPECT_EQ(std::vector<int>({loaded, count, windows}), std::vector<int>({0, 0, 0})) << name;
    EXPECT_FALSE(ads()->isAdsSceneReady(name, 0)) << name;
    EXPECT_FALSE(ads()->refreshAdsSceneReadyStatusSmartly(name, true)) << name;
    EXPECT_EQ(ads()->getAdsSceneSubQueueCount(name), 0) << name;
    EXPECT_EQ(ads()->getAdsSceneSubQueueMembersCount(name), 0) << name;
    EXPECT_EQ(ads()->getAdsSceneSubQueueTimeout(name), 0) << name;
    EXPECT_EQ(ads()->getAdsSceneLoadingDuration(name), 0) << name;
    EXPECT_EQ(ads()->getAdsSceneSubQueueCountExcludePureAutoLoadUnitsQueue(name, false), 0) << name;
    ads()->loadAdsScene(name, true, true);
    ads()->cancelAdsSceneLoading(name);
    std::vector<std::pair<AdsUnit*, bool>> calls;
    EXPECT_FALSE(ads()->showAdsScene(name, "by", [&calls](AdsUnit* unit, bool rewarded) {
      calls.emplace_back(unit, rewarded);
    })) << name;
    EXPECT_EQ(calls, (std::vector<std::pair<AdsUnit*, bool>>{{nullptr, false}})) << name;
  }
  // The queue's own answers, for comparison.
  int count = 0;
  EXPECT_EQ(ads()->getAdsSceneLoadingPercent("S", nullptr, &count, nullptr), 100.f);  // idle
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ads()->getAdsSceneSubQueueCount("S"), 1);
  EXPECT_EQ(ads()->getAdsSceneSubQueueMembersCount("S"), 2);
  EXPECT_EQ(ads()->getAdsSceneSubQueueTimeout("S"), 5);
  EXPECT_EQ(ads()->getAdsSceneLoadingDuration("S"), 8);
}

TEST_F(AdsSceneQueriesTest, WindowsCountOnlyWhenAUnitLoadsOnRequest) {
  // Windows of two: {auto, auto}, {invisible, auto}, {plain}.
  const UnitRow autoLoad{1, "", 1, 2, false, true};
  const UnitRow invisible{3, "", 1, 2, false, false, true};
  UnitRow secondAuto = autoLoad;
  secondAuto.id = 2;
  UnitRow thirdAuto = autoLoad;
  thirdAuto.id = 4;
  ASSERT_NE(loadScenes({1, "1|2|3|4|5", 1, 2, 5}, {autoLoad, secondAuto, invisible, thirdAuto, {5}}), nullptr);
  EXPECT_EQ(ads()->getAdsSceneSubQueueCount("S"), 3);
  EXPECT_EQ(ads()->getAdsSceneSubQueueCountExcludePureAutoLoadUnitsQueue("S", false), 2);
  EXPECT_EQ(ads()->getAdsSceneSubQueueCountExcludePureAutoLoadUnitsQueue("S", true), 1);
}

TEST_F(AdsSceneQueriesTest, SwitchedOffTypesAreSavedOnlyWhenChangedAndKeptAcrossARestart) {
  const std::vector<UnitRow> pages{{1, "", AdsType_Page}};
  loadScenes({1, "1"}, pages);
  ads()->setNoAds(AdsType_Page, true);
  ads()->setNoAds(AdsType_Native, true);
  ads()->setNoAds(AdsType_Native, false);
  std::set<int> saved;
  EXPECT_EQ(DataCoder::getInstance()->loadSet(AdsGroupController::kKeyNoAds, saved), 0);
  EXPECT_EQ(saved, std::set<int>{AdsType_Page});
  ads()->setNoAds(AdsType_Video, false);  // not in the set: nothing changes, nothing is written
  EXPECT_EQ(DataCoder::getInstance()->loadSet(AdsGroupController::kKeyNoAds, saved), 0);

  AdsGroupController::destroyInstance();
  AdsQueue* queue = loadScenes({1, "1"}, pages);
  EXPECT_TRUE(ads()->isNoPageAds());
  EXPECT_FALSE(ads()->isNoAds(AdsType_Native));
  // A page queue neither loads nor reports ready while pages are off.
  ads()->_onPlacementReady("p1", true);
  EXPECT_FALSE(ads()->refreshAdsSceneReadyStatusSmartly("S", true));
  ads()->_onPlacementLoadError("p1", false, true);
  queue->load(true, false);
  EXPECT_FALSE(queue->isThreadRunning());
  EXPECT_FALSE(unit(1)->isLoading());

  ads()->clearNoAds();
  EXPECT_FALSE(ads()->isNoPageAds());
  EXPECT_EQ(DataCoder::getInstance()->loadSet(AdsGroupController::kKeyNoAds, saved), 1);  // never saved
  ads()->loadNoAds();
  EXPECT_FALSE(ads()->isNoPageAds());
}

TEST_F(AdsSceneQueriesTest, ADestroyedSceneLeavesTheTablesAndItsReportsFindNoQueue) {
  QueueRow row{1, "1|2", 1, 1, 0};
  row.closeLoad = true;
  AdsQueue* queue = loadScenes(row, {{1}, {2}});
  queue->load(false, false);
  ASSERT_TRUE(queue->isThreadRunning());
  ads()->destroyAdsScene("S");
  EXPECT_EQ(ads()->getAdsScene("S"), nullptr);
  EXPECT_EQ(ads()->getQueue(1), nullptr);
  ASSERT_NE(unit(1), nullptr);  // the units stay
  const kri_test::LogCapture log;
  ads()->_onUnitClosedEvent(100, true);
  EXPECT_EQ(log.count({"u1 -> Close"}), 1);
  EXPECT_EQ(log.count({"-> Load"}), 0);  // no queue to load again
  ads()->destroyAdsScene("Off");         // queue id 0: stays
  EXPECT_NE(ads()->getAdsScene("Off"), nullptr);
}

}  // namespace
