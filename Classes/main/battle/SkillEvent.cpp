/*
 * Builds shared event records; the time variant goes through the general factory without bullet or
 * target and then adds the frame time.
 */
#include "main/battle/SkillEvent.h"

#include "main/data/SkillStaticInfo.h"

std::shared_ptr<SkillEvent> SkillEvent::createEvent(int type, CollideBullet* bullet, CollideRole* target) {
  auto event = std::make_shared<SkillEvent>();
  event->type = type;
  event->bullet = bullet;
  event->target = target;
  return event;
}

std::shared_ptr<SkillEvent> SkillEvent::createTimeEvent(float dt) {
  auto event = createEvent(SkillTriggerType_Time, nullptr, nullptr);
  event->dt = dt;
  return event;
}
