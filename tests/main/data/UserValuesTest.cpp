// The player's values: a fresh install's defaults, every value saved at its change and loaded again at the next
// start, the currencies' clamping and their unsaved gains, the every-tenth-kill counters, the "_Uc" records of each
// change, the unlock bits and the bridge hook, and the offline time on the web clock.
#include "main/data/UserValues.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PlayerDataFixture.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "framework/net/HttpSender.h"
#include "framework/save/DataIO.h"
#include "framework/util/GameUtils.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/manual_clock_scope.h"

namespace {

using UserValuesTest = PlayerDataFixture;

TEST_F(UserValuesTest, FreshInstallLoadsItsDefaults) {
  UserValues& v = values();
  EXPECT_EQ(v.getGolds(), 0);
  EXPECT_EQ(v.getDiamonds(), 0);
  EXPECT_EQ(v.getStage(), 1);
  EXPECT_EQ(v.getTheme(), 1);
  EXPECT_EQ(v.getLastTheme(), 1);
  EXPECT_EQ(v.getWave(), 1);
  EXPECT_EQ(v.getLastWave(), 1);
  EXPECT_TRUE(v.getRightButtonEnabled(1));
  // The three button groups count differently: right and shop positions start at 1, skill
  // positions at 0. Only the first right button is open from the start.
  for (int pos : {2, 3, 4}) EXPECT_FALSE(v.getRightButtonEnabled(pos)) << pos;
  for (int pos : {0, 1, 2}) EXPECT_FALSE(v.getSkillButtonEnabled(pos)) << pos;
  for (int pos : {1, 2, 3}) EXPECT_FALSE(v.getShopButtonEnabled(pos)) << pos;
  EXPECT_EQ(v.getMainPlayStep(), 0);
  EXPECT_EQ(v.getKillEnemiesCount() + v.getRechargeCount() + v.getWatchVideoCount(), 0);
  EXPECT_EQ(v.getLastOfflineStartTime(), 0);
  EXPECT_FALSE(v.isNotFirstCapture() || v.isNotFirstMix() || v.isPropsUnlockGuide());
  EXPECT_FALSE(v.isSoundMuted() || v.isMusicMuted());
  EXPECT_TRUE(v.getItemBag().empty());
  EXPECT_TRUE(v.getKillPhyles().empty());
  EXPECT_EQ(v.getFirstPlayByName("_P1"), 0);
  EXPECT_EQ(v.getShopTreasureBuyCountByName("box"), 0);
  EXPECT_EQ(v.getOperRoleCounts() + v.getOperMixRoleCounts() + v.getOperRoleLevel(), 0);
  EXPECT_EQ(package().getMaxRolesCount(), 10) << "the game settings' first bag";
  EXPECT_EQ(package().getRolesCount(), 0);
}

TEST_F(UserValuesTest, EveryValueIsSavedAtItsChangeAndLoadedAtTheNextStart) {
  // This reference stays usable after restart(), which loads the saved values into the same
  // object. The checks below therefore see what was stored, not what was left in memory.
  UserValues& v = values();
  v.gainGolds(SmartBigNum(123456789LL));
  v.gainDiamonds(77);
  v.gainOneStage();
  v.gainOneTheme();
  v.testOneWaves(4);
  v.gainOneRechargeCount();
  v.gainOneWatchVideoCount();
  v.setMainPlayStep(5);
  v.setSkillButtonEnabled(2);
  v.setRightButtonEnabled(4);
  v.setShopButtonEnabled(3);
  v.breakFirstCapture();
  v.breakFirstMix();
  v.breakPropsUnlockGuide();
  v.setSoundMuted(true);
  v.setMusicMuted(true);
  v.addItemToBag(-8101, 1);
  v.addItemToBag(3, 5);
  v.gainOneShopTreasureBuyCount("box_a");
  v.gainOneShopTreasureBuyCount("box_a");
  // Sets 3 and takes one away, so 2 is expected after the restart.
  v.setShopBuyNum("offer", 3);
  v.reduceShopBuyNum("offer");
  v.breakFirstPlay("_P1");
  v.addOperRoleCounts();
  v.addOperMixRoleCounts();
  v.setOperRoleLevel(42);
  package().setMaxRolesCount(15);
  UserInfo::getInstance()->breakWatchedOpenStory();

  restart();
  // Both sides keep just six leading digits, 123456 with exponent 3, so they compare equal
  // although the last three digits are gone.
  EXPECT_EQ(v.getGolds(), SmartBigNum(123456789LL));
  EXPECT_EQ(v.getDiamonds(), 77);
  EXPECT_EQ(v.getStage(), 2);
  EXPECT_EQ(v.getTheme(), 2);
  // Right after gainOneTheme the previous theme would still be 1. Loading sets it to the current
  // theme instead.
  EXPECT_EQ(v.getLastTheme(), 2) << "the previous theme is never saved";
  EXPECT_EQ(v.getWave(), 4);
  EXPECT_EQ(v.getRechargeCount(), 1);
  EXPECT_EQ(v.getWatchVideoCount(), 1);
  EXPECT_EQ(v.getMainPlayStep(), 5);
  EXPECT_TRUE(v.getSkillButtonEnabled(2));
  EXPECT_FALSE(v.getSkillButtonEnabled(1));
  EXPECT_TRUE(v.getRightButtonEnabled(4));
  EXPECT_TRUE(v.getShopButtonEnabled(3));
  EXPECT_TRUE(v.isNotFirstCapture() && v.isNotFirstMix() && v.isPropsUnlockGuide());
  EXPECT_TRUE(v.isSoundMuted() && v.isMusicMuted());
  EXPECT_EQ(v.getItemBag(), (std::map<int, int>{{-8101, 1}, {3, 5}}));
  EXPECT_EQ(v.getShopTreasureBuyCountByName("box_a"), 2);
  EXPECT_EQ(v.getShopBuyNumByName("offer"), 2);
  EXPECT_EQ(v.getFirstPlayByName("_P1"), 1);
  EXPECT_EQ(v.getOperRoleCounts(), 1);
  EXPECT_EQ(v.getOperMixRoleCounts(), 1);
  EXPECT_EQ(v.getOperRoleLevel(), 42);
  EXPECT_EQ(package().getMaxRolesCount(), 15);
  // Read straight from the store. The status is checked as well, so a value that was never written
  // cannot pass for a saved one.
  bool watched = false;
  EXPECT_EQ(coder()->loadValue(UserInfo::kKeyWatchedOpenStory, &watched), UserFileKeyStatus_Saved);
  EXPECT_TRUE(watched);

  // A second round shows that taking a flag back is saved too, not just setting it.
  v.resumePropsUnlockGuide();
  v.resumeFirstPlay("_P1");
  v.setSoundMuted(false);
  restart();
  EXPECT_FALSE(v.isPropsUnlockGuide());
  EXPECT_EQ(v.getFirstPlayByName("_P1"), 0);
  EXPECT_FALSE(v.isSoundMuted());
}

TEST_F(UserValuesTest, SpendingBelowZeroLeavesZeroSavedAndAnnounced) {
  values().gainGolds(100);
  // Created after the first gain, so that it records the spending alone. The first number of a
  // record tells which value changed: 0 for golds, 1 for diamonds, 2 for stage, 3 for theme, 4 for
  // wave, 12 for the item bag.
  const UcRecorder uc;
  values().gainGolds(-150);
  EXPECT_EQ(values().getGolds(), 0);
  // A SmartBigNum zero with a minus sign is unequal to plain zero and sorts below it, so the clamp
  // has to clear the sign as well.
  EXPECT_FALSE(values().getGolds().isNegated());
  EXPECT_EQ(uc.records, (std::vector<UcRecord>{{0, 0, nullptr}}));
  restart();
  EXPECT_EQ(values().getGolds(), 0);
}

TEST_F(UserValuesTest, ANegativeSavedCurrencyLoadsAsItsMagnitude) {
  // The record is written directly under the diamonds key because the gain methods clamp at zero
  // and would not leave a negative total to load.
  SmartBigNum negative(-250);
  DataIO record;
  negative.exportToData(record);
  ASSERT_TRUE(coder()->setUserFileDefault(UserValues::kKeyDiamonds, record));
  restart();
  EXPECT_EQ(values().getDiamonds(), 250);
}

TEST_F(UserValuesTest, UnsavedGainsAreWrittenByTheNextSaveOfTheirCurrency) {
  UserValues& v = values();
  const UcRecorder uc;
  v.gainGoldsWithNoSave(30);
  v.gainGoldsWithNoSave(SmartBigNum(12));
  v.gainDiamondsWithNoSave(4);
  EXPECT_TRUE(v.isGoldUnsaved());
  // An unsaved gain is announced like a saved one, with one record per call, so listeners follow
  // the running total before it is stored.
  EXPECT_EQ(uc.records, (std::vector<UcRecord>{{0, 0, nullptr}, {0, 0, nullptr}, {1, 0, nullptr}}));
  restart();
  EXPECT_EQ(v.getGolds(), 0) << "a kill before the last piece loses only the unsaved pieces";
  EXPECT_EQ(v.getDiamonds(), 0);

  // The restart dropped the earlier 42 golds and 4 diamonds, so both totals start from 0 again.
  // Golds are then saved by the explicit update, and diamonds by the next saving gain, which
  // writes 4 + 6 = 10.
  v.gainGoldsWithNoSave(30);
  v.updateGoldToSave();
  EXPECT_FALSE(v.isGoldUnsaved());
  v.gainDiamondsWithNoSave(4);
  v.gainDiamonds(6);
  restart();
  EXPECT_EQ(v.getGolds(), 30);
  EXPECT_EQ(v.getDiamonds(), 10) << "a saving gain writes the whole total";
}

TEST_F(UserValuesTest, KillCountersAreSavedOnEveryTenthKill) {
  // Saves happen at kills 10 and 20, so the last five of the 25 are lost at the restart.
  for (int i = 0; i < 25; ++i) values().gainOneKillEnemiesCountEveryTenSave();
  EXPECT_EQ(values().getKillEnemiesCount(), 25);
  restart();
  EXPECT_EQ(values().getKillEnemiesCount(), 20);

  for (int i = 0; i < 9; ++i) values().gainOneKillPhyleEnemiesCountEveryTenSave(i % 3);
  restart();
  EXPECT_TRUE(values().getKillPhyles().empty()) << "nine kills of this run are not saved yet";
  // The nine kills before the restart do not count towards this ten, otherwise the first kill here
  // would trigger the save and kind 6 would be missing. The tenth kill saves both kinds, and the
  // entry of kind 4 is 1 after its nine kills.
  for (int i = 0; i < 10; ++i) values().gainOneKillPhyleEnemiesCountEveryTenSave(i < 9 ? 4 : 6);
  restart();
  EXPECT_EQ(values().getKillPhyles(), (std::map<int, int>{{4, 1}, {6, 1}}));
}

TEST_F(UserValuesTest, StageThemeAndWaveChangesAreAnnouncedOnlyWhenTheyChange) {
  UserValues& v = values();
  const UcRecorder uc;
  v.testOneTheme(1);
  v.testOneWaves(1);
  EXPECT_TRUE(uc.records.empty());
  // Unlike theme and wave, setting the stage to the value it already has is announced. This call
  // accounts for the first of the two stage records below.
  v.testOneStage(1);
  v.gainOneStage();
  v.testOneTheme(3);
  EXPECT_EQ(v.getLastTheme(), 1);
  v.gainOneTheme();
  EXPECT_EQ(v.getLastTheme(), 3);
  v.gainOneWave();
  EXPECT_EQ(v.getLastWave(), 1);
  // The theme went from 1 to 3 to 4, and the previous theme was 3 until the wave changed.
  // gainOneWave brings it up to the current theme.
  EXPECT_EQ(v.getLastTheme(), 4) << "a new wave also marks the theme it was reached in";
  v.testOneWaves(7);
  EXPECT_EQ(v.getLastWave(), 2);
  EXPECT_EQ(uc.records,
            (std::vector<UcRecord>{
                {2, 0, nullptr}, {2, 0, nullptr}, {3, 0, nullptr}, {3, 0, nullptr}, {4, 0, nullptr}, {4, 0, nullptr}}));
}

TEST_F(UserValuesTest, TheTutorialStepStopsAtItsLast) {
  values().setMainPlayStep(16);
  values().nextMainPlayStep();
  values().nextMainPlayStep();
  // The capped step is also the one that gets saved, as the check after the restart shows.
  EXPECT_EQ(values().getMainPlayStep(), kMainPlayStepLast);
  restart();
  EXPECT_EQ(values().getMainPlayStep(), kMainPlayStepLast);
}

TEST_F(UserValuesTest, ReducingAnItemKeepsItsEntryAndAnAbsentItemChangesNothing) {
  UserValues& v = values();
  v.addItemToBag(7, 2);
  const UcRecorder uc;
  v.reduceItem(9, 1);
  EXPECT_TRUE(uc.records.empty());
  EXPECT_EQ(v.getItemBag().count(9), 0u);
  v.reduceItem(7, 2);
  EXPECT_EQ(uc.records, (std::vector<UcRecord>{{12, 0, nullptr}}));
  restart();
  EXPECT_EQ(v.getItemBag(), (std::map<int, int>{{7, 0}}));
  // Both ids report 0, so the number alone cannot tell a used-up item from one never owned. The
  // bag's entry can.
  EXPECT_EQ(v.getItemNumById(7), 0);
  EXPECT_EQ(v.getItemNumById(9), 0);
}

TEST_F(UserValuesTest, UnlocksAreToldToTheBridgeHookAndOutOfRangeOnesSetNothing) {
  std::vector<std::pair<UnlockButtonKind, int>> told;
  values().setButtonUnlockHook([&told](UnlockButtonKind kind, int pos) { told.emplace_back(kind, pos); });
  values().setSkillButtonEnabled(0);
  values().setRightButtonEnabled(3);
  values().setShopButtonEnabled(0);
  values().setRightButtonEnabled(5);
  // The hook holds a reference to the local vector and the values outlive this test, so it must be
  // removed before the vector goes.
  values().setButtonUnlockHook(nullptr);
  // The hook is told about positions 0 and 5 too, although they unlock nothing. A receiver has to
  // check the range itself.
  EXPECT_EQ(told, (std::vector<std::pair<UnlockButtonKind, int>>{{UnlockButtonKind::Skill, 0},
                                                                 {UnlockButtonKind::Right, 3},
                                                                 {UnlockButtonKind::Shop, 0},
                                                                 {UnlockButtonKind::Right, 5}}));
  restart();
  EXPECT_TRUE(values().getSkillButtonEnabled(0));
  EXPECT_TRUE(values().getRightButtonEnabled(3));
  EXPECT_FALSE(values().getShopButtonEnabled(0));
  EXPECT_FALSE(values().getRightButtonEnabled(5));
  EXPECT_FALSE(values().getSkillButtonEnabled(-1));
}

TEST_F(UserValuesTest, AListenerBoundToANodeGetsTheRecordsUntilTheNodeGoes) {
  brio::Scene* scene = kri_test::runNewScene();
  brio::Node* node = brio::Node::create();
  scene->addChild(node);
  std::vector<std::pair<int, int>> heard;
  values().bindUserValuesChangedEventListener(
      node, [&heard](UserValueChangeEvent* e) { heard.emplace_back(int(e->type), int(e->occur)); });
  values().gainDiamonds(5);
  values().addItemToBag(1, 1);
  // The listener lives as long as its node, with no separate unbinding. The second diamond gain
  // therefore leaves no third entry in heard.
  node->removeFromParent();
  values().gainDiamonds(5);
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, 0}, {12, 0}}));
}

