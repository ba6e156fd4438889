// The running battle on hand-stepped frames with the collision thread live: the frame update's order, phase starts
// and the tornado switch, timed enemies, the boss and chests, the music, taps and tap-for-gold, ice-wall blocks,
// summons, deaths and the stage results.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "BattleSceneFixture.h"
#include "editor/layout/EditorJsonMapGroup.h"
#include "engine/core/random.h"
#include "engine/core/touch.h"
#include "engine/render/font_atlas_cache.h"
#include "engine/render/gl_test_env.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "framework/audio/VerinAudio.h"
#include "framework/save/DataCoder.h"
#include "framework/ui/NumberAtlas.h"
#include "framework/ui/VerinLabel.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleLogic.h"
#include "main/battle/CollideBlock.h"
#include "main/battle/CollideEnemy.h"
#include "main/battle/CollideHero.h"
#include "main/battle/CollideWall.h"
#include "main/battle/MiniGameShowGolds.h"
#include "main/battle/SkillDynamicInfo.h"
#include "main/battle/SkillManager.h"
#include "main/data/CalcFormulaRelated.h"
#include "main/data/GameSettingStaticInfo.h"
#include "main/data/ItemStaticInfo.h"
#include "main/data/RolePackage.h"
#include "main/data/RoleStaticInfo.h"
#include "main/data/RoleStoringInfo.h"
#include "main/data/SkillStaticInfo.h"
#include "main/data/UserInfo.h"
#include "main/data/UserValues.h"
#include "support/frames.h"

namespace {

using battle_test::BattleSceneFixture;

// Monster type 1 is given to this row in SetUp, and the row stands as bossId of stage 1, so one id
// serves for the preload, the music and the spawn counts.
constexpr int kBoss = 7001;
// Battle time in seconds per pumped frame. The frame counts in the tests are chosen against it:
// pumpFrames(15, kFrame) is 1.5 s. Changing it shifts where those checks fall between the timers.
constexpr float kFrame = 0.1f;

// A fighting role that notes where it was told to attack; a hero lies dead until revived.
template <typename Base>
class Noting : public Base {
 public:
  // Builds the role from a hand-made record of 100 hit points and attack power 1. The row for
  // rowId must already be in RoleStaticInfo, so roleRow has to run first. Side and pool flag are
  // set before the init call, which gets the finished record.
  static Noting* make(int rowId, std::int16_t side) {
    auto* made = brio::createAutoreleased<Noting>();
    auto record = std::make_shared<CollideRoleRecord>();
    record->row = RoleStaticInfo::getStaticInfoByID(rowId);
    record->hitPoints = 100;
    record->attackPower = 1;
    made->force = side;
    made->pushToPoolOnEnter = false;
    made->initWithStroingInfo(record);
    return made;
  }
  // Replaces the attack of the base class, so a tap leaves a point in the list and none of the
  // base attack's effects. The size of the list is the number of attacks ordered.
  void doAttack(const brio::Vec2& point) override { attacks.push_back(point); }
  std::vector<brio::Vec2> attacks;
};
using NotingRole = Noting<CollideRole>;
using NotingHero = Noting<CollideHero>;

// Puts a battle into the defence phase of stage 1 before each test body. Tests then change the
// rows, flags and countdowns directly and pump frames. The environment, the static tables and the
// hooks are shared state outside the fixture, which is why TearDown puts them back.
class BattleLogicTest : public BattleSceneFixture {
 protected:
  // The order matters: rows, settings and flow hooks must be in place before enterBattle and
  // startGame read them. The random engine is seeded with a fixed value before the battle draws
  // from it.
  void SetUp() override {
    BattleSceneFixture::SetUp();
    GlobalSettings::GS_SCREEN_WIDTH = 480.f;
    GlobalSettings::GS_SCREEN_HEIGHT = 320.f;
    brio::Director::resetForTests();
    brio::randomEngine().seed(31);
    m_running = kri_test::runNewScene();
    m_settings.enemiesCountLimit = 3;
    // The global pointer is swapped for a member of this fixture, so the old one is kept and
    // restored in TearDown. Left in place, it would point into a destroyed test object.
    m_savedSettings = GameSettingStaticInfo::m_gameSettings;
    GameSettingStaticInfo::m_gameSettings = &m_settings;
    for (const int id : {3001, 3002, 6005, 6006, 6015, kBoss, 1001, 1002, 900}) roleRow(id);
    RoleStaticInfo::m_infos[kBoss].monsterType = 1;
    // The tests expect this res back as the music name once the boss has been preloaded.
    RoleStaticInfo::m_infos[kBoss].res = "music_boss";
    StageStaticInfo& stage = StageStaticInfo::m_infos[1];
    stage.id = 1;
    stage.team = 1;
    stage.music = "music_defence";
    stage.timeIntervalDefense = 1.f;
    stage.timeIntervalAttack = 0.5f;
    // The ids stand in descending order here, while the spawn test expects the battle's own list
    // as 3001, 3002.
    stage.defenseMonsters = {3002, 3001};
    // The attack force is given in two forms that must agree: as id and number, and below as the
    // flat list with two of 3001 and one of 3002.
    stage.attackMonsters = {{3001, 2}, {3002, 1}};
    stage.attackMonsterList = {3001, 3001, 3002};
    stage.defenseHP = stage.attackHP = stage.bossHP = stage.attackDP = stage.bossDP = 1.f;
    stage.bossId = kBoss;
    stage.bossTime = 3.f;
    BattleFlowHooks flow;
    flow.everyMinuteSave = [this](float) { ++m_minuteSaves; };
    // False means that no failed window was opened, so a lost stage returns to the defence phase
    // without waiting for a window to close.
    flow.showStageFailed = [] { return false; };
    BattleLogic::flowHooks() = flow;
    m_battle = enterBattle(m_running);
    m_battle->startGame();
    // Seven frames are 0.7 s, after which the start sequence must have switched the battle logic
    // on. A test body therefore starts with the frame update already working.
    kri_test::pumpFrames(7, kFrame);
    ASSERT_TRUE(m_battle->logicEnabled);
  }
  // The flow hooks go first, because they hold lambdas that capture this fixture. The audio
  // singleton must go before the director is reset and the battle checked, since a running fade
  // would keep the scene alive. The frozen flag is cleared because the environment outlives the
  // test.
  void TearDown() override {
    BattleLogic::flowHooks() = BattleFlowHooks();
    VerinAudio::destroyInstance();  // it holds the scene of a music fade
    brio::Director::resetForTests();
    EXPECT_EQ(BattleScene::getInstance(), nullptr) << "the battle is gone";
    GameSettingStaticInfo::m_gameSettings = m_savedSettings;
    m_environment->frozen = false;
    for (const int id : {3001, 3002, 6005, 6006, 6015, kBoss, 1001, 1002, 900}) RoleStaticInfo::m_infos.erase(id);
    BattleSceneFixture::TearDown();
  }

  // Starts from a default row, so nothing a former test wrote into the same id is left over, then
  // sets the interval and the speed to 1.
  static void roleRow(int id) {
    RoleStaticInfo& row = RoleStaticInfo::m_infos[id];
    row = RoleStaticInfo();
    row.id = id;
    row.atkInterval = 1.f;
    row.moveSpeed = 1.f;
  }

