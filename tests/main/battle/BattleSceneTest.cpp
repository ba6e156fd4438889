// The battle scene on hand-stepped frames with the null renderer: its layers, the step sequence of the battle's
// start, the stage background and night tint, the battle context and its event bus, the capture thread's life.
#include "main/battle/BattleScene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "BattleSceneFixture.h"
#include "engine/render/sprite.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/CollideObject.h"
#include "main/battle/CollidePool.h"
#include "main/battle/ObjectCreator.h"
#include "support/frames.h"
#include "support/wait_until.h"

namespace {

using battle_test::BattleSceneFixture;
using battle_test::Rgba;

// Each test resets the director, puts a new scene on stage and adds a battle scene to it; entering
// the stage runs the battle's first steps. The tests then pump frames of a chosen length and read
// the results from the scene, its step history and the BattleEnvironment singleton, which points
// back at the scene. Stage rows, hooks and environment are shared by the whole process, so hooks
// and rows are set before the scene that reads them is made. The last part feeds hand-written
// collision results to the scene and notes who is told of them.
class BattleSceneTest : public BattleSceneFixture {
 protected:
  // The base class goes first because it sets the resource folder and the 128 x 96 screen that a
  // battle scene is later built from.
  void SetUp() override {
    BattleSceneFixture::SetUp();
    brio::Director::resetForTests();
    m_running = kri_test::runNewScene();
  }
  void TearDown() override {
    // Goes before the base TearDown, so the director is reset while the hooks, stage rows and
    // textures are still in place.
    brio::Director::resetForTests();
    BattleSceneFixture::TearDown();
  }

  // Copies the recorded steps, oldest first, into plain ints, so a test can compare the whole
  // sequence with a literal such as {1, 2, 3}.
  std::vector<int> history(const BattleScene* battle) const {
    return std::vector<int>(battle->step.getHistory().begin(), battle->step.getHistory().end());
  }

