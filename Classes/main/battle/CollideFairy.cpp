/*
 * Runs two independent things each frame: a combo of attacks, timed by comboWindow and heavyLock,
 * and a wandering orbit around a team slot. updateOnAlive counts the timers down before it attacks
 * or returns to standing, while updatePosition steers and halts during the heavy lock. actionState
 * links the animations: 0 is a quick attack, 1 the heavy one, 2 standing.
 */
#include "main/battle/CollideFairy.h"

#include <cmath>

#include "framework/ui/GhostSpine.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleMath.h"
#include "main/battle/ObjectCreator.h"
#include "main/data/GameSettingStaticInfo.h"
#include "main/data/RoleStaticInfo.h"

namespace {

constexpr float kQuarterTurn = 1.5708f;
// Weight of the wanted direction against the present one in a single steering step.
constexpr float kSteer = 0.05f;

}  // namespace

using battle_math::normalised;
using battle_math::turnAbout;
using battle_math::uniformInt;
using battle_math::uniformReal;

CollideFairy* CollideFairy::create(const std::shared_ptr<CollideRoleRecord>& record) {
  auto* fairy = new CollideFairy();
  if (!fairy->init() || !fairy->initWithStroingInfo(record)) {
    delete fairy;
    return nullptr;
  }
  fairy->autorelease();
  return fairy;
}

bool CollideFairy::init() {
  if (!CollideRole::init()) return false;
  objectType = CollideObjectType_Fairy;
  // The depth stays fixed because updateZOrderByY does nothing here.
  setLocalZOrder(kFairyZ);
  return true;
}

bool CollideFairy::initWithStroingInfo(const std::shared_ptr<CollideRoleRecord>& record) {
  force = CollideForce_Player;
  if (!CollideRole::initWithStroingInfo(record)) return false;
  setCollideArea(ObjectCreator::createCollideArea(force, CollideObjectType_Fairy, roleInfo->collideShape.get()));
  doActionStandLoop();
  if (hpBar != nullptr) hpBar->setVisible(false);
  moveSpeed = kHoverSpeed;
  return true;
}

bool CollideFairy::doHurt(const std::shared_ptr<CollideObjectHurtEvent>& event) {
  (void)event;
  return false;
}

bool CollideFairy::updateOnAlive(float dt) {
  CollideRole::updateOnAlive(dt);
  if (comboWindow > 0.f) comboWindow -= dt;
  if (heavyLock > 0.f) heavyLock -= dt;
  // Once the window has closed, the combo fades by one per update instead of dropping to 0.
  if (comboWindow <= 0.f && comboCount > 0) --comboCount;
  const BattleEnvironment* environment = m_battleEnvironment;
  const bool mayAttack = environment != nullptr && environment->fairyAutoAttack && !environment->attacksStopped &&
                         !environment->frozen;
  if (mayAttack && attackCooldown <= 0.f && fastRefreshNearestOpponentObjectDistancePos() &&
      opponentDistance < roleInfo->atkRangeHero) {
    // The row kSelfAimingRow attacks at its own position; others aim at the opponent's centre.
    doAttack(roleInfo->id == kSelfAimingRow ? getPosition() : opponentCentre);
    return true;
  }
  doActionStandLoop();
  return true;
}

void CollideFairy::doAttack(const brio::Vec2& point) {
  doActionAttackStand();
  attackCooldown = roleInfo->atkInterval;
  CollideRole::doAttack(point);
}

void CollideFairy::doActionAttackStand() {
  // An attack during the lock only renews it, so the heavy animation goes on without restarting.
  if (heavyLock > 0.f) {
    heavyLock = kHeavyLock;
    return;
  }
  // The first attack finds no open window and leaves the count at 0. Three more, each within 0.2 s
  // of the last, raise it to 1, 2 and 3, and 3 starts the heavy attack.
  if (comboWindow > 0.f) ++comboCount;
  GhostSpine* spine = getGhostSkeleton();
  if (comboCount < 3) {
    comboWindow = kComboWindow;
    actionState = 0;
    if (spine != nullptr) spine->setAnimation(0, "attack", false);
    return;
  }
  heavyLock = kHeavyLock;
  actionState = 1;
  if (spine != nullptr) {
    spine->setAnimation(0, "attack", false);
    spine->addAnimation(0, "attack_1", false, 0.f);
    spine->addAnimation(0, "attack_2", true, 0.f);
  }
}

void CollideFairy::doActionStandLoop() {
  // Called on every idle update; the state check keeps the loop from being queued again.
  if (heavyLock > 0.f || actionState == 2) return;
  const bool afterHeavy = actionState == 1;
  actionState = 2;
  GhostSpine* spine = getGhostSkeleton();
  if (spine == nullptr) return;
  // The heavy loop has to be replaced, so its closing animation is set directly. After a quick
  // attack, standing is only queued and the attack plays out.
  if (afterHeavy) {
    spine->setAnimation(0, "attack_3", false);
    spine->addAnimation(0, "stand", true, 0.f);
  } else {
    spine->addAnimation(0, "stand", true, 0.f);
  }
}

void CollideFairy::_pickAnchor() {
  const int slot = uniformInt(1, 4);
  const GameSettingStaticInfo* settings = GameSettingStaticInfo::m_gameSettings;
  // Slots count from 1, the list from 0. Without a matching entry the old anchor stays.
  if (settings != nullptr && settings->rolePosition.size() >= static_cast<std::size_t>(slot)) {
    anchor = settings->rolePosition[static_cast<std::size_t>(slot - 1)];
  }
  const bool hero = m_battleEnvironment != nullptr && m_battleEnvironment->getHeroByPos(slot) != nullptr;
  // An occupied first slot gets the widest and longest orbit; a slot without a hero is left
  // soonest, after 3 to 6 s.
  if (hero && slot == 1) {
    orbitRadius = static_cast<float>(uniformInt(50, 70));
    wanderTimer = uniformReal(10.f, 20.f);
  } else if (hero) {
    orbitRadius = static_cast<float>(uniformInt(20, 30));
    wanderTimer = uniformReal(6.f, 12.f);
  } else {
    wanderTimer = uniformReal(3.f, 6.f);
    orbitRadius = static_cast<float>(uniformInt(20, 30));
  }
  orbitDirection = uniformInt(0, 1) == 0 ? 1 : -1;
}

void CollideFairy::updatePosition(float dt) {
  if (heavyLock > 0.f) return;
  wanderTimer -= dt;
  if (wanderTimer <= 0.f) _pickAnchor();
  // p is the nearest point of the orbit, q lies a quarter turn further on, so the fairy keeps
  // chasing a point ahead of it. With the anchor at (0, 0), radius 20 and the fairy at (50, 0), p
  // is (20, 0) and q is (0, 20) or (0, -20).
  const brio::Vec2 p = anchor + normalised(getPosition() - anchor) * orbitRadius;
  const brio::Vec2 q = turnAbout(p, anchor, static_cast<float>(orbitDirection) * kQuarterTurn);
  const float scale = m_battleEnvironment != nullptr ? m_battleEnvironment->timeScale : 1.f;
  setMoveUnitAngle(normalised(m_moveUnit + normalised(q - getPosition()) * (scale * kSteer)));
  CollideRole::updatePosition(dt);
}
