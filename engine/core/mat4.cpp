/*
 * Builds, multiplies, inverts and applies the 4x4 matrices that place nodes. The factories start
 * from the identity and overwrite only the elements they need, so their results can be chained
 * with operator*, where the right-hand factor acts first. inverse() and isInvertible() share one
 * cofactor routine and one test of the determinant, so they agree on which matrices count as
 * singular. The transform functions read the upper three rows and do not divide by w, so they suit
 * affine matrices, not perspective ones.
 */
#include "engine/core/mat4.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brio {
namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Cofactor expansion of the 4x4 inverse; out holds the adjugate, the result is the determinant. The cofactors
// are laid out alike: four terms, then two.
float adjugate(const float* a, float* out) {
  // clang-format off
  out[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  // Cofactor signs alternate like a chessboard, so this one starts with a minus. The cofactors are
  // stored already transposed, which is why inverse() only has to divide by the determinant.
  out[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  out[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  out[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  out[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  out[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  out[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  out[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  out[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  out[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  out[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  out[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  out[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  out[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  out[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  out[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // clang-format on
  return a[0] * out[0] + a[1] * out[4] + a[2] * out[8] + a[3] * out[12];
}

}  // namespace

Mat4::Mat4() { std::memcpy(m, kIdentity, sizeof(m)); }

Mat4::Mat4(const float columnMajor[16]) { std::memcpy(m, columnMajor, sizeof(m)); }

Mat4 Mat4::translation(float x, float y, float z) {
  Mat4 r;
  // Elements 12 to 14 are the last column, which is multiplied by w: it moves points but not
  // directions. The order of factors matters: translation(10, 0) * scaling(2, 2) takes x = 3 to
  // 16, the reverse product takes it to 26.
  r.m[12] = x;
  r.m[13] = y;
  r.m[14] = z;
  return r;
}

Mat4 Mat4::scaling(float x, float y, float z) {
  Mat4 r;
  r.m[0] = x;
  r.m[5] = y;
  r.m[10] = z;
  return r;
}

Mat4 Mat4::rotationX(float radians) {
  Mat4 r;
  const float c = std::cos(radians), s = std::sin(radians);
  r.at(1, 1) = c;
  r.at(1, 2) = -s;
  r.at(2, 1) = s;
  r.at(2, 2) = c;
  return r;
}

Mat4 Mat4::rotationY(float radians) {
  Mat4 r;
  const float c = std::cos(radians), s = std::sin(radians);
  r.at(0, 0) = c;
  r.at(0, 2) = s;
  // The minus is below the diagonal here, unlike in the x and z forms: a quarter turn takes the x
  // axis to -z. Swapping the signs would turn the other way.
  r.at(2, 0) = -s;
  r.at(2, 2) = c;
  return r;
}

Mat4 Mat4::rotationZ(float radians) {
  Mat4 r;
  const float c = std::cos(radians), s = std::sin(radians);
  r.at(0, 0) = c;
  r.at(0, 1) = -s;
  r.at(1, 0) = s;
  r.at(1, 1) = c;
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  // The loops write all 16 elements, so filling in the identity first would be wasted. A separate
  // result is needed because operator*= assigns back to a factor that is still being read.
  Mat4 r{Uninitialized{}};
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      // Column c of the product is this matrix applied to column c of o.
      r.m[c * 4 + row] = m[row] * o.m[c * 4] + m[4 + row] * o.m[c * 4 + 1] + m[8 + row] * o.m[c * 4 + 2] +
                         m[12 + row] * o.m[c * 4 + 3];
    }
  }
  return r;
}

// Compares without a tolerance: matrices that differ only by rounding are unequal, and one holding
// a NaN is not equal even to itself.
bool Mat4::operator==(const Mat4& o) const { return std::equal(m, m + 16, o.m); }

Mat4 Mat4::inverse() const {
  float adj[16];
  const float det = adjugate(m, adj);
  // Guards the division below. Elements that overflow or hold a NaN give a non-finite determinant
  // and count as singular too. For scaling(2, 4) the determinant is 8 and adj[0] is 4, so r.m[0]
  // becomes 0.5.
  if (det == 0.f || !std::isfinite(det)) return Mat4();
  Mat4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = adj[i] / det;
  return r;
}

bool Mat4::isInvertible() const {
  float adj[16];
  const float det = adjugate(m, adj);
  return det != 0.f && std::isfinite(det);
}

bool Mat4::isIdentity() const { return std::equal(m, m + 16, kIdentity); }

Vec3 Mat4::transformPoint(const Vec3& p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec2 Mat4::transformPoint(const Vec2& p) const {
  // The point's z counts as 0, so the third column has no part in the result.
  return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
}

Vec2 Mat4::transformVector(const Vec2& v) const { return {m[0] * v.x + m[4] * v.y, m[1] * v.x + m[5] * v.y}; }

Rect Mat4::transformRect(const Rect& r) const {
  // Under rotation any corner can become the outermost one, so all four are tested. A quarter turn
  // by rotationZ takes the rectangle (0, 0, 4, 2) to corners between (-2, 0) and (0, 4), giving
  // (-2, 0, 2, 4).
  const Vec2 corners[4] = {
      transformPoint(Vec2(r.getMinX(), r.getMinY())), transformPoint(Vec2(r.getMaxX(), r.getMinY())),
      transformPoint(Vec2(r.getMinX(), r.getMaxY())), transformPoint(Vec2(r.getMaxX(), r.getMaxY()))};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace brio
