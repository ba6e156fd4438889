// The interface bridge: each "-IB-" event once per change with its payload in order, the enable flags' rules, the
// unlock caches, the cool-down timers on a hand-moved web clock, the capture skill with a full bag, the end of a
// capture game, the level-up cost factor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_custom.h"
#include "engine/core/node.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/CaptureEnemyMaker.h"
#include "main/battle/CollideRole.h"
#include "main/battle/InterfaceBridge.h"
#include "main/data/PlayerDataFixture.h"
#include "main/data/StageStaticInfo.h"
#include "support/manual_clock_scope.h"

namespace {

constexpr long long kNow = 1709294400000LL;

// The bridge and the environment are singletons shared by the tests, so SetUp puts both into a
// known state and TearDown drops what a test left in them. Tests talk to the bridge directly and
// watch the events and hooks that come out.
class InterfaceBridgeTest : public PlayerDataFixture {
 protected:
  void SetUp() override {
    PlayerDataFixture::SetUp();
    // The timers then follow the clock that the tests move by hand, and do not depend on a
    // web-time answer.
    GameUtils::getInstance()->useLocalTimeInsteadOfWebTime();
    environment->reset();
    environment->manualSkillCdFactor = 1.f;
    // The base SetUp has to run first, because the bridge takes the player's values here and
    // remembers which buttons are already unlocked.
    bridge->reset(&values());
    InterfaceBridge::setHooks({});
  }
  void TearDown() override {
    // Hooks set by a test capture its local variables by reference, and those are gone by now.
    InterfaceBridge::setHooks({});
    // A test may have pointed this at a stage on its own stack.
    environment->currentStage = nullptr;
    GameUtils::destroyInstance();
    PlayerDataFixture::TearDown();
  }
  // Counts the event's dispatches.
  int* count(const char* event) {
    // Each counter has its own heap block, so the pointer held by the listener and the one
    // returned stay valid when the vector grows.
    counts.push_back(std::make_unique<int>(0));
    int* n = counts.back().get();
    auto* listener = brio::EventListenerCustom::create(event, [n](brio::EventCustom*) { ++*n; });
    // The listener is tied to no node that could take it away, so it is kept in the list for the
    // destructor to remove.
    environment->eventDispatcher->addEventListenerWithFixedPriority(listener, 1);
    listeners.push_back(listener);
    return n;
  }
  // The destructor body runs before the members are destroyed, so no listener is left to write to
  // a freed counter.
  ~InterfaceBridgeTest() override {
    for (auto* l : listeners) environment->eventDispatcher->removeEventListener(l);
  }

  // Declared before the other members, so the manual clock is in place when the singletons are
  // first fetched and is destroyed last.
  kri_test::ManualClockScope clock{5000, kNow};
  BattleEnvironment* const environment = BattleEnvironment::getInstance();
  InterfaceBridge* const bridge = InterfaceBridge::getInstance();
  std::vector<std::unique_ptr<int>> counts;
  std::vector<brio::EventListenerCustom*> listeners;
};

TEST_F(InterfaceBridgeTest, EachFlagIsSentOncePerChangeWithTheStoredValue) {
  struct Case {
    const char* event;
    std::function<void(bool)> set;
  };
  // The first three setters take the value itself, the other three a pointer. A non-null pointer
  // is used as given, without the bridge's own conditions: deploy turns true here with no roles
  // added.
  const std::vector<Case> cases = {
      {InterfaceBridge::kEventTopUIEnable, [this](bool v) { bridge->fromInterface_onTopUIEnableChanged(v); }},
      {InterfaceBridge::kEventSkillUIEnable, [this](bool v) { bridge->fromInterface_onSkillUIEnableChanged(v); }},
      {InterfaceBridge::kEventRightUIEnable, [this](bool v) { bridge->fromInterface_onRightUIEnableChanged(v); }},
      {InterfaceBridge::kEventDeployEnable, [this](bool v) { bridge->fromInterface_onDeployEnableChanged(&v); }},
      {InterfaceBridge::kEventCaptureEnable, [this](bool v) { bridge->fromInterface_onCaptureEnableChanged(&v); }},
      {InterfaceBridge::kEventBattleButtonEnable,
       [this](bool v) { bridge->fromInterface_onBattleButtonEnableChanged(&v); }}};
  brio::Node* node = brio::Node::create();
  for (const Case& c : cases) {
    std::vector<bool> heard;
    bridge->bindInterface_onFlagChanged(node, c.event, [&heard](bool v) { heard.push_back(v); });
    node->onEnter();
    // The four calls false, true, true, false meet the cached values false, false, true, true, so
    // only the second and the fourth send an event.
    c.set(false);  // as cached after the reset
    c.set(true);
    c.set(true);
    c.set(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false})) << c.event;
    node->onExit();
    // The callback refers to heard, which ends with this pass, and the same node is bound again
    // for the next case.
    environment->eventDispatcher->removeEventListenersForTarget(node);
  }
}

