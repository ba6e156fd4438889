/*
 * Runs one battle from scene set-up to the next stage: it spawns enemies, tells colliding objects
 * of each other, decides whether a stage is won or lost, and moves the team, music and windows
 * along. Set-up goes through the step callback; after that updateLogic is the per-frame path,
 * while "_Be" events, user-value events, touches and death callbacks enter between frames.
 * environment->attackPhase chooses between the defence and the attack half of a stage, and
 * onStep_StartBattle has to run after a real phase change because it rebuilds the timers and the
 * spawn list. Endings clear battleRunning and continue through calls scheduled on the scene.
 * Windows, HUD and saving are reached through two hook tables whose entries may be empty.
 */
#include "main/battle/BattleLogic.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <utility>

#include "editor/layout/EditorJsonMapGroup.h"
#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_custom.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/touch.h"
#include "engine/render/layer.h"
#include "engine/render/layer_color.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "framework/audio/VerinAudio.h"
#include "framework/platform/EventTracker.h"
#include "framework/platform/GameService.h"
#include "framework/save/DataCoder.h"
#include "framework/ui/NumberAtlas.h"
#include "framework/ui/VerinLabel.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleScene.h"
#include "main/battle/CollideBlock.h"
#include "main/battle/CollideEnemy.h"
#include "main/battle/CollideFairy.h"
#include "main/battle/CollideHero.h"
#include "main/battle/CollideObject.h"
#include "main/battle/CollidePool.h"
#include "main/battle/CollideTornado.h"
#include "main/battle/CollideWall.h"
#include "main/battle/ObjectCreator.h"
#include "main/battle/PlotOpening.h"
#include "main/battle/SkillGlobalManager.h"
#include "main/battle/SkillManager.h"
#include "main/data/CalcFormulaRelated.h"
#include "main/data/GameSettingStaticInfo.h"
#include "main/data/GlobalSettings.h"
#include "main/data/ItemStaticInfo.h"
#include "main/data/RolePackage.h"
#include "main/data/RoleStaticInfo.h"
#include "main/data/RoleStoringInfo.h"
#include "main/data/SkillStaticInfo.h"
#include "main/data/SmartBigNum.h"
#include "main/data/StageStaticInfo.h"
#include "main/data/UserInfo.h"
#include "main/data/UserValueChangeEvent.h"
#include "main/data/UserValues.h"

namespace {

// The capture thread sleeps this long before each pass, which limits it to at most 200 passes a
// second.
constexpr auto kCapturePause = std::chrono::milliseconds(5);
// In the background no pass runs; the longer pause only makes the loop poll less often, and a
// return to the foreground is noticed after about one such pause.
constexpr auto kCaptureBackgroundPause = std::chrono::milliseconds(10);
// The tutorial step assumed when no mainPlayStep hook is installed. It must differ from 1 and 2,
// which divert the start to the fairy plot and switch battle input off.
constexpr int kOrdinaryStart = 5;

}  // namespace

// A function-local static: made on the first call, shared by all battles, and still there after a
// battle is destroyed.
BattleLogicHooks& BattleLogic::hooks() {
  static BattleLogicHooks installed;
  return installed;
}

// Replaces the whole table, not single entries, so a hook left empty in the argument turns off the
// one installed before.
void BattleLogic::setHooks(const BattleLogicHooks& hooks) { BattleLogic::hooks() = hooks; }

BattleLogic::~BattleLogic() {
  // Comes first because the thread's loop uses this object's members and passes *this to a hook;
  // after the join it can no longer touch them.
  stopCaptureThread();
  if (m_installed != this) return;  // a newer battle installed its own
  m_installed = nullptr;
  // The callbacks captured this, and the places that hold them outlive the battle. Left in place,
  // the next death or skill would call into a destroyed object.
  CollideRole::setOnCollideRoleDieCallback(nullptr);
  CollideBlock::setOnCollideBlockDieCallback(nullptr);
  SkillGlobalManager::Hooks& skills = SkillGlobalManager::getInstance()->hooks();
  skills.skipStage = nullptr;
  skills.touchToGold = nullptr;
  skills.summonEnemies = nullptr;
  if (preloadedBoss != nullptr) preloadedBoss->release();
}

void BattleLogic::initLogic(BattleScene* owner) {
  scene = owner;
  objectLayer = owner->getLayer(BattleScene::kObjects);
  objectUILayer = owner->getLayer(BattleScene::kObjectUI);
  const EditorJsonMapGroup& layouts = UserInfo::getInstance()->getEditorJsonMapGroup();
  goldSplashTemplate = layouts.getNodeDataMap("a_splash_gold");
  diamondSplashTemplate = layouts.getNodeDataMap("a_splash_diam");
  fairyPosition = brio::Vec2(60.f, 300.f);
  // The callback has to be registered before the first goStep, since it is what turns a step into
  // a call of the matching onStep method. environment stays unset until the Init step, which is
  // why updateLogic tests it for null.
  step.setOnStepChangedCallback([this](BattleLogicStepEnum s) { onBattleLogicStepChanged(s); });
  step.goStep(BattleLogicStepEnum_Init);
}

void BattleLogic::onBattleLogicStepChanged(BattleLogicStepEnum s) {
  switch (s) {
    case BattleLogicStepEnum_Init: onStep_Init(); break;
    case BattleLogicStepEnum_OnEnterScene: onStep_OnEnterScene(); break;
    case BattleLogicStepEnum_OnEnterSceneFinished: onStep_OnEnterSceneFinished(); break;
    case BattleLogicStepEnum_CheckOfflineReward: onStep_CheckOfflineReward(); break;
    case BattleLogicStepEnum_StartBattle: onStep_StartBattle(); break;
    default: break;
  }
}

void BattleLogic::onStep_Init() {
  userInfo = UserInfo::getInstance();
  environment = BattleEnvironment::getInstance();
  // Comes before the rest of the set-up because it clears the stage pointers: onEvent_ChangeStage
  // below then finds no previous stage and takes its first-stage branch.
  environment->reset();
  CollideObject::initBattleEnvironment();
  collidePool = CollideObject::m_collidePool;
  // The address of the pool's own list, not a copy, so what updateCheckCollide pops is gone from
  // the pool too.
  collisionResults = &collidePool->getHandedOver();
  environment->bindBattleEventListener(scene, [this](BattleEvent* event) { onBattleEvent(event); });
  touchListener = brio::EventListenerTouchOneByOne::create();
  touchListener->onTouchBegan = [this](brio::Touch* t, brio::Event* e) { return onEventTouchBegan(t, e); };
  touchListener->onTouchMoved = [this](brio::Touch* t, brio::Event* e) { onEventTouchMoved(t, e); };
  touchListener->onTouchEnded = [this](brio::Touch* t, brio::Event* e) { onEventTouchEnded(t, e); };
  touchListener->onTouchCancelled = [this](brio::Touch* t, brio::Event* e) { onEventTouchCancelled(t, e); };
  environment->eventDispatcher->addEventListenerWithSceneGraphPriority(touchListener, scene);
  CollideRole::setOnCollideRoleDieCallback(
      [this](const std::shared_ptr<CollideObjectDieEvent>& e) { onRoleDieEvent(e); });
  CollideBlock::setOnCollideBlockDieCallback(
      [this](const std::shared_ptr<CollideObjectDieEvent>& e) { onBlockDieEvent(e); });
  _installSkillHooks();
  dealFirstPlayInitData();
  onEvent_ChangeStage();
  if (hooks().enterField) hooks().enterField(*this);
  herosAndFairyGoIntoTheBattle();
  // Registered after the stage row and the team are in place, so events sent by the steps above do
  // not come back through it. onUserValuesChangedEvent also ignores events until logicEnabled is
  // set.
  auto* values = brio::EventListenerCustom::create(UserValueChangeEvent::kEventName, [this](brio::EventCustom* e) {
    onUserValuesChangedEvent(static_cast<const UserValueChangeEvent*>(e->getUserData()));
  });
  environment->eventDispatcher->addEventListenerWithSceneGraphPriority(values, scene);
  // Input stays off while the scene opens; onStep_StartBattle turns it on again.
  GameUtils::getInstance()->setGlobalTouchAndKeyEnabled(false);
}

// Marks whose callbacks sit in the shared slots. It owns nothing and is only compared in the
// destructor, so that an older battle that goes late does not wipe the slots of a newer one.
BattleLogic* BattleLogic::m_installed = nullptr;

void BattleLogic::_installSkillHooks() {
  m_installed = this;
  SkillGlobalManager::Hooks& skills = SkillGlobalManager::getInstance()->hooks();
  skills.skipStage = [this](int stages) { skipStage(stages); };
  skills.touchToGold = [this](float seconds, float lo, float hi) { startTouchToGold(seconds, {lo, hi}); };
  skills.summonEnemies = [this](CollideRole* role, const SkillStaticInfo* row) { summonEnemies(role, row); };
}

void BattleLogic::dealFirstPlayInitData() {
  if (!hooks().mainPlayStep || hooks().mainPlayStep() != 0) return;
  if (hooks().setMainPlayStep) hooks().setMainPlayStep(1);
  if (hooks().firstPlayInit) hooks().firstPlayInit();
}

// The hook's answer wins and is passed on as it is. Without it the stored stage is used, raised to
// 1 if it is lower, so a stored 0 counts as stage 1.
int BattleLogic::playerStage() const {
  if (hooks().currentStage) return hooks().currentStage();
  return userInfo != nullptr ? std::max(1, userInfo->getUserValues().getStage()) : 1;
}

// Runs at set-up and on each Stage event that gets through. It shifts the current row to
// previousStage, which willGoToNextTheme and the success report read later, so the shift must
// happen once per stage change.
void BattleLogic::onEvent_ChangeStage() {
  const int stage = playerStage();
  environment->previousStage = environment->currentStage;
  environment->currentStage = StageStaticInfo::getStageInfoByStage(stage);
  const StageStaticInfo* now = environment->currentStage;
  const StageStaticInfo* before = environment->previousStage;
  if (userInfo == nullptr || now == nullptr) return;
  UserValues& values = userInfo->getUserValues();
  // First stage of this battle: there is no row to compare with, so the theme is raised only if
  // the stored one lags behind the row. With theme 1 stored and team 2 in the row it becomes 2 and
  // the wave is tested against 1; with equal numbers nothing changes.
  if (before == nullptr) {
    if (values.getTheme() < now->team) {
      values.testOneTheme(now->team);
      values.testOneWaves(1);
    }
  } else if (before->team == now->team) {
    values.gainOneWave();
  } else {
    values.gainOneTheme();
    values.testOneWaves(1);
  }
  // The score is the number of the stage before the one reached: arriving at stage 5 uploads 4.
  // Stage 1 has nothing behind it and reports nothing.
  if (stage >= 2) {
    GameService::getInstance()->uploadScore("stage", stage - 1);
    EventTracker::getInstance()->trackPlayerLevel(stage);
  }
}

void BattleLogic::onStep_OnEnterScene() {}

