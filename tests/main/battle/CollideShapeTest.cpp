#include "main/battle/CollideShape.h"

#include <gtest/gtest.h>

#include <string>

#include <rapidjson/document.h>

#include "main/battle/ObjectCreator.h"
#include "support/log_capture.h"

namespace {

// A shape made by the object factory from a node map given as JSON text.
std::shared_ptr<CollideShape> shapeOf(const std::string& json) {
  static rapidjson::Document doc;  // the shape keeps no view of it
  doc.Parse(json.c_str());
  return ObjectCreator::createCollideShape(VerinValueMap(doc));
}

void expectNear(const brio::Vec2& p, float x, float y, const std::string& what) {
  EXPECT_NEAR(p.x, x, 1e-3f) << what;
  EXPECT_NEAR(p.y, y, 1e-3f) << what;
}

TEST(CollideShape, FormsFromTheNodeMap) {
  struct Case {
    const char* map;
    int kind;
    std::size_t vertices;
    float radius;
  };
  const Case cases[] = {
      {R"({"FN": "point", "X": "3", "Y": "4", "SW": "40"})", 0, 1, 0.f},  // 'p': a point whatever SW says
      {R"({"FN": "line", "SW": "40", "SH": "0"})", 0, 2, 20.f},
      {R"({"FN": "line", "SW": "0", "SH": "30"})", 0, 2, 15.f},
      {R"({"FN": "box", "SW": "40", "SH": "10"})", 0, 4, 20.f},
      {R"({"FN": "box"})", 0, 1, 0.f},
      {R"({"FN": "circle", "X": "1", "Y": "2", "SW": "50"})", 1, 0, 25.f},
      {R"({"FN": "c"})", 1, 0, 0.f},
      {R"({"FN": "Circle", "SW": "50", "SH": "20"})", 0, 4, 25.f},  // a capital C is no circle
  };
  for (const Case& c : cases) {
    const std::shared_ptr<CollideShape> shape = shapeOf(c.map);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getKind(), c.kind) << c.map;
    EXPECT_EQ(shape->getLocalVertices().size(), c.vertices) << c.map;
    EXPECT_FLOAT_EQ(shape->getRadius(), c.radius) << c.map;
    EXPECT_EQ(shape->getWorldVertices(), shape->getLocalVertices()) << c.map;
    EXPECT_TRUE(shape->isDirty());
  }
}

TEST(CollideShape, GeometryTurnsClockwiseAboutTheOrigin) {
  const auto vertical = shapeOf(R"({"FN": "line", "X": "10", "Y": "20", "SH": "30"})");
  expectNear(vertical->getLocalVertices()[1], 10.f, 50.f, "a height alone turns 90 degrees further");
  expectNear(vertical->getLocalCentre(), 10.f, 35.f, "the mean of the vertices");

  const auto box = shapeOf(R"({"FN": "box", "X": "10", "Y": "20", "SW": "40", "SH": "10", "AG": "90"})");
  const std::vector<brio::Vec2>& v = box->getLocalVertices();
  expectNear(v[0], 10.f, 20.f, "the origin");
  expectNear(v[1], 10.f, -20.f, "(X + SW, Y) turned clockwise");
  expectNear(v[2], 20.f, -20.f, "(X + SW, Y + SH)");
  expectNear(v[3], 20.f, 20.f, "(X, Y + SH)");
  expectNear(box->getCentreOffset(), 15.f, 0.f, "the centre offset starts at the local centre");

  const auto circle = std::static_pointer_cast<CollideShapeCircle>(shapeOf(R"({"FN": "c", "X": "1", "Y": "2",
    "SW": "50", "AG": "45"})"));
  expectNear(circle->getLocalCentre(), 1.f, 2.f, "a circle's centre");
  EXPECT_FLOAT_EQ(circle->getCircle().r, 25.f);
}

TEST(CollideShape, ABrokenMapIsLoggedAndGivesNoGeometry) {
  const kri_test::LogCapture log;
  const auto polygon = ObjectCreator::createCollideShape(VerinValueMap());
  EXPECT_TRUE(polygon->getLocalVertices().empty());
  const auto circle = CollideShapeCircle::create();
  circle->loadFromDataMap(VerinValueMap());
  EXPECT_FLOAT_EQ(circle->getRadius(), 0.f);
  EXPECT_EQ(log.count({"CollideShape.cpp function:loadFromDataMap"}), 2);
}

}  // namespace
