// The analytics tracker: its day and ads counters across simulated days and runs, its once-only points, and the
// Java calls of every event form.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/net/http_client.h"
#include "framework/net/HttpSender.h"
#include "framework/platform/EventTracker.h"
#include "framework/save/DataCoder.h"
#include "framework/util/GameUtils.h"
#include "support/desktop_script.h"
#include "support/file_utils_scope.h"
#include "support/loopback_http_server.h"
#include "support/manual_clock_scope.h"
#include "support/temp_dir.h"

namespace {

using kri_test::takeCalls;
using Calls = std::vector<std::string>;

// 24 * 60 * 60 * 1000 milliseconds.
constexpr long long kDayMillis = 86400000LL;
constexpr long long kStartMillis = 1709294400000LL;  // 2024-03-01 12:00:00 UTC

// The six counters of a tracker.
struct Counters {
  // The order matters: the tests and counters() fill this by position. The day counters include
  // the first day, so an install day alone gives 1 for both daysSinceInstall and daysOfActivity.
  int installDay, lastActiveDay, daysSinceInstall, daysOfActivity, adsToday, adsTotal;
  bool operator==(const Counters& o) const {
    return installDay == o.installDay && lastActiveDay == o.lastActiveDay && daysSinceInstall == o.daysSinceInstall &&
           daysOfActivity == o.daysOfActivity && adsToday == o.adsToday && adsTotal == o.adsTotal;
  }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Counters. Without it a failed comparison would print raw bytes.
void PrintTo(const Counters& c, std::ostream* out) {
  *out << "{install " << c.installDay << ", last " << c.lastActiveDay << ", since " << c.daysSinceInstall << ", active "
       << c.daysOfActivity << ", ads today " << c.adsToday << ", ads total " << c.adsTotal << "}";
}

// Gives each test an empty save folder and a clock that it moves by hand. The tracker keeps its
// state in the save store, so a restart within a test finds the earlier counters while the next
// test starts from nothing.
class EventTrackerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Comes before the reload, which must read from the empty temporary folder.
    brio::FileUtils::getInstance().setWritablePath(m_dir.folder());
    DataCoder::getInstance()->reloadUserData();
    // GameUtils' first use asks the time service: a refused loopback port answers at once.
    HttpSender::getInstance()->setWebTimeURL(
        "http://127.0.0.1:" + std::to_string(kri_test::LoopbackHttpServer::closedPort()) + "/ts.php");
    kri_test::resetScript();
    // This may be the first use of GameUtils, so the refused time address has to be in place by
    // now. The clock is already fixed, as members are built before SetUp runs.
    m_today = GameUtils::getInstance()->getLocalDay();
  }

  // These singletons outlive the fixture object, so each is dropped or reset here to keep a test's
  // day, counters and connections from reaching the next one.
  void TearDown() override {
    EventTracker::destroyInstance();
    GameUtils::destroyInstance();
    brio::HttpClient::destroyInstance();
    brio::Director::resetForTests();
    HttpSender::getInstance()->init();
    kri_test::resetScript();
  }

  // A new run of the program: the tracker is made again from the save store.
  static EventTracker* restart() {
    EventTracker::destroyInstance();
    return EventTracker::getInstance();
  }

  // Counts from the fixed start and not from the current clock, so calls do not add up. Three days
  // on gives 1709294400000 + 3 * 86400000 = 1709553600000, and a day before m_today moves the
  // clock back.
  void moveToDay(int day) const { m_clock->setSystemMillis(kStartMillis + (day - m_today) * kDayMillis); }

  static Counters counters(const EventTracker* t) {
    return {t->getInstallDay(),        t->getLastActiveDay(),  t->getDaysSinceInstall(),
            t->getDaysTotalActivity(), t->getOneDayAdsCount(), t->getTotalAdsCount()};
  }

  const kri_test::FileUtilsScope m_files;  // goes after the folder
  const kri_test::TempDir m_dir{"kri-tracker"};
  const kri_test::ManualClockScope m_clock{1000000, kStartMillis};
  int m_today = 0;
};

