/*
 * Clips triangles against convex and concave outlines and judges the output by total area,
 * position and texture coordinates, so the way the clipper splits its pieces doesn't matter.
 * Clipper::begin takes the outline and must succeed before clipTriangle writes its result as a
 * flat list with three vertices per triangle.
 */
#include "engine/skeleton/clipper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brio {
namespace {

float areaOf(const std::vector<ClipVertex>& triangles) {
  float area = 0.f;
  // Adding 2 to i avoids the unsigned wrap that size() - 2 would give for an empty list, which is
  // what a fully clipped triangle may leave.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const ClipVertex &a = triangles[i], &b = triangles[i + 1], &c = triangles[i + 2];
    // Taking the absolute value per triangle ignores winding, and overlapping pieces count twice,
    // so they show up as too large an area.
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
  }
  return area;
}

// Texture coordinates that are a linear function of the position (u = x / 20, v = y / 40), so a cut point's
// coordinates can be checked against where it lies.
ClipVertex at(float x, float y) { return ClipVertex{x, y, x / 20.f, y / 40.f}; }

TEST(ClipperTest, KeepsThePartsOfTrianglesInsideThePolygon) {
  const std::vector<float> square = {0, 0, 10, 0, 10, 10, 0, 10};
  const std::vector<float> squareClockwise = {0, 0, 0, 10, 10, 10, 10, 0};
  // An L: the 10 x 10 square without its top-right 5 x 5 corner (concave).
  const std::vector<float> ell = {0, 0, 10, 0, 10, 5, 5, 5, 5, 10, 0, 10};
  struct Case {
    const char* label;
    const std::vector<float>* polygon;
    ClipVertex a, b, c;
    float area;
  };
  // The triangle across the edge has area 50 and loses the corner (10, 0), (15, 0), (10, 5), which
  // is 12.5. The last triangle contains the whole L, so the L's own 100 - 25 = 75 remains.
  const Case cases[] = {
      {"inside", &square, at(1, 1), at(9, 1), at(1, 9), 32.f},
      {"outside", &square, at(20, 20), at(30, 20), at(20, 30), 0.f},
      {"half across the right edge", &square, at(5, 0), at(15, 0), at(5, 10), 50.f - 12.5f},
      {"clockwise outline", &squareClockwise, at(5, 0), at(15, 0), at(5, 10), 37.5f},
      {"clockwise triangle", &square, at(5, 0), at(5, 10), at(15, 0), 37.5f},
      {"covering a concave outline", &ell, at(-100, -100), at(100, -100), at(0, 100), 75.f},
  };
  for (const Case& c : cases) {
    Clipper clipper;
    // begin() counts points, not floats: the square's 8 floats are 4 points.
    ASSERT_TRUE(clipper.begin(c.polygon->data(), static_cast<int>(c.polygon->size() / 2)));
    std::vector<ClipVertex> out;
    clipper.clipTriangle(c.a, c.b, c.c, &out);
    EXPECT_NEAR(areaOf(out), c.area, 1e-3f) << c.label;
    for (const ClipVertex& v : out) {
      // Holds for cut points too if the clipper interpolates them linearly: a cut at (10, 5) needs
      // u 0.5 and v 0.125.
      EXPECT_NEAR(v.u, v.x / 20.f, 1e-5f) << c.label;
      EXPECT_NEAR(v.v, v.y / 40.f, 1e-5f) << c.label;
      EXPECT_TRUE(v.x >= -1e-4f && v.x <= 10.0001f && v.y >= -1e-4f && v.y <= 10.0001f) << c.label;
    }
  }
}

TEST(ClipperTest, NeedsThreePoints) {
  Clipper clipper;
  // Four floats make two points, which enclose no area, so begin() refuses them and leaves the
  // clipper inactive.
  const float line[] = {0, 0, 10, 10};
  EXPECT_FALSE(clipper.begin(line, 2));
  EXPECT_FALSE(clipper.isActive());
}

}  // namespace
}  // namespace brio
