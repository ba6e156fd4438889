// The opening plots on hand-stepped frames from tutorial step 1: the fairy choice, the wall, the first enemy
// guarded then tapped to death, several enemies, the first attack phase; the analytics points in order and the
// saved steps; every case of a missing hero, fairy, enemy or target ending with input and spawning on; then the
// main-menu plots of steps 3 and 4 up to the first skill, and the level-up and pear plots of steps 5 to 8.
#include "main/battle/PlotOpening.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BattleSceneFixture.h"
#include "framework/ui/NoviceGuide.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattlePlot.h"
#include "main/battle/PlotGrowth.h"
#include "main/battle/PlotMainMenu.h"
#include "main/data/UserInfo.h"
#include "main/data/UserValueChangeEvent.h"
#include "support/frames.h"

namespace {

using battle_test::BattleSceneFixture;

// Plays the opening, main-menu, level-up and pear plots on a BattleScene, with hooks that answer
// from the fixture's fields and record what the plots ask for. start() builds the scene and runs
// startGame(); the tests then pump frames and fire the kept callbacks or value events in the
// player's place. The tutorial step is the plain field m_step and not the stored value, so a test
// can set it freely, and m_saved lists only the steps the plots saved themselves. The hooks
// capture the fixture, so TearDown() must replace them before it ends.
class PlotOpeningTest : public BattleSceneFixture {
 protected:
  void SetUp() override {
    BattleSceneFixture::SetUp();
    brio::Director::resetForTests();
    m_running = kri_test::runNewScene();
    BattleLogicHooks logic;
    logic.mainPlayStep = [this] { return m_step; };
    logic.setMainPlayStep = [this](int s) {
      m_step = s;
      m_saved.push_back(s);
    };
    BattleLogic::setHooks(logic);
    BattlePlotHooks h;
    h.track = [this](const std::string& name) { m_points.push_back(name); };
    h.heroBySlot = [this](int slot) { return slot == 1 && m_withApple ? m_apple : nullptr; };
    h.fairyOnField = [this] { return m_withFairy; };
    // Keeps the callback unfired, so the test decides when the fairy window closes and the battle
    // may go on.
    h.showFairySelect = [this](std::function<void()> hidden) { m_fairyHidden = std::move(hidden); };
    // Records the id even when m_withEnemy is off, so a refused creation still shows which enemy
    // was asked for.
    h.createOneEnemy = [this](int id) -> brio::Node* {
      m_enemyId = id;
      if (!m_withEnemy) return nullptr;
      m_enemy = brio::Node::create();
      m_battle->objectLayer->addChild(m_enemy);
      return m_enemy;
    };
    h.setEnemySpawning = [this](bool on, float) { m_spawning = on; };
    h.killCount = [this] { return m_kills; };
    h.startCaptureEnemy = [this](brio::Node*, std::function<void()> die) { m_enemyDie = std::move(die); };
    // Becomes true only for a capture ended without gaining a role.
    h.endCaptureEnemy = [this](bool withRole) { m_captureEnded = !withRole; };
    h.battleButtonCdPercent = [this] { return m_battleCd; };
    h.skillCdPercent = [this](int) { return m_skillCd; };
    h.goldMainNumber = [this] { return m_golds; };
    h.addGolds = [this](int golds) { m_golds += golds; };
    h.createOneCaptureEnemy = [this](int id) -> brio::Node* {
      m_enemyId = id;
      m_enemy = brio::Node::create();
      m_battle->objectLayer->addChild(m_enemy);
      return m_enemy;
    };
    h.cutCaptureSkillCd = [this](float seconds) { m_captureCut = seconds; };
    BattlePlot::setPlotHooks(h);
  }
  void TearDown() override {
    BattlePlot::setPlotHooks(BattlePlotHooks());
    NoviceGuide::destroyInstance();
    brio::Director::resetForTests();
    BattleSceneFixture::TearDown();
  }
  // The battle at its start with the apple on the field and the battle button on the scene.
  void start() {
    // The scene is built anew at each call, so a test can go through several battles; the nodes
    // are added before startGame(), since the plots look for the hero and the button.
    m_battle = BattleScene::create();
    m_apple = brio::Node::create();
    m_apple->setContentSize(brio::Size(60.f, 80.f));
    m_apple->setPosition(200.f, 200.f);
    m_battle->objectLayer->addChild(m_apple);
    brio::Node* offense = brio::Node::create();
    offense->setName("l_OffenseBtn");
    offense->setContentSize(brio::Size(100.f, 40.f));
    m_battle->addChild(offense);
    m_running->addChild(m_battle);
    kri_test::pumpFrames(1);
    // Switched off first, so that input found on later was turned on by the battle or its plots.
    m_battle->battleInputEnabled = false;
    m_battle->startGame();
    kri_test::pumpFrames(2, 0.1f);
  }
  // The plots hold these three switches while they guide the player; a plot that ended with one
  // still off would leave the battle stuck.
  bool inputAndSpawningOn() const {
    return m_battle->battleInputEnabled && m_spawning && GameUtils::getInstance()->isGlobalTouchEnabled();
  }