  // Adds the comparison result as 0 or 1 per enemy. The unchecked cast relies on the set of
  // fighting enemies holding roles and no other collide objects.
  int count(int roleId) const {
    int n = 0;
    for (CollideObject* e : m_battle->fightingEnemies)
      n += static_cast<CollideRole*>(e)->storingInfo->row->id == roleId;
    return n;
  }

  // Places the fairy directly, past the battle's own team handling, so the long-press flag that
  // goes with it has to be set here as well. It is true for the water fairy's id and false for
  // another.
  NotingRole* putFairy(int id) {
    NotingRole* fairy = NotingRole::make(id, CollideForce_Player);
    m_battle->objectLayer->addChild(fairy);
    m_battle->fightingFairy = fairy;
    m_battle->longPressEnabled = id == BattleLogic::kWaterFairy;
    return fairy;
  }

  // Inserts the hero straight into the fighting set. The battle then counts it in its team
  // although no team slot or role package knows of it.
  NotingHero* putHero() {
    NotingHero* hero = NotingHero::make(900, CollideForce_Player);
    m_battle->objectLayer->addChild(hero);
    m_battle->fightingHeros.insert(hero);
    return hero;
  }

  // The battle button, then frames until the tornado's sweep has switched the phase.
  void switchByTornado() {
    // The phase is read before the event, so the wait knows which phase it is to leave whatever
    // the event does at once.
    const bool attack = m_environment->attackPhase;
    m_battle->onEvent_ManualSwitchToAttackPhase();
    waitForTornado(attack);
  }
  // The argument is the phase being left. The wait gives up after 100 frames, which is 10 s of
  // battle time. A failed ASSERT returns from this helper alone, so callers that depend on the new
  // phase check it again themselves.
  void waitForTornado(bool attack) {
    for (int i = 0; i < 100 && m_environment->attackPhase == attack; ++i) kri_test::pumpFrames(1, kFrame);
    ASSERT_NE(m_environment->attackPhase, attack);
  }

  // Returns what the battle answers to the touch system: true claims the later moves and the end
  // of this touch, false lets it go. A tap can attack and still answer false.
  bool touch(const brio::Vec2& p) {
    brio::Touch t(0, p);
    return m_battle->onEventTouchBegan(&t, nullptr);
  }

  GameSettingStaticInfo m_settings;
  const GameSettingStaticInfo* m_savedSettings = nullptr;
  brio::Scene* m_running = nullptr;
  BattleScene* m_battle = nullptr;
  BattleEnvironment* const m_environment = BattleEnvironment::getInstance();
  int m_minuteSaves = 0;
};

TEST_F(BattleLogicTest, DefencePhaseRaisesTheWallAndSpawnsUnderTheLimit) {
  EXPECT_FALSE(m_environment->attackPhase);
  ASSERT_NE(m_battle->wall, nullptr);
  EXPECT_EQ(m_battle->wall->getPosition(), brio::Vec2(240.f, 68.f));
  EXPECT_EQ(m_battle->spawnList, (std::vector<int>{3001, 3002})) << "each id once, ascending";
  EXPECT_EQ(m_battle->bossCountdown, BattleLogic::kNoBoss);
  // Ten seconds at an interval of 1 s would allow more than three spawns, so it is the limit of 3
  // that stops the count.
  kri_test::pumpFrames(100, kFrame);
  EXPECT_EQ(m_battle->fightingEnemies.size(), 3u) << "held at the enemy limit";
  EXPECT_LE(m_battle->spawnCountdown, 0.f) << "the next one waits for a free place";
  // The death is handled inside goDie: the set has shrunk by one before another frame runs. As the
  // spawn countdown has already run out, one frame is enough to fill the gap.
  CollideObject* first = *m_battle->fightingEnemies.begin();
  first->goDie(CollideObjectDieEvent::createFoeDieEvent(nullptr));
  EXPECT_EQ(m_battle->fightingEnemies.size(), 2u);
  kri_test::pumpFrames(1, kFrame);
  EXPECT_EQ(m_battle->fightingEnemies.size(), 3u) << "the first frame with a free place";
  for (CollideObject* e : m_battle->fightingEnemies) {
    // The spawn band is half open: 75 is allowed and 390 is not.
    EXPECT_GE(e->getPositionY(), 75.f);
    EXPECT_LT(e->getPositionY(), 390.f);
  }
}

TEST_F(BattleLogicTest, AttackPhaseSpawnsExactlyItsListThenTheBossComes) {
  // Three listed monsters and the boss make four, which the limit of 3 from SetUp would hold back.
  m_settings.enemiesCountLimit = 40;
  m_environment->attackPhase = false;
  m_battle->onEvent_ManualSwitchToAttackPhase();
  EXPECT_FALSE(m_environment->battleRunning);
  EXPECT_EQ(m_battle->wall, nullptr) << "the wall goes at once";
  waitForTornado(false);
  ASSERT_TRUE(m_environment->attackPhase);
  ASSERT_NE(m_battle->preloadedBoss, nullptr);
  EXPECT_EQ(m_battle->currentMusic, "music_boss") << "the preloaded boss's music";
  EXPECT_EQ(m_battle->preloadedBoss->getParent(), nullptr);
  // Two seconds cover three spawns at 0.5 s each, 1.5 s together, and stay below the boss time of
  // 3 s. The 15 frames that follow bring the phase to 3.5 s and so past it.
  kri_test::pumpFrames(20, kFrame);
  EXPECT_EQ(count(3001), 2);
  EXPECT_EQ(count(3002), 1);
  EXPECT_EQ(count(kBoss), 0);
  kri_test::pumpFrames(15, kFrame);
  EXPECT_EQ(count(kBoss), 1) << "after its show time";
  EXPECT_EQ(m_battle->preloadedBoss, nullptr);
  EXPECT_EQ(m_battle->fightingEnemies.size(), 4u) << "then only the boss";
}

TEST_F(BattleLogicTest, MusicFollowsThePhaseAndChangesOnlyWhenItsNameDoes) {
  m_battle->checkToChangeBGM(false);
  EXPECT_EQ(m_battle->currentMusic, "music_defence") << "the stage's music in the defence phase";
  // Current name and stage name are made equal by hand, so the check finds no difference and must
  // leave the name alone.
  m_battle->currentMusic = "noted";
  StageStaticInfo::m_infos[1].music = "noted";
  m_battle->checkToChangeBGM(false);
  EXPECT_EQ(m_battle->currentMusic, "noted");
  // The flag is set directly, without the tornado, so no boss is preloaded and the stored attack
  // music is what the check falls back on.
  m_environment->attackPhase = true;
  m_battle->attackMusic = "music_attack";
  m_battle->checkToChangeBGM(false);
  EXPECT_EQ(m_battle->currentMusic, "music_attack") << "no boss preloaded: the last attack music";
  // The id must be set before the renewal, which preloads this role and takes over its music both
  // as the current and as the attack music.
  m_battle->bossRoleId = kBoss;
  m_battle->renewPreloadBoss();
  EXPECT_EQ(m_battle->currentMusic, "music_boss");
  EXPECT_EQ(m_battle->attackMusic, "music_boss");
  m_battle->clearPreloadBoss();
  m_environment->attackPhase = false;
}

TEST_F(BattleLogicTest, FrameOrderBackgroundFrozenAndDefeatOnlyFrames) {
  const int saves = m_minuteSaves;
  // Taken before the background part. The same value is compared after the frozen frames and after
  // the defeat check, so one number proves that battle time stood still through all three.
  const float clock = m_environment->totalTime;
  int foregroundChecks = 0;
  BattleLogic::flowHooks().foregroundOfflineCheck = [&foregroundChecks] { ++foregroundChecks; };
  m_environment->dispatchBattleEvent(BattleEventType_EnterBackgroundOrForeground, BattleEventOccur_EnterBackground,
                                     nullptr);
  kri_test::pumpFrames(3, kFrame);
  EXPECT_EQ(m_minuteSaves, saves) << "nothing in the background";
  m_environment->dispatchBattleEvent(BattleEventType_EnterBackgroundOrForeground, BattleEventOccur_EnterForeground,
                                     nullptr);
  // The event by itself runs no check. The three frames pumped further down then give a count of
  // one, so the request is used up by the first of them.
  EXPECT_EQ(foregroundChecks, 0) << "the check waits for the next frame";
  m_environment->frozen = true;
  // With a chance of 1 a chest would be certain once its countdown ran out, so the freeze is
  // tested with chests switched on.
  m_battle->treasureChance = 1.f;
  const float spawn = m_battle->spawnCountdown;
  const float chest = m_battle->treasureCountdown;
  kri_test::pumpFrames(3, kFrame);
  EXPECT_EQ(m_minuteSaves, saves + 3) << "the minute save runs on";
  EXPECT_EQ(foregroundChecks, 1) << "once, on the first frame back";
  EXPECT_EQ(m_battle->spawnCountdown, spawn);
  EXPECT_EQ(m_battle->treasureCountdown, chest);
  EXPECT_EQ(m_environment->totalTime, clock);
  m_environment->frozen = false;
  // This only raises a flag. The next frame clears it, checks for a defeat and returns early, so
  // battle time starts moving again with the frame after that.
  m_battle->checkToGameOverNextFrame();
  kri_test::pumpFrames(1, kFrame);
  EXPECT_FALSE(m_battle->checkGameOverNextFrame);
  EXPECT_EQ(m_environment->totalTime, clock) << "a defeat-check frame runs nothing else";
  kri_test::pumpFrames(1, kFrame);
  EXPECT_GT(m_environment->totalTime, clock);

  // The capture time reaches the thread through the hand-over alone, once a frame.
  float handed = 0.f;
  // Replaces the normal hand-over with a sum. Two frames must deliver 0.2 s here, and
  // captureElapsed must then stay as it was, since nobody passes the time on.
  BattleLogic::flowHooks().captureHandOver = [&handed](float dt) { handed += dt; };
  // The lambda is called on the spot to keep the lock to this single read. The mutex is free again
  // before frames are pumped with the capture thread running.
  const float before = [this] {
    const std::lock_guard<std::mutex> lock(m_battle->captureMutex);
    return m_battle->captureElapsed;
  }();
  kri_test::pumpFrames(2, kFrame);
  EXPECT_FLOAT_EQ(handed, 2 * kFrame);
  const std::lock_guard<std::mutex> lock(m_battle->captureMutex);
  EXPECT_EQ(m_battle->captureElapsed, before) << "the frame adds nothing of its own";
}

TEST_F(BattleLogicTest, TankSlimeRedrawEndsOnAListOfTankSlimesOnly) {
  // Both ids count as tank slimes. A redraw could find nothing else in this list and would go on
  // for ever, so the first draw has to be accepted although the count is over the threshold.
  StageStaticInfo::m_infos[1].defenseMonsters = {6005, 6006};
  // Nine is above the threshold of 4, so the redraw rule is in force without nine slimes on the
  // field.
  m_battle->tankSlimeCount = 9;
  // The changed monster list is taken over when the battle step starts, so this call must follow
  // each change of the row.
  m_battle->onStep_StartBattle();
  EXPECT_NE(m_battle->createOneEnemy(), nullptr) << "the drawn one is kept";
  StageStaticInfo::m_infos[1].defenseMonsters = {3001, 6005};
  m_battle->onStep_StartBattle();
  // One draw of 3001 could be luck. With an even draw between two ids, ten in a row without a
  // redraw would come up about once in 1024 runs.
  for (int i = 0; i < 10; ++i) {
    CollideEnemy* enemy = m_battle->createOneEnemy();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->storingInfo->row->id, 3001) << "more than 4 tank slimes: redrawn";
    m_battle->clearEnemies();
  }
}

