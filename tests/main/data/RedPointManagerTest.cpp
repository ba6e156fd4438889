// The notification badges: each rule by its stage threshold and its items, the refreshes broadcast by badge name,
// the treasure check's five-second rhythm, and the level-up price factor of the discount items.
#include "main/data/RedPointManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PlayerDataFixture.h"
#include "engine/core/node.h"
#include "framework/ui/SpriteButtonRedPoint.h"

namespace {

// Keeps the badge names of the "SPRP" refreshes sent while it lives.
class BadgeRefreshes {
 public:
  // The event's user data is the badge node itself, and its name tells which badges are to
  // refresh. Names are kept in the order sent, and a repeated name is kept again.
  BadgeRefreshes() {
    m_listener = dispatcher()->addCustomEventListener(SpriteButtonRedPoint::kBadgeEvent, [this](brio::EventCustom* e) {
      names.push_back(static_cast<brio::Node*>(e->getUserData())->getName());
    });
  }
  // The callback holds this object's address, so the listener must go when the object does.
  ~BadgeRefreshes() { dispatcher()->removeEventListener(m_listener); }
  BadgeRefreshes(const BadgeRefreshes&) = delete;
  BadgeRefreshes& operator=(const BadgeRefreshes&) = delete;

  std::vector<std::string> names;

 private:
  static brio::EventDispatcher* dispatcher() { return brio::Director::getInstance().getEventDispatcher(); }
  brio::EventListenerCustom* m_listener = nullptr;
};

// Badge rules read the player's stage, gold and bag from the fixture, and the shop timers through
// a query that the tests answer from m_timers. Each test sets these up, runs one check and reads
// its flag.
class RedPointManagerTest : public PlayerDataFixture {
 protected:
  void SetUp() override {
    PlayerDataFixture::SetUp();
    m_timers.clear();
    RedPointManager::BridgeQueries bridge;
    bridge.shopTimeLeftMillis = [this](const std::string& name) {
      const auto found = m_timers.find(name);
      // A name without an entry answers -2, which stands here for a box that has no timer.
      return found == m_timers.end() ? -2LL : found->second;
    };
    badges()->setBridgeQueries(bridge);
  }
  void TearDown() override {
    // The query set in SetUp refers to this fixture, and the manager is shared and outlives it, so
    // the query is replaced with an empty one.
    badges()->setBridgeQueries({});
    PlayerDataFixture::TearDown();
  }

  static RedPointManager* badges() { return RedPointManager::getInstance(); }
  static void atStage(int stage) { values().testOneStage(stage); }
  // The treasure decision at once.
  static bool treasureRed() {
    // Passing the whole period as the elapsed time makes the check decide in this one call.
    badges()->checkShopTreasureRed(RedPointManager::kTreasureCheckSeconds);
    return badges()->getShopTreasureRed();
  }

