// The shared records of a battle object's death (cause, dying object, foe, split flag) and of a hit (adds the
// amount, the bullet or attacking role, critical and lethal flags). The objects they name are retained while held.
// Engine thread.
#pragma once

#include <memory>

#include "main/data/SmartBigNum.h"

class CollideBullet;
class CollideObject;
class CollideRole;

// Causes of a death.
enum CollideDieType : int {
  CollideDieType_System = 0,  // removed by the system: vanishes at once
  CollideDieType_Naturl = 1,  // natural: lifetime over, self-destruction
  CollideDieType_Foe = 2,     // killed by a foe
};

class CollideObjectDieEvent {
 public:
  static std::shared_ptr<CollideObjectDieEvent> createSystemDieEvent();
  static std::shared_ptr<CollideObjectDieEvent> createNaturlDieEvent();
  static std::shared_ptr<CollideObjectDieEvent> createFoeDieEvent(CollideObject* foe);

  CollideObjectDieEvent() = default;
  explicit CollideObjectDieEvent(int dieType) : type(dieType) {}
  virtual ~CollideObjectDieEvent();
  CollideObjectDieEvent(const CollideObjectDieEvent&) = delete;
  CollideObjectDieEvent& operator=(const CollideObjectDieEvent&) = delete;

  // Each releases the object held and retains the new one (null allowed).
  void setNowOwner(CollideObject* object);
  virtual void setFoe(CollideObject* object);
  CollideObject* getNowOwner() const { return nowOwner; }
  CollideObject* getFoe() const { return foe; }

  int type = CollideDieType_System;
  bool split = false;  // a split into pieces, not a real death

 private:
  CollideObject* nowOwner = nullptr;
  CollideObject* foe = nullptr;
};

class CollideObjectHurtEvent : public CollideObjectDieEvent {
 public:
  // A hit of the given amount (copied), by the system or by nature.
  static std::shared_ptr<CollideObjectHurtEvent> createSystemHurtEvent(const SmartBigNum& amount);
  static std::shared_ptr<CollideObjectHurtEvent> createNaturlHurtEvent(const SmartBigNum& amount);
  // A hit by a foe; the receiver works the amount out from the bullet.
  static std::shared_ptr<CollideObjectHurtEvent> createFoeHurtEvent(CollideObject* foe);

  using CollideObjectDieEvent::CollideObjectDieEvent;

  // The base's, then the bullet or role the foe is, and a bullet's critical flag.
  void setFoe(CollideObject* object) override;

  std::unique_ptr<SmartBigNum> damage;  // none: the receiver works it out; negative heals
  CollideBullet* bullet = nullptr;
  CollideRole* foeRole = nullptr;
  bool critical = false;
  bool lethal = true;  // false: leaves at least 1 hit point
};
