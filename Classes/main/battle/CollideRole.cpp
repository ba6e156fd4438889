/*
 * Makes a battle role out of its static row and its record and runs its fights. Each frame updates
 * the skills, then the base's step with the attack timers, then the attributes and the health bar.
 * wantAttack starts the animation and a wind-up; when that runs out, doAttack builds a bullet
 * record, shows it to the skills and fires it. Bullet contacts come in through onCollide and end
 * in doHurt, which changes hp and may lead on to goDie or a split. attack and maxHp are derived in
 * updateAttribute, so a value written to them elsewhere lasts until the next recalculation.
 */
#include "main/battle/CollideRole.h"

#include <algorithm>
#include <cmath>

#include "editor/layout/EditorJsonMapGroup.h"
#include "engine/core/action_composite.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "framework/ui/GhostSpine.h"
#include "framework/ui/NumberAtlas.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleMath.h"
#include "main/battle/CollidePool.h"
#include "main/battle/ObjectCreator.h"
#include "main/battle/SkillBase.h"
#include "main/battle/SkillBuffStatus.h"
#include "main/battle/SkillDynamicInfo.h"
#include "main/battle/SkillEvent.h"
#include "main/battle/SkillGlobalManager.h"
#include "main/battle/SkillManager.h"
#include "main/data/BulletStaticInfo.h"
#include "main/data/EffectStaticInfo.h"
#include "main/data/GlobalSettings.h"
#include "main/data/RoleStaticInfo.h"
#include "main/data/SkillStaticInfo.h"

namespace {

constexpr int kBarZ = 2;
constexpr int kSignZ = 10;
constexpr int kAuraZ = -10;
constexpr float kTintSeconds = 0.08f;
constexpr float kShake = 9.f;

float uniformFloat() { return battle_math::uniformReal(0.f, 1.f); }

float nonNegative(float value) { return std::max(0.f, value); }

}  // namespace

using battle_math::turnAbout;
using battle_math::uniformInt;

CollideRole::DieCallback CollideRole::m_onCollideRoleDieCallback;
CollideRole::BulletMaker CollideRole::m_bulletMaker;
std::set<std::string> CollideRole::m_nowUsedSpineFile;

SmartBigNum* CollideRole::instantKillMarker() {
  // Recognised by its address rather than its value, so the pointer itself has to be passed on; a
  // copy would count as an ordinary amount.
  static SmartBigNum marker;
  return &marker;
}

CollideRole* CollideRole::create() { return brio::createAutoreleased<CollideRole>(); }

CollideRole::~CollideRole() {
  if (skillManager != nullptr) {
    skillManager->setOwner(nullptr);
  }
  // The skills keep their manager; the sets go without triggers so that neither outlives the role.
  if (skillManager != nullptr) {
    skillManager->clearWithoutTriggers();
  }
  if (splitOwner != nullptr) {
    // splitPieces holds plain pointers, so the piece takes itself out before it lets go of the
    // owner.
    splitOwner->splitPieces.erase(this);
    splitOwner->release();
  }
  if (pendingTarget != nullptr) {
    pendingTarget->release();
  }
}

bool CollideRole::init() {
  if (!CollideObject::init()) {
    return false;
  }
  objectType = CollideObjectType_Role;
  stopsBullets = true;
  return true;
}

// Fails only for a null row; a row without a usable skeleton still gives a role with a plain node,
// so callers test getGhostSkeleton and getSpineSkeleton for null.
bool CollideRole::initWithStaticInfo(const RoleStaticInfo* row) {
  if (row == nullptr) {
    return false;
  }
  roleInfo = row;
  skillManager = SkillManager::create(this);
  skeleton = _buildSkeleton(*row);
  addChild(skeleton);
  setImage(skeleton);
  if (GhostSpine* ghost = getGhostSkeleton()) {
    const std::string file = ghost->getFileName();
    if (!file.empty()) m_nowUsedSpineFile.insert(file + ".png");
  }
  hpBar = RoleHpBar::create();
  if (hpBar != nullptr) {
    hpBar->setPosition(row->hpBarPos);
    addChild(hpBar, kBarZ);
  }
  statusNode = brio::Node::create();
  statusNode->setPosition(row->statusPos);
  addChild(statusNode, kBarZ, "SH");
  return true;
}

brio::Node* CollideRole::_buildSkeleton(const RoleStaticInfo& row) {
  const VerinValueMap& map = row.imageMap;
  brio::Node* node = map.isMap() ? EditorJsonMapGroup::createNodeFromDataMap(map, true, true) : nullptr;
  auto* ghost = dynamic_cast<GhostSpine*>(node);
  if (ghost != nullptr) ghost->clearTracks();
  if (ghost == nullptr || ghost->getSpineNode() == nullptr) {
    // One line per row: every enemy of a broken row would say the same.
    static std::set<int> told;
    if (told.insert(row.id).second) {
      brio::logInfo("CollideRole", "role row %d (%s) has no skeleton: its roles show a plain node", row.id,
                    row.res.c_str());
    }
  }
  // Null never leaves here, so the caller may add the node without a test.
  return node != nullptr ? node : brio::Node::create();
}

