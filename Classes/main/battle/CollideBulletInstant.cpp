/*
 * Makes aiming itself the flight: setting the target moves the bullet and its collision area there
 * immediately. A chain bullet refuses its first natural death in goDie and aims again through the
 * same call.
 */
#include "main/battle/CollideBulletInstant.h"

CollideBulletInstant* CollideBulletInstant::create(const std::shared_ptr<BulletDynamicInfo>& info, bool chain) {
  auto* bullet = new CollideBulletInstant();
  if (!bullet->initWithDynamicInfo(info)) {
    delete bullet;
    return nullptr;
  }
  bullet->chain = chain;
  bullet->autorelease();
  return bullet;
}

void CollideBulletInstant::onEnterTransitionDidFinish() {
  if (chain) openSight();
  CollideBullet::onEnterTransitionDidFinish();
}

bool CollideBulletInstant::goDie(const std::shared_ptr<CollideObjectDieEvent>& event) {
  // The search stands last, so it runs only for a bullet that may still jump. With bounces at 1,
  // the next natural end goes to the base class.
  if (chain && bounces == 0 && event != nullptr && event->type == CollideDieType_Naturl &&
      fastRefreshNearestOpponentRoleDistancePos()) {
    bounces = 1;
    graceFrames = kGraceFrames;
    setTargetPos(nearestRoleCentre);
    return false;
  }
  return CollideBullet::goDie(event);
}

void CollideBulletInstant::setTargetPos(const brio::Vec2& point) {
  CollideBullet::setTargetPos(point);
  setPosition(point);
  // The area holds its own transform and would otherwise stay at the old spot.
  if (m_collideArea != nullptr) m_collideArea->setShapeTransform(getPosition(), getRotation());
}

void CollideBulletInstant::doActionDie(const std::shared_ptr<CollideObjectDieEvent>& event) {
  CollideBullet::doActionDie(event);
  CollideObject* foe = event != nullptr ? event->getFoe() : nullptr;
  if (bounces != 0 && event->type == CollideDieType_Foe && hitAnimNode != nullptr && foe != nullptr) {
    hitAnimNode->setPosition(foe->getCenterPos());
  }
}
