// A battle bullet: flies towards a target point (the instant kinds land on it at once), hits roles and blocks of
// the other side, may pierce several of them, plays hit and end animations, and dies of its lifetime or of its last
// hit. All bullets of one attack share one BulletDynamicInfo. A short-lived bullet (an alive duration below 0.05 s)
// lives for three steps. Walls absorb bullets themselves. Engine thread.
#pragma once

#include <memory>

#include "main/battle/BulletDynamicInfo.h"
#include "main/battle/CollideObject.h"

class BulletStaticInfo;

class CollideBullet : public CollideObject {
 public:
  static constexpr float kShortLived = 0.05f;
  static constexpr float kGraceFrames = 3.f;

  // A bullet of the record (null without one or without its row), side and critical flag from it.
  static CollideBullet* create(const std::shared_ptr<BulletDynamicInfo>& info);
  ~CollideBullet() override;
  // The bare record binding the fighting roles build on: no row parts, no area.
  bool initWithInfo(const std::shared_ptr<BulletDynamicInfo>& info);
  virtual bool initWithStaticInfo(const BulletStaticInfo* row);
  virtual bool initWithDynamicInfo(const std::shared_ptr<BulletDynamicInfo>& info);

  CollideBullet* asBullet() override { return this; }
  bool isCriticalBullet() const override { return m_info != nullptr && m_info->critical; }
  void onExit() override;
  bool updateOnAlive(float dt) override;
  void onCollide(CollideSide* other) override;
  void updateZOrderByY() override;
  void onDieByNaturl(const std::shared_ptr<CollideObjectDieEvent>& event) override;
  void onDieByFoe(const std::shared_ptr<CollideObjectDieEvent>& event) override;

  virtual bool fastRefreshNearestOpponentRoleDistancePos();
  // Flies towards point.
  virtual void setTargetPos(const brio::Vec2& point);
  // The bullet starts tracking the nearest role.
  virtual void openSight();
  virtual void doActionDie(const std::shared_ptr<CollideObjectDieEvent>& event);
  virtual void doActionCollide(CollideObject* other);
  // Plays the effect row's animation once at position on the parent; none for an id without one.
  virtual void doAnimCollideOrDie(int effectId, const brio::Vec2& position, int z, bool turn);

  const brio::Vec2& getTargetPos() const { return m_targetPos; }
  BulletDynamicInfo* getInfo() const { return m_info.get(); }
  const std::shared_ptr<BulletDynamicInfo>& getSharedInfo() const { return m_info; }
  CollideRole* getOwnerRole() const { return m_info != nullptr ? m_info->owner : nullptr; }

  const BulletStaticInfo* row = nullptr;
  int hits = 0;
  float lifeTime = 0.f;
  float graceFrames = 0.f;
  CollideObject* nearestRole = nullptr;
  float nearestRoleDistance = 0.f;
  brio::Vec2 nearestRoleCentre;
  brio::Vec2 nearestRoleDirection;
  brio::Vec2 hitPoint;
  brio::Node* hitAnimNode = nullptr;  // in the node tree, not owned

 protected:
  int _hitZ(const CollideObject* other) const;

 private:
  std::shared_ptr<BulletDynamicInfo> m_info;
  CollideRole* m_ownerRole = nullptr;  // retained until the bullet leaves the scene
  brio::Vec2 m_targetPos;
};