GhostSpine* CollideRole::getGhostSkeleton() const { return dynamic_cast<GhostSpine*>(skeleton); }

brio::SkeletonNode* CollideRole::getSpineSkeleton() const {
  const GhostSpine* ghost = getGhostSkeleton();
  return ghost != nullptr ? ghost->getSpineNode() : nullptr;
}

brio::Node* CollideRole::getSkeletonBody() const {
  brio::Node* spine = getSpineSkeleton();
  return spine != nullptr ? spine : skeleton;
}

void CollideRole::removeAllNoUsedSpineFile() {
  brio::TextureCache& cache = brio::TextureCache::getInstance();
  for (auto it = m_nowUsedSpineFile.begin(); it != m_nowUsedSpineFile.end();) {
    brio::Texture2D* texture = cache.getTextureForKey(*it);
    // A single reference is taken to be the cache's own. A texture still in use, or not in the
    // cache, keeps its name in the set for a later call.
    if (texture != nullptr && texture->getReferenceCount() == 1) {
      cache.removeTexture(texture);
      it = m_nowUsedSpineFile.erase(it);
    } else {
      ++it;
    }
  }
}

bool CollideRole::initWithStroingInfo(const std::shared_ptr<CollideRoleRecord>& record) {
  if (record == nullptr || !initWithStaticInfo(record->row)) {
    return false;
  }
  storingInfo = record;
  isSplitPiece = record->splitPiece;
  attackInterval = roleInfo->atkInterval;
  // Needs storingInfo for the base attack and hit points, and comes before hp is filled because it
  // works out maxHp.
  updateAttribute(false);
  submitSelfSkills();
  hp = maxHp;
  return true;
}

void CollideRole::submitSelfSkills() {
  if (!alive || storingInfo == nullptr) {
    return;
  }
  for (const int id : storingInfo->skills) {
    auto skill = SkillBase::create(SkillDynamicInfo::create(SkillStaticInfo::getStaticInfoByID(id)));
    if (skill != nullptr) {
      skillManager->addSkillStatus(skill);
    }
  }
}

void CollideRole::onEnterTransitionDidFinish() {
  CollideObject::onEnterTransitionDidFinish();
  // The skills submitted since the first calculation may have changed the stores. hp is rescaled
  // along with maxHp, so a full role stays full.
  updateAttribute(false);
  if (brio::SkeletonNode* spine = getSpineSkeleton()) {
    // The skeleton is this role's child: it never outlives the role its listeners name.
    spine->setStartListener([this](brio::TrackEntry& entry) { _onSpineActionStarted(entry.getAnimationName()); });
    spine->setCompleteListener([this](brio::TrackEntry& entry) { _onSpineActionFinished(entry.getAnimationName()); });
  }
}

void CollideRole::onExit() {
  // References to other objects are given up here already; a target or split owner would otherwise
  // be held until the destructor.
  _setPendingTarget(nullptr);
  setSplitOwner(0, nullptr);
  if (skillManager != nullptr) {
    skillManager->removeAllSkillsStatus();
  }
  CollideObject::onExit();
}

void CollideRole::update(float dt) {
  const BattleEnvironment* environment = m_battleEnvironment;
  if (skillManager != nullptr && environment != nullptr && environment->battleRunning && !environment->frozen) {
    // Uses the scale of the previous frame, since the base refreshes indirectTimeScale further
    // down.
    skillManager->update(dt * indirectTimeScale);
  }
  // A waiting hit without its scheduled call would never be dealt, so it is dropped.
  if (m_pendingHurt != nullptr && !isScheduled(kHurtNextFrameKey)) {
    m_pendingHurt.reset();
  }
  CollideObject::update(dt);
  // Follows the base step so that store changes made by the skills in this frame count; the bar is
  // drawn last, from the final hp.
  updateAttribute(true);
  updateHpBar();
}

bool CollideRole::updateOnAlive(float dt) {
  CollideObject::updateOnAlive(dt);
  // dt already carries the battle's time scale; the role's own speed comes on top, so 0.02 at 1.5
  // takes 0.03 off the timers.
  const float d = dt * actionSpeed;
  if (attackCooldown > 0.f) {
    attackCooldown -= d;
  }
  if (idleStarted && readyFrames != 0) {
    // Counts updates, not seconds, and only once an idle animation has begun. wantAttack refuses
    // at 0, so from a value of 2 the chance to attack closes two updates after that start.
    --readyFrames;
  }
  if (attackWindUp != kNoWindUp) {
    attackWindUp -= d;
    if (attackWindUp <= 0.f) {
      onWantAttackEffected();
    }
  }
  return true;
}

void CollideRole::updatePosition(float dt) {
  // Checked ahead of the standstill, so a role held past the right edge stops being capturable
  // too.
  if (escaping && canBeCaptured && getPositionX() > GlobalSettings::GS_SCREEN_WIDTH) {
    setCanBeCaptured(false);
  }
  const BattleEnvironment* environment = m_battleEnvironment;
  if (environment != nullptr && (environment->rolesStandStill || environment->frozen)) {
    // Skipping the base also holds speedBonus, which decays there.
    return;
  }
  CollideObject::updatePosition(dt);
}

