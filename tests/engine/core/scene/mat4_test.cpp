#include "engine/core/mat4.h"

#include <gtest/gtest.h>

namespace brio {
namespace {

void expectMatNear(const Mat4& a, const Mat4& b) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-4f) << "element " << i;
}

// A general transform with a 3D part, as a card flip under a scaled, moved parent makes.
Mat4 generalTransform() {
  return Mat4::translation(3.f, -2.f, 1.f) * Mat4::rotationY(0.7f) * Mat4::rotationX(-0.3f) *
         Mat4::scaling(2.f, 0.5f, 1.5f);
}

TEST(Mat4Test, FlatProductMatchesTheFullProduct) {
  Mat4 flat = Mat4::rotationZ(0.4f) * Mat4::scaling(1.5f, -2.f);
  flat.m[12] = 7.f;
  flat.m[13] = -9.f;
  expectMatNear(generalTransform().multiplyFlat(flat), generalTransform() * flat);
}

TEST(Mat4Test, InverseUndoesTheTransformAndSingularGivesIdentity) {
  const Mat4 m = generalTransform();
  expectMatNear(m * m.inverse(), Mat4());
  const Vec3 p(1.f, 2.f, 3.f);
  const Vec3 back = m.inverse().transformPoint(m.transformPoint(p));
  EXPECT_NEAR(back.x, p.x, 1e-4f);
  EXPECT_NEAR(back.y, p.y, 1e-4f);
  EXPECT_NEAR(back.z, p.z, 1e-4f);

  const Mat4 flattened = Mat4::scaling(0.f, 1.f);
  EXPECT_FALSE(flattened.isInvertible());
  EXPECT_TRUE(flattened.inverse().isIdentity());
}

TEST(Mat4Test, RectTransformGivesTheHullOfTheCorners) {
  const Rect r = Mat4::rotationZ(3.14159265f / 4.f).transformRect(Rect(0, 0, 2, 2));
  EXPECT_NEAR(r.origin.x, -1.41421f, 1e-4f);
  EXPECT_NEAR(r.origin.y, 0.f, 1e-4f);
  EXPECT_NEAR(r.size.width, 2.82843f, 1e-4f);
  EXPECT_NEAR(r.size.height, 2.82843f, 1e-4f);
}

}  // namespace
}  // namespace brio
