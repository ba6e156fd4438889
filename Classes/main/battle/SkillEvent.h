// One trigger carried to the skills and statuses of a role: its kind, the bullet, attack record or role it is
// about, the acting instance, the frame time, the reversed flag, an alive count and the hurt's amount. A shared
// record with no behaviour. Engine thread.
#pragma once

#include <memory>

#include "main/battle/SkillUnitKey.h"

class BulletDynamicInfo;
class CollideBullet;
class CollideRole;
class SmartBigNum;

class SkillEvent {
 public:
  static std::shared_ptr<SkillEvent> createEvent(int type, CollideBullet* bullet, CollideRole* target);
  static std::shared_ptr<SkillEvent> createTimeEvent(float dt);

  int type = 0;  // SkillTriggerType
  CollideBullet* bullet = nullptr;
  BulletDynamicInfo* bulletInfo = nullptr;  // the record of an attack
  CollideRole* target = nullptr;            // the attacker of a hurt, the killed role, a manual skill's enemy
  SkillBase* source = nullptr;
  float dt = 0.f;
  bool reversed = false;
  int count = 0;                                     // alive companions of an other-alive event
  SmartBigNum* damage = nullptr;                     // a hurt's amount; skills may change it in place
  std::shared_ptr<SkillSetPosition> resumePosition;  // left by a status that removed itself in a time step
};
