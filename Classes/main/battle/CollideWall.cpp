/*
 * Builds a standing wall from a layout and answers contacts: roles are pushed back and flashed,
 * bullets are made to die at a computed hit point. onCollide() finds out what touched the wall and
 * passes it to one of two virtual handlers, which a subclass can replace. The bottom line is a
 * sibling under the same parent, not a child, so the wall has to pass its opacity on and remove
 * the line by hand, on death or on exit.
 */
#include "main/battle/CollideWall.h"

#include <cmath>

#include "editor/layout/EditorJsonMapGroup.h"
#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/log.h"
#include "engine/render/animate.h"
#include "engine/render/sprite.h"
#include "framework/resources/AnimLoader.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleMath.h"
#include "main/battle/CollideBullet.h"
#include "main/battle/CollidePool.h"
#include "main/battle/CollideRole.h"
#include "main/battle/ObjectCreator.h"
#include "main/battle/SkillGlobalManager.h"
#include "main/data/BulletStaticInfo.h"
#include "main/data/GlobalSettings.h"
#include "main/data/TableTemplates.h"

namespace {

constexpr const char* kBottomLineKey = "WBL";
constexpr const char* kHitAnim = "bullet_nor_2_phit";
constexpr float kPushSeconds = 0.2f;
constexpr float kTintSeconds = 0.08f;
constexpr float kLargeRadius = 40.f;

}  // namespace

using battle_math::uniformReal;

CollideWall* CollideWall::create() {
  auto* wall = new CollideWall();
  if (!wall->init()) {
    delete wall;
    return nullptr;
  }
  wall->autorelease();
  return wall;
}

bool CollideWall::_loadLayout(const char* name) {
  objectType = CollideObjectType_Wall;
  force = CollideForce_Player;
  layoutMap = TableTemplates::find(name);
  // A missing layout is only logged. init() ignores the false result, so the wall is still
  // created.
  if (!layoutMap.isMap()) brio::logInfo("CollideWall", "no layout \"%s\": the wall has no image and no shape", name);
  ObjectCreator::dressFromLayout(this, layoutMap, force, CollideObjectType_Wall);
  return layoutMap.isMap();
}

bool CollideWall::init() {
  if (!CollideObject::init()) return false;
  pushSpread = kPushSpread;
  _loadLayout(kLayout);
  // Deferred because the line is added to the wall's parent, and during init() the wall has none
  // yet.
  scheduleOnce([this](float dt) { _checkToCreateBottomLine(dt); }, 0.f, kBottomLineKey);
  return true;
}

void CollideWall::_checkToCreateBottomLine(float dt) {
  (void)dt;
  const VerinValueMap line = layoutMap.isMap() ? TableTemplates::child(layoutMap, "d") : VerinValueMap();
  if (!line.isMap() || getParent() == nullptr || bottomLine != nullptr) return;
  bottomLine = EditorJsonMapGroup::createNodeFromDataMap(line, true, true);
  if (bottomLine == nullptr) return;
  // The wall's own reference keeps the pointer valid even if the parent drops the line first;
  // _releaseBottomLine() gives it back.
  bottomLine->retain();
  bottomLine->setOpacity(getOpacity());
  bottomLine->setPosition(getPosition());
  getParent()->addChild(bottomLine, kBottomLineZ);
}

void CollideWall::setOpacity(std::uint8_t opacity) {
  CollideObject::setOpacity(opacity);
  if (bottomLine != nullptr) bottomLine->setOpacity(opacity);
}

// Reached from both goDie() and onExit(); clearing the pointer makes the second call do nothing.
void CollideWall::_releaseBottomLine() {
  if (bottomLine == nullptr) return;
  if (bottomLine->getParent() != nullptr) bottomLine->removeFromParent();
  bottomLine->release();
  bottomLine = nullptr;
}

void CollideWall::onExit() {
  _releaseBottomLine();
  CollideObject::onExit();
}

bool CollideWall::goDie(const std::shared_ptr<CollideObjectDieEvent>& event) {
  // A refused death keeps the bottom line.
  if (!CollideObject::goDie(event)) return false;
  _releaseBottomLine();
  return true;
}