void BattleLogic::onStep_OnEnterSceneFinished() {
  const int tutorial = hooks().mainPlayStep ? hooks().mainPlayStep() : kOrdinaryStart;
  // On this path neither the HUD hook nor goNextStep is called here, so onStep_StartBattle is not
  // reached through the delay below.
  if (tutorial == 1 || tutorial == 2) {  // the first-fairy plot carries the steps on
    PlotOpening::startPlot_ChooseFairy(*scene);
    return;
  }
  if (hooks().showHud) hooks().showHud(tutorial);
  scene->scheduleOnce([this](float) { step.goNextStep(); }, kNextStepDelay, kNextStepKey);
}

void BattleLogic::onStep_CheckOfflineReward() {
  if (flowHooks().checkOfflineReward) {
    // The hook gets the battle and takes over the step: nothing here advances it afterwards.
    // Without the hook the next step follows at once.
    flowHooks().checkOfflineReward(*this);
    return;
  }
  step.goNextStep();
}

void BattleLogic::onBattleEvent(BattleEvent* event) {
  if (event == nullptr) return;
  switch (event->type) {
    case BattleEventType_EnterBackgroundOrForeground: {
      const bool toBackground = event->occur == BattleEventOccur_EnterBackground;
      // exchange returns the old value, so the check is marked only on a real change from
      // background to foreground; a foreground event without a background one before it does
      // nothing. The check itself waits for the next updateLogic.
      if (environment->inBackground.exchange(toBackground) && !toBackground) foregroundCheckPending = true;
      break;
    }
    case BattleEventType_TornadoFinished: onEvent_TornadoFinished(); break;
    case BattleEventType_ManualSwitchToAttackPhase:
      // Ignored in the attack phase: the tornado's end toggles attackPhase, so a switch accepted
      // here would send the battle back to defence.
      if (!environment->attackPhase) onEvent_ManualSwitchToAttackPhase();
      break;
    case BattleEventType_KillBoss: onEvent_KillBoss(); break;
    case BattleEventType_AddBlocks: {
      const auto* payload = static_cast<SkillGlobalManager::AddBlocksPayload*>(event->data);
      if (payload != nullptr && payload->shared != nullptr) {
        onEvent_AddBlocks(payload->shared, payload->count);
      }
      break;
    }
    // Counts a coin in flight. Each start event needs its matching gain event, because the gold
    // counter flies off only when this is back at 0 and the tap mode is off.
    case BattleEventType_StartGoldsForMiniGame: ++pendingMiniCoins; break;
    case BattleEventType_GainGoldsForMiniGame: {
      const auto* payload = static_cast<GainGoldsForMiniGamePayload*>(event->data);
      if (payload != nullptr) onEvent_GainGoldsForMiniGame(brio::Vec2(payload->x, payload->y), payload->amount);
      break;
    }
    case BattleEventType_ShowGoldsDiamondsSplash:
      // occur picks the look: 0 is diamonds, 2 is highlighted gold, and other values are plain
      // gold. Diamonds are therefore never highlighted.
      onEvent_ShowGoldsDiamondsSplash(event->occur == 0, static_cast<SmartBigNum*>(event->data), event->occur == 2);
      break;
    default: break;
  }
}

void BattleLogic::updateLogic(float dt) {
  // Nothing advances while in the background, neither countdowns nor saves nor collisions.
  if (environment == nullptr || environment->inBackground.load()) return;
  const BattleFlowHooks& flow = flowHooks();
  if (foregroundCheckPending) {
    foregroundCheckPending = false;
    if (flow.foregroundOfflineCheck) flow.foregroundOfflineCheck();
  }
  if (minuteSaveEnabled && flow.everyMinuteSave) flow.everyMinuteSave(dt);
  // Comes before the tests of logicEnabled and battleRunning, so pairs already handed over are
  // told even while the battle stands still. A hero's death caused here can set
  // checkGameOverNextFrame, which is then used in this same frame.
  updateCheckCollide();
  if (checkGameOverNextFrame) {
    checkGameOverNextFrame = false;
    checkToGameOver();
    // The result may just have ended the stage, so the rest of the frame, spawning included, is
    // left out.
    return;
  }
  if (deployRefreshPending) {
    deployRefreshPending = false;
    if (flow.refreshButtons) flow.refreshButtons();
  }
  SkillGlobalManager* skills = SkillGlobalManager::getInstance();
  // Runs with the unscaled dt even while the battle is stopped or frozen; updateOnAlive further
  // down runs only in a live battle.
  skills->update(dt);
  if (!logicEnabled || !environment->battleRunning || environment->frozen) return;
  skills->updateOnAlive(dt);
  // Must come before frameDelta is read, or the frame would use the previous one's value. With dt
  // 0.016 and a time scale of 2, spawning and long press advance by 0.032 while the skills still
  // get 0.016.
  environment->updateTimestamp(dt);
  const float scaled = environment->frameDelta;
  updateToCreateEnemy(scaled);
  updateLongPressAttack(scaled);
  if (flow.hudStep) flow.hudStep(scaled, dt);
}

void BattleLogic::updateCheckCollide() {
  if (collisionResults == nullptr) return;
  // Caps the work of one frame. Pairs over the cap stay in the list for later frames, and a
  // skipped pair uses up a turn too.
  for (int k = 0; k < kCollisionsPerFrame && !collisionResults->empty(); ++k) {
    CollideInfo info = std::move(collisionResults->back());
    collisionResults->pop_back();
    CollideObject* a = info.a.area->getCollideObject();
    CollideObject* b = info.b.area->getCollideObject();
    // A pair may have waited in the list while an earlier hit killed one of its sides; such a pair
    // is dropped and neither side is told.
    if (a == nullptr || b == nullptr || !a->alive || !b->alive) continue;
    // Held while they are told: either may end itself or the other. A bullet that dies of the hit is still the
    // side the role is told of.
    const brio::RefPtr<CollideObject> holdA(a), holdB(b);
    b->onCollide(&info.a);
    a->onCollide(&info.b);
  }
}

void BattleLogic::startCaptureThread() {
  if (captureThread) return;
  // Cleared before the thread starts; after an earlier stop the flag would still be true and the
  // new thread would leave its loop at once.
  captureStop.store(false);
  captureThread = std::make_unique<std::thread>([this] { _threadForCapture(); });
}

void BattleLogic::stopCaptureThread() {
  if (!captureThread) return;
  captureStop.store(true);
  // Blocks the caller until the running sleep and, if one has begun, the running pass are over.
  // The capture thread must not call this itself, as a thread cannot join itself.
  captureThread->join();
  captureThread.reset();
}

void BattleLogic::_threadForCapture() {
  while (!captureStop.load()) {
    const bool background = environment != nullptr && environment->inBackground.load();
    std::this_thread::sleep_for(background ? kCaptureBackgroundPause : kCapturePause);
    // The stop flag is read again because it may have been set during the sleep; no new pass then
    // begins. The hook runs on this thread, not on the engine thread.
    if (!background && !captureStop.load() && hooks().capturePass) hooks().capturePass(*this);
  }
}

// An enemy that already has a parent is not added to the layer a second time, and a repeated
// insert into the set changes nothing. The set holds plain pointers, so an enemy must leave it
// when it dies, which onRoleDieEvent and clearEnemies see to.
void BattleLogic::addEnemy(CollideObject* enemy) {
  if (enemy->getParent() == nullptr && objectLayer != nullptr) objectLayer->addChild(enemy);
  fightingEnemies.insert(enemy);
}

// --- The running battle ----------------------------------------------------------------------------------------

BattleFlowHooks& BattleLogic::flowHooks() {
  static BattleFlowHooks installed;
  return installed;
}

namespace {

int stageNumber(const BattleEnvironment* environment) {
  return environment->currentStage != nullptr ? environment->currentStage->id : 1;
}

// Without settings the limit is 0. The timed spawns and summonEnemies compare the field's size
// with it and then create nothing; the boss and the treasure do not ask for it.
int enemyLimit() {
  const GameSettingStaticInfo* settings = GameSettingStaticInfo::m_gameSettings;
  return settings != nullptr ? settings->enemiesCountLimit : 0;
}

// size must be at least 1: with 0 the subtraction wraps round to the largest value. Both ends are
// included, so size 3 gives 0, 1 or 2.
int drawIndex(std::size_t size) {
  std::uniform_int_distribution<std::size_t> draw(0, size - 1);
  return int(draw(brio::randomEngine()));
}

float drawReal(float lo, float hi) {
  std::uniform_real_distribution<float> draw(lo, hi);
  return draw(brio::randomEngine());
}

// Both ends are included, and lo must not exceed hi, which the distribution requires.
int drawInt(int lo, int hi) {
  std::uniform_int_distribution<int> draw(lo, hi);
  return draw(brio::randomEngine());
}

// A mirrored image has a negative x scale, so the absolute value keeps the width usable as a
// distance. Without an image the width is 0.
float imageWidth(const CollideObject* object) {
  const brio::Node* image = object->getImage();
  return image != nullptr ? image->getContentSize().width * std::fabs(image->getScaleX()) : 0.f;
}

void playSound(const char* name) { VerinAudio::getInstance()->playAudio(name); }

void setTouchAndKeys(bool enabled) { GameUtils::getInstance()->setGlobalTouchAndKeyEnabled(enabled); }

// Returns 0 for a null pointer, for an object that is not a role, and for a role without its row;
// callers can compare the result without testing first.
int roleIdOf(const CollideObject* object) {
  const auto* role = dynamic_cast<const CollideRole*>(object);
  if (role == nullptr || role->storingInfo == nullptr || role->storingInfo->row == nullptr) return 0;
  return role->storingInfo->row->id;
}

// A fight record of the role row at the stage's level, its hit points and attack power multiplied; null without
// the row.
std::shared_ptr<CollideRoleRecord> stageRecord(int roleId, int level, double hpFactor, double dpFactor) {
  RoleStaticInfo* row = nullptr;
  const auto found = RoleStaticInfo::m_infos.find(roleId);
  if (found != RoleStaticInfo::m_infos.end()) row = &found->second;
  if (row == nullptr) {
    brio::logInfo("BattleLogic", "no role row %d: no enemy", roleId);
    return nullptr;
  }
  // A new role is built for this one record, so the factors below do not touch the shared row.
  // They are applied after setLevel and multiply the values as they stand at that level: a factor
  // of 2 doubles formulaHP.
  const RoleStoringInfo::Shared role = RoleStoringInfo::createWithStaticInfo(row, false, false);
  role->setLevel(level);
  role->formulaHP *= hpFactor;
  role->formulaDP *= dpFactor;
  return ObjectCreator::createRoleRecord(*role);
}

// The team slot a hero stands in, 0 without its owned-role record.
int slotOf(const CollideRole& hero) { return hero.storingInfo != nullptr ? hero.storingInfo->fightingPos : 0; }

// Where a hero walks in to: its slot's position, or the left edge at its height without a slot.
brio::Vec2 homePosition(const CollideRole& hero) {
  const int slot = slotOf(hero);
  return slot >= 1 ? BattleLogic::slotPosition(slot) : brio::Vec2(0.f, hero.getPositionY());
}

}  // namespace

