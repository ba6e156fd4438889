#include "main/battle/BattleLogic.h"

#include <chrono>
#include <utility>

#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/ref.h"
#include "engine/render/layer.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleScene.h"
#include "main/battle/CollideObject.h"
#include "main/battle/CollidePool.h"
#include "main/battle/PlotOpening.h"
#include "main/data/StageStaticInfo.h"
#include "main/data/UserInfo.h"

namespace {

constexpr auto kCapturePause = std::chrono::milliseconds(5);
constexpr auto kCaptureBackgroundPause = std::chrono::milliseconds(10);
constexpr int kOrdinaryStart = 5;

}  // namespace

BattleLogicHooks& BattleLogic::hooks() {
  static BattleLogicHooks installed;
  return installed;
}

void BattleLogic::setHooks(const BattleLogicHooks& hooks) { BattleLogic::hooks() = hooks; }

BattleLogic::~BattleLogic() { stopCaptureThread(); }

void BattleLogic::initLogic(BattleScene* owner) {
  scene = owner;
  objectLayer = owner->getLayer(BattleScene::kObjects);
  objectUILayer = owner->getLayer(BattleScene::kObjectUI);
  const EditorJsonMapGroup& layouts = UserInfo::getInstance()->getEditorJsonMapGroup();
  goldSplashTemplate = layouts.getNodeDataMap("a_splash_gold");
  diamondSplashTemplate = layouts.getNodeDataMap("a_splash_diam");
  fairyPosition = brio::Vec2(60.f, 300.f);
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
  environment->reset();
  CollideObject::initBattleEnvironment();
  collidePool = CollideObject::m_collidePool;
  collisionResults = &collidePool->getHandedOver();
  environment->bindBattleEventListener(scene, [this](BattleEvent* event) { onBattleEvent(event); });
  touchListener = brio::EventListenerTouchOneByOne::create();
  touchListener->onTouchBegan = [this](brio::Touch* t, brio::Event* e) { return onEventTouchBegan(t, e); };
  touchListener->onTouchMoved = [this](brio::Touch* t, brio::Event* e) { onEventTouchMoved(t, e); };
  touchListener->onTouchEnded = [this](brio::Touch* t, brio::Event* e) { onEventTouchEnded(t, e); };
  touchListener->onTouchCancelled = [this](brio::Touch* t, brio::Event* e) { onEventTouchCancelled(t, e); };
  environment->eventDispatcher->addEventListenerWithSceneGraphPriority(touchListener, scene);
  dealFirstPlayInitData();
  onEvent_ChangeStage();
  if (hooks().enterField) hooks().enterField(*this);
  GameUtils::getInstance()->setGlobalTouchAndKeyEnabled(false);
}

void BattleLogic::dealFirstPlayInitData() {
  if (!hooks().mainPlayStep || hooks().mainPlayStep() != 0) return;
  if (hooks().setMainPlayStep) hooks().setMainPlayStep(1);
  if (hooks().firstPlayInit) hooks().firstPlayInit();
}

void BattleLogic::onEvent_ChangeStage() {
  const int stage = hooks().currentStage ? hooks().currentStage() : 1;
  environment->previousStage = environment->currentStage;
  environment->currentStage = StageStaticInfo::getStageInfoByStage(stage);
}

void BattleLogic::onStep_OnEnterScene() {}

void BattleLogic::onStep_OnEnterSceneFinished() {
  const int tutorial = hooks().mainPlayStep ? hooks().mainPlayStep() : kOrdinaryStart;
  if (tutorial == 1 || tutorial == 2) {  // the first-fairy plot carries the steps on
    PlotOpening::startPlot_ChooseFairy(*scene);
    return;
  }
  if (hooks().showHud) hooks().showHud(tutorial);
  scene->scheduleOnce([this](float) { step.goNextStep(); }, kNextStepDelay, kNextStepKey);
}

void BattleLogic::onStep_CheckOfflineReward() { step.goNextStep(); }

void BattleLogic::onStep_StartBattle() {
  environment->rolesStandStill = false;
  environment->attacksStopped = false;
  environment->battleRunning = true;
  environment->totalTime = 0.f;
  GameUtils::getInstance()->setGlobalTouchAndKeyEnabled(true);
  scene->onBattleStartPlots();
}

void BattleLogic::onBattleEvent(BattleEvent* event) {
  if (event == nullptr) return;
  switch (event->type) {
    case BattleEventType_EnterBackgroundOrForeground:
      environment->inBackground.store(event->occur == BattleEventOccur_EnterBackground);
      break;
    case BattleEventType_StartGoldsForMiniGame: ++pendingMiniCoins; break;
    default: break;
  }
}

void BattleLogic::updateLogic(float dt) {
  if (environment == nullptr || environment->inBackground.load()) return;
  updateCheckCollide();
  if (!environment->battleRunning || environment->frozen) return;
  environment->updateTimestamp(dt);
  const std::lock_guard<std::mutex> lock(captureMutex);
  captureElapsed += environment->frameDelta;
}

void BattleLogic::updateCheckCollide() {
  if (collisionResults == nullptr) return;
  for (int k = 0; k < kCollisionsPerFrame && !collisionResults->empty(); ++k) {
    CollideInfo info = std::move(collisionResults->back());
    collisionResults->pop_back();
    CollideObject* a = info.a.area->getCollideObject();
    CollideObject* b = info.b.area->getCollideObject();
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
  captureStop.store(false);
  captureThread = std::make_unique<std::thread>([this] { _threadForCapture(); });
}

void BattleLogic::stopCaptureThread() {
  if (!captureThread) return;
  captureStop.store(true);
  captureThread->join();
  captureThread.reset();
}

void BattleLogic::_threadForCapture() {
  while (!captureStop.load()) {
    const bool background = environment != nullptr && environment->inBackground.load();
    std::this_thread::sleep_for(background ? kCaptureBackgroundPause : kCapturePause);
    if (!background && !captureStop.load() && hooks().capturePass) hooks().capturePass(*this);
  }
}

bool BattleLogic::onEventTouchBegan(brio::Touch* touch, brio::Event* event) {
  (void)touch;
  (void)event;
  return false;
}

void BattleLogic::onEventTouchMoved(brio::Touch* touch, brio::Event* event) {
  (void)touch;
  (void)event;
}

void BattleLogic::onEventTouchEnded(brio::Touch* touch, brio::Event* event) {
  (void)touch;
  (void)event;
}

void BattleLogic::onEventTouchCancelled(brio::Touch* touch, brio::Event* event) {
  (void)touch;
  (void)event;
}

void BattleLogic::addEnemy(CollideObject* enemy) {
  if (enemy->getParent() == nullptr && objectLayer != nullptr) objectLayer->addChild(enemy);
  fightingEnemies.insert(enemy);
}
