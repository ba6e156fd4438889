// The base of the battle's bullets as the fighting roles see them: a battle object of type bullet that carries a
// shared attack record and flies towards a target point. The flying, piercing and endings build on it.
// Engine thread.
#pragma once

#include <memory>

#include "main/battle/BulletDynamicInfo.h"
#include "main/battle/CollideObject.h"

class CollideBullet : public CollideObject {
 public:
  // A bullet of the record (null without one), side and critical flag from it.
  static CollideBullet* create(const std::shared_ptr<BulletDynamicInfo>& info);
  bool initWithInfo(const std::shared_ptr<BulletDynamicInfo>& info);

  CollideBullet* asBullet() override { return this; }
  bool isCriticalBullet() const override { return m_info != nullptr && m_info->critical; }
  // Flies towards point.
  virtual void setTargetPos(const brio::Vec2& point);
  const brio::Vec2& getTargetPos() const { return m_targetPos; }
  BulletDynamicInfo* getInfo() const { return m_info.get(); }
  const std::shared_ptr<BulletDynamicInfo>& getSharedInfo() const { return m_info; }
  CollideRole* getOwnerRole() const { return m_info != nullptr ? m_info->owner : nullptr; }

 private:
  std::shared_ptr<BulletDynamicInfo> m_info;
  brio::Vec2 m_targetPos;
};
