// An ice-wall block placed by a skill for the player's side: it stops enemy bullets, loses hit points to them (a
// critical bullet's record is multiplied by its critical multiplier on every block it hits, and keeps the product)
// and vanishes with its layout's death animation. Engine thread.
#pragma once

#include <functional>
#include <memory>

#include "framework/tables/VerinValueMap.h"
#include "main/battle/CollideObject.h"
#include "main/data/SmartBigNum.h"

class CollideBullet;
class SkillDynamicInfo;
class SkillStaticInfo;

class CollideBlock : public CollideObject {
 public:
  static constexpr int kDeathZ = 10;
  using DieCallback = std::function<void(const std::shared_ptr<CollideObjectDieEvent>&)>;
  static void setOnCollideBlockDieCallback(const DieCallback& callback) { m_onCollideBlockDieCallback = callback; }
  static DieCallback m_onCollideBlockDieCallback;

  // Null without a skill record.
  static CollideBlock* create(const std::shared_ptr<SkillDynamicInfo>& skillInfo);

  using CollideObject::init;
  virtual bool init(const std::shared_ptr<SkillDynamicInfo>& skillInfo);
  void onEnterTransitionDidFinish() override;
  void onCollide(CollideSide* other) override;
  void onDieByNaturl(const std::shared_ptr<CollideObjectDieEvent>& event) override;
  void onDieByFoe(const std::shared_ptr<CollideObjectDieEvent>& event) override;
  // True when the block died of it.
  virtual bool doHurt(const std::shared_ptr<CollideObjectHurtEvent>& event);
  virtual void doActionDie();
  virtual void onCollideWithBullet(CollideBullet* bullet);
  // The bullet's amount, or null for a miss.
  virtual const SmartBigNum* calculateBulletDamage(CollideBullet* bullet);

  VerinValueMap layoutMap;
  SmartBigNum hp;
  const SkillStaticInfo* skillRow = nullptr;
  std::shared_ptr<SkillDynamicInfo> skillInfo;

 private:
  // The show's layout callback "remove" takes the block off its parent.
  void _removeWhenShown(brio::Node* show);
};