TEST_F(InterfaceBridgeTest, PayloadsReachTheCallbacksInTheirOrder) {
  brio::RefPtr<CollideRole> role(CollideRole::create());
  brio::Node* node = brio::Node::create();
  std::vector<std::string> heard;
  int bossKills = 0;
  InterfaceBridgeHooks hooks;
  hooks.killBoss = [&bossKills] { ++bossKills; };
  InterfaceBridge::setHooks(hooks);
  bridge->bindInterface_bossAppearOrDisappear(node, [&](CollideRole* r, bool appeared, bool killed) {
    heard.push_back(std::string("boss ") + (r == role.get() ? "role " : "? ") + (appeared ? "a" : "-") +
                    (killed ? "k" : "-"));
  });
  bridge->bindInterface_onRightPanelActive(node, [&](int tab) { heard.push_back("tab " + std::to_string(tab)); });
  bridge->bindInterface_captureEnemyDie(node, [&](CollideRole* r) { heard.push_back(r == role.get() ? "died" : "?"); });
  node->onEnter();
  // The bridge takes killed before appeared, while the callback gets the role, then appeared, then
  // killed. So (false, true) is heard as "a-" and (true, false) as "-k", and only the second call
  // runs the killBoss hook.
  bridge->fromInterface_bossAppearOrDisappear(false, true, role.get());
  bridge->fromInterface_bossAppearOrDisappear(true, false, role.get());
  bridge->fromInterface_onRightPanelActive(4);
  // The death check reports only the enemy of the running capture game, so the game has to start
  // first.
  bridge->toInterface_startCaptureEnemy(role.get());
  bridge->checkCaptureEnemyDie(role.get());
  EXPECT_EQ(heard, (std::vector<std::string>{"boss role a-", "boss role -k", "tab 4", "died"}));
  EXPECT_EQ(bossKills, 1) << "the boss kill follows the event with killed set";
  // Ends the capture game, so the shared bridge does not go on holding a role that this test owns.
  bridge->toInterface_endCaptureEnemy(false);
  node->onExit();
  environment->eventDispatcher->removeEventListenersForTarget(node);
}

TEST_F(InterfaceBridgeTest, DeployNeedsFiveRolesAndTheDefencePhaseAndCaptureNeedsACapturableEnemy) {
  for (int id = 1; id <= 5; ++id) addRoleRow(id);
  for (int id = 1; id <= 4; ++id) package().addOriginalRole(id);
  // A null pointer makes the bridge work out the flag itself: four roles are too few, the fifth
  // turns it on, and the attack phase turns it off again with all five still there.
  bridge->fromInterface_onDeployEnableChanged(nullptr);
  EXPECT_FALSE(bridge->getDeployEnabled());
  package().addOriginalRole(5);
  bridge->fromInterface_onDeployEnableChanged(nullptr);
  EXPECT_TRUE(bridge->getDeployEnabled());
  environment->attackPhase = true;
  bridge->fromInterface_onDeployEnableChanged(nullptr);
  EXPECT_FALSE(bridge->getDeployEnabled());

  // One capturable enemy is enough to turn capture on. The guide's switch then overrides it,
  // although the enemy is still counted.
  environment->retainCaptureEnemiesCount();
  bridge->fromInterface_onCaptureEnableChanged(nullptr);
  EXPECT_TRUE(bridge->getCaptureEnabled());
  bridge->setEnabledCaptureInGuide(false);
  bridge->fromInterface_onCaptureEnableChanged(nullptr);
  EXPECT_FALSE(bridge->getCaptureEnabled());
}