TEST_F(BattleLogicTest, ChestsComeFromTheSeededDrawAndMissingRowsGiveNoEnemy) {
  StageStaticInfo& stage = StageStaticInfo::m_infos[1];
  stage.treasureRate = 1.f;
  stage.treasureTime = 0.5f;
  stage.defenseMonsters = {4444};  // no such role row
  m_battle->onStep_StartBattle();
  // 0.6 s passes the chest interval of 0.5 s once and ends before the second chest at 1.0 s, hence
  // exactly one.
  kri_test::pumpFrames(6, kFrame);
  EXPECT_EQ(count(6015), 1) << "a chest every 0.5 s at chance 1";
  EXPECT_EQ(m_battle->fightingEnemies.size(), 1u) << "the missing row spawns nothing";
  // A failed creation must still restart the countdown. Otherwise it would stay at or below zero
  // and the missing row would be tried again on the next frame.
  EXPECT_GT(m_battle->spawnCountdown, 0.f) << "its countdown restarted";
}

TEST_F(BattleLogicTest, TapsAttackAndTheWaterFairyRepeatsWhileHeld) {
  EXPECT_FALSE(touch({100, 100})) << "no fairy";
  NotingRole* other = putFairy(1001);
  // False although the fairy attacks: without long press the battle has no use for the moves and
  // the end of this touch.
  EXPECT_FALSE(touch({100, 100}));
  kri_test::pumpFrames(10, kFrame);
  EXPECT_EQ(other->attacks.size(), 1u) << "another fairy attacks once";
  // Clears the battle's pointer before the second fairy takes the place. The first one stays a
  // child of the object layer and simply gets no more orders.
  m_battle->fightingFairy = nullptr;
  NotingRole* water = putFairy(1002);
  EXPECT_TRUE(touch({200, 150})) << "claimed for its moves and end";
  EXPECT_EQ(water->attacks.size(), 1u);
  // 0.8 s of holding passes the repeat interval at 0.3 s and 0.6 s, so the attack of the tap
  // itself and two repeats make three.
  kri_test::pumpFrames(8, kFrame);
  EXPECT_EQ(water->attacks.size(), 3u) << "every 0.3 s of battle time while held";
  // The end of the touch is what stops the repeat. The handler is called without a touch object,
  // so it must not read one.
  m_battle->onEventTouchEnded(nullptr, nullptr);
  kri_test::pumpFrames(8, kFrame);
  EXPECT_EQ(water->attacks.size(), 3u);
  m_environment->frozen = true;
  EXPECT_FALSE(touch({200, 150}));
  EXPECT_EQ(water->attacks.size(), 3u) << "no taps in a frozen battle";
}

