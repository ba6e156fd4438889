/*
 * Builds a bullet from its shared record and table row, then steers it through hits, expiry and
 * the animations it leaves behind. updateOnAlive handles time, while onCollide counts the hits and
 * chooses between a passing hit and death. Both deaths go through goDie to the die handlers and
 * doActionDie. Passing hits and deaths end in doAnimCollideOrDie, which relies on hitPoint having
 * been stored by onCollide beforehand.
 */
#include "main/battle/CollideBullet.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "editor/layout/EditorJsonMapGroup.h"
#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/log.h"
#include "engine/render/animate.h"
#include "engine/render/sprite.h"
#include "main/battle/CollidePool.h"
#include "main/battle/CollideRole.h"
#include "main/battle/ObjectCreator.h"
#include "main/battle/SkillGlobalManager.h"
#include "main/data/BulletStaticInfo.h"
#include "main/data/EffectStaticInfo.h"

namespace {

constexpr int kZAbove = 10;
constexpr int kZOffset = 30;
// Degrees in one radian, 180 / pi.
constexpr float kDegrees = 57.29578f;

// The node of a row's image or tail; none for an invalid map, told once a row and part.
brio::Node* buildChild(const BulletStaticInfo& row, const VerinValueMap& map, const char* part) {
  brio::Node* node = map.isMap() ? EditorJsonMapGroup::createNodeFromDataMap(map, true, true) : nullptr;
  static std::set<std::pair<int, std::string>> told;
  if (node == nullptr && told.insert({row.id, part}).second) {
    brio::logInfo("CollideBullet", "bullet row %d has no valid %s: its bullets go without it", row.id, part);
  }
  return node;
}

void playIfAny(const std::string& sound) {
  if (!sound.empty()) SkillGlobalManager::playSound(sound);
}

}  // namespace

CollideBullet* CollideBullet::create(const std::shared_ptr<BulletDynamicInfo>& info) {
  auto* bullet = new CollideBullet();
  if (!bullet->initWithDynamicInfo(info)) {
    delete bullet;
    return nullptr;
  }
  bullet->autorelease();
  return bullet;
}

CollideBullet::~CollideBullet() {
  // Covers a bullet that is destroyed without leaving a scene; onExit clears the pointer, so the
  // role is released once.
  if (m_ownerRole != nullptr) m_ownerRole->release();
}

bool CollideBullet::initWithInfo(const std::shared_ptr<BulletDynamicInfo>& info) {
  // The owner is not retained here and row stays null, so onCollide on such an object stores the
  // hit point and goes no further.
  if (info == nullptr || !CollideObject::init()) return false;
  m_info = info;
  objectType = CollideObjectType_Bullet;
  force = info->force;
  return true;
}

bool CollideBullet::initWithStaticInfo(const BulletStaticInfo* bulletRow) {
  if (bulletRow == nullptr || !CollideObject::init()) return false;
  objectType = CollideObjectType_Bullet;
  row = bulletRow;
  moveSpeed = row->speed;
  if (brio::Node* image = buildChild(*row, row->imageMap, "image")) {
    addChild(image);
    setImage(image);
  }
  if (brio::Node* tail = buildChild(*row, row->tailMap, "tail")) {
    addChild(tail);
    setEffect(tail);
  }
  return true;
}

bool CollideBullet::initWithDynamicInfo(const std::shared_ptr<BulletDynamicInfo>& info) {
  if (info == nullptr || !initWithStaticInfo(info->row)) return false;
  m_info = info;
  m_ownerRole = info->owner;
  // Retained only after the row set-up has succeeded; the release is in onExit or the destructor.
  if (m_ownerRole != nullptr) m_ownerRole->retain();
  force = info->force;
  // A critical bullet takes the changed shape, and its image is scaled to go with it below.
  const CollideShape* shape = info->critical ? row->changedCollideShape.get() : row->collideShape.get();
  setCollideArea(ObjectCreator::createCollideArea(force, CollideObjectType_Bullet, shape));
  if (force == CollideForce_Enemy) flipInX();
  if (info->critical && m_image != nullptr) m_image->setScale(row->changedScale);
  rotateWithMove = row->rotateWithMove;
  // A duration of 0.03 gives lifeTime 0 and 3 grace frames: three steps count down to 0, and the
  // next one ends the bullet once aliveTime is above 0. A duration of 2 gives no grace, and the
  // bullet ends on the first step with aliveTime above 2.
  const bool shortLived = row->aliveDuration < kShortLived;
  lifeTime = shortLived ? 0.f : row->aliveDuration;
  graceFrames = shortLived ? kGraceFrames : 0.f;
  return true;
}

void CollideBullet::onExit() {
  if (m_ownerRole != nullptr) {
    m_ownerRole->release();
    m_ownerRole = nullptr;
  }
  CollideObject::onExit();
}

bool CollideBullet::updateOnAlive(float dt) {
  // The collision thread sets this flag on a hit. The step is then skipped whole, without the base
  // update or a grace frame used, and clearing the flag lets the next step run normally.
  if (m_collideArea != nullptr && m_collideArea->isCollided()) {
    m_collideArea->setCollided(false);
    return false;
  }
  CollideObject::updateOnAlive(dt);
  if (graceFrames != 0.f) {
    graceFrames -= 1.f;
  } else if (aliveTime > lifeTime) {
    goDie(CollideObjectDieEvent::createNaturlDieEvent());
    return false;
  }
  return true;
}