TEST_F(InterfaceBridgeTest, AnUnlockIsAnnouncedOnlyWhenItDiffersFromTheBattlesStart) {
  // Unlocked before the reset, so button 3 belongs to the state the battle starts with and its
  // call below stays silent.
  values().setRightButtonEnabled(3);
  bridge->reset(&values());
  brio::Node* node = brio::Node::create();
  std::vector<std::pair<int, bool>> heard;
  bridge->bindInterface_onButtonEnableChanged(node, InterfaceBridge::kEventRightButtonEnable,
                                              [&heard](int i, bool e) { heard.emplace_back(i, e); });
  node->onEnter();
  bridge->fromInterface_onRightButtonEnableChanged(3);
  values().setRightButtonEnabled(2);
  // Button 2 was unlocked after the reset, so the first call announces it and updates the cache;
  // the second finds no difference.
  bridge->fromInterface_onRightButtonEnableChanged(2);
  bridge->fromInterface_onRightButtonEnableChanged(2);
  EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{2, true}}));
  node->onExit();
  environment->eventDispatcher->removeEventListenersForTarget(node);
}

TEST_F(InterfaceBridgeTest, TheBattleButtonTimerTakesTheWholeSecondsOfTheStage) {
  StageStaticInfo stage;
  // The fraction is dropped for the timer, 45000 ms, but kept for the percentage, which is 45 /
  // 45.7 or about 98.5 rather than 100.
  stage.changeTime = 45.7f;
  environment->currentStage = &stage;
  bridge->toInterface_pressBattleButton();
  int seconds = 0;
  float percent = 0.f;
  EXPECT_EQ(bridge->getBattleButtonColdDuration(&seconds, &percent), 45000);
  EXPECT_EQ(seconds, 45);
  EXPECT_NEAR(percent, 45.f / 45.7f * 100.f, 0.01f);
  // 45000 - 20500 leaves 24500 ms, and the seconds are rounded down.
  clock->advance(20500);
  bridge->getBattleButtonColdDuration(&seconds, &percent);
  EXPECT_EQ(seconds, 24) << "24.5 s left";
  bridge->toInterface_cutBattleButtonCD(100);
  EXPECT_EQ(bridge->getBattleButtonColdDuration(&seconds, &percent), 0) << "a cut past the rest leaves 0";
  EXPECT_EQ(percent, 0.f);
  // The percentage divides by the stage's length, so a length of 0 needs an answer of its own.
  stage.changeTime = 0.f;
  bridge->toInterface_pressBattleButton();
  bridge->getBattleButtonColdDuration(&seconds, &percent);
  EXPECT_EQ(percent, 0.f) << "a length of 0 gives 0 percent";
  // Without a stage the timer falls back to 120 seconds. The end of an attack phase starts it just
  // as the button does.
  environment->currentStage = nullptr;
  bridge->toInterface_onAttackPhaseSuccessOrFailed();
  EXPECT_EQ(bridge->getBattleButtonColdDuration(&seconds, &percent), 120000);
}