// Starts whichever phase attackPhase names, so callers set that flag first. It lifts the
// standstill that the endings impose, restarts the clock, and arms the spawn, boss and treasure
// timers from the current stage row.
void BattleLogic::onStep_StartBattle() {
  const StageStaticInfo* stage = environment->currentStage;
  const bool attack = environment->attackPhase;
  stageEnding = false;
  environment->attacksStopped = false;
  environment->rolesStandStill = false;
  environment->battleRunning = true;
  environment->totalTime = 0.f;
  logicEnabled = true;
  minuteSaveEnabled = true;
  // Set so that the empty field at the start does not count as a cleared one. The first enemy
  // therefore comes after the 0.5 s below and not at once; that first spawn clears the flag.
  quickSpawnDone = true;
  spawnInterval = stage == nullptr ? 1.f : (attack ? stage->timeIntervalAttack : stage->timeIntervalDefense);
  spawnCountdown = 0.5f;
  treasureCountdown = stage == nullptr ? 0.f : stage->treasureTime;
  treasureChance = stage == nullptr ? 0.f : stage->treasureRate;
  // The call also stores its answer in waterFairySpecial, which _fillSpawnList and createOneEnemy
  // read, so it has to come before the list is filled.
  if (isWaterFairySpecialControl()) {
    bossRoleId = kSpecialBoss;
    bossCountdown = 3.f;
  } else {
    bossRoleId = stage == nullptr ? 0 : stage->bossId;
    bossCountdown = stage == nullptr ? kNoBoss : stage->bossTime;
  }
  // kNoBoss is the marker for a boss timer that does not run; a defence phase never counts down to
  // a boss.
  if (!attack) bossCountdown = kNoBoss;
  _fillSpawnList();
  if (attack) {
    renewPreloadBoss();
  } else {
    // If a wall still stands this does nothing, sound included. That is the case in a first battle
    // whose wall herosAndFairyGoIntoTheBattle already made.
    createWall(true);
  }
  if (flowHooks().refreshButtons) flowHooks().refreshButtons();
  setTouchAndKeys(true);
  if (!attack) onUIShow_PropsUnlock();
  scene->onBattleStartPlots();
}

// Has to run for each phase, because the attack draws use the list up. The defence list is copied
// in as well but keeps its entries while enemies are drawn.
void BattleLogic::_fillSpawnList() {
  spawnList.clear();
  const StageStaticInfo* stage = environment->currentStage;
  if (stage == nullptr) return;
  if (!environment->attackPhase) {
    spawnList.assign(stage->defenseMonsters.begin(), stage->defenseMonsters.end());
  } else if (waterFairySpecial) {
    // Five copies of each of the four ids, 20 entries in all, drawn in random order until none is
    // left.
    for (int id = 6001; id <= 6004; ++id) spawnList.insert(spawnList.end(), 5, id);
  } else {
    spawnList = stage->attackMonsterList;
  }
  if (spawnList.empty()) brio::logInfo("BattleLogic", "stage %d has no enemies for this phase", stage->id);
}

// True only in the attack phase of stage 2 with the kWaterFairy fairy on the field. The answer is
// kept until the next call, so swapping the fairy in mid-phase does not change it.
bool BattleLogic::isWaterFairySpecialControl() {
  waterFairySpecial = environment->attackPhase && roleIdOf(fightingFairy) == kWaterFairy &&
                      stageNumber(environment) == 2;
  return waterFairySpecial;
}

void BattleLogic::updateToCreateEnemy(float dt) {
  if (!spawningEnabled) return;
  // A cleared field does not wait out the interval: with 3 s still to go when the last enemy dies,
  // the next one comes in this frame. The flag limits this to once until a spawn clears it, and an
  // empty list leaves the countdown alone.
  if (fightingEnemies.empty() && !spawnList.empty() && !quickSpawnDone) {
    quickSpawnDone = true;
    spawnCountdown = 0.f;
  } else {
    spawnCountdown -= dt;
  }
  // While the field is full the countdown simply runs on below 0, so a new enemy appears in the
  // first frame with a free place. It then restarts at the full interval, without making up for
  // the time overrun.
  if (spawnCountdown <= 0.f && int(fightingEnemies.size()) < enemyLimit()) {
    quickSpawnDone = false;
    spawnCountdown = spawnInterval;
    createOneEnemy();
  }
  if (flowHooks().captureHandOver) flowHooks().captureHandOver(dt);
  // Fires once: the marker is put back before the boss goes out, so later frames skip this block.
  // Only onStep_StartBattle arms the timer again.
  if (bossCountdown != kNoBoss) {
    bossCountdown -= dt;
    if (bossCountdown <= 0.f) {
      bossCountdown = kNoBoss;
      goOutOneBoss();
    }
  }
  // A chance of 0 switches treasure off. Otherwise one draw is made per treasureTime: with a
  // chance of 0.25 about one period in four brings a chest.
  if (treasureChance != 0.f) {
    treasureCountdown -= dt;
    if (treasureCountdown <= 0.f) {
      treasureCountdown = environment->currentStage != nullptr ? environment->currentStage->treasureTime : 0.f;
      if (drawReal(0.f, 1.f) < treasureChance) createOneTreasure();
    }
  }
}

// The list must not be empty; createOneEnemy tests that. Attack draws remove the entry, so a list
// of 20 gives 20 enemies and then none, while defence draws put nothing out of the list and can go
// on without end.
int BattleLogic::_drawSpawnId() {
  int index = drawIndex(spawnList.size());
  int id = spawnList[std::size_t(index)];
  if (environment->attackPhase) {
    spawnList.erase(spawnList.begin() + index);
    return id;
  }
  // A list of tank slimes only keeps the drawn one.
  const bool other = std::any_of(spawnList.begin(), spawnList.end(), [](int v) { return !isTankSlime(v); });
  // With five or more counted tank slimes on the field, it draws again until another kind comes
  // up. The test of other is needed because a list of nothing but tank slimes would keep this loop
  // running forever.
  while (other && isTankSlime(id) && tankSlimeCount > 4) {
    index = drawIndex(spawnList.size());
    id = spawnList[std::size_t(index)];
  }
  return id;
}

// The enemy is placed but belongs to neither the layer nor the enemy set yet: the caller passes it
// to addEnemy or, like renewPreloadBoss, retains it until later.
CollideEnemy* BattleLogic::_placeNewEnemy(const std::shared_ptr<CollideRoleRecord>& record) {
  if (record == nullptr) return nullptr;
  CollideEnemy* enemy = ObjectCreator::createEnemy(record);
  if (enemy == nullptr) return nullptr;
  // Starts past the right edge by 0.6 of its width, so an image 100 wide begins 60 beyond the
  // screen. The height is drawn from the band 75 to 390, which summonEnemies keeps to as well.
  enemy->setPosition(GlobalSettings::GS_SCREEN_WIDTH + 0.6f * imageWidth(enemy), drawReal(75.f, 390.f));
  return enemy;
}

// Slots count from 1, so slot 1 reads entry 0. A slot outside the table, or missing settings,
// gives the point (0, 0).
brio::Vec2 BattleLogic::slotPosition(int slot) {
  const GameSettingStaticInfo* settings = GameSettingStaticInfo::m_gameSettings;
  if (settings == nullptr || slot < 1 || slot > int(settings->rolePosition.size())) return brio::Vec2();
  return settings->rolePosition[std::size_t(slot - 1)];
}

CollideEnemy* BattleLogic::createOneEnemy(const int* roleId) {
  // An empty spawn list ends the call even when the caller names a role. This is also how an
  // attack phase runs dry: the countdown goes on but makes no enemy.
  if (spawnList.empty() || environment->currentStage == nullptr) return nullptr;
  const int id = roleId != nullptr ? *roleId : _drawSpawnId();
  const StageStaticInfo& stage = *environment->currentStage;
  const float hp = environment->attackPhase ? stage.attackHP : stage.defenseHP;
  CollideEnemy* enemy = _placeNewEnemy(stageRecord(id, stage.id, hp, stage.attackDP));
  if (enemy == nullptr) return nullptr;
  addEnemy(enemy);
  // A tank slime is counted only if the capture hook accepted it. The set remembers which ones
  // were counted, so that a death lowers the count only for an enemy that raised it.
  if (flowHooks().sendCapture && flowHooks().sendCapture(enemy) && isTankSlime(id) &&
      enemy->storingInfo->row->phyle == 5) {
    ++tankSlimeCount;
    countedTankSlimes.insert(enemy);
  }
  SkillGlobalManager::getInstance()->refreshNowEnemyAliveCount();
  if (waterFairySpecial && enemy->getSkillManager() != nullptr) {
    enemy->getSkillManager()->getAttributeStore().attributes[SkillRoleAttributeStore::MoveSpeed] = 0.5f;
    enemy->updateAttribute(false);
  }
  return enemy;
}

// Uses the attack-phase values in either phase. A chest is not held back by the enemy limit and is
// not passed to the capture hook, but it stands in fightingEnemies like any other enemy.
CollideEnemy* BattleLogic::createOneTreasure() {
  if (environment->currentStage == nullptr) return nullptr;
  const StageStaticInfo& stage = *environment->currentStage;
  CollideEnemy* chest = _placeNewEnemy(stageRecord(kTreasureRole, stage.id, stage.attackHP, stage.attackDP));
  if (chest == nullptr) return nullptr;
  addEnemy(chest);
  SkillGlobalManager::getInstance()->refreshNowEnemyAliveCount();
  return chest;
}

// Makes the boss when the attack phase begins but keeps it off the field. bossRoleId must be set
// beforehand; if no role row fits it, no boss waits and the music stays as it is.
void BattleLogic::renewPreloadBoss() {
  clearPreloadBoss();
  if (environment->currentStage == nullptr) return;
  const StageStaticInfo& stage = *environment->currentStage;
  CollideEnemy* boss = _placeNewEnemy(stageRecord(bossRoleId, stage.id, stage.bossHP, stage.bossDP));
  if (boss == nullptr) return;
  // The boss has no parent while it waits, so this reference is what holds it. goOutOneBoss or
  // clearPreloadBoss gives it back.
  boss->retain();
  preloadedBoss = boss;
  if (flowHooks().bossAppearOrDisappear) flowHooks().bossAppearOrDisappear(boss, true, false);
  // Forced because the waiting boss now decides the track; checkToChangeBGM reads preloadedBoss,
  // which therefore has to be set already.
  checkToChangeBGM(true);
}

void BattleLogic::goOutOneBoss() {
  if (preloadedBoss == nullptr) return;
  // The boss joins the layer before the waiting reference is released; the other way round, the
  // release could drop the last reference to it.
  addEnemy(preloadedBoss);
  SkillGlobalManager::getInstance()->refreshNowEnemyAliveCount();
  preloadedBoss->release();
  preloadedBoss = nullptr;
}

// The hook is told before the release, while the pointer is still good. Without a waiting boss the
// call does nothing, so it can be made at any phase end.
void BattleLogic::clearPreloadBoss() {
  if (preloadedBoss == nullptr) return;
  if (flowHooks().bossAppearOrDisappear) flowHooks().bossAppearOrDisappear(preloadedBoss, false, false);
  preloadedBoss->release();
  preloadedBoss = nullptr;
}

void BattleLogic::clearEnemies() {
  // goDie leads to onRoleDieEvent, which erases from the set and would upset a loop over it, hence
  // the copy. As the set is already empty by then, the handler returns early: enemies cleared away
  // like this are not reported or counted as kills.
  const std::set<CollideObject*> copy = fightingEnemies;
  fightingEnemies.clear();
  for (CollideObject* enemy : copy) enemy->goDie(CollideObjectDieEvent::createSystemDieEvent());
}

