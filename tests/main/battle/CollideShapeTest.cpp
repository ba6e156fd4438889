/*
 * Builds collision shapes from node maps written as JSON text and checks their forms, their local
 * geometry, their placed world geometry and their overlap in pairs. shapeOf parses a map and lets
 * the factory pick the form, giving a shape that is still dirty; placed adds a transform and the
 * refresh that the world geometry waits for. Turns are clockwise, so at 90 degrees an offset (dx,
 * dy) becomes (dy, -dx). Where a test needs the circle's own data it casts the shared pointer
 * down, which holds only for maps whose form begins with a small c.
 */
#include "main/battle/CollideShape.h"

#include <gtest/gtest.h>

#include <string>

#include <rapidjson/document.h>

#include "main/battle/ObjectCreator.h"
#include "support/log_capture.h"

namespace {

// A shape made by the object factory from a node map given as JSON text.
std::shared_ptr<CollideShape> shapeOf(const std::string& json) {
  // Each call parses into this one document and replaces the previous tree, so nothing that still
  // points into the tree may outlive the next call.
  static rapidjson::Document doc;  // the shape keeps no view of it
  doc.Parse(json.c_str());
  return ObjectCreator::createCollideShape(VerinValueMap(doc));
}

// The tolerance is needed because a turn goes through sine and cosine, which leave small rounding
// errors even at 90 or 180 degrees.
void expectNear(const brio::Vec2& p, float x, float y, const std::string& what) {
  EXPECT_NEAR(p.x, x, 1e-3f) << what;
  EXPECT_NEAR(p.y, y, 1e-3f) << what;
}

TEST(CollideShape, FormsFromTheNodeMap) {
  struct Case {
    const char* map;
    // 0 is a form made of vertices, 1 is a circle, which has a radius and no vertices.
    int kind;
    std::size_t vertices;
    // Half the longer side in these rows: the 40 by 10 box gives 20, not half its diagonal.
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
    // A fatal check, because the lines after it dereference the shape.
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getKind(), c.kind) << c.map;
    EXPECT_EQ(shape->getLocalVertices().size(), c.vertices) << c.map;
    EXPECT_FLOAT_EQ(shape->getRadius(), c.radius) << c.map;
    // Before any transform the world vertices equal the local ones, yet the shape already counts
    // as dirty.
    EXPECT_EQ(shape->getWorldVertices(), shape->getLocalVertices()) << c.map;
    EXPECT_TRUE(shape->isDirty());
  }
}

TEST(CollideShape, GeometryTurnsClockwiseAboutTheOrigin) {
  // With SW absent the second vertex is (X, Y + SH) = (10, 20 + 30), and the mean of 20 and 50
  // puts the centre at y 35.
  const auto vertical = shapeOf(R"({"FN": "line", "X": "10", "Y": "20", "SH": "30"})");
  expectNear(vertical->getLocalVertices()[1], 10.f, 50.f, "a height alone turns 90 degrees further");
  expectNear(vertical->getLocalCentre(), 10.f, 35.f, "the mean of the vertices");

  // The pivot is (10, 20). The corner offset (40, 0) turns into (0, -40) and lands on (10, -20);
  // (40, 10) turns into (10, -40) and lands on (20, -20).
  const auto box = shapeOf(R"({"FN": "box", "X": "10", "Y": "20", "SW": "40", "SH": "10", "AG": "90"})");
  const std::vector<brio::Vec2>& v = box->getLocalVertices();
  expectNear(v[0], 10.f, 20.f, "the origin");
  expectNear(v[1], 10.f, -20.f, "(X + SW, Y) turned clockwise");
  expectNear(v[2], 20.f, -20.f, "(X + SW, Y + SH)");
  expectNear(v[3], 20.f, 20.f, "(X, Y + SH)");
  expectNear(box->getCentreOffset(), 15.f, 0.f, "the centre offset starts at the local centre");

  // The 45 degrees leave the centre alone, since a circle's centre is itself the point it turns
  // about.
  const auto circle = std::static_pointer_cast<CollideShapeCircle>(shapeOf(R"({"FN": "c", "X": "1", "Y": "2",
    "SW": "50", "AG": "45"})"));
  expectNear(circle->getLocalCentre(), 1.f, 2.f, "a circle's centre");
  EXPECT_FLOAT_EQ(circle->getCircle().r, 25.f);
}