  brio::Scene* m_running = nullptr;
  // One object for all the tests, so a value left in it can still be there when the next test
  // starts.
  BattleEnvironment* const m_environment = BattleEnvironment::getInstance();
};

TEST(BattleLogicStep, KeepsTheNewestTenAndAdvancesOnlyFromThreeAndFour) {
  BattleLogicStep step;
  std::vector<int> told;
  step.setOnStepChangedCallback([&told](BattleLogicStepEnum s) { told.push_back(s); });
  EXPECT_EQ(step.goNextStep(), BattleLogicStepEnum_None) << "an empty history";
  // None is not a step: it is not recorded, so the history stays empty.
  step.goStep(BattleLogicStepEnum_None);
  EXPECT_TRUE(step.getHistory().empty());
  // Sends 1 2 3 4 5 1 2 3 4 5 1. Ten entries are kept, so the first 1 falls out, the front becomes
  // 2 and the newest is 1, a step that has no follower.
  for (int k = 0; k < 11; ++k) step.goStep(BattleLogicStepEnum(k % 5 + 1));
  ASSERT_EQ(step.getHistory().size(), 10u);
  EXPECT_EQ(step.getHistory().front(), BattleLogicStepEnum_OnEnterScene) << "the oldest dropped";
  EXPECT_EQ(step.goNextStep(), BattleLogicStepEnum_None) << "after 1 nothing follows";
  step.goStep(BattleLogicStepEnum_OnEnterSceneFinished);
  EXPECT_EQ(step.goNextStep(), BattleLogicStepEnum_CheckOfflineReward);
  EXPECT_EQ(step.goNextStep(), BattleLogicStepEnum_StartBattle);
  // The count of callbacks is taken first, to show that a refused advance tells the listener
  // nothing.
  const std::size_t before = told.size();
  EXPECT_EQ(step.goNextStep(), BattleLogicStepEnum_None) << "right after 5";
  EXPECT_EQ(told.size(), before);
  EXPECT_EQ(step.repeatNowStepWithoutRecord(), BattleLogicStepEnum_StartBattle);
  EXPECT_EQ(told.back(), BattleLogicStepEnum_StartBattle);
  EXPECT_EQ(step.getHistory().back(), BattleLogicStepEnum_StartBattle);
  // The history ends 3, 4, 5, so the step before the newest is 4. Had the repeat above recorded a
  // second 5, this would give 5.
  EXPECT_EQ(step.goLastStep(), BattleLogicStepEnum_CheckOfflineReward);
  EXPECT_EQ(BattleLogicStep().goLastStep(), BattleLogicStepEnum_None);
}

TEST_F(BattleSceneTest, EightLayersReachableThroughTheContext) {
  BattleScene* battle = enterBattle(m_running);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(BattleScene::getInstance(), battle);
  // The z orders double as the keys of getLayer and leave a gap between 6 and 10.
  const int zs[] = {0, 1, 2, 3, 4, 5, 6, 10};
  for (const int z : zs) {
    ASSERT_NE(battle->getLayer(z), nullptr) << z;
    EXPECT_EQ(battle->getLayer(z)->getLocalZOrder(), z);
    EXPECT_EQ(battle->getLayer(z)->getParent(), battle);
  }
  // There are eight layers, so a lookup by index would find one at 7. Null shows that the key is
  // the z order.
  EXPECT_EQ(battle->getLayer(7), nullptr);
  EXPECT_EQ(m_environment->scene, battle);
  EXPECT_EQ(m_environment->getObjectLayer(), battle->getLayer(1));
  EXPECT_EQ(m_environment->getObjectUILayer(), battle->getLayer(2));
  EXPECT_EQ(m_environment->getWindowLayer(), battle->getLayer(4));
  EXPECT_EQ(m_environment->getTopUILayer(), battle->getLayer(6));
  EXPECT_EQ(m_environment->getGuideUILayer(), battle->getLayer(10));
  EXPECT_EQ(battle->fairyPosition, brio::Vec2(60.f, 300.f));
  EXPECT_FLOAT_EQ(m_environment->timeScale, 1.f);
  EXPECT_NE(CollideObject::m_collidePool, nullptr) << "the first battle starts the collision pool";
}

TEST_F(BattleSceneTest, TheStartRunsItsStepsAndTheChainThreeFourFive) {
  BattleScene* battle = BattleScene::create();
  // Making the scene records step 1 before it has a parent; adding it to the running scene records
  // step 2. Step 3 needs the call of startGame.
  EXPECT_EQ(history(battle), (std::vector<int>{1})) << "made";
  m_running->addChild(battle);
  EXPECT_EQ(history(battle), (std::vector<int>{1, 2})) << "entering the scene";
  battle->startGame();
  // Four frames make 0.4 s, short of the 0.5 s wait. The two frames pumped later bring it to 0.6
  // s, clear of the limit, so rounding in the sum of 0.1 s steps cannot decide the result.
  kri_test::pumpFrames(4, 0.1f);
  EXPECT_EQ(history(battle), (std::vector<int>{1, 2, 3})) << "step 4 waits 0.5 s";
  EXPECT_FALSE(m_environment->battleRunning);
  kri_test::pumpFrames(2, 0.1f);
  EXPECT_EQ(history(battle), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(m_environment->battleRunning);
  // Only the growth from here is compared: ten frames of 0.1 s at time scale 1 add 1 s, whatever
  // the clock showed before.
  const float started = m_environment->totalTime;
  kri_test::pumpFrames(10, 0.1f);
  EXPECT_NEAR(m_environment->totalTime - started, 1.f, 1e-3f) << "the scaled battle clock runs";
}

TEST_F(BattleSceneTest, TheFirstFairyTutorialHoldsTheStart) {
  BattlePlotHooks plotHooks;
  // The hook is handed the callback that would carry the start on and drops it, so nothing can
  // resume the sequence.
  plotHooks.showFairySelect = [](const std::function<void()>&) {};  // the window stays open
  BattlePlot::setPlotHooks(plotHooks);
  for (const int tutorial : {1, 2}) {
    BattleLogicHooks hooks;
    hooks.mainPlayStep = [tutorial] { return tutorial; };
    // Set before the scene is entered, since the start asks the hooks for the tutorial step.
    BattleLogic::setHooks(hooks);
    BattleScene* battle = enterBattle(m_running);
    kri_test::pumpFrames(1);
    battle->startGame();
    // Two seconds are far more than the 0.5 s wait before step 4, so a history that still ends in
    // 3 means a held start and not a slow one.
    kri_test::pumpFrames(20, 0.1f);
    // At step 1 the fairy choice holds the start; at step 2 the plot moves it on at once.
    EXPECT_EQ(history(battle), tutorial == 1 ? (std::vector<int>{1, 2, 3}) : (std::vector<int>{1, 2, 3, 4, 5}))
        << tutorial;
    battle->removeFromParent();
  }
  // Put back by hand, because the fixture's TearDown restores the hooks of BattleLogic but not
  // those of BattlePlot.
  BattlePlot::setPlotHooks(BattlePlotHooks());
  int firstPlays = 0;
  // Starts at a value that is no tutorial step, so a hook that was not called cannot pass for one
  // that recorded 1.
  int recorded = -1;
  BattleLogicHooks hooks;
  hooks.mainPlayStep = [] { return 0; };
  hooks.setMainPlayStep = [&recorded](int s) { recorded = s; };
  hooks.firstPlayInit = [&firstPlays] { ++firstPlays; };
  BattleLogic::setHooks(hooks);
  // Entering is enough here: the tutorial step moves from 0 to 1 and the first play's data is made
  // without startGame.
  enterBattle(m_running);
  EXPECT_EQ(recorded, 1);
  EXPECT_EQ(firstPlays, 1) << "the first play's data at tutorial step 0 only";
}

TEST_F(BattleSceneTest, BackgroundFollowsTheStagePictures) {
  // A stage picture is either a pair ending in _1 (back) and _2 (front) or one file with the plain
  // name. The three sizes differ, so the content size alone tells which file a sprite shows.
  battle_test::writePicture("background/two_1.png", 8, 8, {255, 0, 0, 255}, {255, 0, 0, 255}, 8);
  battle_test::writePicture("background/two_2.png", 8, 4, {0, 255, 0, 255}, {0, 255, 0, 255}, 8);
  battle_test::writePicture("background/one.png", 16, 8, {0, 0, 255, 255}, {0, 0, 255, 255}, 16);
  battle_test::setStageOne("two", false);
  BattleScene* battle = enterBattle(m_running);
  ASSERT_NE(battle->getForegroundSprite(), nullptr);
  EXPECT_EQ(battle->getForegroundSprite()->getParent(), battle->getLayer(BattleScene::kObjectUI));
  EXPECT_EQ(battle->getForegroundSprite()->getContentSize(), brio::Size(8, 4));
  EXPECT_EQ(battle->getBackgroundSprite()->getContentSize(), brio::Size(8, 8));
  EXPECT_EQ(battle->getBackgroundSprite()->getAnchorPoint(), brio::Vec2(0.f, 0.f));

  // The same row is rewritten with its id still 1, so the scene has to notice the new picture
  // name. The sprites change in checkToChangeBackground, not when the row does.
  battle_test::setStageOne("one", false);
  battle->checkToChangeBackground();
  EXPECT_EQ(battle->getForegroundSprite(), nullptr) << "a single picture removes the front";
  EXPECT_EQ(battle->getBackgroundSprite()->getContentSize(), brio::Size(16, 8));

  battle_test::setStageOne("missing", false);
  battle->checkToChangeBackground();
  EXPECT_EQ(battle->getBackgroundSprite()->getTexture(), nullptr) << "a missing picture: no texture, no crash";
}

TEST_F(BattleSceneTest, NightTintColoursByStagePicture) {
  BattleScene* battle = enterBattle(m_running);
  EXPECT_EQ(battle->getNightSprite(), nullptr);
  // The tint depends on the picture's name: three of these names have a colour of their own to
  // check beside that of g_scene_1.
  const struct {
    const char* res;
    brio::Color3B colour;
  } cases[] = {{"g_scene_4", {50, 50, 5}},
               {"g_scene_6", {60, 60, 10}},
               {"g_scene_8", {60, 60, 30}},
               {"g_scene_1", {50, 50, 10}}};
  for (const auto& c : cases) {
    battle_test::setStageOne(c.res, true);
    battle->checkToChangeBackground();
    brio::Sprite* night = battle->getNightSprite();
    ASSERT_NE(night, nullptr) << c.res;
    EXPECT_EQ(night->getColor(), c.colour) << c.res;
    EXPECT_EQ(night->getLocalZOrder(), BattleScene::kNightZ);
    EXPECT_EQ(night->getContentSize(), brio::Size(128, 96));
    // The blend adds nothing of the sprite's own colour and keeps 1 - colour / 255 of what is
    // below. With {50, 50, 5} a white pixel becomes (205, 205, 250).
    EXPECT_EQ(night->getBlendFunc(), (brio::BlendFunc{0, 0x0301})) << "darkens what lies under it";
    // Going back to day between the cases makes the next one build its sprite afresh, so a colour
    // left from the case before cannot pass.
    battle_test::setStageOne(c.res, false);
    battle->checkToChangeBackground();
    EXPECT_EQ(battle->getNightSprite(), nullptr) << "a day stage removes it";
  }
}

TEST_F(BattleSceneTest, BattleEventsActNestedAndUnknownTypesDoNothing) {
  BattleScene* battle = enterBattle(m_running);
  brio::Node* listenerNode = brio::Node::create();
  m_running->addChild(listenerNode);
  std::vector<int> seen;
  m_environment->bindBattleEventListener(listenerNode, [&](BattleEvent* event) {
    seen.push_back(event->type);
    // The size check lets only the first event send more, so the handler cannot nest without end.
    if (event->type == BattleEventType_StartGoldsForMiniGame && seen.size() == 1) {
      m_environment->dispatchBattleEvent(BattleEventType_GainGoldsForMiniGame, 1, nullptr);
      m_environment->dispatchBattleEvent(BattleEventType_ShowGoldsDiamondsSplash, 1, nullptr);
      // Written after both nested sends return. A bus that queued its events would give 6, -1, 7,
      // 8 instead of 6, 7, 8, -1.
      seen.push_back(-1);
    }
  });
  m_environment->dispatchBattleEvent(BattleEventType_StartGoldsForMiniGame, 1, nullptr);
  EXPECT_EQ(seen, (std::vector<int>{6, 7, 8, -1})) << "handled at once, in the order sent";
  EXPECT_EQ(battle->pendingMiniCoins, 1);

  // For this event type the second argument tells the direction: 1 sets inBackground, 2 clears it.
  m_environment->dispatchBattleEvent(BattleEventType_EnterBackgroundOrForeground, 1, nullptr);
  EXPECT_TRUE(m_environment->inBackground.load());
  // Types 0 and 9 must leave both the flag and the coin count as the events before them set them.
  m_environment->dispatchBattleEvent(0, 1, nullptr);
  m_environment->dispatchBattleEvent(9, 1, nullptr);
  EXPECT_TRUE(m_environment->inBackground.load());
  EXPECT_EQ(battle->pendingMiniCoins, 1);
  m_environment->dispatchBattleEvent(BattleEventType_EnterBackgroundOrForeground, 2, nullptr);
  EXPECT_FALSE(m_environment->inBackground.load());
}

TEST_F(BattleSceneTest, ContextCountersStayAtOrAboveZeroAndResetClearsThem) {
  enterBattle(m_running);
  // Both releases come without a retain before them; the counts must stop at 0 and not fall to -1.
  m_environment->releaseOpenWindow();
  m_environment->releaseCaptureEnemiesCount();
  EXPECT_EQ(m_environment->openWindowCount, 0);
  EXPECT_EQ(m_environment->captureEnemyCount, 0);
  m_environment->retainOpenWindow();
  m_environment->retainOpenWindow();
  m_environment->retainCaptureEnemiesCount();
  m_environment->timeScale = 2.f;
  // The step is scaled: 0.25 s at time scale 2 gives 0.5 s. No frame was pumped since entering, so
  // the total holds this one step.
  m_environment->updateTimestamp(0.25f);
  EXPECT_FLOAT_EQ(m_environment->frameDelta, 0.5f);
  EXPECT_FLOAT_EQ(m_environment->totalTime, 0.5f);
  m_environment->reset();
  EXPECT_EQ(m_environment->openWindowCount, 0) << "even with windows still open";
  EXPECT_EQ(m_environment->captureEnemyCount, 0);
  // The two factors go back to 1 and not 0, since a time scale of 0 would stop the battle clock.
  EXPECT_FLOAT_EQ(m_environment->timeScale, 1.f);
  EXPECT_FLOAT_EQ(m_environment->manualSkillCdFactor, 1.f);
  EXPECT_EQ(m_environment->totalTime, 0.f);
}

TEST_F(BattleSceneTest, ANewBlockRenewsTheSightOfEveryEnemy) {
  BattleScene* battle = enterBattle(m_running);
  m_environment->renewEnemiesSightWhenBlockAppear(nullptr);  // no enemies: nothing
  CollideObject* enemy = CollideObject::create();
  const auto area = ObjectCreator::createCollideArea(CollideForce_Enemy, CollideObjectType_Fairy, nullptr);
  enemy->setCollideArea(area);
  // One call does both jobs: it hangs the enemy in the object layer and enters it in the set of
  // fighting enemies.
  m_environment->forcedAddOneEnemy(enemy);
  EXPECT_EQ(enemy->getParent(), battle->getLayer(BattleScene::kObjects));
  EXPECT_EQ(m_environment->getFightingEnemies().count(enemy), 1u);
  EXPECT_TRUE(m_environment->getFightingHeros().empty());
  EXPECT_EQ(m_environment->getFightingFairy(), nullptr);
  EXPECT_FALSE(area->isTracking());
  // The new block is null here too, yet the enemy's area starts tracking with a seek countdown of
  // 2: the renewal goes through the enemies and needs no block.
  m_environment->renewEnemiesSightWhenBlockAppear(nullptr);
  EXPECT_TRUE(area->isTracking());
  EXPECT_EQ(area->getSeekCountdown(), 2);
  // The enemy is taken out of the set by hand, so the scene is torn down without it.
  battle->fightingEnemies.clear();
}

TEST_F(BattleSceneTest, TheCaptureThreadRunsWhileTheSceneIsOnStage) {
  // Atomic because the hook counts on the capture thread while the test reads on its own. The hook
  // holds a reference to it, so the thread must have ended before this variable goes.
  std::atomic<int> passes{0};
  BattleLogicHooks hooks;
  hooks.capturePass = [&passes](BattleLogic&) { ++passes; };
  BattleLogic::setHooks(hooks);
  BattleScene* battle = enterBattle(m_running);
  kri_test::pumpFrames(1);
  ASSERT_NE(battle->captureThread, nullptr);
  // Waits in real time, as the thread does not run on the stepped frames.
  EXPECT_TRUE(kri_test::waitUntil([&passes] { return passes.load() >= 2; }));
  // The extra reference keeps the scene alive after it leaves its parent, so its members can still
  // be read; the release at the end balances it.
  battle->retain();
  battle->removeFromParent();
  EXPECT_EQ(battle->captureThread, nullptr) << "stopped and joined on leaving";
  EXPECT_TRUE(m_environment->offlineCheckSuppressed);
  // Read after the thread was joined, so the count is final and a later pass would show as a
  // difference.
  const int after = passes.load();
  kri_test::pumpFrames(3);
  EXPECT_EQ(passes.load(), after);
  battle->release();
}

}  // namespace

namespace {

// An object that notes every collision it is told of: "<its name>:<the other side's name>".
class Recorder : public CollideObject {
 public:
  // The notes vector belongs to the caller and must outlive the object. Each recorder gets an area
  // of its own, through which the other side of a collision finds its name.
  static Recorder* create(std::vector<std::string>* notes, const std::string& name) {
    Recorder* made = brio::createAutoreleased<Recorder>();
    made->m_notes = notes;
    made->setName(name);
    made->setCollideArea(ObjectCreator::createCollideArea(CollideForce_Player, CollideObjectType_Role, nullptr));
    return made;
  }
  void onCollide(CollideSide* other) override {
    m_notes->push_back(getName() + ":" + other->area->getCollideObject()->getName());
  }

