/*
 * Steps a battle object through its frames: update copies the battle's time scale, sorts the node
 * by height and, while the object is alive, moves it and then puts the collision shape where the
 * node now is. Entering the scene pushes the area to the pool, and leaving it asks for the area's
 * removal. goDie switches the object off and passes the event to one of three endings, which start
 * the actions that take the node out of the tree.
 */
#include "main/battle/CollideObject.h"

#include <cmath>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/render/particle_system.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/CollidePool.h"
#include "main/data/UserInfo.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kEndingSeconds = 0.5f;

// The node turned about its y axis: a y rotation of 0 becomes 180, anything else 0.
void turnAboutY(brio::Node* node) {
  const brio::Vec3 r = node->getRotation3D();
  node->setRotation3D(brio::Vec3(r.x, r.y == 0.f ? 180.f : 0.f, r.z));
}

}  // namespace

BattleEnvironment* CollideObject::m_battleEnvironment = nullptr;
UserInfo* CollideObject::m_userInfo = nullptr;
CollidePool* CollideObject::m_collidePool = nullptr;
EditorJsonMapGroup* CollideObject::m_editorJsonMapGroup = nullptr;

void CollideObject::initBattleEnvironment() {
  m_battleEnvironment = BattleEnvironment::getInstance();
  m_userInfo = UserInfo::getInstance();
  m_collidePool = CollidePool::getInstance();
  // Reads the group through m_userInfo, so that pointer has to be set first.
  m_editorJsonMapGroup = &m_userInfo->getEditorJsonMapGroup();
}

CollideObject* CollideObject::create() { return brio::createAutoreleased<CollideObject>(); }

bool CollideObject::init() {
  if (!brio::Node::init()) return false;
  deathCause = CollideDieType_System;
  scheduleUpdate();
  return true;
}

void CollideObject::onEnterTransitionDidFinish() {
  brio::Node::onEnterTransitionDidFinish();
  if (!pushToPoolOnEnter || !m_collideArea) return;
  // Placed before the push, so the first pass that sees the area finds it at the node's position.
  m_collideArea->setShapeTransform(getPosition(), getRotation());
  CollidePool* pool = m_collidePool != nullptr ? m_collidePool : CollidePool::getInstance();
  pool->pushBackCollideArea(m_collideArea);
}

void CollideObject::onExit() {
  if (m_collideArea) m_collideArea->requireThreadDeleteSelf();
  brio::Node::onExit();
}

void CollideObject::update(float dt) {
  // The scale is taken first so that this frame's step already uses it: dt 0.02 at scale 2 lives
  // 0.04 s.
  updateIndirectNowTimeScale();
  updateZOrderByY();
  if (alive) updateOnAlive(dt * indirectTimeScale);
}

bool CollideObject::updateOnAlive(float dt) {
  aliveTime += dt;
  updatePosition(dt);
  if (m_collideArea) m_collideArea->setShapeTransform(getPosition(), getRotation());
  return true;
}

brio::Vec2 CollideObject::getCenterPos() {
  m_centre = getPosition() + getLocalCenterPos();
  return m_centre;
}

brio::Vec2 CollideObject::getLocalCenterPos() const {
  return m_collideArea ? m_collideArea->getCentreOffset() : brio::Vec2();
}

void CollideObject::setMoveUnitAngleByDestination(const brio::Vec2& p) {
  const brio::Vec2 d = p - getPosition();
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // Guards the division when p is the current position. From (10, 10) to (13, 14) the length is 5
  // and the unit (0.6, 0.8).
  m_moveUnit = length > 0.f ? d / length : brio::Vec2();
  refreshAngleByMoveUnitAngleChanged();
}

void CollideObject::setMoveUnitAngle(const brio::Vec2& unit) {
  m_moveUnit = unit;
  refreshAngleByMoveUnitAngleChanged();
}