TEST(CollideShape, ABrokenMapIsLoggedAndGivesNoGeometry) {
  const kri_test::LogCapture log;
  const auto polygon = ObjectCreator::createCollideShape(VerinValueMap());
  EXPECT_TRUE(polygon->getLocalVertices().empty());
  // Created and loaded by hand, because an empty map has no FN that could ask the factory for a
  // circle. The two loads together make the two log entries counted below.
  const auto circle = CollideShapeCircle::create();
  circle->loadFromDataMap(VerinValueMap());
  EXPECT_FLOAT_EQ(circle->getRadius(), 0.f);
  EXPECT_EQ(log.count({"CollideShape.cpp function:loadFromDataMap"}), 2);
}

// A shape placed at position with angle, refreshed.
std::shared_ptr<CollideShape> placed(const std::string& json, float x, float y, float angle = 0.f) {
  std::shared_ptr<CollideShape> shape = shapeOf(json);
  shape->setTransform(brio::Vec2(x, y), angle);
  // A new shape is dirty from the start, so this refresh has work to do even when the transform is
  // zero.
  shape->checkToRefreshShape();
  return shape;
}

TEST(CollideShape, PlacingTurnsTheWorldGeometryClockwiseAboutThePosition) {
  // The centre offset (20, 5) turns into (5, -20), which gives (105, 30) when added to the
  // position.
  const auto box = placed(R"({"FN": "box", "SW": "40", "SH": "10"})", 100.f, 50.f, 90.f);
  EXPECT_FALSE(box->isDirty());
  const std::vector<brio::Vec2>& w = box->getWorldVertices();
  expectNear(w[0], 100.f, 50.f, "the origin stays");
  expectNear(w[1], 100.f, 10.f, "(40, 0) turned clockwise");
  expectNear(w[2], 110.f, 10.f, "(40, 10)");
  expectNear(box->getCenterPos(), 105.f, 30.f, "position + the turned centre");

  box->setTransform(brio::Vec2(100.f, 50.f), 90.f);
  EXPECT_FALSE(box->isDirty()) << "an unchanged transform keeps the geometry";
  // A new position is enough to make the shape dirty, although the angle stays at 90.
  box->setTransform(brio::Vec2(0.f, 0.f), 90.f);
  EXPECT_TRUE(box->isDirty());

  // Half a turn takes the offset (10, 0) to (-10, 0), so the centre lies at 100 - 10 = 90.
  const auto circle = std::static_pointer_cast<CollideShapeCircle>(
      placed(R"({"FN": "circle", "X": "10", "SW": "8"})", 100.f, 50.f, 180.f));
  EXPECT_NEAR(circle->getCircle().x, 90.f, 1e-3f);
  EXPECT_NEAR(circle->getCircle().y, 50.f, 1e-3f);
}