  brio::Scene* m_running = nullptr;
  BattleScene* m_battle = nullptr;
  brio::Node* m_apple = nullptr;
  brio::Node* m_enemy = nullptr;
  int m_step = 1;
  int m_enemyId = 0;
  int m_kills = 0;
  float m_battleCd = 0.f, m_skillCd = 0.f, m_captureCut = 0.f;
  int m_golds = 5;
  bool m_withApple = true, m_withFairy = true, m_withEnemy = true;
  bool m_spawning = true;
  bool m_captureEnded = false;
  std::vector<int> m_saved;
  std::vector<std::string> m_points;
  std::function<void()> m_fairyHidden, m_enemyDie;
};

TEST_F(PlotOpeningTest, AFirstPlayFromTheFairyChoiceToTheFirstBoss) {
  start();
  ASSERT_TRUE(m_fairyHidden) << "step 1 opens the fairy choice";
  EXPECT_FALSE(m_spawning);
  EXPECT_EQ(m_apple->getName(), "G-apple");
  EXPECT_EQ(m_battle->step.getHistory().back(), BattleLogicStepEnum_OnEnterSceneFinished) << "held by the window";
  // Set by hand because the window is only a hook here; the plot goes on from the step it finds
  // when the callback runs.
  m_step = 2;  // the window saves the choice
  m_fairyHidden();
  EXPECT_EQ(m_battle->step.getHistory().back(), BattleLogicStepEnum_StartBattle);
  kri_test::pumpFrames(11, 0.1f);
  EXPECT_EQ(m_enemyId, PlotOpening::kFirstEnemyId);
  ASSERT_NE(m_enemy, nullptr);
  kri_test::pumpFrames(21, 0.1f);
  NoviceGuide* guide = NoviceGuide::peekInstance();
  ASSERT_NE(guide, nullptr);
  ASSERT_NE(guide->getLastGuideInfo(), nullptr);
  EXPECT_EQ(guide->getLastGuideInfo()->id, 1010);
  EXPECT_EQ(guide->getLastTarget(), m_apple);
  // Three seconds of frames, enough to outlast the guard and let the plot hand the enemy over for
  // capture.
  kri_test::pumpFrames(30, 0.1f);  // the guard's 2.5 s
  EXPECT_TRUE(m_battle->battleInputEnabled) << "tapping is on";
  ASSERT_TRUE(m_enemyDie) << "the first enemy is being captured";
  m_enemyDie();
  EXPECT_TRUE(m_spawning) << "free spawning after the first death";
  EXPECT_TRUE(m_captureEnded);
  // The plot waits for more than three kills: 3 leaves the guide at 1010, and 4 moves it to 1020.
  m_kills = 3;
  kri_test::pumpFrames(3, 0.1f);
  EXPECT_EQ(guide->getLastGuideInfo()->id, 1010) << "three kills are not enough";
  m_kills = 4;
  kri_test::pumpFrames(3, 0.1f);
  EXPECT_EQ(guide->getLastGuideInfo()->id, 1020);
  kri_test::pumpFrames(20, 0.1f);  // the bubbles (no layouts here: each ends at once), then the button step
  EXPECT_EQ(guide->getLastGuideInfo()->id, 1030);
  // A change of stage is how the plots learn that the boss was beaten; step 3 is saved within this
  // call.
  UserInfo::getInstance()->getUserValues().dispatchUserValuesChangedEvent(UserValueType::Stage, UserValueOccur::Changed,
                                                                          nullptr);
  EXPECT_EQ(m_step, 3);
  EXPECT_EQ(m_points, (std::vector<std::string>{"ChooseFairyStart", "ChooseFairyFin", "Guide1-TapEnemyDie",
                                                "Guide1-TapSomeDie", "Guide1-KillBoss-Fin"}));
}

TEST_F(PlotOpeningTest, StepTwoSkipsTheWindowAndAnEarlyDeathCountsAsTheFirst) {
  m_step = 2;
  start();
  EXPECT_FALSE(m_fairyHidden);
  EXPECT_EQ(m_battle->step.getHistory().back(), BattleLogicStepEnum_StartBattle);
  kri_test::pumpFrames(12, 0.1f);
  ASSERT_NE(m_enemy, nullptr);
  // The enemy leaves the scene while its guide is still due. The plot must notice that and count
  // the death, or it would capture a node that is gone.
  m_enemy->removeFromParent();  // killed before its guide ended
  kri_test::pumpFrames(60, 0.1f);
  EXPECT_FALSE(m_enemyDie) << "no capture of a dead enemy";
  EXPECT_EQ(m_points, (std::vector<std::string>{"Guide1-TapEnemyDie"}));
  EXPECT_TRUE(inputAndSpawningOn());
}

TEST_F(PlotOpeningTest, AMissingHeroFairyEnemyOrTargetGivesInputAndSpawningBack) {
  struct Case {
    const char* what;
    bool apple, fairy, enemy, appleNamed;
  };
  const std::vector<Case> cases = {
      {"no apple", false, true, true, true},
      {"no fairy", true, false, true, true},
      {"no enemy made", true, true, false, true},
      {"the highlight's target gone", true, true, true, false},
  };
  for (const Case& c : cases) {
    // The fields are set before start() because the hooks read them while the plots run. The step
    // goes back to 2 in each case, so that the fairy window does not hold the battle.
    m_step = 2;
    m_saved.clear();
    m_withApple = c.apple;
    m_withFairy = c.fairy;
    m_withEnemy = c.enemy;
    start();
    // The guide finds its target by the name the plot gave the hero, so a new name makes the
    // target vanish while the hero stays on the field.
    if (!c.appleNamed) m_apple->setName("renamed");
    kri_test::pumpFrames(40, 0.1f);
    EXPECT_TRUE(inputAndSpawningOn()) << c.what;
    EXPECT_TRUE(m_saved.empty()) << c.what << ": no step saved";
    EXPECT_EQ(m_battle->step.getHistory().back(), BattleLogicStepEnum_StartBattle) << c.what;
    m_battle->removeFromParent();
    NoviceGuide::destroyInstance();
  }
}

TEST_F(PlotOpeningTest, TheMainMenuGuideThenTheFirstAttackOnceTheButtonIsReady) {
  m_step = 3;
  start();
  brio::Node* menu = brio::Node::create();
  menu->setName("l_MainMenuBtn");
  menu->setContentSize(brio::Size(80.f, 80.f));
  // The button has to be on the scene before the plots are run by hand, as the guide's menu step
  // needs it as a target.
  m_battle->addChild(menu);
  m_battle->onBattleStartPlots();
  NoviceGuide* guide = NoviceGuide::peekInstance();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->getLastGuideInfo()->id, 2010);
  kri_test::pumpFrames(15, 0.1f);  // the two bubbles end, then the menu step after 0.3 s
  EXPECT_EQ(guide->getLastGuideInfo()->id, 2020);
  NoviceGuide::dispatchNextStepRequest(nullptr);  // the menu was opened
  // Two things now hold the battle button step back, the cool-down and an open window. They are
  // lifted one at a time, to show that each blocks it alone.
  m_battleCd = 40.f;
  BattleEnvironment::getInstance()->retainOpenWindow();
  kri_test::pumpFrames(8, 0.1f);
  // Step 4 is saved while the button still cools down, so a restart from here only has to wait for
  // the button.
  EXPECT_EQ(m_step, 4);
  m_battleCd = 0.f;
  kri_test::pumpFrames(3, 0.1f);
  EXPECT_EQ(guide->getLastGuideInfo()->id, 2020) << "a window is open";
  BattleEnvironment::getInstance()->releaseOpenWindow();
  kri_test::pumpFrames(2, 0.1f);
  EXPECT_EQ(guide->getLastGuideInfo()->id, 2040);
  NoviceGuide::dispatchNextStepRequest(nullptr);  // the battle button was pressed
  // Half cooled down for all 8.5 seconds below: the skill button is still enabled, but no arrow
  // may point at a skill that cannot be used yet.
  m_skillCd = 50.f;
  kri_test::pumpFrames(85, 0.1f);
  EXPECT_TRUE(UserInfo::getInstance()->getUserValues().getSkillButtonEnabled(0));
  EXPECT_EQ(m_battle->objectUILayer->getChildByTag(BattlePlot::kTagFollowArrow), nullptr)
      << "no skill arrow while the first skill cools down";
  UserInfo::getInstance()->getUserValues().dispatchUserValuesChangedEvent(UserValueType::Stage, UserValueOccur::Changed,
                                                                          nullptr);
  EXPECT_EQ(m_step, 5);
  EXPECT_EQ(m_points, (std::vector<std::string>{"Guide2-StartBattle", "Guide2-KillBoss-Fin"}));
}