TEST_F(BattleLogicTest, TapForGoldStartedTwiceAndItsCoinsCreditedOnce) {
  std::vector<SmartBigNum> coins;
  // Takes the place of the coin's flight. The coin of the tap below ends in this list and is not
  // among the coins the counter later waits for.
  BattleLogic::flowHooks().miniGameCoin = [&coins](const brio::Vec2&, const SmartBigNum& a) { coins.push_back(a); };
  UserValues& values = UserInfo::getInstance()->getUserValues();
  const SmartBigNum before = values.getGolds();
  putFairy(1001);
  m_battle->startTouchToGold(2.f, {2.f, 3.f});
  // A second start during the first adds its time, 2 + 1 = 3 s, but replaces the range. The new
  // range has its maximum 0.5 below its minimum 1.
  m_battle->startTouchToGold(1.f, {1.f, 0.5f});
  EXPECT_FLOAT_EQ(m_battle->tapGoldRemaining, 3.f) << "both durations";
  EXPECT_EQ(m_battle->tapGoldRange, (std::pair<float, float>(1.f, 0.5f))) << "the second range";
  // 3.8 s is just short of the 4 s countdown, and three more frames make 4.1 s. The remaining time
  // of 3 s is used up only from then on.
  kri_test::pumpFrames(38, kFrame);
  EXPECT_FALSE(m_battle->tapGoldActive) << "4 s of countdown first";
  kri_test::pumpFrames(3, kFrame);
  ASSERT_TRUE(m_battle->tapGoldActive);
  EXPECT_FALSE(touch({10, 10}));
  ASSERT_EQ(coins.size(), 1u);
  // Builds the expected coin the way it must come out: base amount times the lower end 1, cut down
  // to a whole number.
  const SmartBigNum lower(int(float(CalcFormulaRelated::getTouchToGold(1)) * 1.f));
  EXPECT_EQ(coins[0], lower) << "a maximum below the minimum gives the lower end";
  // Three coins of 10 gold, sent and arriving on the battle bus.
  for (int i = 0; i < 3; ++i) m_environment->dispatchBattleEvent(BattleEventType_StartGoldsForMiniGame, 1, nullptr);
  // The payload carries a pointer to this number, so it must live until the last dispatch that
  // uses the payload.
  SmartBigNum ten(10);
  GainGoldsForMiniGamePayload arrival{40.f, 50.f, &ten};
  // The total of 30 further down shows that this arrival counted neither as gold nor as one of the
  // three coins awaited.
  m_environment->dispatchBattleEvent(BattleEventType_GainGoldsForMiniGame, 1, nullptr);  // no payload: nothing
  m_environment->dispatchBattleEvent(BattleEventType_GainGoldsForMiniGame, 1, &arrival);
  m_environment->dispatchBattleEvent(BattleEventType_GainGoldsForMiniGame, 1, &arrival);
  // Holds a reference of its own. The battle drops its pointer when the counter starts to fly, and
  // the counter leaves its parent after the flight, yet both states are still read here.
  const brio::RefPtr<MiniGameShowGolds> counter = m_battle->miniGameGolds;
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->getParent(), m_environment->getTopUILayer());
  EXPECT_EQ(counter->getLocalZOrder(), BattleLogic::kMiniGameGoldsZ);
  EXPECT_EQ(counter->getPosition(), brio::Vec2(40.f, 50.f)) << "made where the first coin arrived";
  // Four seconds outlast the 3 s of the mode. Three coins were sent and two have arrived, so the
  // counter must wait for the third even though the mode is over.
  kri_test::pumpFrames(40, kFrame);
  EXPECT_FALSE(m_battle->tapGoldActive);
  EXPECT_FALSE(counter->isFlying()) << "a coin arriving while the mode is on, or one still in flight, only adds";
  m_environment->dispatchBattleEvent(BattleEventType_GainGoldsForMiniGame, 1, &arrival);
  // Three arrivals of 10 make 30. The user's gold has not moved yet, because the credit belongs to
  // the end of the flight.
  EXPECT_EQ(counter->getGolds(), SmartBigNum(30));
  EXPECT_TRUE(counter->isFlying()) << "the last coin after the mode ended makes the counter fly at once";
  EXPECT_FALSE(m_battle->miniGameGolds);
  EXPECT_EQ(values.getGolds(), before) << "credited on arrival at the icon";
  kri_test::pumpFrames(6, kFrame);
  SmartBigNum after = before;
  after += SmartBigNum(30);
  EXPECT_EQ(values.getGolds(), after) << "30 gold, once";
  EXPECT_EQ(counter->getParent(), nullptr) << "the counter leaves after its flight";
  // The counter has already been given up, so a second finish has nothing to send off. A repeated
  // call must not credit the 30 again.
  m_battle->onEvent_FinishedGainGoldsForMiniGame();
  kri_test::pumpFrames(6, kFrame);
  EXPECT_EQ(values.getGolds(), after) << "a finish without a counter does nothing";
}

TEST_F(BattleLogicTest, TapForGoldClosedDuringItsCountdownNeverStarts) {
  m_battle->startTouchToGold(5.f, {1.f, 1.f});
  // 3.5 s leaves half a second of the countdown. The 20 frames after the close reach 5.5 s, well
  // past the moment at which the mode would have begun.
  kri_test::pumpFrames(35, kFrame);
  m_battle->closeTouchToGold();
  EXPECT_EQ(m_battle->tapGoldCountdown, nullptr);
  EXPECT_FLOAT_EQ(m_battle->tapGoldRemaining, 0.f);
  kri_test::pumpFrames(20, kFrame);
  EXPECT_FALSE(m_battle->tapGoldActive) << "the countdown's start went with it";
}

// The countdown's digits, its big figures and the hands, and the gain texts, with their pictures and layouts.
class TapGoldLooksTest : public BattleLogicTest {
 protected:
  // The battle has to exist first, since the splash templates are put into it at the end. The
  // digit pictures are in the cache before a countdown is started, and the layer file is written
  // before the layout group loads it.
  void SetUp() override {
    BattleLogicTest::SetUp();
    // A copy of the shared label setting, put back in TearDown, because the font is changed for
    // the texts of this class.
    m_savedLabel = VerinLabel::getDefaultSetting();
    VerinLabel::getDefaultSetting().fontFile = kFont;
    brio::Texture2D* texture = brio::TextureCache::getInstance().addImage(
        brio::test::makeImage(40, 8,
                              [](int, int) {
                                return brio::test::RGBA{255, 200, 0, 255};
                              }),
        "tap-digits");
    for (int d = 0; d < 10; ++d) {
      // Ten digits share one picture of 40 by 8: digit d starts at x = 4d and is 3 wide, so 7
      // covers 28 to 31 and one column stays free between neighbours.
      const brio::Rect rect(float(d * 4), 0.f, 3.f, 8.f);
      const std::string name = "g_touch_to_gold_" + std::to_string(d) + ".png";
      brio::SpriteFrameCache::getInstance().addSpriteFrame(brio::SpriteFrame::createWithTexture(texture, rect), name);
    }
    const std::string folder = m_dir.folder() + "res/editor/";
    brio::FileUtils::getInstance().createDirectory(folder);
    std::string layer = kLayer;
    // The search starts at the front again after each replacement. It ends because the font path
    // itself contains no %F.
    for (std::size_t at = layer.find("%F"); at != std::string::npos; at = layer.find("%F")) {
      layer.replace(at, 2, kFont);
    }
    DataCoder::getInstance()->writeStringToEncodeFile(folder + "tap_test.aet", layer);
    // Cached file entries are dropped between writing the layer and loading it, so the load does
    // not rest on a look-up made before the file existed.
    brio::FileUtils::getInstance().purgeCachedEntries();
    EditorJsonMapGroup& layouts = UserInfo::getInstance()->getEditorJsonMapGroup();
    layouts.addLayer("tap_test");
    // The battle was entered before this layer existed, so its two templates are filled in by hand
    // from the layout just loaded.
    m_battle->goldSplashTemplate = layouts.getNodeDataMap("a_splash_gold");
    m_battle->diamondSplashTemplate = layouts.getNodeDataMap("a_splash_diam");
  }
  // Layouts, frames and the label setting are undone while the battle still stands. The font
  // atlases go last, after the base class has taken the battle and its texts down.
  void TearDown() override {
    UserInfo::getInstance()->getEditorJsonMapGroup().clear();
    brio::SpriteFrameCache::getInstance().removeSpriteFrames();
    VerinLabel::getDefaultSetting() = m_savedLabel;
    BattleLogicTest::TearDown();
    brio::FontAtlasCache::purge();  // the gain texts' font
  }
  // The texts of the number atlases on the window layer, in child order.
  std::vector<std::string> windowNumbers() const {
    std::vector<std::string> texts;
    for (brio::Node* child : m_environment->getWindowLayer()->getChildren()) {
      // Visibility is not looked at, so the countdown is listed while it is still hidden. That is
      // why the expected lists begin with its figure even before the mode starts.
      if (const auto* digits = dynamic_cast<NumberAtlas*>(child)) texts.push_back(digits->getString());
    }
    return texts;
  }
  // Looks at direct children of the window layer and returns the first with this name, or null,
  // which the tests use as proof that a node has gone.
  brio::Node* windowChild(const std::string& name) const {
    for (brio::Node* child : m_environment->getWindowLayer()->getChildren()) {
      if (child->getName() == name) return child;
    }
    return nullptr;
  }

