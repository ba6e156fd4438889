/*
 * Builds death and hit events with their cause set and counts references to the objects they name.
 * Both slots are changed through hold, and the destructor empties them, so a foe or a dying object
 * stays in memory as long as an event names it.
 */
#include "main/battle/CollideObjectDieEvent.h"

#include "main/battle/CollideObject.h"

namespace {

void hold(CollideObject*& slot, CollideObject* object) {
  // Retain comes before release: with the same object in both places, releasing first could
  // destroy it.
  if (object != nullptr) object->retain();
  if (slot != nullptr) slot->release();
  slot = object;
}

template <class Event>
std::shared_ptr<Event> eventOf(int type) {
  return std::make_shared<Event>(type);
}

}  // namespace

CollideObjectDieEvent::~CollideObjectDieEvent() {
  hold(nowOwner, nullptr);
  hold(foe, nullptr);
}

std::shared_ptr<CollideObjectDieEvent> CollideObjectDieEvent::createSystemDieEvent() {
  return eventOf<CollideObjectDieEvent>(CollideDieType_System);
}

std::shared_ptr<CollideObjectDieEvent> CollideObjectDieEvent::createNaturlDieEvent() {
  return eventOf<CollideObjectDieEvent>(CollideDieType_Naturl);
}

std::shared_ptr<CollideObjectDieEvent> CollideObjectDieEvent::createFoeDieEvent(CollideObject* foe) {
  auto event = eventOf<CollideObjectDieEvent>(CollideDieType_Foe);
  event->setFoe(foe);
  return event;
}

void CollideObjectDieEvent::setNowOwner(CollideObject* object) { hold(nowOwner, object); }

void CollideObjectDieEvent::setFoe(CollideObject* object) { hold(foe, object); }

std::shared_ptr<CollideObjectHurtEvent> CollideObjectHurtEvent::createSystemHurtEvent(const SmartBigNum& amount) {
  auto event = eventOf<CollideObjectHurtEvent>(CollideDieType_System);
  event->damage = std::make_unique<SmartBigNum>(amount);
  return event;
}

std::shared_ptr<CollideObjectHurtEvent> CollideObjectHurtEvent::createNaturlHurtEvent(const SmartBigNum& amount) {
  auto event = eventOf<CollideObjectHurtEvent>(CollideDieType_Naturl);
  event->damage = std::make_unique<SmartBigNum>(amount);
  return event;
}

std::shared_ptr<CollideObjectHurtEvent> CollideObjectHurtEvent::createFoeHurtEvent(CollideObject* foe) {
  auto event = eventOf<CollideObjectHurtEvent>(CollideDieType_Foe);
  event->setFoe(foe);
  return event;
}

void CollideObjectHurtEvent::setFoe(CollideObject* object) {
  // The raw bullet and role pointers stay valid because the base holds the foe. A null foe clears
  // both; critical is overwritten only for a bullet and otherwise keeps its value.
  CollideObjectDieEvent::setFoe(object);
  bullet = object != nullptr ? object->asBullet() : nullptr;
  foeRole = object != nullptr ? object->asRole() : nullptr;
  if (bullet != nullptr) critical = object->isCriticalBullet();
}