TEST_F(PlotOpeningTest, StepFourOnlyWaitsForTheBattleButton) {
  m_step = 4;
  start();
  m_battleCd = 10.f;
  m_battle->onBattleStartPlots();
  kri_test::pumpFrames(3, 0.1f);
  // Covers both ways of showing nothing, no guide object at all or a guide without a current step.
  EXPECT_EQ(NoviceGuide::peekInstance() == nullptr ? nullptr : NoviceGuide::peekInstance()->getLastGuideInfo(),
            nullptr);
  m_battleCd = 0.f;
  kri_test::pumpFrames(2, 0.1f);
  ASSERT_NE(NoviceGuide::peekInstance()->getLastGuideInfo(), nullptr);
  EXPECT_EQ(NoviceGuide::peekInstance()->getLastGuideInfo()->id, 2040);
}

// Sends only the event and leaves the player's values untouched, so the plots react to the kind of
// change and not to new numbers.
void tell(UserValueType type, UserValueOccur occur) {
  UserInfo::getInstance()->getUserValues().dispatchUserValuesChangedEvent(type, occur, nullptr);
}

TEST_F(PlotOpeningTest, TheLevelUpThenThePearCaptureToStepNine) {
  m_step = 5;
  start();
  for (const char* name : {"l_MainMenuBtn", "l_RoleBagItemLVBtn", "l_SkillBtn3"}) {
    brio::Node* node = brio::Node::create();
    node->setName(name);
    node->setContentSize(brio::Size(60.f, 60.f));
    m_battle->addChild(node);
  }
  m_battle->onBattleStartPlots();
  NoviceGuide* guide = NoviceGuide::peekInstance();
  EXPECT_EQ(guide->getLastGuideInfo()->id, 3010);
  kri_test::pumpFrames(15, 0.1f);
  // Step 6 is saved when the bubbles end, before the level-up itself, so a restart would not
  // repeat them.
  EXPECT_EQ(m_step, 6);
  EXPECT_EQ(guide->getLastGuideInfo()->id, 3020);
  NoviceGuide::dispatchNextStepRequest(nullptr);
  // The fixture starts with 5 golds and the plot adds 10 as soon as the step is passed.
  EXPECT_EQ(m_golds, 15) << "a level-up can be paid";
  kri_test::pumpFrames(12, 0.1f);
  EXPECT_EQ(guide->getLastGuideInfo()->id, 3030);
  NoviceGuide::dispatchNextStepRequest(nullptr);
  tell(UserValueType::Stage, UserValueOccur::Changed);
  EXPECT_EQ(m_step, 7);

  m_battle->onBattleStartPlots();  // the next battle start: the pear
  // The open window does not stop the pear from being made, but it holds back the capture guide
  // until it is released.
  BattleEnvironment::getInstance()->retainOpenWindow();
  kri_test::pumpFrames(41, 0.1f);
  EXPECT_EQ(m_enemyId, PlotGrowth::kPearId);
  kri_test::pumpFrames(45, 0.1f);
  EXPECT_NE(guide->getLastGuideInfo()->id, 4010) << "a window is open";
  BattleEnvironment::getInstance()->releaseOpenWindow();
  kri_test::pumpFrames(2, 0.1f);
  EXPECT_EQ(guide->getLastGuideInfo()->id, 4010);
  kri_test::pumpFrames(10, 0.1f);
  EXPECT_EQ(guide->getLastGuideInfo()->id, 4020);
  EXPECT_EQ(m_captureCut, 9999.f);
  NoviceGuide::dispatchNextStepRequest(nullptr);
  // The success event alone must not move the step; the plot waits for the role to arrive in the
  // player's values, which the Roles event tells.
  tell(UserValueType::CaptureSucceeded, UserValueOccur::Changed);
  EXPECT_EQ(m_step, 7) << "a capture without a role moves nothing";
  tell(UserValueType::Roles, UserValueOccur::Added);
  EXPECT_EQ(m_step, 8);
  kri_test::pumpFrames(1);
  tell(UserValueType::Stage, UserValueOccur::Changed);
  EXPECT_EQ(m_step, 9);
  EXPECT_EQ(m_points, (std::vector<std::string>{"Guide3-KillBoss-Fin", "Guide4-Capture", "Guide4-KillBoss-Fin"}));
}

TEST_F(PlotOpeningTest, StepEightOnlyWaitsForTheBoss) {
  m_step = 8;
  start();
  m_battle->onBattleStartPlots();
  // Ten seconds, well past the time in which step 7 makes its pear, so the id still being 0 means
  // that no second pear was asked for.
  kri_test::pumpFrames(100, 0.1f);
  EXPECT_EQ(m_enemyId, 0) << "no pear";
  tell(UserValueType::Stage, UserValueOccur::Changed);
  EXPECT_EQ(m_step, 9);
}

}  // namespace