TEST_F(InterfaceBridgeTest, ASkillsCoolDownIsCutByTheFactorToTheMillisecondAndAnnounced) {
  // row points at the table entry changed on the next lines, so the bridge sees the new cool-down
  // and type through it.
  const SkillStaticInfo* row = addSkillRow(10301, 103, 1);
  SkillStaticInfo::m_infos[10301].cd = 30.f;
  SkillStaticInfo::m_infos[10301].skillType = 1;
  const int* started = count(InterfaceBridge::kEventSkillCDStarted);
  // The factor is the share that remains: 30 s * 0.6 = 18 s. The percentage is taken against the
  // uncut 30 s and so starts at 60, not at 100.
  environment->manualSkillCdFactor = 0.6f;
  std::vector<std::string> sounds;
  InterfaceBridgeHooks hooks;
  hooks.playSound = [&sounds](const std::string& s) { sounds.push_back(s); };
  InterfaceBridge::setHooks(hooks);
  bridge->toInterface_useManualSkill(row);
  int seconds = 0;
  float percent = 0.f;
  EXPECT_EQ(bridge->getSkillLeftColdDuration(row, &seconds, &percent), 18000) << "30 s cut by 12000 ms";
  EXPECT_EQ(seconds, 18);
  EXPECT_FLOAT_EQ(percent, 60.f);
  EXPECT_EQ(*started, 1);
  EXPECT_EQ(sounds, std::vector<std::string>{"sound_skill_em1_3"}) << "no fairy: the sound all the same";
  // The timer's name is built from 103, the second argument of addSkillRow, and not from the row's
  // id 10301.
  EXPECT_EQ(GameUtils::getInstance()->getSimpleAntiClockTime("S-103"), 18000);
  // The cut is in seconds and longer than the 18 that are left, so the rest stops at 0 and does
  // not go negative.
  bridge->toInterface_cutManualSkillCD(row, 60);
  EXPECT_EQ(bridge->getSkillLeftColdDuration(row, &seconds, &percent), 0);
  SkillStaticInfo::m_infos[10301].skillType = 2;
  bridge->toInterface_startManualSkillCD(row);
  EXPECT_EQ(*started, 1) << "a global skill has no cool-down";
  bridge->toInterface_StartShopTimeCD("shop", 90);
  EXPECT_EQ(bridge->getShopTimeCD("shop", &seconds), 90000);
  // A value other than 0, so that the check below proves the call wrote to it.
  seconds = 7;
  EXPECT_EQ(bridge->getShopTimeCD("none", &seconds), GameUtils::kNoTimer);
  EXPECT_EQ(seconds, 0) << "a name without a timer answers 0 seconds";
}

TEST_F(InterfaceBridgeTest, TheCaptureSkillWithAFullBagShowsTheMessageAndDoesNothingElse) {
  const SkillStaticInfo* row = addSkillRow(19001, 190, 1);
  SkillStaticInfo::m_infos[19001].specialKind = InterfaceBridge::kCaptureSkillKind;
  // A real length, so that the missing cool-down event comes from the kind of skill and not from a
  // cool-down of 0.
  SkillStaticInfo::m_infos[19001].cd = 10.f;
  addRoleRow(1);
  package().setMaxRolesCount(1);
  package().addOriginalRole(1);
  std::vector<std::string> tips;
  InterfaceBridgeHooks hooks;
  hooks.showTips = [&tips](const std::string& t) { tips.push_back(t); };
  InterfaceBridge::setHooks(hooks);
  const int* started = count(InterfaceBridge::kEventSkillCDStarted);
  // One role with room for one makes the bag full. With room for five the second use shows no
  // further message, and the count at the end covers both uses.
  bridge->toInterface_useManualSkill(row);
  EXPECT_EQ(tips, std::vector<std::string>{"capture_tips_1000"});
  package().setMaxRolesCount(5);
  bridge->toInterface_useManualSkill(row);
  EXPECT_EQ(tips.size(), 1U);
  EXPECT_EQ(*started, 0) << "the capture skill starts no cool-down";
}

