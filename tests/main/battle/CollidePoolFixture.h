// A collision pool without its thread, driven pass by pass on the test thread: areas made by the object factory
// from small shape maps, placed, pushed and handed over as the engine thread does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "main/battle/BattleEnvironment.h"
#include "main/battle/CollidePool.h"
#include "main/battle/ObjectCreator.h"
#include "main/data/GlobalSettings.h"

namespace battle_test {

constexpr const char* kCircle10 = R"({"FN": "circle", "SW": "20"})";
constexpr const char* kPoint = R"({"FN": "p"})";
constexpr const char* kBox20 = R"({"FN": "box", "X": "-10", "Y": "-10", "SW": "20", "SH": "20"})";

inline std::shared_ptr<CollideShape> shapeOf(const std::string& json) {
  rapidjson::Document doc;
  doc.Parse(json.c_str());
  return ObjectCreator::createCollideShape(VerinValueMap(doc));
}

// An active area of the given side and type with its own copy of the shape, its origin at (x, y).
inline std::shared_ptr<CollideArea> areaAt(std::int16_t force, std::int8_t type, float x, float y,
                                           const char* shape = kCircle10) {
  const std::shared_ptr<CollideShape> made = shapeOf(shape);
  std::shared_ptr<CollideArea> area = ObjectCreator::createCollideArea(force, type, made.get());
  area->setActive(true);
  area->setShapeTransform(brio::Vec2(x, y), 0.f);
  return area;
}

class CollidePoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalSettings::GS_SCREEN_WIDTH = 1280.f;
    GlobalSettings::GS_SCREEN_HEIGHT = 640.f;
    m_environment->reset();
  }

  std::shared_ptr<CollideArea> add(std::int16_t force, std::int8_t type, float x, float y,
                                   const char* shape = kCircle10) {
    std::shared_ptr<CollideArea> area = areaAt(force, type, x, y, shape);
    m_pool.pushBackCollideArea(area);
    return area;
  }

  // Hands over seconds of scaled battle time with the pushed areas, runs one pass and hands its collisions over:
  // what the battle logic would dispatch, in list order (it takes them from the end).
  std::vector<CollideInfo> pass(float seconds = 0.f) {
    m_environment->frameDelta = seconds;
    m_pool.handOver();
    m_pool.runOnePass();
    m_pool.handOver();
    std::vector<CollideInfo> found;
    found.swap(m_pool.getHandedOver());
    return found;
  }

  BattleEnvironment* const m_environment = BattleEnvironment::getInstance();
  CollidePool m_pool{CollidePool::Mode::Manual};
};

}  // namespace battle_test
