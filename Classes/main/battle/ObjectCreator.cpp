#include "main/battle/ObjectCreator.h"

#include <string>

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
  if (force >= 1 && force <= 3) area->setForce(force);
  if (type == CollideObjectType_Role && force == CollideForce_Enemy) area->setTracking(true);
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
  if (shape != nullptr) area->setShape(shape->clone());
  return area;
}