bool CollideRole::fastRefreshNearestOpponentObjectDistancePos() {
  if (m_collideArea == nullptr) {
    // Distance, centre and direction keep their old values here; they are meaningful only after a
    // true result.
    opponent = nullptr;
    return false;
  }
  const CollideArea::NearestTarget nearest = m_collideArea->getNearestTarget();
  opponent = nearest.area != nullptr ? nearest.area->getCollideObject() : nullptr;
  opponentDistance = nearest.distance;
  opponentCentre = nearest.centre;
  opponentDirection = nearest.direction;
  return opponent != nullptr;
}

SkillRoleAttributeStore* CollideRole::_sideStore() {
  SkillGlobalManager* service = SkillGlobalManager::getInstance();
  return objectType == CollideObjectType_Fairy ? service->getFairyAttributeStore()
                                               : service->getOwnSideAttributeStore(this);
}

void CollideRole::updateAttribute(bool onlyIfChanged) {
  if (skillManager == nullptr || roleInfo == nullptr) {
    return;
  }
  SkillRoleAttributeStore none;
  SkillRoleAttributeStore* sideStore = _sideStore();
  const SkillRoleAttributeStore& side = sideStore != nullptr ? *sideStore : none;
  SkillRoleAttributeStore& own = skillManager->getAttributeStore();
  // The side's counter is read but not reset here, as it belongs to a store that is not this
  // role's own.
  if (onlyIfChanged && own.changedFrames == 0 && side.changedFrames == 0) {
    return;
  }
  own.changedFrames = 0;
  using S = SkillRoleAttributeStore;
  // Bonuses of side and role add up before they multiply: 0.2 and 0.3 give 1.5, while a sum of
  // -1.4 gives 0 instead of a negative factor.
  const auto factor = [&](int i) { return nonNegative(1.f + side.at(i) + own.at(i)); };
  attack = storingInfo != nullptr ? storingInfo->attackPower : SmartBigNum(1);
  attack *= static_cast<double>(factor(S::Attack));
  // Zero is raised to 1; for maxHp further down this also keeps the divisions by it defined.
  if (attack.isZero()) {
    attack = 1;
  }
  scratchNumber = maxHp;
  maxHp = storingInfo != nullptr ? storingInfo->hitPoints : SmartBigNum(1);
  maxHp *= static_cast<double>(factor(S::HitPoints));
  if (maxHp.isZero()) {
    maxHp = 1;
  }
  if (!scratchNumber.isZero()) {
    // Keeps the share of life: 50 of 100 becomes 75 of 150. With no earlier maximum nothing is
    // scaled, as there is nothing to divide by.
    hp *= static_cast<double>(maxHp / scratchNumber);
  }
  refreshHpBar();
  hitRate = nonNegative(roleInfo->hitRate + side.at(S::HitRate) + own.at(S::HitRate));
  critRate = nonNegative(roleInfo->dpCrit + side.at(S::CriticalRate) + own.at(S::CriticalRate));
  critMultiplier = nonNegative(roleInfo->critDamage + side.at(S::CriticalDamage) + own.at(S::CriticalDamage));
  dodge = std::clamp(roleInfo->dodgeRate + side.at(S::DodgeRate) + own.at(S::DodgeRate), 0.f, kMaxDodge);
  float speed = 1.f + side.at(S::ActionSpeed) + own.at(S::ActionSpeed);
  if (speed <= 0.f) {
    // A positive floor keeps the timers and the skeleton moving.
    speed = kMinActionSpeed;
  }
  if (speed != actionSpeed) {
    actionSpeed = speed;
    onIndirectNowTimeScaleChanged();
  }
  rewardFactor = nonNegative(1.f + side.extraTotal + own.extraTotal);
  if (objectType != CollideObjectType_Fairy && objectType != CollideObjectType_God) {
    moveSpeed = roleInfo->moveSpeed * factor(S::MoveSpeed);
  }
}

float CollideRole::getHpRate() {
  if (!splitPieces.empty()) {
    // With pieces out, their sum is written into this role's own hp: 30 and 20 against a maxHp of
    // 100 give 0.5.
    SmartBigNum sum;
    for (CollideRole* piece : splitPieces) {
      sum += piece->hp;
    }
    hp = sum;
  }
  return hp / maxHp;
}

void CollideRole::updateHpBar() {
  if (!hpBarDirty) {
    return;
  }
  hpBarDirty = false;
  shownHpRate = hp / maxHp;
  if (hpBar != nullptr) {
    hpBar->setRate(shownHpRate);
  }
}

void CollideRole::scaleObject(float f) {
  CollideObject::scaleObject(f);
  if (hpBar != nullptr) {
    hpBar->setPosition(hpBar->getPosition() * f);
  }
  if (statusNode != nullptr) {
    statusNode->setPosition(statusNode->getPosition() * f);
  }
}

