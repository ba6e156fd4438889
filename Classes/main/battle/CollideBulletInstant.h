// A bullet that lands on its target point at once; a chain bullet jumps once more, after its first natural end,
// onto the nearest enemy in sight. Engine thread.
#pragma once

#include <memory>

#include "main/battle/CollideBullet.h"

class CollideBulletInstant : public CollideBullet {
 public:
  static CollideBulletInstant* create(const std::shared_ptr<BulletDynamicInfo>& info, bool chain = false);

  void onEnterTransitionDidFinish() override;
  bool goDie(const std::shared_ptr<CollideObjectDieEvent>& event) override;
  void setTargetPos(const brio::Vec2& point) override;
  void doActionDie(const std::shared_ptr<CollideObjectDieEvent>& event) override;

  bool chain = false;
  int bounces = 0;
};