void CollideWall::onCollide(CollideSide* other) {
  CollideObject* owner = other != nullptr && other->area != nullptr ? other->area->getCollideObject() : nullptr;
  if (owner == nullptr) return;
  if (CollideRole* role = owner->asRole()) {
    onCollideWithRole(role);
  } else if (CollideBullet* bullet = owner->asBullet()) {
    onCollideWithBullet(bullet);
  }
}

void CollideWall::onCollideWithRole(CollideRole* role) {
  const float scale = m_battleEnvironment != nullptr ? m_battleEnvironment->timeScale : 1.f;
  // With moveSpeed 50, time scale 2 and a draw of 150, d is 50 * 0.2 * 2 + 150 = 170. A turn of
  // 0.2618 (15 degrees) makes the push about (164, 44); its length stays 170.
  const float d = role->moveSpeed * 0.2f * scale + static_cast<float>(battle_math::uniformInt(100, 200));
  brio::Vec2 push(d, 0.f);
  if (pushSpread != 0.f) {
    const float a = uniformReal(-pushSpread, pushSpread);
    push = brio::Vec2(d * std::cos(a), d * std::sin(a));
  }
  role->runAction(brio::MoveBy::create(kPushSeconds, push));
  if (!role->noHurtTint && role->skeleton != nullptr) {
    brio::Action* tint = brio::Sequence::create(brio::TintTo::create(kTintSeconds, 255, 255, 0),
                                                brio::TintTo::create(kTintSeconds, 255, 255, 255));
    tint->setTag(CollideRole::kHurtTintTag);
    role->getSkeletonBody()->runAction(tint);
  }
  doAnimRoleHitBack(role);
}

void CollideWall::doAnimRoleHitBack(CollideRole* role) {
  brio::Animate* animate = AnimLoader::getPublicActionFromPublicAnim(kHitAnim);
  if (animate == nullptr) return;
  const std::shared_ptr<CollideShape> shape = role->getCollideArea() != nullptr ? role->getCollideArea()->copyShape()
                                                                                : nullptr;
  brio::Vec2 at;
  // The sprite becomes the role's child, so the point is relative to the role: the left edge of
  // its shape. Offset (0, 60) and radius 30 give (-30, 60).
  if (shape != nullptr) at = shape->getCentreOffset() - brio::Vec2(shape->getRadius(), 0.f);
  brio::Sprite* sprite = brio::Sprite::create();
  sprite->setPosition(at);
  role->addChild(sprite, kHitZ);
  sprite->runAction(brio::Sequence::create(animate, brio::RemoveSelf::create(true)));
}

void CollideWall::onCollideWithBullet(CollideBullet* bullet) {
  const BulletStaticInfo* row = bullet->row;
  const bool explosion = row != nullptr && row->id == CollideRole::kExplosionBullet;
  std::shared_ptr<CollideObjectDieEvent> event;
  // The explosion bullet dies without the wall as its foe and without a hit sound.
  if (explosion) {
    event = CollideObjectDieEvent::createNaturlDieEvent();
  } else {
    event = CollideObjectDieEvent::createFoeDieEvent(this);
    if (row != nullptr && !row->hitSfx.empty()) SkillGlobalManager::playSound(row->hitSfx);
  }
  const std::shared_ptr<CollideShape> shape = bullet->getCollideArea() != nullptr
                                                  ? bullet->getCollideArea()->copyShape()
                                                  : nullptr;
  const float r = shape != nullptr ? shape->getRadius() : 0.f;
  // Radius 60 puts the hit point 40 left of the centre, inside the shape; radius 30 puts it 30 to
  // 50 left, at the edge or beyond. Without a shape r is 0 and the offset lies between 0 and 20.
  const float offset = r >= kLargeRadius ? r / 1.5f : uniformReal(r, r + 20.f);
  const brio::Vec2 c = bullet->getCenterPos();
  // Stored before goDie(), so that whatever the death runs finds it filled in.
  bullet->hitPoint = brio::Vec2(c.x - offset, c.y);
  bullet->goDie(event);
}