void CollideRole::flipInX() {
  CollideObject::flipInX();
  if (hpBar != nullptr) {
    hpBar->setPositionX(-hpBar->getPositionX());
  }
  if (statusNode != nullptr) {
    statusNode->setPositionX(-statusNode->getPositionX());
  }
}

void CollideRole::onIndirectNowTimeScaleChanged() {
  brio::SkeletonNode* spine = getSpineSkeleton();
  if (spine != nullptr) {
    // Both speeds multiply: a battle at 2 and a role at 1.5 play the animation at 3.
    spine->setTimeScale(indirectTimeScale * actionSpeed);
  }
}

void CollideRole::_setPendingTarget(CollideObject* target) {
  if (target != nullptr) {
    target->retain();
  }
  if (pendingTarget != nullptr) {
    pendingTarget->release();
  }
  pendingTarget = target;
}

bool CollideRole::wantAttack(CollideObject* target) {
  if (target == nullptr) {
    return false;
  }
  const bool targetRight = target->getPositionX() > getPositionX();
  // An unflipped role faces right. The turn happens even when the attack is refused below, and a
  // target at the same x counts as left.
  if (targetRight == flipped) {
    flipInX();
  }
  const BattleEnvironment* environment = m_battleEnvironment;
  if (readyFrames == 0 || attackCooldown > 0.f ||
      (environment != nullptr && (environment->attacksStopped || environment->frozen))) {
    return false;
  }
  // The role dies in place of attacking, and false says that no attack began.
  if (boomInsteadOfAttack) {
    goDie(CollideObjectDieEvent::createNaturlDieEvent());
    return false;
  }
  idleStarted = false;
  readyFrames = 2;
  doActionAttackStand();
  attackCooldown = attackInterval;
  // Keeps the shot inside the interval: an interval of 0.5 with a delay of 0.6 winds up for 0.48,
  // while 1.0 with 0.3 keeps 0.3.
  attackWindUp = attackInterval < roleInfo->attackDelay ? attackInterval - 0.02f : roleInfo->attackDelay;
  _setPendingTarget(target);
  return true;
}

void CollideRole::onWantAttackEffected() {
  // Reset first, so updateOnAlive fires once per wind-up.
  attackWindUp = kNoWindUp;
  if (pendingTarget != nullptr) {
    CollideObject* target = pendingTarget;
    // An extra reference for the call: _setPendingTarget gives up the role's own, and getCenterPos
    // still needs the object.
    target->retain();
    _setPendingTarget(nullptr);
    doAttack(target->getCenterPos());
    target->release();
  }
}

void CollideRole::_fireBullet(const std::shared_ptr<BulletDynamicInfo>& record, const brio::Vec2& start,
                              const brio::Vec2& target) {
  CollideBullet* bullet = m_bulletMaker ? m_bulletMaker(record) : ObjectCreator::createBullet(record);
  if (bullet == nullptr || getParent() == nullptr) {
    return;
  }
  getParent()->addChild(bullet);
  bullet->setPosition(start);
  bullet->updateZOrderByY();
  bullet->setTargetPos(target);
}

void CollideRole::doAttack(const brio::Vec2& point) {
  const BulletStaticInfo* row = roleInfo != nullptr ? BulletStaticInfo::getStaticInfoByID(roleInfo->bulletID) : nullptr;
  if (row == nullptr) {
    return;
  }
  // One record is passed to every bullet of the shot, so the damage, the critical roll and the
  // counts are settled once.
  auto record = BulletDynamicInfo::create(row);
  record->owner = this;
  record->damage = attack;
  record->critMultiplier = critMultiplier;
  record->force = force;
  record->height = roleInfo->shootPos.y * scaleFactor;
  record->critical = uniformFloat() < critRate;
  if (record->critical) {
    record->damage *= static_cast<double>(critMultiplier);
  }
  record->hitRate = hitRate;
  auto event = SkillEvent::createEvent(SkillTriggerType_Attack, nullptr, nullptr);
  event->bulletInfo = record.get();
  // The skills see the record with the critical already applied. The choice lists and counts are
  // read afterwards, so what the skills change there still takes effect.
  skillManager->triggerAttack(event);
  if (!record->bulletCountChoices.empty()) {
    const int pick = uniformInt(0, static_cast<int>(record->bulletCountChoices.size()) - 1);
    record->bulletCount = record->bulletCountChoices[static_cast<std::size_t>(pick)];
  }
  if (!record->pierceChoices.empty()) {
    const int pick = uniformInt(0, static_cast<int>(record->pierceChoices.size()) - 1);
    record->pierceCount = record->pierceChoices[static_cast<std::size_t>(pick)];
  }
  const int n = record->bulletCount;
  const float step = n > 1 ? kSpreadStep : 0.f;
  const int before = (n - 1) / 2;  // bullets left of the aimed line
  // Three bullets fly at -1, 0 and 1 steps from the aimed line, four at -1, 0, 1 and 2.
  float angle = n > 1 ? -static_cast<float>(before) * kSpreadStep : 0.f;
  const float dx = (flipped ? -roleInfo->shootPos.x : roleInfo->shootPos.x) * scaleFactor;
  const brio::Vec2 start(getPositionX() + dx, getPositionY() + roleInfo->shootPos.y * scaleFactor);
  for (int i = 0; i < n; ++i) {
    _fireBullet(record, start, turnAbout(point, start, angle));
    angle += step;
  }
  if (!row->shootSfx.empty()) {
    SkillGlobalManager::playSound(row->shootSfx);
  }
}

