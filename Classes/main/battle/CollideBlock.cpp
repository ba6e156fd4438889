/*
 * Turns a skill record into a wall with hit points and carries each bullet hit through to the
 * wall's removal. init takes the hit points from the record and dresses the block from its
 * effect's layout. A collision reaches onCollide, which ignores owners that are not bullets and
 * hands the rest as a hurt event to doHurt. When the points run out, goDie leads to the die
 * handlers, which start the death show and then inform the one callback shared by all blocks.
 */
#include "main/battle/CollideBlock.h"

#include "editor/actions/EditorActionSetting.h"
#include "editor/layout/EditorJsonMapGroup.h"
#include "engine/core/action_instant.h"
#include "engine/core/log.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleMath.h"
#include "main/battle/CollideBullet.h"
#include "main/battle/CollidePool.h"
#include "main/battle/ObjectCreator.h"
#include "main/battle/SkillDynamicInfo.h"
#include "main/data/EffectStaticInfo.h"
#include "main/data/SkillStaticInfo.h"
#include "main/data/TableTemplates.h"

namespace {

constexpr const char* kRemoveCall = "remove";

}  // namespace

CollideBlock::DieCallback CollideBlock::m_onCollideBlockDieCallback;

CollideBlock* CollideBlock::create(const std::shared_ptr<SkillDynamicInfo>& skillInfo) {
  auto* block = new CollideBlock();
  if (!block->init(skillInfo)) {
    delete block;
    return nullptr;
  }
  block->autorelease();
  return block;
}

bool CollideBlock::init(const std::shared_ptr<SkillDynamicInfo>& info) {
  if (info == nullptr || !CollideObject::init()) return false;
  stopsBullets = true;
  force = CollideForce_Player;
  objectType = CollideObjectType_Block;
  skillInfo = info;
  skillRow = info->row();
  hp = info->value;
  const EffectStaticInfo* effect = skillRow != nullptr ? EffectStaticInfo::getStaticInfoByID(skillRow->animEffect[1])
                                                       : nullptr;
  // A missing skill row, effect or layout does not fail init: the block is still created with its
  // hit points.
  layoutMap = effect != nullptr ? TableTemplates::find(effect->res) : VerinValueMap();
  if (!layoutMap.isMap()) {
    brio::logInfo("CollideBlock", "skill %d names no block layout: the block has no image and no shape",
                  skillRow != nullptr ? skillRow->id : 0);
  }
  ObjectCreator::dressFromLayout(this, layoutMap, force, CollideObjectType_Block);
  return true;
}

void CollideBlock::onEnterTransitionDidFinish() {
  // Enemies that have used up their search countdown keep their target, so they need a renewal
  // before they can consider the new block.
  CollideObject::onEnterTransitionDidFinish();
  if (m_battleEnvironment != nullptr) m_battleEnvironment->renewEnemiesSightWhenBlockAppear(this);
}

void CollideBlock::onCollide(CollideSide* other) {
  CollideObject* owner = other != nullptr && other->area != nullptr ? other->area->getCollideObject() : nullptr;
  CollideBullet* bullet = owner != nullptr ? owner->asBullet() : nullptr;
  if (bullet != nullptr) onCollideWithBullet(bullet);
}

void CollideBlock::onCollideWithBullet(CollideBullet* bullet) {
  doHurt(CollideObjectHurtEvent::createFoeHurtEvent(bullet));
}

const SmartBigNum* CollideBlock::calculateBulletDamage(CollideBullet* bullet) {
  BulletDynamicInfo* record = bullet != nullptr ? bullet->getInfo() : nullptr;
  if (record == nullptr) return nullptr;
  // The draw must fall below hitRate: 0.8 against a rate of 0.75 misses. A miss returns before the
  // critical step, so the record stays unchanged.
  if (battle_math::uniformReal(0.f, 1.f) >= record->hitRate) return nullptr;
  if (record->critical) record->damage *= static_cast<double>(record->critMultiplier);
  return &record->damage;
}

bool CollideBlock::doHurt(const std::shared_ptr<CollideObjectHurtEvent>& event) {
  if (!alive || event == nullptr) return false;
  const SmartBigNum* amount = event->damage.get();
  // An amount carried by the event takes precedence, and then neither the hit roll nor the
  // critical multiplier applies.
  if (amount == nullptr) amount = calculateBulletDamage(event->bullet);
  if (amount == nullptr) return false;
  hp -= *amount;
  // Reaching exactly zero kills too: 50 points less 50 is a death.
  if (hp.isZero() || hp.isNegated()) goDie(event);
  return !alive;
}

void CollideBlock::_removeWhenShown(brio::Node* show) {
  EditorActionSetting::setEditorCallFunc(show, kRemoveCall, [this]() { runAction(brio::RemoveSelf::create(true)); });
}

void CollideBlock::doActionDie() {
  if (m_image != nullptr) m_image->setVisible(false);
  const VerinValueMap death = layoutMap.isMap() ? TableTemplates::child(layoutMap, "anim_d") : VerinValueMap();
  brio::Node* show = death.isMap() ? EditorJsonMapGroup::createNodeFromDataMap(death, true, true) : nullptr;
  if (show == nullptr) {
    runAction(brio::RemoveSelf::create(true));
    return;
  }
  // The callback is registered before the show joins the tree. It removes the block itself, and
  // the show goes with it as its child.
  _removeWhenShown(show);
  addChild(show, kDeathZ);
}

void CollideBlock::onDieByNaturl(const std::shared_ptr<CollideObjectDieEvent>& event) {
  event->setNowOwner(this);
  doActionDie();
  if (m_onCollideBlockDieCallback) m_onCollideBlockDieCallback(event);
}

void CollideBlock::onDieByFoe(const std::shared_ptr<CollideObjectDieEvent>& event) { onDieByNaturl(event); }