  // The gain texts are drawn with this system font, so the machine that runs the tests must have
  // it at this path.
  static constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  VerinLabelSetting m_savedLabel;
  // On one line, the coded text file and the resource form a layer is read in are the same bytes; %F is the font.
  static constexpr const char* kLayer =
      R"({"Name": "tap_test", "Tag": "1", "CHD": {"0": {"Name": "a_mini_game_go", "Type": "Node"}, )"
      R"("1": {"Name": "a_touch_to_gold_hands", "Type": "Node"}, )"
      R"("2": {"Name": "a_splash_gold", "Type": "VerinLabel", "EX": {"ET": "x", "EFS": "20", "EFP": "%F"}}, )"
      R"("3": {"Name": "a_splash_diam", "Type": "VerinLabel", "EX": {"ET": "x", "EFS": "20", "EFP": "%F"}}}})";
};

TEST_F(TapGoldLooksTest, TheCountdownCountsInFiguresThenShowsTheSecondsLeftWithTheHands) {
  m_battle->startTouchToGold(2.5f, {1.f, 1.f});
  // The cast succeeds only if the battle built its countdown from the digit pictures registered in
  // SetUp.
  auto* countdown = dynamic_cast<NumberAtlas*>(m_battle->tapGoldCountdown);
  ASSERT_NE(countdown, nullptr) << "the digits";
  // 2.5 s is shown as whole seconds left, cut down to 2.
  EXPECT_EQ(countdown->getString(), "2");
  EXPECT_FALSE(countdown->isVisible());
  EXPECT_EQ(countdown->getLocalZOrder(), BattleLogic::kTapGoldZ);
  EXPECT_EQ(countdown->getNormalizedPosition(), brio::Vec2(0.5f, 0.8f));
  kri_test::pumpFrames(6, kFrame);  // 0.6 s
  EXPECT_EQ(windowNumbers(), (std::vector<std::string>{"2", "3"})) << "the big 3 after 0.5 s";
  kri_test::pumpFrames(10, kFrame);  // 1.6 s: the 3 has faded and gone
  EXPECT_EQ(windowNumbers(), (std::vector<std::string>{"2", "2"}));
  // The figures 3, 2 and 1 follow at steps of about a second from 0.5 s on, so at 3.6 s the go has
  // its turn. The hands wait for the mode itself, at 4 s.
  kri_test::pumpFrames(20, kFrame);  // 3.6 s
  EXPECT_NE(windowChild(BattleLogic::kTapGoldGo), nullptr) << "the go after the 1";
  EXPECT_EQ(m_battle->tapGoldHands, nullptr);
  kri_test::pumpFrames(5, kFrame);  // 4.1 s
  ASSERT_TRUE(m_battle->tapGoldActive);
  EXPECT_TRUE(countdown->isVisible());
  ASSERT_NE(m_battle->tapGoldHands, nullptr);
  EXPECT_EQ(m_battle->tapGoldHands->getParent(), m_environment->getWindowLayer());
  EXPECT_EQ(m_battle->tapGoldHands->getNormalizedPosition(), brio::Vec2(0.5f, 0.3f));
  // The remaining 2.5 s fall below 2 after about half a second. The loop allows a full second, so
  // the exact frame of the change does not matter.
  for (int i = 0; i < 10 && countdown->getString() != "1"; ++i) kri_test::pumpFrames(1, kFrame);
  EXPECT_EQ(countdown->getString(), "1");
  // The countdown itself already reads 1. The 2 is a separate node added behind it, which swells,
  // fades and leaves.
  EXPECT_EQ(windowNumbers(), (std::vector<std::string>{"1", "2"})) << "the old figure swells and fades";
  // Rather less than 2 s are left when the figure changes to 1, so 2.5 s more end the mode, and
  // digits and hands must go with it.
  kri_test::pumpFrames(25, kFrame);
  EXPECT_FALSE(m_battle->tapGoldActive);
  EXPECT_EQ(m_battle->tapGoldCountdown, nullptr);
  EXPECT_EQ(m_battle->tapGoldHands, nullptr);
  EXPECT_EQ(windowChild(BattleLogic::kTapGoldHands), nullptr);
  EXPECT_TRUE(windowNumbers().empty());
}

TEST_F(TapGoldLooksTest, GainTextsStandOverTheirIconYellowWhenHighlighted) {
  SmartBigNum amount(1500);
  // The occur value selects icon and colour: 0 stands over the diamond icon, 1 over the gold icon,
  // and 2 over the gold icon in yellow.
  const struct {
    std::int8_t occur;
    brio::Vec2 icon;
    bool yellow;
  } cases[] = {{0, GlobalSettings::GS_DIAMOND_ICON_POS, false},
               {1, GlobalSettings::GS_GOLD_ICON_POS, false},
               {2, GlobalSettings::GS_GOLD_ICON_POS, true}};
  brio::Node* top = m_environment->getTopUILayer();
  for (const auto& c : cases) {
    // Counted anew for each case, because no frames run in between and the texts of the earlier
    // cases are still on the layer. The new text is then the last child.
    const std::size_t before = top->getChildren().size();
    m_environment->dispatchBattleEvent(BattleEventType_ShowGoldsDiamondsSplash, c.occur, &amount);
    ASSERT_EQ(top->getChildren().size(), before + 1) << int(c.occur);
    auto* text = dynamic_cast<VerinLabel*>(top->getChildren().back());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "+ " + std::string(amount.getString()));
    EXPECT_EQ(text->getPosition(), c.icon + brio::Vec2(85.f, 12.f));
    // No frame has passed since the dispatch, so this is the starting state: the text is in place
    // but still fully transparent.
    EXPECT_EQ(text->getOpacity(), 0);
    const bool yellow = text->getTextColor() == brio::Color4B(255, 234, 0, 255);
    EXPECT_EQ(yellow, c.yellow) << int(c.occur);
  }
  // An event without an amount has nothing to show. There is no check after it: the dispatch
  // merely has to return.
  m_environment->dispatchBattleEvent(BattleEventType_ShowGoldsDiamondsSplash, 1, nullptr);
}

