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