TEST_F(InterfaceBridgeTest, ACaptureSuccessAddsACopyAndLeavesTheSiblingsRecord) {
  RoleStaticInfo& roleRow = addRoleRow(2007);
  const SkillStaticInfo* skill = addSkillRow(5001, 50, 1);
  // Both summons hold this one record, so a capture that changed it in place would also change the
  // enemy still fighting.
  auto shared = std::make_shared<CollideRoleRecord>();
  shared->row = &roleRow;
  shared->skills = {5001};
  shared->level = 9;
  std::vector<brio::RefPtr<CollideRole>> summons;
  for (int k = 0; k < 2; ++k) {
    summons.emplace_back(CollideRole::create());
    summons.back()->roleInfo = &roleRow;
    summons.back()->storingInfo = shared;
  }
  std::vector<std::shared_ptr<RoleStoringInfo>> cards;
  InterfaceBridgeHooks hooks;
  hooks.showCaptureCard = [&cards](const std::shared_ptr<RoleStoringInfo>& r) { cards.push_back(r); };
  InterfaceBridge::setHooks(hooks);
  const int* died = count(InterfaceBridge::kEventCaptureEnemyDie);

  // The failed game comes first, while no capture has succeeded, so an empty card list and a null
  // captured role can be expected.
  bridge->toInterface_startCaptureEnemy(summons[1].get());
  bridge->toInterface_endCaptureEnemy(false);
  EXPECT_TRUE(cards.empty()) << "a failure opens no card";
  EXPECT_EQ(bridge->getCapturedRole(), nullptr);

  bridge->toInterface_startCaptureEnemy(summons[0].get());
  // The sibling has the same row and record but is another object; the bridge tells the two apart
  // by the role itself.
  bridge->checkCaptureEnemyDie(summons[1].get());
  EXPECT_EQ(*died, 0) << "not the enemy in the capture game";
  bridge->toInterface_endCaptureEnemy(true);
  EXPECT_FALSE(summons[0]->alive);
  EXPECT_TRUE(summons[1]->alive);
  ASSERT_EQ(cards.size(), 1U);
  EXPECT_EQ(package().getRolesCount(), 1) << "added before the card";
  // The enemy's record lists skill ids, the player's role points to skill rows, so 5001 has to
  // arrive as the row added above.
  EXPECT_EQ(cards[0]->skills, std::vector<const SkillStaticInfo*>{skill}) << "the skills it had as an enemy";
  EXPECT_EQ(shared->level, 9);
  EXPECT_EQ(shared->skills, std::vector<int>{5001});
  EXPECT_EQ(summons[1]->storingInfo, shared);
}

TEST_F(InterfaceBridgeTest, APhyleFiveEnemyIsNeverCapturableAndTankSlimesAreCounted) {
  const struct {
    int roleId;
    int phyle;
    bool capturable;
    int slimes;
  } cases[] = {{2007, 1, true, 0}, {6004, 5, false, 0}, {6005, 5, false, 1}, {6008, 5, false, 1}};
  // The last three rows share phyle 5 but only 6005 and 6008 are counted, so the count depends on
  // the role id and not on the phyle.
  for (const auto& c : cases) {
    RoleStaticInfo& row = addRoleRow(c.roleId, 50, c.phyle);
    brio::RefPtr<CollideRole> role(CollideRole::create());
    role->roleInfo = &row;
    // The call returns a reference to a counter that outlives the pass. Without this reset the
    // last row would find 2 instead of 1.
    CaptureEnemyMaker::tankSlimeCount() = 0;
    CaptureEnemyMaker::checkToSendCapture(role.get());
    EXPECT_EQ(role->canBeCaptured, c.capturable) << c.roleId;
    EXPECT_EQ(CaptureEnemyMaker::tankSlimeCount(), c.slimes) << c.roleId;
  }
}

TEST_F(InterfaceBridgeTest, TheLevelUpFactorComesFromTheBestItemHeld) {
  SkillStaticInfo::m_infos[8101].itemGiftValue2 = 0.3f;
  SkillStaticInfo::m_infos[8100].itemGiftValue2 = 0.1f;
  const SkillStaticInfo* rowOut = nullptr;
  float rate = 0.f;
  // With neither item in the bag the factor is 1, which leaves the cost as it is.
  bridge->getLvUpRateAbout(rowOut, &rate);
  EXPECT_EQ(rate, 1.f);
  // The bag holds these items under the negative of their skill id. With both held only 8101
  // counts: 1 - 0.3 = 0.7, where adding the two gifts would give 0.6.
  values().addItemToBag(-8100, 1);
  values().addItemToBag(-8101, 1);
  bridge->getLvUpRateAbout(rowOut, &rate);
  EXPECT_EQ(rowOut, &SkillStaticInfo::m_infos[8101]);
  EXPECT_FLOAT_EQ(rate, 0.7f);
}

}  // namespace
