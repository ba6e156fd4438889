// The state of a unit on a hand-moved wall clock: expiry after limitMinutes, the no-fill wait, the placement-wide
// reports (every clone and every unit of a placement agree, the auto-load exception), destroying, and the log lines.
#include <gtest/gtest.h>

#include <string>

#include "AdsFixture.h"
#include "support/frames.h"
#include "support/manual_clock_scope.h"

namespace {

using ads_test::AdsFixture;
using ads_test::QueueRow;
using ads_test::UnitRow;

// 2024-03-01 12:00:00 UTC.
constexpr long long kNow = 1709294400000LL;
// Milliseconds, like kNow and the argument of advance(), so the bare 10000 further down is ten
// seconds.
constexpr long long kMinute = 60000;

class AdsUnitStateTest : public AdsFixture {
 protected:
  kri_test::ManualClockScope m_clock{0, kNow};
};

TEST_F(AdsUnitStateTest, AReadyAdExpiresAfterMoreThanItsLimit) {
  // The last value of a unit row is its limit in minutes: 30 for unit 1, 0 for unit 2. An empty
  // placement text becomes "p" plus the row's number, hence p1 and p2.
  loadQueue({1, "1|2"}, {{1, "", 1, 2, false, false, false, 0, 30}, {2, "", 1, 2, false, false, false, 0, 0}});
  ads()->_onPlacementReady("p1", false);
  ads()->_onPlacementReady("p2", false);
  EXPECT_EQ(unit(1)->getReadyMinute(), AdsGroupController::getNowTimeInMinute());

  // The limit itself still counts as ready: at 30 minutes the ad holds, at 31 it has expired.
  m_clock->advance(30 * kMinute);
  EXPECT_TRUE(unit(1)->isReady());
  EXPECT_FALSE(unit(1)->isTimeout());
  m_clock->advance(kMinute);
  EXPECT_FALSE(unit(1)->isReady());
  EXPECT_TRUE(unit(1)->isTimeout());
  m_clock->advance(10LL * 365 * 24 * 60 * kMinute);
  EXPECT_TRUE(unit(2)->isReady());  // limit 0: never

  // An expired unit loads again (no Java side here, so the load stays out).
  EXPECT_TRUE(unit(1)->load());
  EXPECT_TRUE(unit(1)->isLoading());
}

TEST_F(AdsUnitStateTest, ANoFillFailureBlocksLoadsForItsWait) {
  // The eighth value is the no-fill wait in seconds, which starts with the failure reported next.
  loadQueue({1, "1"}, {{1, "", 1, 2, false, false, false, 30}});
  ads()->_onPlacementLoadError("p1", true, false);
  EXPECT_TRUE(unit(1)->isInNoFill());
  EXPECT_EQ(unit(1)->getNoFillSecond(), AdsGroupController::getNowTimeInSecond());

  const kri_test::LogCapture log;
  m_clock->advance(10000);
  EXPECT_FALSE(unit(1)->load());
  EXPECT_FALSE(unit(1)->isLoading());
  kri_test::pumpFrames(1);  // the line is written on the engine thread
  EXPECT_EQ(log.count({"AdsGroupController: u1 load fail by In No Fill Status!"}), 1);

  // 10 + 20 = 30 seconds, exactly the wait, and the load is allowed again. After it the no-fill
  // state is gone and its start time is back to 0.
  m_clock->advance(20000);
  EXPECT_TRUE(unit(1)->load());
  EXPECT_FALSE(unit(1)->isInNoFill());
  EXPECT_EQ(unit(1)->getNoFillSecond(), 0);
  EXPECT_TRUE(unit(1)->isLoading());
}

TEST_F(AdsUnitStateTest, AnOrdinaryFailureLeavesTheUnitLoadableAtOnce) {
  struct Case {
    bool noFillMark;
    int noFillWait;
  };
  // A no-fill wait needs both the mark in the report and a wait above 0 in the unit's row; each
  // case here lacks one of the two.
  for (const Case c : {Case{false, 30}, Case{true, 0}}) {
    loadQueue({1, "1"}, {{1, "", 1, 2, false, false, false, c.noFillWait}});
    ASSERT_TRUE(unit(1)->load());
    ads()->_onPlacementLoadError("p1", c.noFillMark, false);
    EXPECT_FALSE(unit(1)->isInNoFill());
    EXPECT_FALSE(unit(1)->isLoading());
    EXPECT_TRUE(unit(1)->load()) << "mark " << c.noFillMark << ", wait " << c.noFillWait;
  }
}

TEST_F(AdsUnitStateTest, ClonesAndUnitsOfOnePlacementShareTheirState) {
  writeSettings();
  writeScenes({{"A", 1}, {"B", 2}});
  // Unit 4 stands in two queues, so it exists twice: unit(4, 0) and unit(4, 1) are its clones.
  // Unit 5 is another row on the same placement.
  writeQueues({{1, "4|5"}, {2, "4"}});
  writeUnits({{4, "shared"}, {5, "shared"}});
  ads()->reloadStaticInfos();
  AdsUnit* first = unit(4, 0);
  AdsUnit* second = unit(4, 1);
  ASSERT_NE(second, nullptr);

  EXPECT_TRUE(second->load());
  EXPECT_TRUE(first->isLoading());
  EXPECT_TRUE(unit(5)->isLoading());
  EXPECT_FALSE(first->load());  // the placement is loading already
  ads()->_onPlacementReady("shared", false);
  EXPECT_TRUE(first->isReady());
  EXPECT_TRUE(second->isReady());
  EXPECT_TRUE(unit(5)->isReady());
  EXPECT_FALSE(first->isLoading());
}

TEST_F(AdsUnitStateTest, AnUnforcedReportStopsAtAnAutoLoadUnit) {
  struct Case {
    bool firstAuto, secondAuto, force;
    bool firstReady, secondReady;
  };
  // clang-format off
  const Case cases[] = {
    {true,  false, false,  false, false},  // the walk ends at once
    {false, true,  false,  true,  false},
    {true,  true,  true,   true,  true},
  };
  // clang-format on
  for (const Case& c : cases) {
    loadQueue({1, "1|2"}, {{1, "shared", 1, 2, false, c.firstAuto}, {2, "shared", 1, 2, false, c.secondAuto}});
    // The walk goes through the placement's units in order and stops at an auto-load unit instead
    // of skipping it. That is why unit 2 stays unready in the first case although it is not
    // auto-load itself; force carries the walk past both.
    ads()->_onPlacementReady("shared", c.force);
    EXPECT_EQ(unit(1)->isReady(), c.firstReady);
    EXPECT_EQ(unit(2)->isReady(), c.secondReady);
  }
}

TEST_F(AdsUnitStateTest, ReportsLogTheFirstUnitOfThePlacement) {
  loadQueue({1, "1|2"}, {{1, "shared", 1, 2, false, false, false, 30}, {2, "shared"}});
  const kri_test::LogCapture log;
  ads()->_onPlacementReady("shared", false);
  ads()->_onPlacementLoadError("shared", false, false);
  ads()->_onPlacementLoadError("shared", true, false);
  ads()->_onPlacementReady("nobody", false);
  // Each report gives one line, under u1, although u2 has the same placement. A placement that no
  // unit has logs nothing.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"AdsGroupController: u1 -> Ready", "AdsGroupController: u1 -> Load Fail",
                                      "AdsGroupController: u1 -> Load Fail by No Fill"}));
  EXPECT_FALSE(unit(2)->isInNoFill());  // its wait is 0
}

TEST_F(AdsUnitStateTest, ADestroyedPlacementIsNeverReadyOrLoadedAgain) {
  loadQueue({1, "1|2"}, {{1, "shared"}, {2, "shared"}});
  // Destroying works once per placement: the second call returns false, and unit 2 is destroyed
  // along with unit 1. After that even a forced ready report is ignored.
  EXPECT_TRUE(unit(1)->destroy());
  EXPECT_FALSE(unit(1)->destroy());
  EXPECT_TRUE(unit(2)->isDestroyed());
  ads()->_onPlacementReady("shared", true);
  EXPECT_FALSE(unit(2)->isReady());
  EXPECT_FALSE(unit(2)->load());
  EXPECT_FALSE(unit(2)->refreshReadyState(true));
}

}  // namespace