void CollideRole::onCollide(CollideSide* other) {
  CollideObject* owner = other != nullptr && other->area != nullptr ? other->area->getCollideObject() : nullptr;
  CollideBullet* bullet = owner != nullptr ? owner->asBullet() : nullptr;
  if (bullet != nullptr) {
    onCollideWithBullet(bullet);
  }
}

void CollideRole::onCollideWithBullet(CollideBullet* bullet) {
  doHurt(CollideObjectHurtEvent::createFoeHurtEvent(bullet));
}

// Null is a miss and the marker an instant kill; otherwise the result points into the bullet's own
// record, so the caller has to copy it before changing it.
SmartBigNum* CollideRole::calculateBulletDamage(CollideBullet* bullet) {
  BulletDynamicInfo* record = bullet != nullptr ? bullet->getInfo() : nullptr;
  if (record == nullptr) {
    return nullptr;
  }
  const float p = (1.f - dodge) * record->hitRate;
  // Dodge and hit rate multiply: a dodge of 0.2 against a hit rate of 0.9 hits with a chance of
  // 0.72.
  if (uniformFloat() >= p) {
    return nullptr;
  }
  // Roles with another monsterType take the ordinary damage instead.
  if (record->instantKill && roleInfo != nullptr && roleInfo->monsterType == 0) {
    return instantKillMarker();
  }
  return &record->damage;
}

// True when the role is dead at the end; a miss, a heal or a blow survived gives false. The order
// is amount, protections, skill triggers and carried statuses, hp, then signs and splitting. A
// negated amount heals.
bool CollideRole::doHurt(const std::shared_ptr<CollideObjectHurtEvent>& event) {
  if (!alive || event == nullptr) {
    return false;
  }
  CollideBullet* bullet = event->bullet;
  SmartBigNum* amount = event->damage.get();
  if (amount == nullptr) {
    if (bullet == nullptr) {
      return false;
    }
    amount = calculateBulletDamage(bullet);
  }
  const bool marker = amount == instantKillMarker();
  const bool isAmount = amount != nullptr && !marker;
  if (m_battleEnvironment != nullptr && m_battleEnvironment->heroesInvincible && objectType == CollideObjectType_Role &&
      force == CollideForce_Player && isAmount && !amount->isNegated()) {
    // Shown as a miss; heals are negated amounts and get past the test.
    doActionPopDamage(nullptr, false);
    return false;
  }
  if (!marker) {
    // A blow that must leave 1 hit point has nothing to take from a role that is down to it.
    if (!event->lethal && hp.getMainNum() == 1 && hp.getENum() == 0) {
      return false;
    }
    if (amount == nullptr) {
      doActionPopDamage(nullptr, false);
      return false;
    }
  }
  // A copy, so that a change made through the skill event leaves the bullet's record as it was for
  // its next target.
  SmartBigNum hurt = isAmount ? *amount : SmartBigNum();
  const bool bulletEffects = marker || (bullet != nullptr && !hurt.isNegated());
  if (bulletEffects) {
    if (marker && noDamage) {
      return false;
    }
    const std::shared_ptr<SkillManager> manager = skillManager;  // the role may lose its skills below
    auto skillEvent = SkillEvent::createEvent(SkillTriggerType_Hurt, bullet, bullet->getOwnerRole());
    skillEvent->damage = marker ? nullptr : &hurt;
    manager->triggerHurt(skillEvent);
    const BulletDynamicInfo* record = bullet->getInfo();
    if (record != nullptr) {
      for (const SkillStaticInfo* row : record->carryStatuses) {
        SkillGlobalManager::getInstance()->dealGiveStatus(this, row, false, record->owner, false);
      }
      if (record->hitBack != 0) {
        doBeHitBack(static_cast<float>(record->hitBack));
      }
    }
    if (marker) {
      goDie(event);
      doActionPopDamage(instantKillMarker(), event->critical);
      return true;
    }
  }
  // noDamage stops harm but lets a heal through.
  if (!(noDamage && !hurt.isNegated())) {
    hp -= hurt;
  }
  bool died = false;
  if (hp > maxHp) {
    hp = maxHp;
  } else if (hp.isZero()) {
    // Non-lethal hits and the lock leave 1 hit point in place of death.
    if (!event->lethal || isHpOneLocked()) {
      hp = 1;
    } else {
      goDie(event);
      died = true;
    }
  }
  if (!died) {
    doActionHurt(hurt.isNegated());
  }
  doActionPopDamage(&hurt, event->critical);
  refreshHpBar();
  if (splitCount != 0 && alive && !hurt.isNegated() && hurt.getMainNum() > 1 && !frozen) {
    // A splitCount of 2 splits below 1 - 1/3, about 0.67 of maxHp. The parent then leaves by a
    // system death marked as a split, so the callback can tell it from a kill.
    if (getHpRate() < 1.f - 1.f / static_cast<float>(splitCount + 1) && doSplit()) {
      auto split = CollideObjectDieEvent::createSystemDieEvent();
      split->split = true;
      goDie(split);
    }
  }
  return !alive;
}