void BattleLogic::clearBlocks() {
  // Same pattern as clearEnemies: onBlockDieEvent erases from blocks while the loop runs.
  const std::set<CollideBlock*> copy = blocks;
  blocks.clear();
  for (CollideBlock* block : copy) block->goDie(CollideObjectDieEvent::createSystemDieEvent());
}

void BattleLogic::createWall(bool withSound) {
  // At most one wall stands. This test also keeps the sound from playing when there is nothing to
  // build.
  if (wall != nullptr || objectLayer == nullptr) return;
  if (withSound) playSound("sound_mode_defense");
  CollideWall* made = ObjectCreator::createWall();
  if (made == nullptr) return;
  made->setPosition(240.f, 68.f);
  made->setCascadeOpacityEnabled(true);
  made->setOpacity(0);
  objectLayer->addChild(made);
  made->runAction(brio::FadeIn::create(1.f));
  wall = made;
}

void BattleLogic::removeWall() {
  if (wall == nullptr) return;
  brio::Node* leaving = wall;
  // Forgotten at once although the fade takes 0.5 s, so createWall can put up a new wall in the
  // meantime. The running actions are stopped because a fade-in still under way would work against
  // the fade-out.
  wall = nullptr;
  leaving->stopAllActions();
  leaving->runAction(brio::Sequence::create(brio::FadeOut::create(0.5f), brio::CallFuncN::create([](brio::Node* n) {
                                              static_cast<CollideObject*>(n)->goDie(
                                                  CollideObjectDieEvent::createSystemDieEvent());
                                            })));
}

void BattleLogic::createTornadoAndStartMove() {
  playSound("sound_mode_battle");
  CollideTornado* tornado = ObjectCreator::createTornado();
  if (tornado == nullptr || objectLayer == nullptr) return;
  // Reads the phase that is ending, since the flag is changed only after the tornado has finished:
  // 240 when attack ends, 440 when defence ends.
  tornado->setPosition(environment->attackPhase ? 240.f : 440.f, 80.f);
  tornado->startMove();
  objectLayer->addChild(tornado);
}

// Only stops the fight and sends the tornado. The phase flag, the clearing of enemies and the new
// timers follow in onEvent_TornadoFinished, and input stays off until onStep_StartBattle turns it
// on.
void BattleLogic::onEvent_ManualSwitchToAttackPhase() {
  if (!logicEnabled) return;
  if (flowHooks().pressBattleButton) flowHooks().pressBattleButton();
  environment->attacksStopped = true;
  environment->rolesStandStill = true;
  environment->battleRunning = false;
  createTornadoAndStartMove();
  removeWall();
  if (flowHooks().disableButtons) flowHooks().disableButtons();
  setTouchAndKeys(false);
}

void BattleLogic::onEvent_TornadoFinished() {
  clearEnemies();
  clearPreloadBoss();
  // Still the phase that is ending, because the toggle comes later. After an attack the fallen
  // heroes get up and tap-for-gold closes.
  if (environment->attackPhase) {
    reviveHeros();
    closeTouchToGold();
  }
  brio::logInfo("BattleLogic", "Offline: renew time on tornado finished");
  if (userInfo != nullptr) userInfo->getUserValues().renewLastOfflineStartTimeByNowTime();
  // A skipped stage does not toggle the phase here. It goes to the success window, and
  // goToNextStageOnStageSuccess clears skipping and leads on to a defence phase.
  if (skipping) {
    _fadeToStageSuccess();
    return;
  }
  environment->attackPhase = !environment->attackPhase;
  // doGameOver faded the music out, so after a defeat the track is started again at volume 0.75,
  // unless music is muted. It is forced because the name may equal currentMusic, and an unforced
  // call would then do nothing.
  if (stageFailed) {
    VerinAudio& audio = *VerinAudio::getInstance();
    audio.stopMusic();
    if (!audio.isMusicMute()) audio.setMusicVolume(0.75f);
    checkToChangeBGM(true);
  } else {
    checkToChangeBGM(false);
  }
  onStep_StartBattle();
}

// In attack the waiting boss's res names the track; once the boss has gone out, the remembered
// attackMusic keeps the same one. In defence the stage row names it. Unforced, a track that is
// already current plays on without a restart.
void BattleLogic::checkToChangeBGM(bool force) {
  std::string name;
  if (environment->attackPhase) {
    name = preloadedBoss != nullptr && preloadedBoss->storingInfo != nullptr ? preloadedBoss->storingInfo->row->res
                                                                             : attackMusic;
  } else if (environment->currentStage != nullptr) {
    name = environment->currentStage->music;
  }
  if (!force && name == currentMusic) return;
  if (environment->attackPhase) attackMusic = name;
  currentMusic = name;
  VerinAudio::getInstance()->fadeOutInMusic(name, 0.4f, 0.4f, scene);
}

// --- Deaths and stage results ----------------------------------------------------------------------------------

void BattleLogic::onRoleDieEvent(const std::shared_ptr<CollideObjectDieEvent>& event) {
  CollideObject* dead = event != nullptr ? event->getNowOwner() : nullptr;
  if (dead == nullptr) return;
  if (dead->force == CollideForce_Enemy) {
    // An enemy no longer in the set has been dealt with, by clearEnemies for one, so the hook and
    // the kill counts run at most once per enemy.
    if (fightingEnemies.erase(dead) == 0) return;
    SkillGlobalManager::getInstance()->refreshNowEnemyAliveCount();
    if (flowHooks().enemyDied) flowHooks().enemyDied(dead);
    if (countedTankSlimes.erase(dead) != 0 && tankSlimeCount > 0) --tankSlimeCount;
    // System deaths are clear-outs, not kills, and leave the player's kill counters alone.
    if (event->type != CollideDieType_System && userInfo != nullptr) {
      UserValues& values = userInfo->getUserValues();
      values.gainOneKillEnemiesCountEveryTenSave();
      const auto* role = dynamic_cast<CollideRole*>(dead);
      if (role != nullptr && role->storingInfo != nullptr && role->storingInfo->row != nullptr) {
        values.gainOneKillPhyleEnemiesCountEveryTenSave(role->storingInfo->row->phyle);
      }
    }
    return;
  }
  if (fightingHeros.count(dead) == 0) return;
  // A hero that falls in battle stays in fightingHeros so that reviveHeros can bring it back. Only
  // a system death, which means leaving the team, takes it out of the set and the record map.
  if (event->type == CollideDieType_System) {
    fightingHeros.erase(dead);
    // erase returns the following entry, so the iterator is advanced by either erase or ++it and
    // never by both.
    for (auto it = heroOfRecord.begin(); it != heroOfRecord.end();)
      it = it->second == dead ? heroOfRecord.erase(it) : ++it;
  }
  // Leaves the verdict to updateLogic, so the stage is not ended from inside a death callback.
  checkGameOverNextFrame = true;
  SkillGlobalManager::getInstance()->refreshNowHeroAliveCount();
}

void BattleLogic::onBlockDieEvent(const std::shared_ptr<CollideObjectDieEvent>& event) {
  if (event != nullptr) blocks.erase(static_cast<CollideBlock*>(event->getNowOwner()));
}

// Counts living heroes and not entries, because the fallen ones remain in the set.
int BattleLogic::getAliveHerosCount() const {
  return int(std::count_if(fightingHeros.begin(), fightingHeros.end(), [](CollideObject* h) { return h->alive; }));
}

void BattleLogic::checkToGameOver() {
  // Heroes can be lost only in the attack phase. stageEnding makes the first result stand: once
  // the boss's death has set it, the last hero's death no longer turns the stage into a defeat. An
  // empty team counts as no one alive.
  if (stageEnding || !environment->attackPhase || getAliveHerosCount() > 0) return;
  stageEnding = true;
  stageFailed = true;
  environment->battleRunning = false;
  environment->rolesStandStill = true;
  environment->attacksStopped = true;
  // A result is not shown over an open window; the wait polls until the count is back at 0.
  if (environment->openWindowCount > 0) {
    startWaitToGameOverOrSuccess();
  } else {
    doGameOver();
  }
}

void BattleLogic::startWaitToGameOverOrSuccess() {
  // With interval 0 the check runs frame by frame until _checkStageEnd or
  // closeWaitToGameOverOrSuccess removes it under the same key.
  scene->schedule([this](float) { _checkStageEnd(); }, 0.f, kStageEndWaitKey);
}

void BattleLogic::closeWaitToGameOverOrSuccess() { scene->unschedule(kStageEndWaitKey); }

void BattleLogic::_checkStageEnd() {
  // Returning here leaves the poll scheduled, so the check is repeated while a window is open.
  // Past this point the poll is removed at the end, and the result is handled once.
  if (environment->openWindowCount > 0) return;
  if (!skipping) {
    closeTouchToGold();
    scene->scheduleOnce(
        [](float) {
          if (flowHooks().mainMenuClosed) flowHooks().mainMenuClosed();
        },
        0.6f, "BL:MenuClosed");
    if (stageFailed) {
      doGameOver();
    } else {
      // The stage must go up before the success window: winning stage 4 makes row 5 current and
      // row 4 previous, and onUIShow_StageSuccess reports the previous row as the stage won.
      if (userInfo != nullptr) userInfo->getUserValues().gainOneStage();  // its "_Uc" event changes the stage
      _fadeToStageSuccess();
    }
  }
  scene->unschedule(kStageEndWaitKey);
}

void BattleLogic::_fadeToStageSuccess() {
  setTouchAndKeys(false);
  VerinAudio::getInstance()->fadeOutMusic(0.3f, scene);
  // The delay equals the music fade, and input is off for just that time, so the window opens into
  // silence. doGameOver does the same over 1.5 s.
  scene->scheduleOnce(
      [this](float) {
        setTouchAndKeys(true);
        onUIShow_StageSuccess();
      },
      0.3f, "BL:SuccessShow");
}

void BattleLogic::doGameOver() {
  if (flowHooks().attackPhaseSuccessOrFailed) flowHooks().attackPhaseSuccessOrFailed();
  setTouchAndKeys(false);
  VerinAudio::getInstance()->fadeOutMusic(1.5f, scene);
  scene->scheduleOnce(
      [this](float) {
        setTouchAndKeys(true);
        onUIShow_StageFailed();
      },
      1.5f, "BL:FailedShow");
}

void BattleLogic::onUIShow_StageFailed() {
  playSound("sound_fail");
  const std::string stage = std::to_string(playerStage());
  EventTracker::getInstance()->trackEvent("StageFail", stage);
  EventTracker::getInstance()->trackLimitStageFailed(stage);
  if (flowHooks().showStageFailed && flowHooks().showStageFailed()) return;
  // Without its window the stage would stay ended: go on as if its OK was pressed.
  brio::logInfo("BattleLogic", "the stage-failed window could not be made: back to the defence phase");
  onUIHide_StageFailed();
}

void BattleLogic::onEvent_KillBoss() {
  // If the last hero's death was judged first, the stage is already ending as lost and the boss's
  // death changes nothing.
  if (stageEnding) return;
  stageFailed = false;
  stageEnding = true;
  environment->attacksStopped = true;
  environment->rolesStandStill = true;
  environment->battleRunning = false;
  scene->scheduleOnce([this](float) { _enemiesLeave(); }, 1.f, "BL:EnemiesLeave");
}