TEST_F(BattleLogicTest, IceWallBlocksStandOnTheirLine) {
  SkillStaticInfo& row = SkillStaticInfo::m_infos[88];
  row.id = 88;
  const auto skill = SkillDynamicInfo::create(&row, false);
  // The expected places lie on a line with steps of 62 in x and 132.5 in y: 354 + 62 = 416 and 85
  // + 132.5 = 217.5. A single block takes the first place.
  const struct {
    int count;
    std::vector<brio::Vec2> at;
  } cases[] = {{1, {{354.f, 85.f}}}, {3, {{354.f, 85.f}, {416.f, 217.5f}, {478.f, 350.f}}}};
  for (const auto& c : cases) {
    // The second round asks for three blocks and expects exactly three, so the block of the first
    // round must have been replaced.
    m_battle->onEvent_AddBlocks(skill, c.count);
    kri_test::pumpFrames(10, kFrame);
    std::vector<brio::Vec2> at;
    for (CollideBlock* b : m_battle->blocks) at.push_back(b->getPosition());
    // The order of the container is not part of the rule. Sorting by x gives the order along the
    // line, as x grows from block to block.
    std::sort(at.begin(), at.end(), [](const brio::Vec2& p, const brio::Vec2& q) { return p.x < q.x; });
    EXPECT_EQ(at, c.at) << c.count;
  }
  SkillStaticInfo::m_infos.erase(88);
}

TEST_F(BattleLogicTest, SummonsStopAtTheEnemyLimit) {
  SkillStaticInfo& row = SkillStaticInfo::m_infos[89];
  row.id = 89;
  row.invokeId = 3001;
  // A rate of 0 leaves the summoned enemy with no hit points by calculation, which makes the lower
  // bound of 1 visible.
  row.invokeRate = 0.f;
  row.invokeCount = 5;
  NotingRole* summoner = NotingRole::make(3002, CollideForce_Enemy);
  // The summoner stands outside the allowed area on both axes, at x below 100 and y above 390. The
  // summoned ones must nevertheless appear within these bounds.
  summoner->setPosition(50.f, 500.f);
  m_battle->summonEnemies(summoner, &row);
  EXPECT_EQ(m_battle->fightingEnemies.size(), 3u) << "ends early at the limit";
  for (CollideObject* e : m_battle->fightingEnemies) {
    EXPECT_GE(e->getPositionX(), 100.f);
    EXPECT_LE(e->getPositionY(), 390.f);
    EXPECT_GE(static_cast<CollideRole*>(e)->storingInfo->hitPoints, SmartBigNum(1)) << "raised to 1";
  }
  // With no free place left the call must return without adding or replacing anyone.
  m_battle->summonEnemies(summoner, &row);
  EXPECT_EQ(m_battle->fightingEnemies.size(), 3u) << "a full field: nothing";
  SkillStaticInfo::m_infos.erase(89);
}

TEST_F(BattleLogicTest, HeroDeathsDefeatWaitsForWindowsAndTheFailedStageGoesBack) {
  NotingHero* hero = putHero();
  hero->goDie(CollideObjectDieEvent::createFoeDieEvent(nullptr));
  // The death asks for a defeat check on a following frame, so frames must run before its result
  // can be read.
  kri_test::pumpFrames(2, kFrame);
  EXPECT_FALSE(m_battle->stageEnding) << "the defence phase goes on";
  EXPECT_EQ(m_battle->fightingHeros.count(hero), 1u) << "a killed hero stays, dead";
  switchByTornado();
  ASSERT_TRUE(m_environment->attackPhase);
  EXPECT_FALSE(hero->alive) << "revived only when an attack phase ends";
  // The hero has to live again to be killed in the attack phase, where the death of the last hero
  // does lose the stage.
  hero->doRevive();
  // Must come before the death. The stage end then finds a window open and parks itself on a
  // scheduled wait instead of going on.
  m_environment->retainOpenWindow();
  hero->goDie(CollideObjectDieEvent::createFoeDieEvent(nullptr));
  kri_test::pumpFrames(2, kFrame);
  EXPECT_TRUE(m_battle->stageEnding);
  EXPECT_TRUE(m_battle->stageFailed);
  EXPECT_TRUE(m_battle->isScheduled(BattleLogic::kStageEndWaitKey)) << "waits for the open window";
  // Two seconds with the window held open must change nothing. The phase moves only after the
  // release below.
  kri_test::pumpFrames(20, kFrame);
  EXPECT_TRUE(m_environment->attackPhase);
  m_environment->releaseOpenWindow();
  kri_test::pumpFrames(50, kFrame);
  EXPECT_FALSE(m_battle->isScheduled(BattleLogic::kStageEndWaitKey));
  waitForTornado(true);  // no failed window: the tornado back to the defence phase
  EXPECT_TRUE(hero->alive) << "the attack phase's end revives the heroes";
  EXPECT_TRUE(m_environment->battleRunning);
  EXPECT_FALSE(m_battle->stageEnding);
}

TEST_F(BattleLogicTest, BossKillClearsTheStageAndAPendingDefeatDoesNotFollow) {
  StageStaticInfo& next = StageStaticInfo::m_infos[2];
  // The copy keeps the team of stage 1, so the step to stage 2 stays within one theme and needs no
  // walk out or fade.
  next = StageStaticInfo::m_infos[1];
  next.id = 2;
  int stage = 1;
  // Reads the local by reference, so raising the variable further down is all it takes to put the
  // player on stage 2.
  BattleLogic::hooks().currentStage = [&stage] { return stage; };  // the capture thread reads only its own hook
  int windows = 0;
  BattleLogic::flowHooks().showStageSuccess = [&windows, &stage] {
    ++windows;
    // True tells the battle that a window is open, so it waits for onUIHide_StageSuccess before it
    // starts the next phase.
    return true;
  };
  putHero();
  switchByTornado();
  // 2.5 s bring the listed monsters onto the field and stay below the boss time of 3 s. The kill
  // is then reported by calling the event directly.
  kri_test::pumpFrames(25, kFrame);
  // Raised before the kill is reported, so the battle finds stage 2 as the one to go on to.
  stage = 2;
  m_battle->onEvent_KillBoss();
  // Both outcomes are now pending in the same frame. The kill has already begun the stage end, and
  // the defeat check that follows must not turn it into a failure.
  m_battle->checkToGameOverNextFrame();
  EXPECT_TRUE(m_battle->stageEnding);
  EXPECT_FALSE(m_battle->stageFailed);
  // A skeleton texture that only the cache still holds goes at the stage change (once the frame has let go of it).
  brio::TextureCache::getInstance().addImage(brio::test::makeImage(2, 2, [](int, int) { return kri_test::RGBA{}; }),
                                             "unused-skeleton.png");
  CollideRole::m_nowUsedSpineFile.insert("unused-skeleton.png");
  // After 1.1 s the enemies are still walking out, so their state can be read. The 29 frames below
  // complete 4 s, by when the field must be empty.
  kri_test::pumpFrames(11, kFrame);
  ASSERT_FALSE(m_battle->fightingEnemies.empty());
  for (CollideObject* object : m_battle->fightingEnemies) {
    auto* enemy = static_cast<CollideEnemy*>(object);
    EXPECT_TRUE(enemy->appearing) << "a leaving enemy no longer acts";
    ASSERT_NE(enemy->getSkillManager(), nullptr);
    EXPECT_TRUE(enemy->getSkillManager()->isImmunedAllStatus()) << "no status catches it on its way out";
  }
  kri_test::pumpFrames(29, kFrame);
  EXPECT_TRUE(m_battle->fightingEnemies.empty()) << "the enemies walked out";
  EXPECT_EQ(windows, 1);
  EXPECT_FALSE(m_battle->stageFailed) << "no defeat after the kill";
  EXPECT_EQ(m_environment->currentStage->id, 2);
  // Closing the window is the signal the flow waits for. The texture clean-up and the new defence
  // phase follow within the next 1.6 s.
  m_battle->onUIHide_StageSuccess();
  kri_test::pumpFrames(16, kFrame);
  EXPECT_EQ(brio::TextureCache::getInstance().getTextureForKey("unused-skeleton.png"), nullptr);
  EXPECT_EQ(CollideRole::m_nowUsedSpineFile.count("unused-skeleton.png"), 0u);
  EXPECT_FALSE(m_environment->attackPhase) << "straight into the next defence phase";
  EXPECT_TRUE(m_environment->battleRunning);
  EXPECT_FALSE(m_battle->stageEnding);
}