void CollideRole::doHurtNextFrame(const std::shared_ptr<CollideObjectHurtEvent>& event) {
  // Only one hit waits at a time; a further one is dropped until the first has been dealt.
  if (event == nullptr || isScheduled(kHurtNextFrameKey)) {
    return;
  }
  m_pendingHurt = event;
  scheduleOnce(
      [this](float) {
        // Moved out first, so the member is empty whatever doHurt sets off.
        const std::shared_ptr<CollideObjectHurtEvent> hurt = std::move(m_pendingHurt);
        m_pendingHurt.reset();
        doHurt(hurt);
      },
      0.f, kHurtNextFrameKey);
}

void CollideRole::doBeHitBack(float distance) {
  if (force != CollideForce_Enemy) {
    return;
  }
  const float scale = m_battleEnvironment != nullptr ? m_battleEnvironment->timeScale : 1.f;
  // moveSpeed * 0.2 * scale is the way the role covers during the push: a distance of 10 at speed
  // 50 and scale 1 moves it by 20, which leaves 10 against a walk towards smaller x.
  runAction(brio::MoveBy::create(0.2f, brio::Vec2(distance + moveSpeed * 0.2f * scale, 0.f)));
}

void CollideRole::doSelfBoom() {
  const BulletStaticInfo* row = BulletStaticInfo::getStaticInfoByID(kExplosionBullet);
  if (row == nullptr) {
    brio::logInfo("CollideRole", "no explosion bullet row %d, the explosion is left out", kExplosionBullet);
    return;
  }
  auto record = BulletDynamicInfo::create(row);
  record->owner = this;
  record->damage = maxHp;
  record->damage *= static_cast<double>(boomFactor);
  record->critMultiplier = critMultiplier;
  record->height = 30.f;
  record->force = force;
  record->critical = uniformFloat() < critRate;
  if (record->critical) {
    record->damage *= static_cast<double>(critMultiplier);
  }
  record->hitRate = hitRate;
  record->hitBack = 1;
  record->pierceCount = 999;
  record->reflectable = false;
  record->hitScale *= 1.5f;
  const brio::Vec2 centre = getCenterPos();
  _fireBullet(record, centre, centre);
}

void CollideRole::setSplitOwner(int count, CollideRole* owner) {
  splitCount = count;
  if (owner != nullptr) {
    // The piece holds its owner, while the owner's set names the piece by a plain pointer; the set
    // and the reference have to change together.
    owner->retain();
    owner->splitPieces.insert(this);
  }
  if (splitOwner != nullptr) {
    splitOwner->splitPieces.erase(this);
    splitOwner->release();
  }
  splitOwner = owner;
}

bool CollideRole::doRevive() {
  const bool wasDead = !alive;
  alive = true;
  if (m_collideArea != nullptr) {
    m_collideArea->setActive(true);
  }
  hp = maxHp;
  if (hpBar != nullptr) {
    hpBar->setVisible(true);
  }
  refreshHpBar();
  doActionRevive();
  // Death removed the skills, so a role that was dead submits them again; submitSelfSkills wants
  // alive already set. A living role only loses its debuffs.
  if (!wasDead) {
    skillManager->removeDebuffStatus();
  } else {
    submitSelfSkills();
  }
  return wasDead;
}

void CollideRole::removeDebuffStatus() {
  if (skillManager != nullptr) {
    skillManager->removeDebuffStatus();
  }
}

void CollideRole::setCanBeCaptured(bool can) {
  // An unchanged value stops here, so a role counts at most once and goDie can clear the flag
  // without a check.
  if (can == canBeCaptured) {
    return;
  }
  canBeCaptured = can;
  if (m_battleEnvironment == nullptr) {
    return;
  }
  if (can) {
    m_battleEnvironment->retainCaptureEnemiesCount();
  } else {
    m_battleEnvironment->releaseCaptureEnemiesCount();
  }
}

void CollideRole::startEscape() {
  if (escaping) {
    return;
  }
  attackWindUp = kNoWindUp;
  _setPendingTarget(nullptr);
  escaping = true;
}