// Called 1 s after the boss's death. If the slowest enemy needs 2 s to walk off, the field is
// cleared 3 s after that death and the wait for the result begins at 4 s. With an empty field the
// 0.5 s minimum applies.
void BattleLogic::_enemiesLeave() {
  float longest = 0.f;
  // A copy, so the loop stays valid even if sending one enemy away changes the set.
  const std::set<CollideObject*> leaving = fightingEnemies;
  for (CollideObject* object : leaving) {
    longest = std::max(longest, _sendEnemyAway(static_cast<CollideEnemy*>(object)));
  }
  const float wait = std::max(longest, 0.5f);
  scene->scheduleOnce([this](float) { clearEnemies(); }, wait, "BL:EnemiesGone");
  scene->scheduleOnce([this](float) { startWaitToGameOverOrSuccess(); }, wait + 1.f, "BL:StageEndWait");
}

// Starts the walk off the right edge and returns its length in seconds, from which _enemiesLeave
// takes the longest.
float BattleLogic::_sendEnemyAway(CollideEnemy* enemy) {
  SkillManager* skills = enemy->getSkillManager().get();
  if (skills != nullptr) {
    skills->removeAllStatus();
    // Immunity goes on right after the statuses are removed, so no new one can take hold during
    // the walk.
    skills->setImmunedAllStatus(true);
  }
  enemy->appearing = true;
  enemy->moving = false;
  if (enemy->flipped) enemy->flipInX();
  if (auto* spine = dynamic_cast<brio::SkeletonNode*>(enemy->skeleton)) {
    spine->clearTracks();
    spine->setTimeScale(environment->timeScale);
  }
  enemy->runAction(brio::Sequence::create(brio::DelayTime::create(0.05f), brio::CallFuncN::create([](brio::Node* n) {
                                            auto* role = static_cast<CollideRole*>(n);
                                            role->actionState = 0;  // the cleared tracks play nothing
                                            role->doActionMoveLoop();
                                          })));
  const float target = GlobalSettings::GS_SCREEN_WIDTH + imageWidth(enemy);
  // Distance over speed: from 700 to 1000 at a speed of 100 takes 3 s. An enemy already past the
  // target would give a negative time, so that becomes 0.
  const float seconds = std::max(0.f, (target - enemy->getPositionX()) / kLeaveSpeed);
  enemy->runAction(brio::MoveTo::create(seconds, brio::Vec2(target, enemy->getPositionY())));
  if (skills != nullptr) skills->removeAllStatus();
  return seconds;
}

// Compares the two rows that onEvent_ChangeStage has shifted, so it answers for the stage change
// just made. On the first stage there is no previous row and the answer is false.
bool BattleLogic::willGoToNextTheme() const {
  return environment->previousStage != nullptr && environment->currentStage != nullptr &&
         environment->previousStage->team != environment->currentStage->team;
}

void BattleLogic::skipStage(int stages) {
  if (stages == 0) return;
  // Drops a stage result that is still waiting for windows to close, as the skip takes its place.
  scene->unschedule(kStageEndWaitKey);
  skipping = true;
  if (userInfo != nullptr) {
    UserValues& values = userInfo->getUserValues();
    // Going from stage 7 with stages 3 asks for stage 10. This has to come before
    // willGoToNextTheme below, which needs the rows shifted by the event. The wall is removed only
    // if the theme changes, as the next defence phase of the same theme uses it again.
    values.testOneStage(values.getStage() + stages);  // its "_Uc" event changes the stage
  }
  environment->attacksStopped = true;
  environment->rolesStandStill = true;
  environment->battleRunning = false;
  if (willGoToNextTheme()) removeWall();
  createTornadoAndStartMove();
  setTouchAndKeys(false);
}

// Reaches the fallen heroes because a battle death leaves them in fightingHeros; living ones are
// passed through doRevive as well.
void BattleLogic::reviveHeros() {
  for (CollideObject* object : fightingHeros) {
    auto* hero = static_cast<CollideRole*>(object);
    hero->doRevive();
    if (hero->flipped) hero->flipInX();
  }
}

void BattleLogic::onUIShow_StageSuccess() {
  if (environment->previousStage != nullptr) {
    EventTracker::getInstance()->trackLimitStageSuccess(std::to_string(environment->previousStage->id));
  }
  const int stage = userInfo != nullptr ? userInfo->getUserValues().getStage() : stageNumber(environment);
  if (stage != 11) {
    VerinAudio& audio = *VerinAudio::getInstance();
    audio.stopMusic();
    if (!audio.isMusicMute()) audio.setMusicVolume(0.01f);
    scene->scheduleOnce(
        [this](float) {
          // checkToChangeBGM picks the track by attackPhase, so the flag is turned to defence for
          // this one call and then put back. The real change of phase comes later, in
          // goToNextStageOnStageSuccess or the theme set-up.
          const bool attack = environment->attackPhase;
          environment->attackPhase = false;
          checkToChangeBGM(true);
          environment->attackPhase = attack;
        },
        2.f, "BL:DefenceMusic");
  }
  playSound("sound_success");
  // True means that a window is up and will lead on when it closes; otherwise the closing step is
  // run here so the battle does not stop.
  if (flowHooks().showStageSuccess && flowHooks().showStageSuccess()) return;
  onUIHide_StageSuccess();  // no window to wait for
}

// Goes on after the success window, in one of three ways 1.5 s later: the same theme starts its
// defence phase directly, a new theme walks the team off and changes the background, and entering
// theme 3 plays the fusion story first.
void BattleLogic::goToNextStageOnStageSuccess() {
  setTouchAndKeys(false);
  reviveHeros();
  CollideRole::removeAllNoUsedSpineFile();
  // Ends the skip. The phase-result hook is left out for a skipped stage, since no attack was
  // fought to its end.
  if (skipping) {
    skipping = false;
  } else if (flowHooks().attackPhaseSuccessOrFailed) {
    flowHooks().attackPhaseSuccessOrFailed();
  }
  scene->scheduleOnce(
      [this](float) {
        const int theme = userInfo != nullptr ? userInfo->getUserValues().getTheme() : 0;
        if (willGoToNextTheme() && theme == 3) {
          startFusionStory();
        } else if (willGoToNextTheme()) {
          goToNextTheme();
        } else {
          environment->attackPhase = false;
          onStep_StartBattle();
        }
      },
      1.5f, "BL:NextStage");
}

// The team walks off the right edge, and the longest walk sets the delay before the fade. The
// delay runs on the scene and not on a hero, so a member who leaves early does not hold up the
// change.
void BattleLogic::goToNextTheme() {
  const float width = GlobalSettings::GS_SCREEN_WIDTH;
  float longest = 0.f;
  for (CollideRole* hero : _herosBySlot()) {
    longest = std::max(longest, _walkTo(hero, width + imageWidth(hero), kThemeWalkSpeed, false));
  }
  if (auto* fairy = dynamic_cast<CollideRole*>(fightingFairy)) {
    longest = std::max(longest, _walkTo(fairy, width + imageWidth(fairy), kThemeWalkSpeed, false));
  }
  scene->runAction(brio::Sequence::create(brio::DelayTime::create(longest), brio::CallFunc::create([this] {
                                            _fadeThroughBlack(
                                                0, [this] { _setUpNewTheme(); }, [this] { onStep_StartBattle(); });
                                          })));
}

// Runs while the screen is black. attackPhase is cleared before checkToChangeBGM, which reads it
// to pick the defence track. The heroes need 1 s to enter, as long as the black layer's fade-out,
// so they are in place when onStep_StartBattle follows.
void BattleLogic::_setUpNewTheme() {
  clearBlocks();
  scene->checkToChangeBackground();
  environment->attackPhase = false;
  checkToChangeBGM(false);
  for (CollideRole* hero : _herosBySlot()) _enterFromLeft(hero, hero->getPositionY(), homePosition(*hero), 1.f);
  if (auto* fairy = dynamic_cast<CollideRole*>(fightingFairy)) {
    _enterFromLeft(fairy, fairy->getPositionY(), brio::Vec2(60.f, fairy->getPositionY()), 0.5f);
  }
}

float BattleLogic::_walkTo(CollideRole* role, float x, float speed, bool standAfter) {
  // Distance over speed: from 300 to 700 at a speed of 200 takes 2 s. A role already past x gets 0
  // s and does not walk backwards slowly.
  const float seconds = std::max(0.f, (x - role->getPositionX()) / speed);
  role->doActionMoveLoop();
  brio::FiniteTimeAction* walk = brio::MoveTo::create(seconds, brio::Vec2(x, role->getPositionY()));
  if (standAfter) {
    walk = brio::Sequence::create(
        walk, brio::CallFuncN::create([](brio::Node* n) { static_cast<CollideRole*>(n)->doActionStandLoop(); }));
  }
  role->runAction(walk);
  return seconds;
}

void BattleLogic::_enterFromLeft(CollideRole* role, float y, const brio::Vec2& to, float seconds) {
  // Starts a full image width left of the screen, out of sight. The time is fixed and not the
  // speed, so roles given the same seconds arrive together whatever their slot.
  role->setPosition(-imageWidth(role), y);
  role->doActionMoveLoop();
  role->runAction(brio::Sequence::create(brio::MoveTo::create(seconds, to), brio::CallFuncN::create([](brio::Node* n) {
                                           static_cast<CollideRole*>(n)->doActionStandLoop();
                                         })));
}

std::vector<CollideRole*> BattleLogic::_herosBySlot() const {
  std::vector<CollideRole*> heroes;
  for (CollideObject* object : fightingHeros) heroes.push_back(static_cast<CollideRole*>(object));
  // The set is ordered by address, which says nothing about the team. Sorting by slot gives the
  // walks and jumps a steady order; heroes without a slot count as 0 and come first.
  std::stable_sort(heroes.begin(), heroes.end(),
                   [](const CollideRole* a, const CollideRole* b) { return slotOf(*a) < slotOf(*b); });
  return heroes;
}

void BattleLogic::_fadeThroughBlack(int z, const std::function<void()>& setUp, const std::function<void()>& then) {
  brio::Node* host = scene->getLayer(BattleScene::kGuide);
  if (host == nullptr) host = scene;
  brio::LayerColor* black = brio::LayerColor::create(brio::Color4B(0, 0, 0, 0));
  host->addChild(black, z);
  // The scene is fully black after 1 s, setUp runs at 1.3 s behind the black, and then runs at 2.3
  // s when the view is clear again. The layer removes itself last.
  black->runAction(brio::Sequence::create(brio::FadeIn::create(1.f), brio::DelayTime::create(0.3f),
                                          brio::CallFunc::create(setUp), brio::FadeOut::create(1.f),
                                          brio::CallFunc::create(then), brio::RemoveSelf::create()));
}

// --- Fusion story and the item-unlocked window -----------------------------------------------------------------

