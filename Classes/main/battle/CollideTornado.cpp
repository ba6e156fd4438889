/*
 * Runs a moving wall as a chain of timed actions. The collision area stays off from init() until
 * the wait in startMove() is over; then the sweep begins, and at its end the event goes out before
 * the object dies. The speed set by startMove() also drives the roles that are touched.
 */
#include "main/battle/CollideTornado.h"

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/CollideRole.h"
#include "main/data/GlobalSettings.h"

CollideTornado* CollideTornado::create() {
  auto* tornado = new CollideTornado();
  if (!tornado->init()) {
    delete tornado;
    return nullptr;
  }
  tornado->autorelease();
  return tornado;
}

bool CollideTornado::init() {
  // The object's own initialisation, not the wall's: the tornado has its own layout and no bottom line.
  if (!CollideObject::init()) return false;  // NOLINT(bugprone-parent-virtual-call)
  pushSpread = 0.f;
  _loadLayout(kLayout);
  m_collideArea->setActive(false);
  m_collideArea->enableCollideRecord(0.f);
  return true;
}

void CollideTornado::startMove() {
  const float end = GlobalSettings::GS_SCREEN_WIDTH + kBeyondEdge;
  // From x = -100 to an end of 1700 this is 1800 / 1.4, about 1286 units a second. x is read
  // before the wait, so the object has to stand still until the sweep.
  tornadoSpeed = (end - getPositionX()) / kSweepSeconds;
  auto begin = [this, end]() {
    m_collideArea->setActive(true);
    auto finish = [this]() {
      if (m_battleEnvironment != nullptr) {
        m_battleEnvironment->dispatchBattleEvent(BattleEventType_TornadoFinished, 0, nullptr);
      }
      goDie(CollideObjectDieEvent::createSystemDieEvent());
    };
    runAction(brio::Sequence::create(brio::MoveTo::create(kSweepSeconds, brio::Vec2(end, getPositionY())),
                                     brio::CallFunc::create(finish)));
  };
  runAction(brio::Sequence::create(brio::DelayTime::create(kWaitSeconds), brio::CallFunc::create(begin)));
}

void CollideTornado::onCollideWithRole(CollideRole* role) {
  // Distance is speed times duration, so the role travels at the tornado's own speed.
  role->runAction(brio::MoveTo::create(
      kCarrySeconds, brio::Vec2(role->getPositionX() + tornadoSpeed * kCarrySeconds, role->getPositionY())));
}