  std::map<std::string, long long> m_timers;
};

TEST_F(RedPointManagerTest, ATreasureBoxOffItsCoolDownShowsFromStageSix) {
  TreasureStaticInfo& diamonds = TreasureStaticInfo::m_infos[1];
  diamonds.priceKind = 2;
  TreasureStaticInfo& free = TreasureStaticInfo::m_infos[2];
  free.priceKind = 3;
  // 999 ms is under the limit of one second and counts as ready, while 1000 ms does not. "_T1" is
  // at 0 throughout, so the false results below also show that priceKind 2 is left out.
  m_timers = {{"_T1", 0}, {"_T2", 999}};  // the box paid with diamonds never shows
  atStage(5);
  EXPECT_FALSE(treasureRed());
  atStage(6);
  const BadgeRefreshes refreshes;
  EXPECT_TRUE(treasureRed());
  // The shop badge is refreshed before the main menu's.
  EXPECT_EQ(refreshes.names, (std::vector<std::string>{"ShopReds", "MainMenuRed"}));
  m_timers["_T2"] = 1000;
  EXPECT_FALSE(treasureRed()) << "a second or more left";
  m_timers.erase("_T2");
  EXPECT_TRUE(treasureRed()) << "a box never bought has no timer";
}

TEST_F(RedPointManagerTest, TheTreasureRuleRunsOnceEveryFiveSecondsOfFrames) {
  const BadgeRefreshes refreshes;
  // A full period makes the rule run once, so the frames below are counted from a fresh start.
  badges()->checkShopTreasureRed(RedPointManager::kTreasureCheckSeconds);
  int decidedAtFrame = 0;
  for (int frame = 1; frame <= 400 && decidedAtFrame == 0; ++frame) {
    const std::size_t before = refreshes.names.size();
    badges()->checkShopTreasureRed(0.016f);
    if (refreshes.names.size() != before) decidedAtFrame = frame;
  }
  // 312 steps give 4.992 s, still short of 5, and 313 give 5.008 s.
  EXPECT_EQ(decidedAtFrame, 313) << "the first sum of 0.016 s steps reaching 5 s";
}

TEST_F(RedPointManagerTest, AVideoDiamondOfferWithUsesLeftShowsFromStageSix) {
  RechargeStaticInfo& video = RechargeStaticInfo::m_infos[4];
  video.rechargeType = 1;
  video.limitCount = 3;
  RechargeStaticInfo& paid = RechargeStaticInfo::m_infos[5];
  paid.rechargeType = 2;
  atStage(6);
  // "_P4_NUM" holds the uses taken of offer 4. With a limitCount of 3, a stored 3 leaves none and
  // a stored 2 leaves one.
  coder()->saveValue("_P4_NUM", 3);
  badges()->checkShopPurchaseRed();
  EXPECT_FALSE(badges()->getShopPurchase()) << "all uses taken";
  coder()->saveValue("_P4_NUM", 2);
  badges()->checkShopPurchaseRed();
  EXPECT_TRUE(badges()->getShopPurchase());
  // One use is still left, so the stage alone turns the badge off.
  atStage(5);
  badges()->checkShopPurchaseRed();
  EXPECT_FALSE(badges()->getShopPurchase());
}

TEST_F(RedPointManagerTest, AnOwnedPropShowsAtTheStageItUnlocks) {
  ItemStaticInfo& item = ItemStaticInfo::m_infos[3];
  item.openStage = 8;
  atStage(8);
  const BadgeRefreshes refreshes;
  badges()->checkShopPropsRed();
  EXPECT_FALSE(badges()->getShopPropsRed()) << "not owned";
  values().addItemToBag(3, 1);
  badges()->checkShopPropsRed();
  EXPECT_TRUE(badges()->getShopPropsRed());
  // The badge belongs to the unlocking stage itself: one stage past openStage it goes off,
  // although the item is still in the bag.
  atStage(9);
  badges()->checkShopPropsRed();
  EXPECT_FALSE(badges()->getShopPropsRed());
  // Three checks send two refreshes each, including the first and the last, which decide against
  // the badge.
  EXPECT_EQ(refreshes.names.size(), 6u);
}

TEST_F(RedPointManagerTest, TheFairyLevelUpShowsFromStageFifteenWhenAffordable) {
  addRoleRow(1001);
  ASSERT_TRUE(package().addFairy(1001));
  package().setFairyFighting(package().isFairyOwned(1001));
  values().gainGolds(25);  // the price of level 2
  const struct {
    int stage;
    int spend;
    bool red;
  } cases[] = {{14, 0, false}, {15, 0, true}, {15, 1, false}};
  // The cases share one purse: 25 gold at stages 14 and 15, then 24 after the third case spends 1.
  // So the first fails on the stage and the last on the price.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stage) + " spend " + std::to_string(c.spend));
    atStage(c.stage);
    values().gainGolds(-c.spend);
    const BadgeRefreshes refreshes;
    badges()->checkFairyLvRed();
    EXPECT_EQ(badges()->getFairyLvRed(), c.red);
    // Both refreshes are sent whatever the decision, so that a badge can also be switched off.
    EXPECT_EQ(refreshes.names, (std::vector<std::string>{"fairyLvRed", "MainMenuRed"}));
  }
}