// getInstance does more than return the object: it also checks the day. The first call sets the
// counters and sends both events, and further calls on the same day must be silent.
TEST_F(EventTrackerTest, FirstRunStartsEveryCounterAndSendsStartThenLoginDay) {
  const EventTracker* tracker = EventTracker::getInstance();
  EXPECT_EQ(counters(tracker), (Counters{m_today, m_today, 1, 1, 0, 0}));
  EXPECT_EQ(takeCalls(),
            (Calls{"EventTracker.trackEvent(Start_Game)", "EventTracker.trackSumValue(Login_Day_Count,1.0)"}));
  // Later calls on the same day change and send nothing.
  EventTracker::getInstance();
  EXPECT_EQ(counters(EventTracker::getInstance()), (Counters{m_today, m_today, 1, 1, 0, 0}));
  EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(EventTrackerTest, LaterDayResetsTodaysAdsAndCountsCalendarDays) {
  EventTracker* tracker = EventTracker::getInstance();
  tracker->gainOneAdsCount();
  tracker->gainOneAdsCount();
  EXPECT_EQ(tracker->getOneDayAdsCount(), 2);
  takeCalls();

  moveToDay(m_today + 3);
  tracker = EventTracker::getInstance();
  // Three days after the install is day 4 of the calendar count but only the 2nd day with
  // activity, since the days between were not played. Today's ads fall back to 0 while the total
  // keeps its 2.
  EXPECT_EQ(counters(tracker), (Counters{m_today, m_today + 3, 4, 2, 0, 2}));
  // The value sent is the number of active days, 2, and not the 4 days since the install.
  EXPECT_EQ(takeCalls(), (Calls{"EventTracker.trackSumValue(Login_Day_Count,2.0)"}));

  // The same day in a new run: everything comes back from the save store; only the start is sent.
  tracker = restart();
  // Raises both ads counters from their restored values: today's from 0 to 1, the total from 2 to
  // 3.
  tracker->gainOneAdsCount();
  EXPECT_EQ(counters(tracker), (Counters{m_today, m_today + 3, 4, 2, 1, 3}));
  EXPECT_EQ(takeCalls(), (Calls{"EventTracker.trackEvent(Start_Game)"}));
}

// A new day begins only when the date passes the last active day. Moving the clock back and forth
// must therefore neither raise the activity count nor send another login event.
TEST_F(EventTrackerTest, ClockSetBackStartsNoNewDay) {
  EventTracker::getInstance();
  moveToDay(m_today + 1);
  EventTracker::getInstance();
  takeCalls();

  moveToDay(m_today - 5);  // before the install day
  // Five days before the install would compute as -5 + 1 = -4, but the days since install never
  // show less than 1. The last active day stays where it was.
  EXPECT_EQ(counters(EventTracker::getInstance()), (Counters{m_today, m_today + 1, 1, 2, 0, 0}));
  moveToDay(m_today + 1);  // back at the last active day
  // Returning to the last active day brings the calendar count back to 2, while the activity count
  // stays at 2 because that day was already counted.
  EXPECT_EQ(counters(EventTracker::getInstance()), (Counters{m_today, m_today + 1, 2, 2, 0, 0}));
  // Covers both moves above: neither sent anything.
  EXPECT_EQ(takeCalls(), Calls{});

  moveToDay(m_today + 2);
  EXPECT_EQ(counters(EventTracker::getInstance()), (Counters{m_today, m_today + 2, 3, 3, 0, 0}));
  EXPECT_EQ(takeCalls(), (Calls{"EventTracker.trackSumValue(Login_Day_Count,3.0)"}));
}

TEST_F(EventTrackerTest, OnceOnlyPointsAreSentOncePerInstallation) {
  // A point that goes out makes two calls, the event itself and a request to send the report at
  // once.
  const Calls sentX = {"EventTracker.trackEvent(Point,x)", "EventTracker.sendReportImmediately()"};
  EventTracker* tracker = EventTracker::getInstance();
  takeCalls();
  // The result tells whether the point was sent. The second argument makes it once-only, the third
  // puts the country in front of its name.
  EXPECT_TRUE(tracker->trackPoint("x", true, false));
  EXPECT_EQ(takeCalls(), sentX);
  EXPECT_FALSE(tracker->trackPoint("x", true, false));
  // The mark of a sent point is in the save store, so a new run refuses it too. Only the restart's
  // own start event is logged.
  EXPECT_FALSE(restart()->trackPoint("x", true, false));
  EXPECT_EQ(takeCalls(), (Calls{"EventTracker.trackEvent(Start_Game)"}));

  // A point that is not once-only is sent every time, and marks its name as sent.
  tracker = EventTracker::getInstance();
  EXPECT_TRUE(tracker->trackPoint("y", false, false));
  EXPECT_TRUE(tracker->trackPoint("y", false, false));
  EXPECT_FALSE(restart()->trackPoint("y", true, false));
  // Two sent points at two calls each, plus the start event of the restart: 5. The refused
  // once-only "y" adds nothing.
  EXPECT_EQ(takeCalls().size(), 5u);

  kri_test::scriptText("setCountry", "DE");
  // The country is asked from Java first and joined with a hyphen, so "z" goes out as "DE-z".
  EXPECT_TRUE(EventTracker::getInstance()->trackPoint("z", true, true));
  EXPECT_EQ(takeCalls(), (Calls{"SDKManager.getCountry()", "EventTracker.trackEvent(Point,DE-z)",
                                "EventTracker.sendReportImmediately()"}));
}

// The overloads are told apart only by their argument types and count, so each call below is
// matched, in order, with the exact Java call it must become.
TEST_F(EventTrackerTest, EveryEventFormReachesItsJavaMethod) {
  const EventTracker* t = EventTracker::getInstance();
  takeCalls();
  t->trackEvent("Tap");
  t->trackEvent("Pay", "gem_1");
  t->trackEvent("RoleLevel", 12);
  t->trackEvent("Two", "a", "b");
  t->trackEvent("PayFailed", "Scene", "gem_1", "Reason", "declined");
  // This form builds its parameter names from the event name: "Stage" with "3" and "5" is sent as
  // the pairs Stage=3 and Stage_2=5.
  t->_trackEvent("Stage", "3", "5");
  t->trackSumValue("Sum", 2.5);
  t->trackPurchase(150.0, 9.99);
  t->trackPurchase("gem", 2, 150.0, 9.99);
  t->trackPlayerLevel(7);
  t->trackLimitStageStart("4");
  t->trackLimitStageSuccess("4");
  t->trackLimitStageFailed("5");
  t->trackLimitUseItems("bomb", 3, 1.5);
  t->trackLimitBuyItems("bomb", 1, 2.0);
  t->trackLimitGetItems("key", 2, 0.5);
  t->trackLimitGetCoins(1000.0);
  t->sendReportImmediately();
  // The two ads clicks have no Java method of their own in the log. They arrive as plain events
  // with fixed names.
  t->doTrackAdsVideoClick();
  t->doTrackAdsPageClick();
  // A name with non-ASCII letters must reach Java and come back through the log as the same UTF-8
  // bytes.
  t->trackEvent("Gr\u00fc\u00dfe");
  // Doubles appear as Java prints them, so 150.0 keeps its decimal place, while whole-number
  // arguments such as the level 7 have none.
  EXPECT_EQ(takeCalls(), (Calls{"EventTracker.trackEvent(Tap)",
                                "EventTracker.trackEvent(Pay,gem_1)",
                                "EventTracker.trackEvent(RoleLevel,12)",
                                "EventTracker.trackEvent(Two,a,b)",
                                "EventTracker.trackEvent(PayFailed,Scene,gem_1,Reason,declined)",
                                "EventTracker.trackEvent(Stage,Stage,3,Stage_2,5)",
                                "EventTracker.trackSumValue(Sum,2.5)",
                                "EventTracker.trackPurchase(150.0,9.99)",
                                "EventTracker.trackPurchase(gem,2,150.0,9.99)",
                                "EventTracker.trackPlayerLevel(7)",
                                "EventTracker.trackLimitStageStart(4)",
                                "EventTracker.trackLimitStageSuccess(4)",
                                "EventTracker.trackLimitStageFailed(5)",
                                "EventTracker.trackLimitUseItems(bomb,3,1.5)",
                                "EventTracker.trackLimitBuyItems(bomb,1,2.0)",
                                "EventTracker.trackLimitGetItems(key,2,0.5)",
                                "EventTracker.trackLimitGetCoins(1000.0)",
                                "EventTracker.sendReportImmediately()",
                                "EventTracker.trackEvent(Video_Click)",
                                "EventTracker.trackEvent(Page_Click)",
                                "EventTracker.trackEvent(Gr\u00fc\u00dfe)"}));
}

}  // namespace