namespace {

constexpr float kSquashSeconds = 0.1f;
constexpr float kJumpSeconds = 0.4f;
constexpr float kJumpPause = 0.2f;
constexpr float kJumpFade = 0.4f;
// One hero's run takes 2 x (0.1 + 0.4) + 0.2 + 0.4 = 1.6 s, so with this stagger the next hero
// sets off when the one before is halfway through.
constexpr float kJumpStagger = 0.8f;
// One hero's two jumps and its fade, without its stagger.
constexpr float kJumpSequenceSeconds = 2.f * (kSquashSeconds + kJumpSeconds) + kJumpPause + kJumpFade;
const brio::Vec2 kFirstJump(637.f, 459.f);
const brio::Vec2 kFusionGate(882.f, 530.f);

// Takes 0.5 s in all: a squash to a y scale of 0.8, then the jump, during whose first 0.1 s the
// scale returns to scaleY. scaleX is passed through unchanged, so a mirrored hero stays mirrored.
brio::FiniteTimeAction* squashAndJump(const brio::Vec2& to, float height, float scaleX, float scaleY) {
  return brio::Sequence::create(brio::ScaleTo::create(kSquashSeconds, scaleX, 0.8f),
                                brio::Spawn::create({brio::JumpTo::create(kJumpSeconds, to, height, 1),
                                                     brio::ScaleTo::create(kSquashSeconds, scaleX, scaleY)}));
}

float outOfWindowDistance() {
  const GameSettingStaticInfo* settings = GameSettingStaticInfo::m_gameSettings;
  const float x = settings != nullptr && !settings->rolePosition.empty() ? settings->rolePosition.front().x : 0.f;
  // How far the whole team walks, measured from slot 1: with that slot at x 200 it is 354. Past
  // 554 it is 0, so nobody walks back.
  return std::max(0.f, 554.f - x);
}

}  // namespace

void BattleLogic::startFusionStory() {
  for (CollideRole* hero : _herosBySlot()) {
    if (hero->hpBar != nullptr) hero->hpBar->setVisible(false);
  }
  goToOutOfWindow();
  // Uses the same distance and speed as goToOutOfWindow, so the jumps begin 0.5 s after the walk
  // has ended.
  const float walk = outOfWindowDistance() / kFusionWalkSpeed;
  scene->runAction(brio::Sequence::create(brio::DelayTime::create(walk + 0.5f),
                                          brio::CallFunc::create([this] { _jumpHerosToFusion(); })));
}

void BattleLogic::goToOutOfWindow() {
  const float a = outOfWindowDistance();
  std::vector<CollideRole*> team = _herosBySlot();
  if (auto* fairy = dynamic_cast<CollideRole*>(fightingFairy)) team.push_back(fairy);
  for (CollideRole* role : team) {
    if (role->getSkillManager() != nullptr) role->getSkillManager()->removeAllStatus();
    // Everyone walks the same distance, which keeps the formation, and then stands until the jumps
    // begin.
    _walkTo(role, role->getPositionX() + a, kFusionWalkSpeed, true);
  }
}

void BattleLogic::_jumpHerosToFusion() {
  const std::vector<CollideRole*> heroes = _herosBySlot();
  for (std::size_t i = 0; i < heroes.size(); ++i) {
    CollideRole* hero = heroes[i];
    // The scales are read now so that squashAndJump can bring the hero back to its own size after
    // each squash.
    const float sx = hero->getScaleX();
    const float sy = hero->getScaleY();
    hero->setCascadeOpacityEnabled(true);
    // With four heroes the runs start at 0, 0.8, 1.6 and 2.4 s, so the last ends at 3 x 0.8 + 1.6
    // = 4 s.
    hero->runAction(
        brio::Sequence::create({brio::DelayTime::create(float(i) * kJumpStagger),
                                squashAndJump(kFirstJump, 150.f, sx, sy), brio::DelayTime::create(kJumpPause),
                                squashAndJump(kFusionGate, 80.f, sx, sy), brio::FadeOut::create(kJumpFade)}));
  }
  // The timing, not the heroes' own sequences, carries the story on: a hero gone from the field holds nothing up.
  const float heroesDone = heroes.empty() ? 0.f : float(heroes.size() - 1) * kJumpStagger + kJumpSequenceSeconds;
  float fairyDone = 0.f;
  if (fightingFairy != nullptr) {
    // The fairy's 1 s flight plus its 0.6 s fade, begun when the last hero is done. With four
    // heroes and a fairy the black fade therefore starts after 5.6 s.
    fairyDone = 1.6f;
    fightingFairy->setCascadeOpacityEnabled(true);
    fightingFairy->runAction(brio::Sequence::create(
        brio::DelayTime::create(heroesDone), brio::MoveTo::create(1.f, kFusionGate), brio::FadeOut::create(0.6f)));
  }
  scene->runAction(
      brio::Sequence::create(brio::DelayTime::create(heroesDone + fairyDone), brio::CallFunc::create([this] {
                               _fadeThroughBlack(
                                   1, [this] { _setUpFusion(); }, [this] { onStep_StartMixPlot(); });
                             })));
}

void BattleLogic::_setUpFusion() {
  VerinAudio& audio = *VerinAudio::getInstance();
  audio.stopMusic();
  if (!audio.isMusicMute()) audio.setMusicVolume(0.75f);
  clearBlocks();
  scene->checkToChangeBackground();
  // Undoes what the story's opening did to the heroes: the bars hidden by startFusionStory show
  // again and the opacity lost in the jumps' fade returns, or they would walk in unseen.
  for (CollideRole* hero : _herosBySlot()) {
    if (hero->hpBar != nullptr) hero->hpBar->setVisible(true);
    hero->setCascadeOpacityEnabled(false);
    hero->setOpacity(255);
    const brio::Vec2 to = homePosition(*hero);
    _enterFromLeft(hero, to.y, to, 1.f);
  }
  if (auto* fairy = dynamic_cast<CollideRole*>(fightingFairy)) {
    fairy->setCascadeOpacityEnabled(false);
    fairy->setOpacity(255);
    _enterFromLeft(fairy, fairy->getPositionY(), brio::Vec2(60.f, 300.f), 0.5f);
  }
  environment->attackPhase = false;
  // Called behind the black, so the story layer is already in place when the view clears and
  // onStep_StartMixPlot runs.
  onStep_PreStartMixPlot();
}

void BattleLogic::onStep_PreStartMixPlot() {
  if (flowHooks().makeFusionStory) {
    // The callback is the story's way back into the battle: it forgets the layer and starts the
    // defence phase. If no layer is made, mixStoryLayer stays null and onStep_StartMixPlot starts
    // the battle itself.
    mixStoryLayer = flowHooks().makeFusionStory([this] {
      mixStoryLayer = nullptr;
      onStep_StartBattle();
    });
  }
  if (mixStoryLayer == nullptr) {
    brio::logInfo("BattleLogic", "the fusion story could not be made: the battle goes on");
    return;
  }
  brio::Node* host = scene->getLayer(BattleScene::kGuide);
  (host != nullptr ? host : static_cast<brio::Node*>(scene))->addChild(mixStoryLayer);
}

void BattleLogic::onStep_StartMixPlot() {
  if (mixStoryLayer == nullptr) {  // no story to wait for
    onStep_StartBattle();
    return;
  }
  if (flowHooks().startFusionStory) {
    // The battle now waits for the callback given to makeFusionStory. The other two ways out of
    // this method start the battle directly, so it does not stop for want of a story.
    flowHooks().startFusionStory(mixStoryLayer);
    return;
  }
  brio::logInfo("BattleLogic", "the fusion story cannot be started: the battle goes on");
  mixStoryLayer->removeFromParent();
  mixStoryLayer = nullptr;
  onStep_StartBattle();
}

void BattleLogic::onUIShow_PropsUnlock() {
  const int stage = playerStage();
  char key[40];
  std::snprintf(key, sizeof key, kPropsUnlockKey, stage);
  DataCoder* coder = DataCoder::getInstance();
  bool shown = false;
  coder->loadValue(key, &shown);
  if (shown) return;
  // Noted before anything is shown, and also when no item opens at this stage, so each stage
  // number gets a single look. If several items share the stage, only the first one found is
  // shown.
  coder->saveValue(key, true);
  const auto unlocked = std::find_if(ItemStaticInfo::m_infos.begin(), ItemStaticInfo::m_infos.end(),
                                     [stage](const auto& row) { return row.second.openStage == stage; });
  if (unlocked == ItemStaticInfo::m_infos.end() || !flowHooks().showPropsUnlock) return;
  // The name is copied because the callback runs later, when the window closes, and the fly-in
  // waits another 0.2 s.
  const std::string res = unlocked->second.res;
  flowHooks().showPropsUnlock(unlocked->second, [this, res] {
    scene->runAction(brio::Sequence::create(brio::DelayTime::create(0.2f),
                                            brio::CallFunc::create([this, res] { _flyItemIcon(res); })));
  });
}

void BattleLogic::_flyItemIcon(const std::string& res) {
  brio::Node* host = environment->getWindowLayer();
  brio::Sprite* icon = brio::Sprite::createWithSpriteFrameName(res + ".png");
  if (host == nullptr || icon == nullptr) return;
  const float width = GlobalSettings::GS_SCREEN_WIDTH;
  const float height = GlobalSettings::GS_SCREEN_HEIGHT;
  icon->setPosition(width / 2.f, height / 2.f);
  icon->setScale(0.6f);
  host->addChild(icon);
  icon->runAction(
      brio::Sequence::create(brio::DelayTime::create(0.4f),
                             brio::Spawn::create({brio::MoveTo::create(0.8f, brio::Vec2(width, height / 2.f + 50.f)),
                                                  brio::ScaleTo::create(0.8f, 0.1f)}),
                             brio::FadeOut::create(0.2f), brio::RemoveSelf::create()));
}

// --- Taps, tap-for-gold and field effects ----------------------------------------------------------------------

bool BattleLogic::onEventTouchBegan(brio::Touch* touch, brio::Event* event) {
  (void)event;
  // Returning false leaves the touch unclaimed, so no move or end calls come for it. Returning
  // true, as at the end, is what lets a held finger be followed.
  if (!logicEnabled || !environment->battleRunning || environment->frozen || !battleInputEnabled) return false;
  const brio::Vec2 p = touch->getLocation();
  // In tap-for-gold mode each tap makes gold and the fairy does not attack.
  if (tapGoldActive) {
    _tapForGold(p);
    return false;
  }
  auto* fairy = dynamic_cast<CollideRole*>(fightingFairy);
  if (fairy == nullptr) return false;
  fairy->doAttack(p);
  // The tap itself has already attacked; the touch is kept only for a fairy with long press, and
  // only one finger at a time can be the held one.
  if (!longPressEnabled || touchHeld) return false;
  touchPoint = p;
  longPressCountdown = kLongPressSeconds;
  touchHeld = true;
  return true;
}

void BattleLogic::_tapForGold(const brio::Vec2& p) {
  const int g = CalcFormulaRelated::getTouchToGold(stageNumber(environment));
  // With g = 100 and a range of 0.5 to 1.5 the tap gives 50 to 150, both ends included. The
  // products are cut down to whole numbers.
  const int lo = int(float(g) * tapGoldRange.first);
  const int hi = int(float(g) * tapGoldRange.second);
  const SmartBigNum amount(hi > lo ? drawInt(lo, hi) : lo);  // a range upside down gives its lower end
  if (flowHooks().miniGameCoin) flowHooks().miniGameCoin(p, amount);
  brio::Sprite* hit = SkillGlobalManager::createPublicAnimationSprite("bullet_sl_13_phit");
  if (hit != nullptr && objectLayer != nullptr) {
    hit->setRotation(90.f);
    hit->setPosition(p);
    // The draw order falls with height: at y 100 it is -95 and at y 300 it is -295, so effects
    // lower on the screen lie in front.
    objectLayer->addChild(hit, int(5.f - p.y));
  }
  playSound("sound_manag_tap");
}