TEST_F(BattleLogicTest, ASkipShowsTheStageClearAfterTheTornado) {
  StageStaticInfo& next = StageStaticInfo::m_infos[2];
  next = StageStaticInfo::m_infos[1];
  next.id = 2;
  // A different team number makes stage 2 a new theme, which is what takes the wall down and calls
  // for the transition.
  next.team = 2;
  int stage = 1;
  BattleLogic::hooks().currentStage = [&stage] { return stage; };  // the capture thread reads only its own hook
  int windows = 0;
  // Counts and answers in one step: the result is true from the first call on, so the battle waits
  // until the window is closed.
  BattleLogic::flowHooks().showStageSuccess = [&windows] { return ++windows > 0; };
  stage = 2;
  m_battle->skipStage(1);
  EXPECT_TRUE(m_battle->willGoToNextTheme());
  EXPECT_EQ(m_battle->wall, nullptr) << "a new theme takes the wall down";
  for (int i = 0; i < 100 && windows == 0; ++i) kri_test::pumpFrames(1, kFrame);
  EXPECT_EQ(windows, 1);
  EXPECT_FALSE(m_environment->attackPhase);
  m_battle->onUIHide_StageSuccess();
  EXPECT_FALSE(m_battle->skipping);
  // Six seconds leave time for the whole change of theme, at the end of which the wall must stand
  // again.
  kri_test::pumpFrames(60, kFrame);
  EXPECT_TRUE(m_environment->battleRunning) << "the next theme starts";
  EXPECT_NE(m_battle->wall, nullptr);
}

TEST_F(BattleLogicTest, ATeamOrNoTeamWalksOutAndTheNewThemeFadesInThroughBlack) {
  // Positions are counted from 1 while the list starts at 0, so fightingPos 2 below means the
  // second entry, (100, 200).
  m_settings.rolePosition = {{100.f, 100.f}, {100.f, 200.f}};
  StageStaticInfo& next = StageStaticInfo::m_infos[2];
  next = StageStaticInfo::m_infos[1];
  next.id = 2;
  next.team = 2;
  // The second round has neither hero nor fairy. A transition that waited for somebody's walk to
  // finish would hang there.
  for (const bool team : {true, false}) {
    SCOPED_TRACE(team ? "a hero and the fairy" : "nobody on the field");
    m_battle->clearEnemies();
    // Runs over a copy, because a hero that dies by the system event leaves the set during the
    // loop. A death by a foe would leave the hero lying on the field.
    for (CollideObject* hero : std::set<CollideObject*>(m_battle->fightingHeros)) {
      hero->goDie(CollideObjectDieEvent::createSystemDieEvent());
    }
    m_battle->fightingFairy = nullptr;
    const auto record = RoleStoringInfo::createWithStaticInfo(&RoleStaticInfo::m_infos[900], false, false);
    record->fightingPos = 2;
    NotingRole* fairy = nullptr;
    if (team) {
      m_battle->onEvent_AddFightingHero(record);
      fairy = putFairy(1001);
      fairy->setPosition(60.f, 250.f);
    }
    // The state after a won stage is set by hand, with old and new stage, attack phase, battle
    // stopped and stage ending, so that the transition can be started without playing to the boss.
    m_environment->previousStage = &StageStaticInfo::m_infos[1];
    m_environment->currentStage = &next;
    m_environment->attackPhase = true;
    m_environment->battleRunning = false;
    m_battle->stageEnding = true;  // as after a boss kill
    m_battle->goToNextStageOnStageSuccess();
    // At 2 s the team is still on its way out. One second later the black layer covers the guide
    // layer, and by 6 s it must have been removed again.
    kri_test::pumpFrames(20, kFrame);
    if (team) {
      const CollideObject* hero = *m_battle->fightingHeros.begin();
      EXPECT_GT(hero->getPositionX(), 100.f) << "walking out to the right";
      EXPECT_GT(fairy->getPositionX(), 60.f);
    }
    kri_test::pumpFrames(10, kFrame);
    const brio::Node* guide = m_battle->getLayer(BattleScene::kGuide);
    ASSERT_FALSE(guide->getChildren().empty()) << "the black layer";
    EXPECT_GT(guide->getChildren().back()->getOpacity(), 0);
    EXPECT_FALSE(m_environment->battleRunning);
    kri_test::pumpFrames(30, kFrame);
    EXPECT_TRUE(m_environment->battleRunning) << "nothing waits for a walk that never comes";
    EXPECT_FALSE(m_environment->attackPhase);
    EXPECT_TRUE(GameUtils::getInstance()->isGlobalTouchEnabled()) << "touch and keys back on";
    EXPECT_TRUE(guide->getChildren().empty()) << "the black layer is gone";
    if (team) {
      EXPECT_EQ((*m_battle->fightingHeros.begin())->getPosition(), brio::Vec2(100.f, 200.f)) << "back in its slot";
      // The fairy has no slot in the list, so the place it stood in before the walk is the one it
      // must return to.
      EXPECT_EQ(fairy->getPosition(), brio::Vec2(60.f, 250.f));
    }
  }
}