TEST_F(RedPointManagerTest, ADiscountItemLowersThePrice) {
  SkillStaticInfo& discount = SkillStaticInfo::m_infos[8101];
  discount.id = 8101;
  discount.itemGiftValue2 = 0.2f;
  SkillStaticInfo& smaller = SkillStaticInfo::m_infos[8100];
  smaller.id = 8100;
  smaller.itemGiftValue2 = 0.1f;
  EXPECT_FLOAT_EQ(RedPointManager::levelUpRateOfItemBag(values()), 1.f);
  // The bag holds this kind of item under the negated skill id, so -8100 stands for skill row
  // 8100.
  values().addItemToBag(-8100, 1);
  EXPECT_FLOAT_EQ(RedPointManager::levelUpRateOfItemBag(values()), 0.9f);
  values().addItemToBag(-8101, 1);
  // Both items are now owned, but the discounts are not added up: the factor is 1 - 0.2 = 0.8 and
  // not 0.7.
  EXPECT_FLOAT_EQ(RedPointManager::levelUpRateOfItemBag(values()), 0.8f) << "the larger discount first";
  discount.itemGiftValue2 = 1.5f;
  // 1 - 1.5 would be negative; the factor stops at 0, so a price cannot fall below nothing.
  EXPECT_FLOAT_EQ(RedPointManager::levelUpRateOfItemBag(values()), 0.f);

  // Puts the factor back to 0.8, since at 0 the level-up would cost nothing and the gold below
  // would prove little.
  discount.itemGiftValue2 = 0.2f;
  addRoleRow(11);
  package().addRole(makeRole(11));
  package().getFightingRoleByFightingPos(1)->newRole = false;
  atStage(15);
  values().gainGolds(8);  // the price of level 2 is 10, times 0.8
  // The role is no longer marked as new, so the badge can come only from the affordable level-up:
  // 10 * 0.8 = 8, exactly the gold held.
  badges()->checkRoleBagRed();
  EXPECT_TRUE(badges()->getRoleBagRed());
}

TEST_F(RedPointManagerTest, TheRoleBadgeForATeamLevelUpOrAnUnseenRole) {
  // With maxLevel 1 the role cannot rise at all, so 1000 gold at stage 20 must not raise the
  // badge.
  addRoleRow(11, 1);
  const auto capped = makeRole(11);
  capped->newRole = false;
  package().addRole(capped);
  values().gainGolds(1000);
  atStage(20);
  const BadgeRefreshes refreshes;
  badges()->checkRoleBagRed();
  EXPECT_FALSE(badges()->getRoleBagRed()) << "a team role at its cap";
  EXPECT_EQ(refreshes.names, (std::vector<std::string>{"roleNewRed", "RoleLvRed", "MainMenuRed"}));

  // Together with the capped role these three fill the team, so the next role added gets
  // fightingPos 0, the bench.
  for (int i = 0; i < 3; ++i) package().addRole(makeRole(11));
  const auto benched = makeRole(11);
  ASSERT_TRUE(package().addRole(benched));
  ASSERT_EQ(benched->fightingPos, 0);
  // Clears the mark on the whole team, which leaves the benched role as the one possible cause of
  // the badge.
  for (const auto& entry : package().getFightingRoles()) entry.second->newRole = false;
  badges()->checkRoleBagRed();
  EXPECT_TRUE(badges()->getRoleBagRed()) << "a benched role not looked at yet";
  benched->newRole = false;
  badges()->checkRoleBagRed();
  // Clearing the last mark turns the badge off, which also shows that the capped team adds nothing
  // of its own.
  EXPECT_FALSE(badges()->getRoleBagRed());
}

}  // namespace
