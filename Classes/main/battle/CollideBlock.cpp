#include "main/battle/CollideBlock.h"

#include <random>

#include "editor/layout/EditorJsonMapGroup.h"
#include "engine/core/action_instant.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/CollideBullet.h"
#include "main/battle/CollidePool.h"
#include "main/battle/ObjectCreator.h"
#include "main/battle/SkillDynamicInfo.h"
#include "main/data/EffectStaticInfo.h"
#include "main/data/SkillStaticInfo.h"
#include "main/data/TableTemplates.h"

namespace {

constexpr const char* kShowKey = "BKRM";

bool isBusy(const brio::Node* node) {
  if (node->getNumberOfRunningActions() != 0) return true;
  for (const brio::Node* child : node->getChildren()) {
    if (isBusy(child)) return true;
  }
  return false;
}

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
  layoutMap = effect != nullptr ? TableTemplates::find(effect->res) : VerinValueMap();
  if (!layoutMap.isMap()) {
    brio::logInfo("CollideBlock", "skill %d names no block layout: the block has no image and no shape",
                  skillRow != nullptr ? skillRow->id : 0);
    return true;
  }
  const VerinValueMap image = TableTemplates::child(layoutMap, "g");
  if (brio::Node* node = image.isMap() ? EditorJsonMapGroup::createNodeFromDataMap(image, true, true) : nullptr) {
    addChild(node);
    setImage(node);
  }
  const VerinValueMap shapeMap = TableTemplates::child(layoutMap, "a");
  const std::shared_ptr<CollideShape> shape = shapeMap.isMap() ? ObjectCreator::createCollideShape(shapeMap) : nullptr;
  setCollideArea(ObjectCreator::createCollideArea(force, CollideObjectType_Block, shape.get()));
  return true;
}

void CollideBlock::onEnterTransitionDidFinish() {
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
  std::uniform_real_distribution<float> draw(0.f, 1.f);
  if (draw(brio::randomEngine()) >= record->hitRate) return nullptr;
  if (record->critical) record->damage *= static_cast<double>(record->critMultiplier);
  return &record->damage;
}

bool CollideBlock::doHurt(const std::shared_ptr<CollideObjectHurtEvent>& event) {
  if (!alive || event == nullptr) return false;
  const SmartBigNum* amount = event->damage.get();
  if (amount == nullptr) amount = calculateBulletDamage(event->bullet);
  if (amount == nullptr) return false;
  hp -= *amount;
  if (hp.isZero() || hp.isNegated()) goDie(event);
  return !alive;
}

void CollideBlock::_removeWhenShown(brio::Node* show) {
  schedule(
      [this, show](float) {
        if (!isBusy(show)) {
          unschedule(kShowKey);
          runAction(brio::RemoveSelf::create(true));
        }
      },
      0.f, kShowKey);
}

void CollideBlock::doActionDie() {
  if (m_image != nullptr) m_image->setVisible(false);
  const VerinValueMap death = layoutMap.isMap() ? TableTemplates::child(layoutMap, "anim_d") : VerinValueMap();
  brio::Node* show = death.isMap() ? EditorJsonMapGroup::createNodeFromDataMap(death, true, true) : nullptr;
  if (show == nullptr) {
    runAction(brio::RemoveSelf::create(true));
    return;
  }
  addChild(show, kDeathZ);
  _removeWhenShown(show);
}

void CollideBlock::onDieByNaturl(const std::shared_ptr<CollideObjectDieEvent>& event) {
  event->setNowOwner(this);
  doActionDie();
  if (m_onCollideBlockDieCallback) m_onCollideBlockDieCallback(event);
}

void CollideBlock::onDieByFoe(const std::shared_ptr<CollideObjectDieEvent>& event) { onDieByNaturl(event); }
