// A collision shape's node map as the object factory reads it from a layout template: the bytes are the map's JSON
// text. Each shape is placed, scaled, mirrored and tested against a box and a circle, alone and as areas paired by
// one pass of a collision pool without its thread.
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "engine/core/log.h"
#include "main/battle/CollidePool.h"
#include "main/battle/ObjectCreator.h"

namespace {

std::shared_ptr<CollideShape> shapeOf(const char* json) {
  rapidjson::Document doc;
  doc.Parse(json);
  return ObjectCreator::createCollideShape(VerinValueMap(doc));
}

std::shared_ptr<CollideArea> areaOf(const CollideShape& shape, std::int16_t force, std::int8_t type) {
  std::shared_ptr<CollideArea> area = ObjectCreator::createCollideArea(force, type, &shape);
  area->setActive(true);
  area->setShapeTransform(brio::Vec2(100.f, 100.f), 30.f);
  return area;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    brio::setLogLevel(brio::LogLevel::Error);
    return true;
  }();
  (void)quiet;
  static const std::shared_ptr<CollideShape> box = shapeOf(R"({"FN": "b", "SW": "30", "SH": "20", "AG": "15"})");
  static const std::shared_ptr<CollideShape> circle = shapeOf(R"({"FN": "c", "X": "5", "SW": "30"})");
  const std::string text(reinterpret_cast<const char*>(data), size);
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  const std::shared_ptr<CollideShape> shape = ObjectCreator::createCollideShape(VerinValueMap(doc));
  shape->setTransform(brio::Vec2(100.f, 100.f), 45.f);
  for (const auto& other : {box, circle}) {
    const std::shared_ptr<CollideShape> placed = other->clone();
    placed->setTransform(brio::Vec2(105.f, 95.f), 0.f);
    shape->checkCollide(*placed);
    placed->checkCollide(*shape);
  }
  shape->setScaleBy(0.5f);
  shape->flipInX();
  (void)shape->getCenterPos();

  CollidePool pool(CollidePool::Mode::Manual);
  pool.pushBackCollideArea(areaOf(*shape, CollideForce_Player, CollideObjectType_Role));
  pool.pushBackCollideArea(areaOf(*box, CollideForce_Enemy, CollideObjectType_Bullet));
  pool.pushBackCollideArea(areaOf(*circle, CollideForce_Enemy, CollideObjectType_Role));
  pool.handOver();
  pool.runOnePass();
  pool.handOver();
  return 0;
}