void BattleLogic::onEventTouchMoved(brio::Touch* touch, brio::Event* event) {
  (void)event;
  // Only stores the point; the next repeated attack in updateLongPressAttack aims at the latest
  // one.
  if (logicEnabled && environment->battleRunning && !environment->frozen) touchPoint = touch->getLocation();
}

void BattleLogic::onEventTouchEnded(brio::Touch* touch, brio::Event* event) {
  (void)touch;
  (void)event;
  touchHeld = false;
}

void BattleLogic::onEventTouchCancelled(brio::Touch* touch, brio::Event* event) {
  (void)touch;
  (void)event;
  touchHeld = false;
}

void BattleLogic::updateLongPressAttack(float dt) {
  if (!touchHeld || !longPressEnabled) return;
  // Runs on scaled time, so a time scale of 2 halves the real wait between repeats. The first
  // repeat comes one full kLongPressSeconds after the touch, which attacked at once.
  // longPressEnabled is tested anew because the fairy may have been swapped during the hold.
  longPressCountdown -= dt;
  if (longPressCountdown >= 0.f) return;
  longPressCountdown = kLongPressSeconds;
  auto* fairy = dynamic_cast<CollideRole*>(fightingFairy);
  if (fairy != nullptr) fairy->doAttack(touchPoint);
}

void BattleLogic::startTouchToGold(float seconds, const std::pair<float, float>& range) {
  // Time adds up while the range is replaced: 4 s left plus 10 s gives 14 s with the new range. If
  // the mode or its lead-in is already running, the return below keeps the lead-in from playing
  // twice.
  tapGoldRemaining += seconds;
  tapGoldRange = range;
  if (tapGoldActive || tapGoldCountdown != nullptr || scene == nullptr) return;
  tapGoldShown = int(tapGoldRemaining);
  tapGoldCountdown = _makeTapGoldNumber(tapGoldShown);
  tapGoldCountdown->setScale(0.6f);
  tapGoldCountdown->setNormalizedPosition(brio::Vec2(0.5f, 0.8f));
  tapGoldCountdown->setVisible(false);
  _tapGoldHost()->addChild(tapGoldCountdown, kTapGoldZ);
  // text is kept as a plain pointer until its action runs seconds later, so only string literals
  // may be passed.
  const auto figure = [this](const char* text) {
    return brio::CallFunc::create([this, text] {
      brio::Node* big = NumberAtlas::create(text, kTapGoldDigits);
      if (big != nullptr) _popTapGoldFigure(big);
    });
  };
  const auto go = brio::CallFunc::create([this] {
    brio::Node* big = UserInfo::getInstance()->getEditorJsonMapGroup().createNode(kTapGoldGo, true, true);
    if (big != nullptr) _popTapGoldFigure(big);
  });
  // The figures come at 0.5, 1.5 and 2.5 s, the go sign at 3.5 s, and the mode starts at 4 s; none
  // of this uses up tapGoldRemaining. The sequence runs on the countdown node, so dropping that
  // node also cancels a start still to come.
  tapGoldCountdown->runAction(brio::Sequence::create(
      brio::DelayTime::create(0.5f), brio::CallFunc::create([] { playSound("sound_manag_count"); }), figure("3"),
      brio::DelayTime::create(1.f), figure("2"), brio::DelayTime::create(1.f), figure("1"),
      brio::DelayTime::create(1.f), go, brio::DelayTime::create(0.5f),
      brio::CallFunc::create([this] { _startTapGold(); })));
}

brio::Node* BattleLogic::_tapGoldHost() const {
  brio::Node* window = environment != nullptr ? environment->getWindowLayer() : nullptr;
  return window != nullptr ? window : scene;
}

// The digits of the countdown; without their pictures a plain node carries its timing.
brio::Node* BattleLogic::_makeTapGoldNumber(int value) const {
  NumberAtlas* digits = NumberAtlas::create(std::to_string(value), kTapGoldDigits);
  if (digits == nullptr) return brio::Node::create();
  digits->setCascadeOpacityEnabled(true);
  return digits;
}

// A big figure of the countdown's start: it grows in the middle of the window layer, then fades while shrinking a
// little, and goes.
void BattleLogic::_popTapGoldFigure(brio::Node* figure) const {
  figure->setCascadeOpacityEnabled(true);
  figure->setNormalizedPosition(brio::Vec2(0.5f, 0.5f));
  figure->setScale(0.f);
  _tapGoldHost()->addChild(figure, kTapGoldZ);
  // 0.3 s of growing and 0.6 s of fading make 0.9 s, so a figure is gone before the next appears 1
  // s later.
  figure->runAction(brio::Sequence::create(
      brio::ScaleTo::create(0.3f, 1.5f),
      brio::Spawn::create(brio::ScaleTo::create(0.6f, 1.2f), brio::FadeOut::create(0.6f)), brio::RemoveSelf::create()));
}

void BattleLogic::_startTapGold() {
  tapGoldActive = true;
  tapGoldCountdown->setVisible(true);
  tapGoldHands = UserInfo::getInstance()->getEditorJsonMapGroup().createNode(kTapGoldHands, true, true);
  if (tapGoldHands != nullptr) {
    tapGoldHands->setNormalizedPosition(brio::Vec2(0.5f, 0.3f));
    _tapGoldHost()->addChild(tapGoldHands, kTapGoldZ);
  }
  // The timer lives on the countdown node and counts the scheduler's own time, not the battle's
  // scaled frameDelta.
  tapGoldCountdown->schedule([this](float dt) { _tapGoldTick(dt); }, 0.1f, kTapGoldTickKey);
}

void BattleLogic::_tapGoldTick(float dt) {
  tapGoldRemaining -= dt;
  if (tapGoldRemaining <= 0.f) {
    _endTapGold();
    _dropTapGoldCountdown(false);
    return;
  }
  const int whole = int(tapGoldRemaining);
  // The figure changes only with the whole second: from 9.95 to 9.85 nothing happens, from 9.05 to
  // 8.95 it turns from 9 to 8. Time added by another start shows up here as well.
  if (whole == tapGoldShown) return;
  tapGoldShown = whole;
  auto* digits = dynamic_cast<NumberAtlas*>(tapGoldCountdown);
  // Without digit pictures the countdown is a plain node, which keeps the timing but has nothing
  // to redraw.
  if (digits == nullptr) return;
  // The old figure swells and fades where it stood while the new one shows.
  NumberAtlas* old = NumberAtlas::create(digits->getString(), kTapGoldDigits);
  if (old != nullptr && digits->getParent() != nullptr) {
    old->setCascadeOpacityEnabled(true);
    old->setScale(digits->getScale());
    old->setPosition(digits->getPosition());
    digits->getParent()->addChild(old, digits->getLocalZOrder());
    old->runAction(brio::Sequence::create(
        brio::Spawn::create(brio::FadeOut::create(0.3f), brio::ScaleTo::create(0.3f, digits->getScale() * 2.f)),
        brio::RemoveSelf::create()));
  }
  digits->setString(std::to_string(whole));
}

// The mode goes off; with no coin in flight the counter flies at once.
void BattleLogic::_endTapGold() {
  if (tapGoldActive) {
    tapGoldActive = false;
    // With coins still in flight the counter waits: onEvent_GainGoldsForMiniGame lets it fly when
    // the last one lands and finds the mode off. If the mode closes during the lead-in, only the
    // remaining time is cleared.
    if (pendingMiniCoins < 1) onEvent_FinishedGainGoldsForMiniGame();
  }
  tapGoldRemaining = 0.f;
}

// The countdown and the hands leave the window layer, at once or fading in 0.3 s.
void BattleLogic::_dropTapGoldCountdown(bool fading) {
  const auto leave = [fading](brio::Node* node) {
    node->stopAllActions();
    if (!fading) {
      node->removeFromParent();
      return;
    }
    node->setCascadeOpacityEnabled(true);
    node->runAction(brio::Sequence::create(brio::FadeOut::create(0.3f), brio::RemoveSelf::create()));
  };
  if (tapGoldHands != nullptr) {
    brio::Node* hands = tapGoldHands;
    // The member is cleared before the node leaves, so a new start can make its own hands and
    // countdown while the old ones fade.
    tapGoldHands = nullptr;
    leave(hands);
  }
  if (tapGoldCountdown != nullptr) {
    brio::Node* countdown = tapGoldCountdown;
    tapGoldCountdown = nullptr;
    // Stops the ticks, which would otherwise go on during the 0.3 s fade and act on members that
    // no longer point at this node.
    countdown->unschedule(kTapGoldTickKey);
    leave(countdown);
  }
}

void BattleLogic::closeTouchToGold() {
  _dropTapGoldCountdown(true);
  _endTapGold();
}

void BattleLogic::onEvent_GainGoldsForMiniGame(const brio::Vec2& point, const SmartBigNum* amount) {
  --pendingMiniCoins;
  // The first coin to land creates the counter at its landing point; later coins add to the same
  // one.
  if (!miniGameGolds) {
    miniGameGolds = MiniGameShowGolds::create();
    miniGameGolds->setPosition(point);
    brio::Node* top = environment != nullptr ? environment->getTopUILayer() : nullptr;
    (top != nullptr ? top : scene)->addChild(miniGameGolds.get(), kMiniGameGoldsZ);
  }
  miniGameGolds->gainGolds(amount);
  // If three coins are in flight when the mode ends, the first two landings return here and the
  // third sends the counter off.
  if (pendingMiniCoins > 0 || tapGoldActive) return;
  onEvent_FinishedGainGoldsForMiniGame();
}

void BattleLogic::onEvent_FinishedGainGoldsForMiniGame() {
  if (!miniGameGolds) return;
  const brio::RefPtr<MiniGameShowGolds> counter = miniGameGolds;
  // The member is let go before startFly, so a later coin gets a new counter; the local reference
  // keeps this one alive through the call.
  miniGameGolds.reset();
  counter->startFly();
}

void BattleLogic::onEvent_ShowGoldsDiamondsSplash(bool isDiamond, SmartBigNum* amount, bool highlighted) {
  if (amount == nullptr) return;
  const VerinValueMap& layout = isDiamond ? diamondSplashTemplate : goldSplashTemplate;
  brio::Node* text = EditorJsonMapGroup::createNodeFromDataMap(layout, true, true);
  brio::Node* top = environment != nullptr ? environment->getTopUILayer() : nullptr;
  if (text == nullptr || top == nullptr) return;
  text->setAnchorPoint(brio::Vec2(0.5f, 0.5f));
  text->setOpacity(0);
  const std::string shown = std::string("+ ") + amount->getString();
  // The layout may yield a label or picture digits, and both get the same "+ " text. The highlight
  // colour applies to labels only.
  if (auto* label = dynamic_cast<VerinLabel*>(text); label != nullptr) {
    if (highlighted) label->setTextColor(brio::Color4B(255, 234, 0, 255));
    label->setString(shown);
  } else if (auto* digits = dynamic_cast<NumberAtlas*>(text); digits != nullptr) {
    digits->setString(shown);
  }
  const brio::Vec2 icon = isDiamond ? GlobalSettings::GS_DIAMOND_ICON_POS : GlobalSettings::GS_GOLD_ICON_POS;
  text->setPosition(icon + brio::Vec2(85.f, 12.f));
  top->addChild(text);
}