bool CollideRole::goDie(const std::shared_ptr<CollideObjectDieEvent>& event) {
  // Held through the base's goDie, whose ending runs the death callback, so the manager is still
  // there for the removal below.
  const std::shared_ptr<SkillManager> manager = skillManager;
  if (!CollideObject::goDie(event)) {
    return false;
  }
  setCanBeCaptured(false);
  CollideObject* foe = event != nullptr ? event->getFoe() : nullptr;
  CollideBullet* bullet = foe != nullptr ? foe->asBullet() : nullptr;
  // The kill is credited to the role that fired the bullet; deaths without a bullet credit nobody.
  CollideRole* killer = bullet != nullptr ? bullet->getOwnerRole() : nullptr;
  if (killer != nullptr && killer->skillManager != nullptr) {
    killer->skillManager->triggerKill(SkillEvent::createEvent(SkillTriggerType_Kill, bullet, this));
  }
  attackWindUp = kNoWindUp;
  if (manager != nullptr) {
    manager->removeAllSkillsStatus();
  }
  if (event != nullptr && event->type != CollideDieType_System && roleInfo != nullptr && !roleInfo->deadSfx.empty()) {
    SkillGlobalManager::playSound(roleInfo->deadSfx);
  }
  return true;
}

void CollideRole::onDieBySystem(const std::shared_ptr<CollideObjectDieEvent>& event) {
  // Keeps the role in memory until the callback has returned, whatever removes it meanwhile.
  retain();
  CollideObject::onDieBySystem(event);
  if (m_onCollideRoleDieCallback) {
    m_onCollideRoleDieCallback(event);
  }
  release();
}

void CollideRole::_onDeathEnding(const std::shared_ptr<CollideObjectDieEvent>& event) {
  if (event != nullptr) {
    event->setNowOwner(this);
  }
  // Unlike the base ending there is no half-second delay, image hiding or particle stop.
  runAction(brio::RemoveSelf::create());
  doActionDie();
  if (boomOnDeath) {
    doSelfBoom();
  }
  if (m_onCollideRoleDieCallback) {
    m_onCollideRoleDieCallback(event);
  }
}

void CollideRole::onDieByNaturl(const std::shared_ptr<CollideObjectDieEvent>& event) { _onDeathEnding(event); }
void CollideRole::onDieByFoe(const std::shared_ptr<CollideObjectDieEvent>& event) { _onDeathEnding(event); }

void CollideRole::doActionAttackStand() {
  actionState = 0;
  GhostSpine* spine = getGhostSkeleton();
  if (spine != nullptr) {
    spine->setAnimation(0, "attack", false);
    // Its start sets idleStarted and thereby begins the countdown of readyFrames.
    spine->addAnimation(0, "trans", false, 0.f);
    spine->addAnimation(0, "stand", true, 0.f);
  }
}

void CollideRole::doActionMoveLoop() {
  // A repeated request is ignored, as it would start the animation over.
  if (actionState == 3) {
    return;
  }
  actionState = 3;
  GhostSpine* spine = getGhostSkeleton();
  if (spine != nullptr) {
    spine->setAnimation(0, "move", true);
  }
}

void CollideRole::doActionStandLoop() {
  if (actionState == 2) {
    return;
  }
  actionState = 2;
  GhostSpine* spine = getGhostSkeleton();
  if (spine != nullptr) {
    // Queued, not set, so the animation under way is not cut off.
    spine->addAnimation(0, "stand", true, 0.f);
  }
}

void CollideRole::doActionDie() {
  if (actionState == 4) {
    return;
  }
  actionState = 4;
  GhostSpine* spine = getGhostSkeleton();
  if (spine != nullptr) {
    spine->setAnimation(0, "stand", false);
    spine->clearTracks();
  }
}

void CollideRole::doActionRevive() {
  if (skeleton != nullptr) {
    // Undoes a hurt tint that death may have left behind.
    getSkeletonBody()->setColor(brio::Color3B(255, 255, 255));
  }
  const bool boss = roleInfo != nullptr && roleInfo->monsterType == 1;
  _playOnSelf("fx_skill_heal", getLocalCenterPos(), kSignZ, boss ? 1.5f : 1.f);
}

void CollideRole::doActionLevelUp() { _playOnSelf("fx_role_rankup", brio::Vec2(), kSignZ, 1.f); }

void CollideRole::doActionSwitch() { _playOnSelf("fx_em_switch", getLocalCenterPos(), kSignZ, 1.f); }

void CollideRole::doActionSummon() {
  _playOnSelf("fx_skill_summon", brio::Vec2(), kAuraZ, roleInfo != nullptr ? roleInfo->summonEffectScale : 1.f);
}

void CollideRole::_playOnSelf(const std::string& animation, const brio::Vec2& at, int z, float scale) {
  brio::Sprite* sprite = SkillGlobalManager::createPublicAnimationSprite(animation);
  if (sprite == nullptr) {
    return;
  }
  sprite->setPosition(at);
  sprite->setScale(scale);
  addChild(sprite, z);
}