TEST_F(BattleLogicTest, TheFusionStoryRunsWithOrWithoutATeamAndItsEndStartsTheBattle) {
  m_settings.rolePosition = {{100.f, 100.f}};
  StageStaticInfo& next = StageStaticInfo::m_infos[2];
  next = StageStaticInfo::m_infos[1];
  next.id = 2;
  next.team = 2;
  const struct {
    const char* name;
    bool team;
    bool story;
  } cases[] = {{"team and story", true, true}, {"no team", false, true}, {"no story layer", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (CollideObject* hero : std::set<CollideObject*>(m_battle->fightingHeros)) {
      hero->goDie(CollideObjectDieEvent::createSystemDieEvent());
    }
    m_battle->fightingFairy = nullptr;
    const auto record = RoleStoringInfo::createWithStaticInfo(&RoleStaticInfo::m_infos[900], false, false);
    record->fightingPos = 1;
    if (c.team) {
      m_battle->onEvent_AddFightingHero(record);
      putFairy(1001);
    }
    brio::Node* story = nullptr;
    std::function<void()> closed;
    int started = 0;
    // The callback is kept so the test can close the story when it likes. Returning null stands
    // for a story that cannot be shown, and the battle then has to go on by itself.
    BattleLogic::flowHooks().makeFusionStory = [&](const std::function<void()>& whenClosed) -> brio::Node* {
      if (!c.story) return nullptr;
      closed = whenClosed;
      story = brio::Node::create();
      return story;
    };
    // Counts the start only if it is given the very node that the other hook made.
    BattleLogic::flowHooks().startFusionStory = [&](brio::Node* layer) { started += layer == story; };
    m_battle->userInfo->getUserValues().testOneTheme(3);
    m_environment->previousStage = &StageStaticInfo::m_infos[1];
    m_environment->currentStage = &next;
    m_environment->battleRunning = false;
    m_battle->stageEnding = true;  // as after a boss kill
    m_battle->goToNextStageOnStageSuccess();
    // Ten seconds are ample for the transition, so a battle that is still stopped afterwards is
    // waiting for the story and not for an animation.
    kri_test::pumpFrames(100, kFrame);
    if (c.story) {
      EXPECT_EQ(started, 1);
      ASSERT_NE(story, nullptr);
      EXPECT_EQ(story->getParent(), m_battle->getLayer(BattleScene::kGuide));
      EXPECT_FALSE(m_environment->battleRunning) << "the story first";
      // No frame is pumped after this call, so the end of the story must start the battle directly
      // and drop the battle's pointer to the layer.
      closed();
      EXPECT_EQ(m_battle->mixStoryLayer, nullptr);
    }
    EXPECT_TRUE(m_environment->battleRunning) << "the battle goes on";
    if (c.team) {
      const auto* hero = static_cast<const CollideRole*>(*m_battle->fightingHeros.begin());
      EXPECT_EQ(hero->getPosition(), brio::Vec2(100.f, 100.f)) << "back in its slot";
      EXPECT_EQ(hero->getOpacity(), 255);
    }
    // Takes the node off the guide layer if it is still there, so the next round starts without
    // it.
    if (story != nullptr) story->removeFromParent();
  }
}

TEST_F(BattleLogicTest, AnItemUnlockedAtTheStageIsShownOnceAndItsFlagSaved) {
  BattleLogic::hooks().currentStage = [] { return 1; };
  const char* key = "PropsUnlockStage1";
  // The flag is kept in saved data and would outlast the test, so it is removed before the run and
  // again at the end.
  DataCoder::getInstance()->removeKey(key);
  for (const int id : {5, 4, 3}) {
    ItemStaticInfo& row = ItemStaticInfo::m_infos[id];
    row.id = id;
    // Item 5 opens at stage 2 and is out of the choice. Items 4 and 3 both open at stage 1, and
    // the lower id must win although it is entered last.
    row.openStage = id == 5 ? 2 : 1;
  }
  std::vector<int> shown;
  std::function<void()> hidden;
  // True reports the window as shown. The callback is kept, since the battle continues with the
  // icon once the window is hidden.
  BattleLogic::flowHooks().showPropsUnlock = [&](const ItemStaticInfo& item, const std::function<void()>& h) {
    shown.push_back(item.id);
    hidden = h;
    return true;
  };
  m_battle->onUIShow_PropsUnlock();
  EXPECT_EQ(shown, std::vector<int>{3}) << "the first row of the stage, by id";
  bool saved = false;
  DataCoder::getInstance()->loadValue(key, &saved);
  EXPECT_TRUE(saved);
  m_battle->onUIShow_PropsUnlock();
  EXPECT_EQ(shown.size(), 1u) << "the saved flag opens no window again";
  ASSERT_TRUE(hidden);
  // Called after the second request, so the single entry in the list is not explained by a window
  // that was still to be closed.
  hidden();
  kri_test::pumpFrames(20, kFrame);  // an icon without its picture flies nowhere
  for (const int id : {5, 4, 3}) ItemStaticInfo::m_infos.erase(id);
  DataCoder::getInstance()->removeKey(key);
}

TEST_F(BattleLogicTest, TheFirstPlayGetsAFreshUnsavedFairyAndNoWall) {
  m_battle->removeWall();
  kri_test::pumpFrames(6, kFrame);
  RolePackage& package = m_battle->userInfo->getUserValues().getRolePackage();
  // Kept so that the fairy from before can be put back into the package at the end of the test.
  const auto before = package.getFightingFairy();
  BattleLogic::hooks().mainPlayStep = [] { return 1; };
  m_battle->herosAndFairyGoIntoTheBattle();
  ASSERT_NE(package.getFightingFairy(), nullptr);
  EXPECT_EQ(package.getFightingFairy()->getStaticID(), BattleLogic::kFirstFairy);
  // If the package owns a fairy of this id, its record must be a different object from the one now
  // fighting.
  EXPECT_FALSE(package.isFairyOwned(BattleLogic::kFirstFairy) == package.getFightingFairy()) << "a fresh record";
  EXPECT_FALSE(m_battle->battleInputEnabled);
  EXPECT_EQ(m_battle->wall, nullptr);
  package.setFightingFairyUnsaved(before);
}

TEST_F(BattleLogicTest, TeamSlotChangesMoveAddAndRemoveHeroes) {
  // Slots count from 1: the hero starts in slot 1 at (100, 100), heads for slot 3 at (150, 300)
  // and is sent on to slot 4 at (50, 250).
  m_settings.rolePosition = {{100.f, 100.f}, {100.f, 200.f}, {150.f, 300.f}, {50.f, 250.f}};
  const auto record = RoleStoringInfo::createWithStaticInfo(&RoleStaticInfo::m_infos[900], false, false);
  record->fightingPos = 1;
  m_battle->onEvent_AddFightingHero(record);
  m_battle->onEvent_AddFightingHero(record);
  ASSERT_EQ(m_battle->fightingHeros.size(), 1u) << "once";
  CollideObject* hero = *m_battle->fightingHeros.begin();
  EXPECT_EQ(hero->getPosition(), brio::Vec2(100.f, 100.f));
  record->fightingPos = 3;
  m_battle->onEvent_FightingHeroChangePosition(record);
  // 0.2 s leaves the first move unfinished. If the second move did not stop it, two actions would
  // run at once and pull the hero to different places.
  kri_test::pumpFrames(2, kFrame);
  record->fightingPos = 4;
  m_battle->onEvent_FightingHeroChangePosition(record);
  EXPECT_EQ(hero->getNumberOfRunningActions(), 1u) << "a second move replaces the first";
  kri_test::pumpFrames(4, kFrame);
  EXPECT_EQ(hero->getPosition(), brio::Vec2(50.f, 250.f));
  // The hero is found through its record. Taking one out may leave the team empty, so the removal
  // also asks for a defeat check on the next frame.
  m_battle->onEvent_RemoveFightingHero(record);
  EXPECT_TRUE(m_battle->fightingHeros.empty());
  EXPECT_TRUE(m_battle->checkGameOverNextFrame);
}

}  // namespace
