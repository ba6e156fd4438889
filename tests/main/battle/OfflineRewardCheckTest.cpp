// The offline reward check on a hand-moved web clock: the start-up thresholds and the tutorial, the foreground
// check by stage and with a window open, the minute's renewal.
#include <gtest/gtest.h>

#include <vector>

#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/OfflineRewardCheck.h"
#include "main/data/PlayerDataFixture.h"
#include "support/manual_clock_scope.h"

namespace {

// Runs OfflineRewardCheck against a clock that moves only by hand. The fixture stores the current
// time as the offline start, a test lets time pass with away(), and the hooks from make() record
// each requested window amount and count the battle steps moved on. The time left between now and
// the stored start then shows whether the check renewed it.
constexpr long long kNow = 1709294400000LL;

class OfflineRewardCheckTest : public PlayerDataFixture {
 protected:
  void SetUp() override {
    PlayerDataFixture::SetUp();
    // Has to come before the start time is stored below, so both ends of the measured period come
    // from the same clock.
    GameUtils::getInstance()->useLocalTimeInsteadOfWebTime();
    BattleEnvironment::getInstance()->reset();
    // The fixture's own settings row.
    auto* settings = const_cast<GameSettingStaticInfo*>(GameSettingStaticInfo::m_gameSettings);
    // In seconds: 300 away opens nothing, 301 opens a window for 301, and 9000 is cut to 3600.
    settings->offlineRewardMin = 300.f;
    settings->offlineRewardMax = 3600.f;
    values().setMainPlayStep(15);
    values().renewLastOfflineStartTimeByNowTime();
  }
  void TearDown() override {
    GameUtils::destroyInstance();
    PlayerDataFixture::TearDown();
  }
  OfflineRewardCheck make() {
    OfflineRewardHooks hooks;
    hooks.showWindow = [this](int s) { windows.push_back(s); };
    hooks.goNextStep = [this] { ++steps; };
    return OfflineRewardCheck(&values(), hooks);
  }
  void away(int seconds) { clock->advance(seconds * 1000LL); }
  // Stages only go up here, so a test must ask for them in rising order; a lower stage changes
  // nothing.
  void atStage(int stage) {
    while (values().getStage() < stage) values().gainOneStage();
  }

  kri_test::ManualClockScope clock{5000, kNow};
  std::vector<int> windows;
  int steps = 0;
};

TEST_F(OfflineRewardCheckTest, TheStartUpCheckOpensTheWindowOnlyAboveTheMinimum) {
  struct Case {
    int tutorial;
    int away;
    std::vector<int> windows;
  };
  // The cases share one clock and each check renews the start time, so the second case measures
  // 301 seconds and not 300 + 301.
  const std::vector<Case> cases = {{15, 300, {}}, {15, 301, {301}}, {15, 9000, {3600}}, {2, 9000, {}}};
  for (const Case& c : cases) {
    values().setMainPlayStep(c.tutorial);
    windows.clear();
    steps = 0;
    away(c.away);
    OfflineRewardCheck check = make();
    check.onStep_CheckOfflineReward();
    EXPECT_EQ(windows, c.windows) << c.tutorial << " " << c.away;
    EXPECT_EQ(steps, 1) << "the battle starts under the window";
    EXPECT_EQ(values().getDurationBetweenNowAndLastOfflineTime(), 0) << "renewed";
  }
}

TEST_F(OfflineRewardCheckTest, TheForegroundCheckSkipsStageElevenAndAWindowAlreadyOpen) {
  atStage(11);
  away(9000);
  OfflineRewardCheck check = make();
  check.checkFromForeground();
  EXPECT_TRUE(windows.empty());
  EXPECT_EQ(values().getDurationBetweenNowAndLastOfflineTime(), 0) << "renewed all the same";
  atStage(12);
  away(9000);
  check.checkFromForeground();
  EXPECT_EQ(windows, std::vector<int>{3600});
  EXPECT_TRUE(check.offlineFromForeground);
  // With the window still open, the check neither opens another nor renews, until
  // minuteSaveEnabled is set.
  away(9000);
  check.checkFromForeground();
  EXPECT_EQ(windows.size(), 1U) << "a window is open";
  EXPECT_EQ(values().getDurationBetweenNowAndLastOfflineTime(), 9000) << "not renewed before the first battle start";
  check.minuteSaveEnabled = true;
  check.checkFromForeground();
  EXPECT_EQ(values().getDurationBetweenNowAndLastOfflineTime(), 0);
  check.onUIHide_OfflineReward();
  EXPECT_EQ(steps, 0) << "a window from the foreground never moves the steps";
}

TEST_F(OfflineRewardCheckTest, TheMinuteRenewalRunsOnlyAfterTheFirstStart) {
  OfflineRewardCheck check = make();
  away(100);
  check.updateCheckEveryMinSave(70.f);
  EXPECT_EQ(values().getDurationBetweenNowAndLastOfflineTime(), 100);
  check.minuteSaveEnabled = true;
  check.updateCheckEveryMinSave(59.f);
  EXPECT_EQ(values().getDurationBetweenNowAndLastOfflineTime(), 100);
  // 59 + 2 = 61 seconds passes the minute. The countdown restarts at a full 60, so the extra
  // second is dropped.
  check.updateCheckEveryMinSave(2.f);
  EXPECT_EQ(values().getDurationBetweenNowAndLastOfflineTime(), 0);
  EXPECT_FLOAT_EQ(check.minuteSaveCountdown, 60.f);
}

}  // namespace