 private:
  std::vector<std::string>* m_notes = nullptr;
};

TEST_F(BattleSceneTest, HandedOverCollisionsGoToBothLivingSidesThirtyAFrame) {
  BattleScene* battle = enterBattle(m_running);
  std::vector<std::string> notes;
  Recorder* role = Recorder::create(&notes, "role");
  Recorder* bullet = Recorder::create(&notes, "bullet");
  Recorder* dead = Recorder::create(&notes, "dead");
  for (Recorder* r : {role, bullet, dead}) battle->getLayer(BattleScene::kObjects)->addChild(r);
  dead->goDie(CollideObjectDieEvent::createFoeDieEvent(nullptr));
  std::vector<CollideInfo>& results = *battle->collisionResults;
  results.clear();
  // Results are taken from the back of the list, so this first entry waits behind the 34 added
  // after it.
  results.push_back({{role->getCollideArea(), {}, {}}, {dead->getCollideArea(), {}, {}}});  // dispatched last
  for (int k = 0; k < 34; ++k)
    results.push_back({{role->getCollideArea(), {}, {}}, {bullet->getCollideArea(), {}, {}}});
  kri_test::pumpFrames(1);
  // Of 35 results the first frame handles 30, which leaves 5. The second handles the last 4 role
  // and bullet pairs, giving 8 notes, and drops the pair with the dead object without telling
  // either side.
  ASSERT_EQ(notes.size(), 60u) << "30 collisions, each to both sides";
  EXPECT_EQ(notes[0], "bullet:role") << "side b first";
  EXPECT_EQ(notes[1], "role:bullet");
  EXPECT_EQ(results.size(), 5u);
  notes.clear();
  kri_test::pumpFrames(1);
  EXPECT_EQ(notes.size(), 8u) << "four more; none with the dead object";
  EXPECT_TRUE(results.empty());
}

}  // namespace