void CollideObject::scaleObject(float f) {
  // f multiplies the present scale: two calls with 1.5 from a scale of 1 leave scaleFactor at
  // 2.25.
  scaleFactor *= f;
  if (m_image != nullptr) m_image->setScale(m_image->getScaleX() * f, m_image->getScaleY() * f);
  if (m_effect != nullptr) m_effect->setScale(m_effect->getScaleX() * f, m_effect->getScaleY() * f);
  if (m_collideArea) m_collideArea->requestShapeScale(f);
}

void CollideObject::flipInX() {
  flipped = !flipped;
  if (m_image != nullptr) turnAboutY(m_image);
  if (m_effect != nullptr) {
    turnAboutY(m_effect);
    m_effect->setPositionX(-m_effect->getPositionX());
  }
  if (m_collideArea) m_collideArea->flipInX();
}

void CollideObject::updatePosition(float dt) {
  if (!moving) return;
  if (speedBonus != 0.f) {
    speedBonus -= speedBonusDecay * dt;
    // The bonus runs down gradually only when it shares the sign of its decay: 100 with a decay of
    // 50 is 95 after 0.1 s. Once it has crossed 0 it is cleared, or it would go on to push the
    // speed the other way.
    if ((speedBonusDecay > 0.f && speedBonus < 0.f) || (speedBonusDecay <= 0.f && speedBonus > 0.f)) {
      speedBonus = 0.f;
    }
  }
  setPosition(getPosition() + m_moveUnit * (dt * (moveSpeed + speedBonus)));
}

void CollideObject::updateIndirectNowTimeScale() {
  if (m_battleEnvironment == nullptr || m_battleEnvironment->timeScale == indirectTimeScale) return;
  indirectTimeScale = m_battleEnvironment->timeScale;
  onIndirectNowTimeScaleChanged();
}

// Lower objects get the greater order: y 100 gives -100, y 200 gives -200.
void CollideObject::updateZOrderByY() { setLocalZOrder(-static_cast<int>(getPositionY())); }

void CollideObject::refreshAngleByMoveUnitAngleChanged() {
  if (!rotateWithMove) return;
  const float degrees = std::atan2(m_moveUnit.y, m_moveUnit.x) * kDegreesPerRadian;
  // A unit of (0, 1) is 90 degrees: rotation -90, or 90 when flipped.
  setRotation(flipped ? 180.f - degrees : -degrees);
}

bool CollideObject::goDie(const std::shared_ptr<CollideObjectDieEvent>& event) {
  if (!alive || !event) return false;
  deathCause = event->type;
  event->setNowOwner(this);
  // Cleared before the ending runs, so a second goDie from within it returns false; the area goes
  // inactive so that the pool stops pairing it.
  alive = false;
  if (m_collideArea) m_collideArea->setActive(false);
  switch (event->type) {
    case CollideDieType_System: onDieBySystem(event); break;
    case CollideDieType_Naturl: onDieByNaturl(event); break;
    case CollideDieType_Foe: onDieByFoe(event); break;
    default: break;
  }
  return true;
}

void CollideObject::onDieBySystem(const std::shared_ptr<CollideObjectDieEvent>& event) {
  event->setNowOwner(this);
  runAction(brio::RemoveSelf::create(true));
}

void CollideObject::onDieByNaturl(const std::shared_ptr<CollideObjectDieEvent>& event) {
  event->setNowOwner(this);
  if (m_image != nullptr) m_image->setVisible(false);
  // The cast gives null for a missing effect as well as for one that is no particle system; such
  // an effect is left as it is.
  if (auto* particles = dynamic_cast<brio::ParticleSystem*>(m_effect)) particles->stopSystem();
  runAction(brio::Sequence::create(brio::DelayTime::create(kEndingSeconds), brio::RemoveSelf::create(true)));
}

void CollideObject::onDieByFoe(const std::shared_ptr<CollideObjectDieEvent>& event) { onDieByNaturl(event); }

void CollideObject::setCollideArea(const std::shared_ptr<CollideArea>& area) {
  m_collideArea = area;
  if (m_collideArea) m_collideArea->setCollideObject(this);
}