void CollideBullet::onCollide(CollideSide* other) {
  CollideObject* object = other != nullptr && other->area != nullptr ? other->area->getCollideObject() : nullptr;
  if (object == nullptr) return;
  // Stored before any death or hit animation starts, because both are placed at this point.
  hitPoint = other->hitPoint;
  if (!object->stopsBullets || row == nullptr || m_info == nullptr) return;
  playIfAny(row->hitSfx);
  ++hits;
  // With pierceCount 3, hits one and two play the passing animation and the third kills; with 1
  // the first hit kills. A count of 0 means hits never end the bullet, only its lifetime does.
  if (m_info->pierceCount != 0 && hits >= m_info->pierceCount) {
    goDie(CollideObjectDieEvent::createFoeDieEvent(object));
  } else {
    doActionCollide(object);
  }
}

int CollideBullet::_hitZ(const CollideObject* other) const {
  const int own = getLocalZOrder() + kZAbove;
  // Puts the effect above both objects: a bullet at 40 and a target at 55 give 65.
  return other != nullptr ? std::max(other->getLocalZOrder() + kZAbove, own) : own;
}

void CollideBullet::doActionCollide(CollideObject* other) {
  const bool scatter = m_info != nullptr && m_info->scatter;
  const int effect = scatter ? row->damageDieAnim : row->hitEffect;
  // A scatter bullet shows its damage death effect even on a passing hit and turns it only if the
  // row says so; other bullets always turn theirs.
  doAnimCollideOrDie(effect, hitPoint, _hitZ(other), !scatter || row->rotateHitAnim);
}

void CollideBullet::updateZOrderByY() {
  const float height = m_info != nullptr ? m_info->height : 0.f;
  // A lower y gives a higher order, so nearer objects cover farther ones: height 600 and y 200
  // give 430.
  setLocalZOrder(static_cast<int>(height - getPositionY()) + kZOffset);
}

void CollideBullet::onDieByNaturl(const std::shared_ptr<CollideObjectDieEvent>& event) {
  CollideObject::onDieByNaturl(event);
  doActionDie(event);
}

void CollideBullet::onDieByFoe(const std::shared_ptr<CollideObjectDieEvent>& event) {
  CollideObject::onDieByFoe(event);
  doActionDie(event);
}

bool CollideBullet::fastRefreshNearestOpponentRoleDistancePos() {
  // Cleared first, so a false return leaves no role. The distance, centre and direction keep their
  // old values then and count only after true. A nearest target that is not a role, such as a
  // block, also gives false.
  nearestRole = nullptr;
  if (m_collideArea == nullptr) return false;
  const CollideArea::NearestTarget nearest = m_collideArea->getNearestTarget();
  CollideObject* object = nearest.area != nullptr ? nearest.area->getCollideObject() : nullptr;
  if (object == nullptr || object->asRole() == nullptr) return false;
  nearestRole = object;
  nearestRoleDistance = nearest.distance;
  nearestRoleCentre = nearest.centre;
  nearestRoleDirection = nearest.direction;
  return true;
}

void CollideBullet::setTargetPos(const brio::Vec2& point) {
  m_targetPos = point;
  setMoveUnitAngleByDestination(point);
}

void CollideBullet::openSight() {
  // With seek bits 0 the area's search cannot change its target; a non-zero value lets it do so
  // while the countdown lasts.
  if (m_collideArea != nullptr) m_collideArea->setSeekBits(1);
}

void CollideBullet::doActionDie(const std::shared_ptr<CollideObjectDieEvent>& event) {
  if (event == nullptr || row == nullptr) return;
  if (event->type == CollideDieType_Naturl) {
    // A natural end plays at the bullet's own centre, since there may have been no hit; a death by
    // a foe uses the stored hit point and is ordered above that foe.
    doAnimCollideOrDie(row->naturalDieAnim, getCenterPos(), getLocalZOrder() + kZAbove, row->rotateHitAnim);
  } else if (event->type == CollideDieType_Foe) {
    doAnimCollideOrDie(row->damageDieAnim, hitPoint, _hitZ(event->getFoe()), row->rotateHitAnim);
  }
}

void CollideBullet::doAnimCollideOrDie(int effectId, const brio::Vec2& position, int z, bool turn) {
  // Stays null when nothing is played, so callers can tell whether there is a sprite.
  hitAnimNode = nullptr;
  brio::Animate* animate = EffectStaticInfo::getFrameAction(effectId);
  if (animate == nullptr || getParent() == nullptr) return;
  brio::Sprite* sprite = brio::Sprite::create();
  sprite->setPosition(position);
  float scale = m_info != nullptr ? m_info->hitScale : 1.f;
  // The factors multiply: hitScale 1.5 and changedHitScale 2 give 3.
  if (isCriticalBullet()) scale *= row->changedHitScale;
  sprite->setScale(scale);
  // The angle is negated for the node's rotation: a heading of (0, 1) is 90 degrees and is set as
  // -90.
  if (turn) sprite->setRotation(-std::atan2(m_moveUnit.y, m_moveUnit.x) * kDegrees);
  // Added to the parent, not the bullet, so that the animation outlives the bullet; the sprite
  // removes itself when it has played.
  getParent()->addChild(sprite, z);
  sprite->runAction(brio::Sequence::create(animate, brio::RemoveSelf::create(true)));
  hitAnimNode = sprite;
  playIfAny(row->dieSfx);
}
