/*
 * Builds an ordinary role from a table row, then strips its bars, animation, speed and visibility,
 * so that only its skill manager remains at work.
 */
#include "main/battle/CollideGod.h"

#include "engine/core/log.h"
#include "framework/ui/GhostSpine.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/ObjectCreator.h"
#include "main/battle/SkillManager.h"
#include "main/data/RoleStaticInfo.h"
#include "main/data/RoleStoringInfo.h"

CollideGod* CollideGod::create() {
  auto* god = new CollideGod();
  if (!god->init() || !god->initOwn()) {
    delete god;
    return nullptr;
  }
  god->autorelease();
  return god;
}

bool CollideGod::initOwn() {
  auto* row = const_cast<RoleStaticInfo*>(RoleStaticInfo::getStaticInfoByID(kGodRow));
  if (row == nullptr) {
    brio::logInfo("CollideGod", "no role row %d: the battle runs without global and item skills", kGodRow);
    return false;
  }
  const RoleStoringInfo::Shared record = RoleStoringInfo::createWithStaticInfo(row, false, false);
  if (record == nullptr || !initWithStroingInfo(ObjectCreator::createRoleRecord(*record))) return false;
  // Set after the base initialisation, so these values replace whatever that left.
  objectType = CollideObjectType_God;
  force = CollideForce_Player;
  setCollideArea(ObjectCreator::createCollideArea(force, CollideObjectType_God, roleInfo->collideShape.get()));
  if (GhostSpine* spine = getGhostSkeleton()) spine->clearTracks();
  if (hpBar != nullptr) {
    hpBar->removeFromParent();
    // Cleared because the removed node may be gone, and a null pointer marks the bar as absent.
    hpBar = nullptr;
  }
  if (statusNode != nullptr) {
    statusNode->removeFromParent();
    statusNode = nullptr;
  }
  moveSpeed = 0.f;
  pushToPoolOnEnter = false;
  setVisible(false);
  return true;
}

// Does not call the base update, so only skills advance here, and only in a running battle that is
// not frozen. The time scale is refreshed first because the skill step uses it.
void CollideGod::update(float dt) {
  updateIndirectNowTimeScale();
  const BattleEnvironment* environment = m_battleEnvironment;
  if (skillManager != nullptr && environment != nullptr && environment->battleRunning && !environment->frozen) {
    skillManager->update(dt * indirectTimeScale);
  }
}
