/*
 * Adds the rules of a standing hero to the base role: each update only looks for an opponent in
 * range, and hits pass only through the gate in doHurt. Death keeps the node in place, with goDie
 * greying the body and _lieDead adding the sign, and doRevive takes both back. The touch listener
 * is separate from this and lives from enableTouchListener until disableTouchListener or onExit.
 */
#include "main/battle/CollideHero.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/touch.h"
#include "framework/ui/SpriteButton.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/ObjectCreator.h"
#include "main/battle/SkillGlobalManager.h"
#include "main/data/GlobalSettings.h"
#include "main/data/RoleStaticInfo.h"

namespace {

constexpr const char* kDeadSign = "icon_buff_dead";
const brio::Color3B kGrey(100, 100, 100);

}  // namespace

CollideHero* CollideHero::create(const std::shared_ptr<CollideRoleRecord>& record) {
  auto* hero = new CollideHero();
  if (!hero->init() || !hero->initWithStroingInfo(record)) {
    delete hero;
    return nullptr;
  }
  hero->autorelease();
  return hero;
}

bool CollideHero::initWithStroingInfo(const std::shared_ptr<CollideRoleRecord>& record) {
  force = CollideForce_Player;
  if (!CollideRole::initWithStroingInfo(record)) return false;
  setCollideArea(ObjectCreator::createCollideArea(force, CollideObjectType_Role, roleInfo->collideShape.get()));
  doActionStandLoop();
  return true;
}

void CollideHero::onExit() {
  // The listener's callback holds a bare pointer to this hero, so it must be gone before the hero
  // leaves the scene.
  disableTouchListener();
  CollideRole::onExit();
}

bool CollideHero::updateOnAlive(float dt) {
  CollideRole::updateOnAlive(dt);
  if (fastRefreshNearestOpponentObjectDistancePos() && opponentDistance < roleInfo->atkRangeHero &&
      storingInfo != nullptr && storingInfo->level != 0) {
    wantAttack(opponent);
  }
  return true;
}

bool CollideHero::doHurt(const std::shared_ptr<CollideObjectHurtEvent>& event) {
  if (m_battleEnvironment == nullptr || !m_battleEnvironment->attackPhase) return false;
  return CollideRole::doHurt(event);
}

bool CollideHero::isHpOneLocked() {
  const auto& stage = SkillGlobalManager::getInstance()->hooks().currentStage;
  // Stage 12 still locks the last hit point, stage 13 does not. While no stage hook is set, only
  // the number of living heroes decides.
  if (stage && stage() > kLastHeroLockStage) return false;
  return SkillGlobalManager::getInstance()->getNowHeroAliveCount() == 1;
}

bool CollideHero::goDie(const std::shared_ptr<CollideObjectDieEvent>& event) {
  // A refused death returns before the hero's look is changed.
  if (!CollideRole::goDie(event)) return false;
  if (skeleton != nullptr) {
    // A hurt tint still running would paint over the grey.
    getSkeletonBody()->stopAllActionsByTag(kHurtTintTag);
    getSkeletonBody()->setColor(kGrey);
  }
  if (hpBar != nullptr) hpBar->setVisible(false);
  return true;
}

void CollideHero::_lieDead(const std::shared_ptr<CollideObjectDieEvent>& event) {
  // Marks the hero as the event's owner before the callback receives it.
  if (event != nullptr) event->setNowOwner(this);
  doActionDie();
  statusSignAppear(kDeadSign);
  if (m_onCollideRoleDieCallback) m_onCollideRoleDieCallback(event);
}

void CollideHero::onDieByNaturl(const std::shared_ptr<CollideObjectDieEvent>& event) { _lieDead(event); }
void CollideHero::onDieByFoe(const std::shared_ptr<CollideObjectDieEvent>& event) { _lieDead(event); }

bool CollideHero::doRevive() {
  doActionStandLoop();
  if (hpBar != nullptr) hpBar->setVisible(true);
  const bool revived = CollideRole::doRevive();
  if (revived) {
    if (skeleton != nullptr) getSkeletonBody()->setColor(brio::Color3B(255, 255, 255));
    statusSignDisappear(kDeadSign);
  }
  return revived;
}

bool CollideHero::isTouchOnHero(const brio::Vec2& world) const {
  if (skeleton == nullptr || SpriteButton::getMutexStatus()) return false;
  // Tested in the skeleton's own space, so its position and scale are accounted for. The borders
  // count as outside.
  const brio::Vec2 p = skeleton->convertToNodeSpace(world);
  const brio::Size size = skeleton->getContentSize();
  return p.x > 0.f && p.x < size.width && p.y > 0.f && p.y < size.height;
}

void CollideHero::enableTouchListener(const std::function<void(CollideHero*)>& fn) {
  // A second call keeps the first listener and ignores the new fn.
  if (touchListener != nullptr) return;
  touchListener = brio::EventListenerTouchOneByOne::create();
  touchListener->setSwallowTouches(true);
  touchListener->onTouchBegan = [this, fn](brio::Touch* touch, brio::Event*) {
    // Returning false leaves the touch to other listeners; true claims it, and swallowing then
    // keeps it from them.
    if (!isTouchOnHero(touch->getLocation())) return false;
    if (fn) fn(this);
    return true;
  };
  // The lower a hero stands, the more negative its priority: with a screen height of 1000, y 200
  // gives -800 and y 600 gives -400. The position is read once, at registration.
  const int priority = -static_cast<int>(GlobalSettings::GS_SCREEN_HEIGHT - getPositionY());
  brio::Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(touchListener, priority);
}

void CollideHero::disableTouchListener() {
  if (touchListener == nullptr) return;
  brio::Director::getInstance().getEventDispatcher()->removeEventListener(touchListener);
  // Makes a repeated call harmless and lets enableTouchListener register anew.
  touchListener = nullptr;
}
