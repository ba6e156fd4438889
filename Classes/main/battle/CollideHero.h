// A deployed hero of the player: stands in its team slot behind the wall, shoots at enemies in range, can be tapped,
// takes hits only in the attack phase, keeps its last hit point as the last living hero up to stage 12, and lies
// greyed out on the field when it dies until it is revived. Engine thread.
#pragma once

#include <functional>
#include <memory>

#include "main/battle/CollideRole.h"

namespace brio {
class EventListenerTouchOneByOne;
}

class CollideHero : public CollideRole {
 public:
  static constexpr int kLastHeroLockStage = 12;

  static CollideHero* create(const std::shared_ptr<CollideRoleRecord>& record);

  bool initWithStroingInfo(const std::shared_ptr<CollideRoleRecord>& record) override;
  void onExit() override;
  void updatePosition(float dt) override { (void)dt; }
  bool updateOnAlive(float dt) override;
  bool doHurt(const std::shared_ptr<CollideObjectHurtEvent>& event) override;
  bool isHpOneLocked() override;
  bool goDie(const std::shared_ptr<CollideObjectDieEvent>& event) override;
  void onDieByNaturl(const std::shared_ptr<CollideObjectDieEvent>& event) override;
  void onDieByFoe(const std::shared_ptr<CollideObjectDieEvent>& event) override;
  bool doRevive() override;

  // Once: a swallowing touch listener that runs fn when the hero is tapped while no button is pressed.
  virtual void enableTouchListener(const std::function<void(CollideHero*)>& fn);
  virtual void disableTouchListener();
  // Whether a touch at the world point begins on the hero (inside the skeleton's content size).
  bool isTouchOnHero(const brio::Vec2& world) const;

  brio::EventListenerTouchOneByOne* touchListener = nullptr;

 private:
  void _lieDead(const std::shared_ptr<CollideObjectDieEvent>& event);
};