void CollideRole::doActionHurt(bool isHeal) {
  if (skeleton == nullptr) {
    return;
  }
  if (!noHurtTint) {
    brio::Node* body = getSkeletonBody();
    // Two tints at once would fight over the colour, so a running flash is stopped first.
    body->stopActionByTag(kHurtTintTag);
    const brio::Color3B tint = isHeal ? brio::Color3B(0, 255, 0) : brio::Color3B(255, 0, 0);
    brio::Action* flash = brio::Sequence::create(brio::TintTo::create(kTintSeconds, tint),
                                                 brio::TintTo::create(kTintSeconds, brio::Color3B(255, 255, 255)));
    flash->setTag(kHurtTintTag);
    body->runAction(flash);
  }
  if (!isHeal) {
    const float dx = force == CollideForce_Player ? -kShake : kShake;
    skeleton->stopActionByTag(kHurtTintTag + 1);
    // A shake stopped midway leaves the skeleton off its place.
    skeleton->setPosition(0.f, 0.f);
    brio::Action* shake = brio::Sequence::create(brio::MoveTo::create(kTintSeconds, brio::Vec2(dx, 0.f)),
                                                 brio::MoveTo::create(kTintSeconds, brio::Vec2(0.f, 0.f)));
    shake->setTag(kHurtTintTag + 1);
    skeleton->runAction(shake);
  }
}

void CollideRole::doActionPopDamage(SmartBigNum* amount, bool critical) {
  brio::Node* parent = getParent();
  if (parent == nullptr) {
    return;
  }
  brio::Node* sign = nullptr;
  if (amount == nullptr) {
    sign = brio::Sprite::createWithSpriteFrameName("num_miss.png");
  } else if (amount == instantKillMarker()) {
    sign = brio::Sprite::createWithSpriteFrameName("num_dead.png");
  } else {
    const char* pattern = critical                      ? "num_cri_%c.png"
                          : amount->isNegated()         ? "num_heal_%c.png"
                          : force == CollideForce_Enemy ? "num_dem_%c.png"
                                                        : "num_injur_%c.png";
    SmartBigNum copy = *amount;
    sign = NumberAtlas::create(copy.getString(), pattern);
  }
  if (sign == nullptr) {
    return;
  }
  sign->setName("damage");
  const brio::Vec2 from = statusNode != nullptr ? getPosition() + statusNode->getPosition() : getPosition();
  sign->setPosition(from);
  parent->addChild(sign, getLocalZOrder() + kSignZ);
  const int dx = force == CollideForce_Player  ? uniformInt(-80, -40)
                 : force == CollideForce_Enemy ? uniformInt(40, 80)
                                               : uniformInt(-60, 60);
  sign->setOpacity(0);
  sign->runAction(brio::JumpBy::create(1.f, brio::Vec2(static_cast<float>(dx), 10.f), 70.f, 1));
  // 0.3, 0.3 and 0.4 add up to the one second of the jump.
  sign->runAction(brio::Sequence::create(brio::FadeIn::create(0.3f), brio::DelayTime::create(0.3f),
                                         brio::FadeOut::create(0.4f), brio::RemoveSelf::create()));
}

void CollideRole::statusSignAppear(const std::string& name) {
  if (statusNode == nullptr) {
    return;
  }
  if (statusSigns == nullptr) {
    statusSigns = SkillBuffStatus::create();
    statusNode->addChild(statusSigns);
  }
  statusSigns->addBuffStatus(name);
}

void CollideRole::statusSignDisappear(const std::string& name) {
  if (statusSigns != nullptr) {
    statusSigns->removeBuffStatus(name);
  }
}

void CollideRole::statusAuraAppear(int effectId) {
  brio::Action* loop = effectId != 0 ? EffectStaticInfo::getFrameLoopAction(effectId) : nullptr;
  if (loop == nullptr) {
    return;
  }
  if (auraNode == nullptr) {
    auraNode = brio::Sprite::create();
    auraNode->setOpacity(0);
    addChild(auraNode, kAuraZ, "SH");
    brio::Action* fade = brio::FadeIn::create(0.6f);
    fade->setTag(kAuraFadeTag);
    auraNode->runAction(fade);
  }
  // The tag names the effect on show; a later effect takes over the same sprite.
  auraNode->setTag(effectId);
  auraNode->stopActionByTag(kAuraLoopTag);
  loop->setTag(kAuraLoopTag);
  auraNode->runAction(loop);
}

void CollideRole::statusAuraDisappear(int effectId) {
  // Another effect has taken the sprite over since, so the older one has nothing left to end.
  if (auraNode == nullptr || auraNode->getTag() != effectId) {
    return;
  }
  auraNode->stopActionByTag(kAuraFadeTag);
  auraNode->runAction(brio::Sequence::create(brio::FadeOut::create(0.6f), brio::RemoveSelf::create()));
  // Given up at once, so an aura arriving during the fade gets a sprite of its own.
  auraNode = nullptr;
}

void CollideRole::_onSpineActionStarted(const std::string& animation) {
  // Matches trans, stand and move by their first letter; attack does not start the countdown.
  if (!animation.empty() && (animation[0] == 't' || animation[0] == 's' || animation[0] == 'm')) {
    idleStarted = true;
  }
}

void CollideRole::_onSpineActionFinished(const std::string& animation) {
  if (!animation.empty() && (animation[0] == 's' || animation[0] == 'm')) {
    // Each completed idle animation opens the chance to attack again, and it stays open until the
    // next idle start lets readyFrames run down.
    readyFrames = 2;
    idleStarted = false;
  }
}