void BattleLogic::onEvent_AddBlocks(const std::shared_ptr<SkillDynamicInfo>& skill, int count) {
  if (count < 1 || scene == nullptr) return;
  // Spreads the blocks along a slanted line: three blocks step by (62, 132.5) and stand at (354,
  // 85), (416, 217.5) and (478, 350). A single block takes the first point, and the test avoids
  // dividing by 0.
  const brio::Vec2 stepBy = count >= 2 ? brio::Vec2(124.f / float(count - 1), 265.f / float(count - 1)) : brio::Vec2();
  float wait = 0.f;
  if (!blocks.empty()) {
    // The standing blocks give way first. The loop walks a copy because each death erases from
    // blocks through onBlockDieEvent, and the new ones wait 0.2 s.
    const std::set<CollideBlock*> standing = blocks;
    for (CollideBlock* block : standing) block->goDie(CollideObjectDieEvent::createNaturlDieEvent());
    wait = 0.2f;
  }
  for (int i = 0; i < count; ++i) {
    const brio::Vec2 at(354.f + float(i) * stepBy.x, 85.f + float(i) * stepBy.y);
    // After old blocks, three new ones appear at 0.2, 0.5 and 0.8 s. The skill is captured by
    // value, so its shared data lives until the last block is made.
    scene->runAction(brio::Sequence::create(brio::DelayTime::create(wait + float(i) * 0.3f),
                                            brio::CallFunc::create([this, skill, at] { createOneBlock(skill, at); })));
  }
}

CollideBlock* BattleLogic::createOneBlock(const std::shared_ptr<SkillDynamicInfo>& skill, const brio::Vec2& point) {
  playSound("sound_skill_em2_3");
  CollideBlock* block = ObjectCreator::createBlock(skill);
  if (block == nullptr || objectLayer == nullptr) return nullptr;
  block->setPosition(point);
  objectLayer->addChild(block);
  blocks.insert(block);
  return block;
}

void BattleLogic::summonEnemies(CollideRole* summoner, const SkillStaticInfo* row) {
  const int limit = enemyLimit();
  if (summoner == nullptr || row == nullptr || int(fightingEnemies.size()) >= limit) return;
  if (environment->currentStage == nullptr) return;
  const StageStaticInfo& stage = *environment->currentStage;
  const float hp = (environment->attackPhase ? stage.attackHP : stage.defenseHP) * row->invokeRate;
  const std::shared_ptr<CollideRoleRecord> record = stageRecord(row->invokeId, stage.id, hp, stage.attackDP);
  if (record == nullptr) return;
  // A small invokeRate can bring the hit points down to 0; the summoned enemy then gets 1.
  if (record->hitPoints <= SmartBigNum(0)) record->hitPoints = SmartBigNum(1);
  // The limit is checked again for each enemy: with a limit of 30, 28 on the field and invokeCount
  // 5, two are made.
  for (int k = 0; k < row->invokeCount && int(fightingEnemies.size()) < limit; ++k) {
    // A random point in a ring 120 to 240 away from the summoner, at an angle from the full
    // circle.
    const float d = float(drawInt(120, 240));
    const float a = drawReal(0.f, 6.28f);
    brio::Vec2 p = summoner->getPosition() + brio::Vec2(d * std::cos(a), d * std::sin(a));
    // A point off the field is moved to a random place up to 100 inside the border, not onto the
    // border, so such enemies do not line up. A height of 420 becomes 290 to 390, and one of 50
    // becomes 75 to 175.
    if (p.x < 100.f) p.x = 100.f + float(drawInt(0, 100));
    if (p.y > 390.f) {
      p.y = 390.f - float(drawInt(0, 100));
    } else if (p.y < 75.f) {
      p.y = 75.f + float(drawInt(0, 100));
    }
    CollideEnemy* enemy = ObjectCreator::createEnemy(record);
    if (enemy == nullptr) break;
    enemy->setPosition(p);
    addEnemy(enemy);
    enemy->speedBonus = 0.f;
    enemy->doActionSummon();
    if (flowHooks().sendCapture) flowHooks().sendCapture(enemy);
  }
  SkillGlobalManager::getInstance()->refreshNowEnemyAliveCount();
  const bool big = summoner->storingInfo != nullptr && summoner->storingInfo->row->res == "role_sb_2";
  playSound(big ? "sound_skill_sb_2" : "sound_skill_sb_3");
}

// --- The team on the field -------------------------------------------------------------------------------------

void BattleLogic::onUserValuesChangedEvent(const UserValueChangeEvent* event) {
  if (event == nullptr || !logicEnabled) return;
  // Read before the type is looked at, so for any event that gets this far, data must be null or
  // point to a shared RoleStoringInfo pointer. The copy below keeps the role alive while it is
  // handled.
  const auto* shared = static_cast<const std::shared_ptr<RoleStoringInfo>*>(event->data);
  const std::shared_ptr<RoleStoringInfo> record = shared != nullptr ? *shared : nullptr;
  switch (event->type) {
    case UserValueType::Stage: onEvent_ChangeStage(); break;
    // Only sets a flag, so many role changes within one frame lead to a single button refresh in
    // updateLogic.
    case UserValueType::Roles: deployRefreshPending = true; break;
    case UserValueType::FightingRoles:
      if (record == nullptr) break;
      if (event->occur == UserValueOccur::Added) onEvent_AddFightingHero(record);
      if (event->occur == UserValueOccur::Removed) onEvent_RemoveFightingHero(record);
      if (event->occur == UserValueOccur::Changed) onEvent_FightingHeroChangePosition(record);
      break;
    case UserValueType::TeamJoined: {
      const auto found = heroOfRecord.find(record.get());
      if (found == heroOfRecord.end()) break;
      playSound("sound_role_battle");
      static_cast<CollideRole*>(found->second)->doActionSummon();
      break;
    }
    case UserValueType::FightingFairy:
      if (record != nullptr && event->occur == UserValueOccur::Added) onEvent_AddFightingFairy(record);
      if (event->occur == UserValueOccur::Removed) onEvent_RemoveFightingFairy(record);
      break;
    default: break;
  }
}

void BattleLogic::herosAndFairyGoIntoTheBattle() {
  if (userInfo == nullptr) return;
  RolePackage& package = userInfo->getUserValues().getRolePackage();
  for (const auto& slot : package.getFightingRoles()) {
    if (slot.second != nullptr) onEvent_AddFightingHero(slot.second);
  }
  if (package.getFightingFairy() != nullptr) onEvent_AddFightingFairy(package.getFightingFairy());
  const int tutorial = hooks().mainPlayStep ? hooks().mainPlayStep() : kOrdinaryStart;
  if (tutorial == 1) {  // the fairy choice to come: a fresh fairy stands in, never saved
    const auto first = RoleStaticInfo::m_infos.find(kFirstFairy);
    if (first != RoleStaticInfo::m_infos.end())
      package.setFightingFairyUnsaved(RoleStoringInfo::createWithStaticInfo(&first->second, false, false));
    // While this is off, onEventTouchBegan refuses touches. Step 1 also returns before the wall is
    // built; step 2 keeps the wall but takes no touches.
    battleInputEnabled = false;
    return;
  }
  createWall(false);
  if (tutorial == 2) battleInputEnabled = false;
}

void BattleLogic::onEvent_AddFightingHero(const std::shared_ptr<RoleStoringInfo>& record) {
  // Heroes are looked up by the address of their record, so the same record cannot be placed
  // twice, while an equal copy would count as another hero.
  if (heroOfRecord.count(record.get()) != 0 || objectLayer == nullptr) return;
  CollideHero* hero = ObjectCreator::createHero(ObjectCreator::createRoleRecord(*record));
  if (hero == nullptr) {
    brio::logInfo("BattleLogic", "failed check: the hero of role %d could not be made", record->getStaticInfo()->id);
    return;
  }
  hero->setPosition(slotPosition(record->fightingPos));
  objectLayer->addChild(hero);
  fightingHeros.insert(hero);
  heroOfRecord[record.get()] = hero;
  SkillGlobalManager::getInstance()->refreshNowHeroAliveCount();
}

void BattleLogic::onEvent_RemoveFightingHero(const std::shared_ptr<RoleStoringInfo>& record) {
  const auto found = heroOfRecord.find(record.get());
  if (found == heroOfRecord.end()) return;
  CollideObject* hero = found->second;
  heroOfRecord.erase(found);
  // goDie normally reaches onRoleDieEvent, which takes the hero out of the set. When it reports
  // false the set is cleaned here, so no pointer to the hero stays behind. The map entry went
  // first, so the record can be placed anew.
  if (!hero->goDie(CollideObjectDieEvent::createSystemDieEvent())) fightingHeros.erase(hero);
  // Taking the last living hero off during an attack loses the stage as a death would.
  checkGameOverNextFrame = true;
  SkillGlobalManager::getInstance()->refreshNowHeroAliveCount();
}

void BattleLogic::onEvent_FightingHeroChangePosition(const std::shared_ptr<RoleStoringInfo>& record) {
  const auto found = heroOfRecord.find(record.get());
  if (found == heroOfRecord.end()) return;
  CollideObject* hero = found->second;
  // Ends a slide that is still running, so two moves do not pull at once; the new one starts from
  // where the hero is now. The tag leaves its other actions alone.
  hero->stopActionByTag(kSlotMoveTag);
  brio::Action* move = brio::MoveTo::create(0.3f, slotPosition(record->fightingPos));
  move->setTag(kSlotMoveTag);
  hero->runAction(move);
}

void BattleLogic::onEvent_AddFightingFairy(const std::shared_ptr<RoleStoringInfo>& record) {
  if (objectLayer == nullptr) return;
  CollideFairy* made = ObjectCreator::createFairy(ObjectCreator::createRoleRecord(*record));
  if (made == nullptr) {
    brio::logInfo("BattleLogic", "failed check: the fairy of role %d could not be made", record->getStaticInfo()->id);
    return;
  }
  // The place where the last fairy stood, or (60, 300) at first, so a swap happens on the spot.
  // The swap action plays only if a battle is running.
  made->setPosition(fairyPosition);
  objectLayer->addChild(made);
  fightingFairy = made;
  if (flowHooks().changeFairy) flowHooks().changeFairy(record, made);
  if (environment->battleRunning) made->doActionSwitch();
  // Set for each new fairy, since it decides whether onEventTouchBegan keeps a touch for repeated
  // attacks.
  longPressEnabled = record->getStaticInfo()->id == kWaterFairy;
}

void BattleLogic::onEvent_RemoveFightingFairy(const std::shared_ptr<RoleStoringInfo>& record) {
  (void)record;
  if (fightingFairy == nullptr) return;
  // Saved before goDie, for the next fairy to take over. The member is cleared before goDie as
  // well, so nothing called from there finds the leaving fairy through it.
  fairyPosition = fightingFairy->getPosition();
  CollideObject* leaving = fightingFairy;
  fightingFairy = nullptr;
  leaving->goDie(CollideObjectDieEvent::createSystemDieEvent());
}
