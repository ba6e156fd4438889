/*
 * Holds the state shared across a battle and gives access to the current scene's layers and
 * fighters. reset fetches the scene and user data again and restores the defaults, so it has to
 * run whenever a new battle scene takes over. The getters tolerate a missing scene, and battle
 * events travel through the engine's dispatcher under one event name, from dispatchBattleEvent to
 * the listeners bound here.
 */
#include "main/battle/BattleEnvironment.h"

#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_custom.h"
#include "main/battle/BattleScene.h"
#include "main/battle/CollideObject.h"
#include "main/battle/CollideRole.h"
#include "main/data/UserInfo.h"

namespace {

// Lets the getters return a reference even without a scene; the set is static, so that reference
// stays valid.
const std::set<CollideObject*>& noObjects() {
  static const std::set<CollideObject*> none;
  return none;
}

}  // namespace

BattleEnvironment* BattleEnvironment::getInstance() {
  // The static initialiser runs once, so _init has set the dispatcher before anyone receives the
  // instance.
  static BattleEnvironment* instance = [] {
    auto* environment = new BattleEnvironment();  // process lifetime
    environment->_init();
    return environment;
  }();
  return instance;
}

void BattleEnvironment::_init() { eventDispatcher = brio::Director::getInstance().getEventDispatcher(); }

void BattleEnvironment::reset() {
  userInfo = UserInfo::getInstance();
  scene = BattleScene::getInstance();
  timeScale = 1.f;
  manualSkillCdFactor = 1.f;
  heroesInvincible = rolesStandStill = attacksStopped = frozen = fairyAutoAttack = false;
  totalTime = frameDelta = 0.f;
  attackPhase = battleRunning = false;
  openWindowCount = captureEnemyCount = 0;
  previousStage = currentStage = nullptr;
  inBackground.store(false);
  offlineCheckSuppressed = false;
}

void BattleEnvironment::updateTimestamp(float dt) {
  // Battle time follows timeScale: a dt of 0.02 at scale 2 adds 0.04 to totalTime.
  frameDelta = dt * timeScale;
  totalTime += frameDelta;
}

brio::Layer* BattleEnvironment::getObjectLayer() const {
  return scene ? scene->getLayer(BattleScene::kObjects) : nullptr;
}
brio::Layer* BattleEnvironment::getObjectUILayer() const {
  return scene ? scene->getLayer(BattleScene::kObjectUI) : nullptr;
}
brio::Layer* BattleEnvironment::getWindowLayer() const {
  return scene ? scene->getLayer(BattleScene::kWindow) : nullptr;
}
brio::Layer* BattleEnvironment::getTopUILayer() const { return scene ? scene->getLayer(BattleScene::kTopUI) : nullptr; }
brio::Layer* BattleEnvironment::getGuideUILayer() const {
  return scene ? scene->getLayer(BattleScene::kGuide) : nullptr;
}

const std::set<CollideObject*>& BattleEnvironment::getFightingHeros() const {
  return scene ? scene->getFightingHeros() : noObjects();
}

CollideObject* BattleEnvironment::getFightingFairy() const { return scene ? scene->getFightingFairy() : nullptr; }

const std::set<CollideObject*>& BattleEnvironment::getFightingEnemies() const {
  return scene ? scene->getFightingEnemies() : noObjects();
}

CollideObject* BattleEnvironment::getHeroByPos(int slot) const {
  for (CollideObject* hero : getFightingHeros()) {
    // Objects that are not roles, or have no stored info, are passed over rather than treated as a
    // match.
    const CollideRole* role = hero->asRole();
    if (role != nullptr && role->storingInfo != nullptr && role->storingInfo->fightingPos == slot) return hero;
  }
  return nullptr;
}

void BattleEnvironment::forcedAddOneEnemy(CollideObject* enemy) const {
  if (scene != nullptr && enemy != nullptr) scene->addEnemy(enemy);
}

void BattleEnvironment::renewEnemiesSightWhenBlockAppear(CollideObject* block) const {
  (void)block;
  for (CollideObject* enemy : getFightingEnemies()) {
    if (enemy->getCollideArea()) enemy->getCollideArea()->renewSight();
  }
}

void BattleEnvironment::retainCaptureEnemiesCount() { ++captureEnemyCount; }

void BattleEnvironment::releaseCaptureEnemiesCount() {
  // Stopping at 0 matters because reset clears the count; a release that arrives after it would
  // otherwise make the count negative.
  if (captureEnemyCount > 0) --captureEnemyCount;
}

void BattleEnvironment::retainOpenWindow() { ++openWindowCount; }

void BattleEnvironment::releaseOpenWindow() {
  // Same floor as for captured enemies: a window closed after reset must not push the count below
  // 0.
  if (openWindowCount > 0) --openWindowCount;
}

void BattleEnvironment::dispatchBattleEvent(std::int8_t type, std::int8_t occur, void* data) const {
  // The event lives on this stack frame, so listeners must copy what they need and not keep the
  // pointer. data may be null, as it is for events from GameEntryPoints.
  BattleEvent event{type, occur, data};
  eventDispatcher->dispatchCustomEvent(kEventName, &event);
}

brio::EventListenerCustom* BattleEnvironment::bindBattleEventListener(brio::Node* node,
                                                                      const BattleEventCallback& callback) const {
  // The callback is captured by value, so it outlives the caller's argument for as long as the
  // listener keeps the lambda.
  auto* listener = brio::EventListenerCustom::create(
      kEventName, [callback](brio::EventCustom* event) { callback(static_cast<BattleEvent*>(event->getUserData())); });
  eventDispatcher->addEventListenerWithSceneGraphPriority(listener, node);
  return listener;
}
