#include "main/battle/CollideBullet.h"

CollideBullet* CollideBullet::create(const std::shared_ptr<BulletDynamicInfo>& info) {
  auto* bullet = new CollideBullet();
  if (!bullet->initWithInfo(info)) {
    delete bullet;
    return nullptr;
  }
  bullet->autorelease();
  return bullet;
}

bool CollideBullet::initWithInfo(const std::shared_ptr<BulletDynamicInfo>& info) {
  if (info == nullptr || !CollideObject::init()) {
    return false;
  }
  m_info = info;
  objectType = CollideObjectType_Bullet;
  force = info->force;
  return true;
}

void CollideBullet::setTargetPos(const brio::Vec2& point) {
  m_targetPos = point;
  setMoveUnitAngleByDestination(point);
}