TEST(CollideShape, OverlapOfEveryPairOfForms) {
  const char* box = R"({"FN": "box", "SW": "20", "SH": "20"})";
  const char* circle = R"({"FN": "circle", "SW": "20"})";
  const char* point = R"({"FN": "p"})";
  const char* segment = R"({"FN": "line", "SW": "20"})";
  const char* broken = "[1]";  // not a node map: no vertices
  // A box or segment placed at x spans x to x + 20, while the circle is centred on x with radius
  // 10. Contact therefore begins at 20 between two boxes but at 10 between a circle and the box's
  // left edge, and touching counts as overlap.
  const struct {
    const char* a;
    float ax;
    const char* b;
    float bx;
    bool overlap;
  } cases[] = {
      {box, 0.f, box, 20.f, true},                                           // touching edges
      {box, 0.f, box, 20.5f, false},                                         //
      {circle, 0.f, circle, 20.f, true},                                     // centres exactly r1 + r2 apart
      {circle, 0.f, circle, 20.01f, false}, {circle, 0.f, box, 10.f, true},  // the circle reaches the box's left edge
      {box, 10.f, circle, 0.f, true},                                        // the same, asked the other way
      {box, 10.5f, circle, 0.f, false},                                      //
      {point, 5.f, box, 0.f, true},                                          // a point inside a box
      {point, 5.f, point, 5.f, true},                                        // two points on one spot
      {segment, 0.f, point, 10.f, true},                                     // a point on a segment
      {segment, 0.f, circle, 30.f, true},                                    // the segment's end on the circle
      {broken, 0.f, box, 0.f, false},                                        // no vertices: never collides
      {circle, 0.f, broken, 0.f, false},
  };
  for (const auto& c : cases) {
    const kri_test::LogCapture log;
    const auto a = placed(c.a, c.ax, 0.f);
    const auto b = placed(c.b, c.bx, 0.f);
    EXPECT_EQ(a->checkCollide(*b), c.overlap) << c.a << " at " << c.ax << " with " << c.b << " at " << c.bx;
  }
}

TEST(CollideShape, FlipScaleAndCloneChangeOnlyTheirOwnGeometry) {
  const auto box = placed(R"({"FN": "box", "X": "10", "SW": "20", "SH": "10"})", 0.f, 0.f);
  // Taken before the flip, so the copy keeps the box from x 10 to 30 while the original moves to
  // -30 to -10.
  const std::shared_ptr<CollideShape> copy = box->clone();
  box->flipInX();
  EXPECT_TRUE(box->isDirty()) << "the next test uses the mirrored vertices, also without a move";
  // (-15, 5) lies inside the mirrored box only. No refresh is called between the flip and the
  // check.
  const auto probe = placed(R"({"FN": "p", "X": "-15", "Y": "5"})", 0.f, 0.f);
  EXPECT_TRUE(box->checkCollide(*probe));
  EXPECT_FALSE(copy->checkCollide(*probe)) << "the clone is independent";
  expectNear(box->getCentreOffset(), -20.f, 5.f, "the centre mirrored");

  // The scale works on the mirrored geometry, so the sign of x stays negative and the radius goes
  // from 10 to 5.
  box->setScaleBy(0.5f);
  EXPECT_FALSE(box->isDirty()) << "a scale refreshes at once";
  EXPECT_FLOAT_EQ(box->getRadius(), 5.f);
  expectNear(box->getLocalVertices()[1], -15.f, 0.f, "(-30, 0) halved");

  const auto circle = std::static_pointer_cast<CollideShapeCircle>(shapeOf(R"({"FN": "c", "SW": "10"})"));
  // The radius 5 becomes 15 in both places it can be read, the circle data and getRadius.
  circle->setScaleBy(3.f);
  EXPECT_FLOAT_EQ(circle->getCircle().r, 15.f);
  EXPECT_FLOAT_EQ(circle->getRadius(), 15.f);
  EXPECT_EQ(circle->clone()->getKind(), 1);
}

TEST(CollideShape, ScaleRequestsMultiplyUntilTaken) {
  const auto shape = CollideShape::create();
  EXPECT_EQ(shape->getPendingScale(), 0.f);
  // 0 means that no scale is pending, so the first request has to be stored as it is: multiplying
  // it into 0 would lose it. The second then gives 0.5 * 3 = 1.5, and taking the value sets it
  // back to 0.
  shape->requestScale(0.5f);
  shape->requestScale(3.f);
  EXPECT_FLOAT_EQ(shape->takePendingScale(), 1.5f) << "a second request before the pass keeps the first";
  EXPECT_EQ(shape->getPendingScale(), 0.f);
}

}  // namespace
