/*
 * Builds battle objects and the parts they are made of: collision shapes, collision areas, role
 * records, skills and bullets. Most object makers hand over to the create of the class in
 * question, while a bullet's class is picked by the move mode in its row. dressFromLayout joins
 * the parts, turning one layout map into a picture and a collision area by way of
 * createCollideShape and createCollideArea.
 */
#include "main/battle/ObjectCreator.h"

#include <string>

#include "editor/layout/EditorJsonMapGroup.h"
#include "engine/core/log.h"
#include "main/battle/CollideBlock.h"
#include "main/battle/CollideBullet.h"
#include "main/battle/CollideBulletInstant.h"
#include "main/battle/CollideEnemy.h"
#include "main/battle/CollideFairy.h"
#include "main/battle/CollideGod.h"
#include "main/battle/CollideHero.h"
#include "main/battle/CollideTornado.h"
#include "main/battle/CollideWall.h"
#include "main/battle/SkillBase.h"
#include "main/data/BulletStaticInfo.h"
#include "main/data/RoleStoringInfo.h"
#include "main/data/SkillStaticInfo.h"
#include "main/data/TableTemplates.h"

// The first letter of "FN" picks the class before the map is loaded into it: a lower-case 'c'
// gives a circle, while an empty or different value gives the base shape.
std::shared_ptr<CollideShape> ObjectCreator::createCollideShape(const VerinValueMap& map) {
  const std::string form = map["FN"].asString();
  std::shared_ptr<CollideShape> shape;
  if (!form.empty() && form[0] == 'c') {
    shape = CollideShapeCircle::create();
  } else {
    shape = CollideShape::create();
  }
  shape->loadFromDataMap(map);
  return shape;
}

std::shared_ptr<CollideArea> ObjectCreator::createCollideArea(std::int16_t force, std::int8_t type,
                                                              const CollideShape* shape) {
  auto area = CollideArea::create();
  area->setObjectType(type);
  // A force outside 1 to 3 is not stored, so the area keeps the one it was created with.
  if (force >= 1 && force <= 3) area->setForce(force);
  if (type == CollideObjectType_Role && force == CollideForce_Enemy) area->setTracking(true);
  // The bits depend on the type alone, not on the force. A type without a case keeps the bits the
  // area was created with and gets no collide record.
  switch (type) {
    case CollideObjectType_Role: area->setBits(1, 6, 1, 1); break;
    case CollideObjectType_Fairy: area->setBits(0, 0, 0, 1); break;
    case CollideObjectType_Bullet:
      area->setBits(2, 5, 0, 0);
      area->enableCollideRecord(0.f);
      break;
    case CollideObjectType_Wall:
      area->setBits(4, 3, 0, 0);
      area->enableCollideRecord(0.5f);
      break;
    case CollideObjectType_Block: area->setBits(1, 2, 1, 0); break;
    default: break;
  }
  // The area gets its own copy, so the caller may drop or reuse its shape afterwards. With null
  // the area keeps whatever shape it was created with.
  if (shape != nullptr) area->setShape(shape->clone());
  return area;
}

CollideWall* ObjectCreator::createWall() { return CollideWall::create(); }
CollideTornado* ObjectCreator::createTornado() { return CollideTornado::create(); }
CollideGod* ObjectCreator::createGod() { return CollideGod::create(); }

CollideHero* ObjectCreator::createHero(const std::shared_ptr<CollideRoleRecord>& record) {
  return CollideHero::create(record);
}

CollideEnemy* ObjectCreator::createEnemy(const std::shared_ptr<CollideRoleRecord>& record) {
  return CollideEnemy::create(record);
}

CollideFairy* ObjectCreator::createFairy(const std::shared_ptr<CollideRoleRecord>& record) {
  return CollideFairy::create(record);
}

CollideBlock* ObjectCreator::createBlock(const std::shared_ptr<SkillDynamicInfo>& skillInfo) {
  return CollideBlock::create(skillInfo);
}

std::shared_ptr<SkillBase> ObjectCreator::createSkill(const std::shared_ptr<SkillDynamicInfo>& skillInfo) {
  return SkillBase::create(skillInfo);
}

// Returns null for missing info, a missing row or an unknown move mode, so callers must check the
// result. Modes 1 and 2 share a class and differ only in the flag passed to it.
CollideBullet* ObjectCreator::createBullet(const std::shared_ptr<BulletDynamicInfo>& info) {
  if (info == nullptr || info->row == nullptr) return nullptr;
  switch (info->row->moveMode) {
    case 0: return CollideBullet::create(info);
    case 1: return CollideBulletInstant::create(info, false);
    case 2: return CollideBulletInstant::create(info, true);
    default:
      brio::logInfo("ObjectCreator", "bullet row %d has move mode %d: no bullet", info->row->id, info->row->moveMode);
      return nullptr;
  }
}

// Takes formulaHP and formulaDP as they stand and recomputes nothing, so they must be up to date
// before the call.
std::shared_ptr<CollideRoleRecord> ObjectCreator::createRoleRecord(const RoleStoringInfo& role) {
  auto record = std::make_shared<CollideRoleRecord>();
  record->row = role.getStaticInfo();
  record->hitPoints = role.formulaHP;
  record->attackPower = role.formulaDP;
  record->level = role.nowLv.get();
  record->fightingPos = role.fightingPos;
  // Empty slots are dropped and the rest move up: slots {A, null, B} give two ids, with B at index
  // 1, so an index in the record need not match the role's slot.
  for (const SkillStaticInfo* skill : role.skills) {
    if (skill != nullptr) record->skills.push_back(skill->id);
  }
  return record;
}

// The object must not be null. A layout that is not a map counts as one with neither picture nor
// shape.
void ObjectCreator::dressFromLayout(CollideObject* object, const VerinValueMap& layout, std::int16_t force,
                                    std::int8_t type) {
  const VerinValueMap image = layout.isMap() ? TableTemplates::child(layout, "g") : VerinValueMap();
  if (brio::Node* node = image.isMap() ? EditorJsonMapGroup::createNodeFromDataMap(image, true, true) : nullptr) {
    object->addChild(node);
    object->setImage(node);
  }
  const VerinValueMap shapeMap = layout.isMap() ? TableTemplates::child(layout, "a") : VerinValueMap();
  const std::shared_ptr<CollideShape> shape = shapeMap.isMap() ? createCollideShape(shapeMap) : nullptr;
  // The area is set even without a shape, so force and type still reach the object.
  object->setCollideArea(createCollideArea(force, type, shape.get()));
}
