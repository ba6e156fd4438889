/*
 * Checks the CollisionTheory tests for circles, polygons, rectangles and nodes with shapes placed
 * just on either side of contact. Polygon pairs run in both orders, so a result that depended on
 * which shape comes first would fail. Touching counts as a collision throughout, except in the
 * rectangle and circle test, which is strict. The projection and rotation helpers are checked on
 * their own, and the node cases then combine boxes, rotation and anchors.
 */
#include "framework/geometry/CollisionTheory.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"

namespace {

using brio::Vec2;
using CT = CollisionTheory;

// Corners run from (x, y) along x first, then along y, so neighbours in the list share an edge.
CT::Polygon square(float x, float y, float side) {
  return {Vec2(x, y), Vec2(x + side, y), Vec2(x + side, y + side), Vec2(x, y + side)};
}

TEST(CollisionTheoryTest, CirclesTouchingCollide) {
  // The centres are 2 apart and the radii add up to 2, so exact contact is a hit.
  EXPECT_TRUE(CT::circleCollision({0, 0, 1}, {2, 0, 1}));
  EXPECT_FALSE(CT::circleCollision({0, 0, 1}, {2.0001f, 0, 1}));
}

TEST(CollisionTheoryTest, PolygonPairs) {
  struct Case {
    const char* what;
    CT::Polygon a;
    CT::Polygon b;
    bool collide;
  } cases[] = {
      {"squares sharing an edge", square(0, 0, 1), square(1, 0, 1), true},
      {"squares 0.01 apart", square(0, 0, 1), square(1.01f, 0, 1), false},
      {"triangle over the square's top edge", square(0, 0, 2), {Vec2(0.5f, 1.9f), Vec2(1.5f, 1.9f), Vec2(1, 3)}, true},
      // Apart only along the normal of the triangle's slanted edge.
      {"square beyond a triangle's slanted edge", {Vec2(0, 0), Vec2(2, 0), Vec2(0, 2)}, square(1.2f, 1.2f, 1), false},
      {"reversed winding", {Vec2(0, 2), Vec2(2, 0), Vec2(0, 0)}, square(0.5f, 0.5f, 0.2f), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CT::polygonCollision(c.a, c.b), c.collide) << c.what;
    EXPECT_EQ(CT::polygonCollision(c.b, c.a), c.collide) << c.what << " (swapped)";
  }
}

TEST(CollisionTheoryTest, DegenerateShapesCollideOnlyWhereTheyTouch) {
  const CT::Polygon point{Vec2(1, 1)};
  const CT::Polygon samePoint{Vec2(1, 1)};
  const CT::Polygon otherPoint{Vec2(5, 5)};
  const CT::Polygon segment{Vec2(0, 0), Vec2(2, 0)};
  const CT::Polygon collinearSegment{Vec2(3, 0), Vec2(4, 0)};
  const CT::Polygon crossingSegment{Vec2(1, -1), Vec2(1, 1)};
  const CT::Polygon empty;

  EXPECT_TRUE(CT::polygonCollision(point, samePoint));
  EXPECT_FALSE(CT::polygonCollision(point, otherPoint));
  EXPECT_TRUE(CT::polygonCollision(point, square(0, 0, 2)));
  EXPECT_FALSE(CT::polygonCollision(otherPoint, square(0, 0, 2)));
  // Both segments lie on y = 0, so their normals cannot part them; the gap from 2 to 3 shows only
  // along their own direction.
  EXPECT_FALSE(CT::polygonCollision(segment, collinearSegment));
  EXPECT_TRUE(CT::polygonCollision(segment, crossingSegment));
  EXPECT_FALSE(CT::polygonCollision(point, segment));
  // A polygon without points hits nothing, not even a circle of radius 100.
  EXPECT_FALSE(CT::polygonCollision(empty, square(0, 0, 2)));
  EXPECT_FALSE(CT::polygonCircleCollision(empty, {0, 0, 100}));
  EXPECT_TRUE(CT::polygonCircleCollision(point, {1.5f, 1, 0.5f}));
  EXPECT_FALSE(CT::polygonCircleCollision(point, {1.6f, 1, 0.5f}));
}

TEST(CollisionTheoryTest, PolygonCircleNearACorner) {
  // Within the square widened by the radius along both edge normals, but apart along the axis from the corner.
  const CT::Polygon sq = square(0, 0, 1);
  // From corner (1, 1) the centre is about 0.71 away, more than 0.6; at (1.4, 1.4) it is about
  // 0.57.
  EXPECT_FALSE(CT::polygonCircleCollision(sq, {1.5f, 1.5f, 0.6f}));
  EXPECT_TRUE(CT::polygonCircleCollision(sq, {1.4f, 1.4f, 0.6f}));
  EXPECT_TRUE(CT::polygonCircleCollision(sq, {0.5f, 0.5f, 0.1f}));
}

TEST(CollisionTheoryTest, RectangleCircleCornerRegion) {
  const CT::Rectangle rect{0, 10, 10, 0};
  EXPECT_TRUE(CT::rectangleCircleCollision(rect, {12, 5, 3}));
  EXPECT_FALSE(CT::rectangleCircleCollision(rect, {13, 5, 3}));         // strict edge test
  // The centre is 2.2 past the corner on both axes, about 3.11 away and beyond radius 3; at (12,
  // 12) it is about 2.83.
  EXPECT_FALSE(CT::rectangleCircleCollision(rect, {12.2f, 12.2f, 3}));  // inside the widened box, beyond the corner
  EXPECT_TRUE(CT::rectangleCircleCollision(rect, {12, 12, 3}));
}

TEST(CollisionTheoryTest, ProjectionsAreNotNormalised) {
  float min = 0, max = 0;
  CT::projectPolygon(Vec2(2, 0), square(1, 0, 1), &min, &max);
  EXPECT_FLOAT_EQ(min, 2);
  EXPECT_FLOAT_EQ(max, 4);
  // The return value is the axis length, 5. The centre projects to 3 + 4 = 7 and the radius is
  // scaled to 2 * 5 = 10, which keeps circles on the same unnormalised scale as polygons.
  EXPECT_FLOAT_EQ(CT::projectCircle(Vec2(3, 4), {1, 1, 2}, &min, &max), 5);
  EXPECT_FLOAT_EQ(min, 7 - 10);
  EXPECT_FLOAT_EQ(max, 7 + 10);
}

TEST(CollisionTheoryTest, GetPolygonRotatesClockwiseAroundTheAnchor) {
  const CT::Polygon p = CT::getPolygon(brio::Rect(0, 0, 2, 2), Vec2(0.5f, 0.5f), 90);
  ASSERT_EQ(p.size(), 4u);
  // (0, 0) turned a quarter clockwise around (1, 1) lands on (0, 2).
  EXPECT_NEAR(p[0].x, 0, 1e-5);
  EXPECT_NEAR(p[0].y, 2, 1e-5);
  EXPECT_NEAR(p[1].x, 0, 1e-5);
  EXPECT_NEAR(p[1].y, 0, 1e-5);
}

TEST(CollisionTheoryTest, NodesUnrotatedUseBoxesRotatedUseRectangles) {
  brio::Node* a = brio::Node::create();
  brio::Node* b = brio::Node::create();
  // Only EXPECT checks stand between these retains and the releases at the end; a failing ASSERT
  // would return early and skip the releases.
  a->retain();
  b->retain();
  a->setContentSize(brio::Size(10, 10));
  b->setContentSize(brio::Size(10, 10));
  a->setAnchorPoint(Vec2(0.5f, 0.5f));
  b->setAnchorPoint(Vec2(0.5f, 0.5f));
  // Box a spans -5 to 5. With b at 12 its box starts at 7, and with b at 10 it starts at 5 and
  // touches.
  a->setPosition(Vec2(0, 0));
  b->setPosition(Vec2(12, 0));
  EXPECT_FALSE(CT::nodeCollision(a, b));
  b->setPosition(Vec2(10, 0));
  EXPECT_TRUE(CT::nodeCollision(a, b));

  // Diagonal neighbours: boxes overlap, but a square turned 45 degrees does not reach the other's corner.
  b->setPosition(Vec2(9, 9));
  // Turned, a reaches about 7.07 along each axis, so its box overlaps b's, which starts at 4.
  // Along the diagonal its side lies on x + y = 7.07, while b's corner (4, 4) gives 8.
  a->setRotation(45);
  EXPECT_TRUE(a->getBoundingBox().intersectsRect(b->getBoundingBox()));
  EXPECT_FALSE(CT::nodeCollision(a, b));

  // b spans 4 to 14 on both axes, so its far corner counts as inside.
  EXPECT_TRUE(CT::nodeContainsPoint(b, Vec2(14, 14)));
  EXPECT_FALSE(CT::nodeContainsPoint(b, Vec2(14.5f, 14)));
  a->release();
  b->release();
}

}  // namespace