// The web clock of these tests: the local clock adopted at a fixed time, moved by hand.
class OfflineTimeTest : public PlayerDataFixture {
 protected:
  // The old GameUtils instance is dropped first, so that no web time taken by an earlier test
  // remains. The new one then adopts the local clock, which m_clock already controls.
  void SetUp() override {
    PlayerDataFixture::SetUp();
    GameUtils::destroyInstance();
    HttpSender::getInstance()->setWebTimeURL("http://127.0.0.1:1/");  // refused at once
    GameUtils::getInstance()->useLocalTimeInsteadOfWebTime();
  }
  void TearDown() override {
    GameUtils::destroyInstance();
    PlayerDataFixture::TearDown();
  }
  // As a member it is built before SetUp and destroyed after TearDown, so the manual time covers
  // both. The second number is the wall time in milliseconds, read below as 1700000000 seconds.
  const kri_test::ManualClockScope m_clock{5000, 1700000000000LL};
};

TEST_F(OfflineTimeTest, TheStartIsRenewedOnlyForwardsAndTheDurationNeverFallsBelowZero) {
  UserValues& v = values();
  EXPECT_EQ(v.getDurationBetweenNowAndLastOfflineTime(), 0) << "no start stored";
  const kri_test::LogCapture log;
  v.renewLastOfflineStartTimeByNowTime();
  EXPECT_EQ(v.getLastOfflineStartTime(), 1700000000);
  EXPECT_EQ(log.count({"UserValues: Offline: timestamp is 1700000000"}), 1);
  // 90500 ms are 90.5 seconds, and the duration drops the fraction.
  m_clock->advance(90500);
  EXPECT_EQ(v.getDurationBetweenNowAndLastOfflineTime(), 90);
  restart();
  EXPECT_EQ(v.getLastOfflineStartTime(), 1700000000);

  // Puts the stored start ahead of the clock, which now stands at 1700000090. The plain difference
  // would be -410 seconds, and the duration reports 0 instead.
  coder()->saveValue(UserValues::kKeyLastOfflineStartTime, 1700000500);
  restart();
  v.renewLastOfflineStartTimeByNowTime();
  EXPECT_EQ(v.getLastOfflineStartTime(), 1700000500) << "a web time earlier than the start changes nothing";
  EXPECT_EQ(v.getDurationBetweenNowAndLastOfflineTime(), 0);
}

}  // namespace
