// 4x4 float matrix, column-major (element (row r, column c) at m[c * 4 + r]), for node transforms.
#pragma once

#include "engine/core/types.h"

namespace brio {

struct Mat4 {
  float m[16];

  // The identity.
  Mat4();
  // From 16 values in column-major order.
  explicit Mat4(const float columnMajor[16]);
  // Leaves the values unset, for code that writes all 16 next.
  struct Uninitialized {};
  explicit Mat4(Uninitialized) {}

  static Mat4 identity() { return Mat4(); }
  static Mat4 translation(float x, float y, float z = 0.f);
  static Mat4 scaling(float x, float y, float z = 1.f);
  // Rotations by an angle in radians, counter-clockwise when looking down the axis towards the origin.
  static Mat4 rotationX(float radians);
  static Mat4 rotationY(float radians);
  static Mat4 rotationZ(float radians);

  float at(int row, int column) const { return m[column * 4 + row]; }
  float& at(int row, int column) { return m[column * 4 + row]; }

  // this * o: applies o first, then this.
  Mat4 operator*(const Mat4& o) const;
  Mat4& operator*=(const Mat4& o) { return *this = *this * o; }
  // this * o for an o that differs from the identity only in its 2D part (m[0], m[1], m[4], m[5]) and its x/y
  // translation (m[12], m[13]): the same result as operator* with a quarter of the work. Inline: visit() runs it for
  // every moved node.
  Mat4 multiplyFlat(const Mat4& o) const;
  bool operator==(const Mat4& o) const;
  bool operator!=(const Mat4& o) const { return !(*this == o); }

  void translate(float x, float y, float z = 0.f) { *this *= translation(x, y, z); }
  void scale(float x, float y, float z = 1.f) { *this *= scaling(x, y, z); }
  void rotateZ(float radians) { *this *= rotationZ(radians); }

  // The inverse; a singular matrix (e.g. a zero scale) yields the identity and false from isInvertible().
  Mat4 inverse() const;
  bool isInvertible() const;
  bool isIdentity() const;

  // Transforms a point (w = 1). The 2D form drops z after the transform (orthographic view).
  Vec3 transformPoint(const Vec3& p) const;
  Vec2 transformPoint(const Vec2& p) const;
  // Transforms a direction (w = 0).
  Vec2 transformVector(const Vec2& v) const;
  // Smallest axis-aligned rectangle holding the four transformed corners of r.
  Rect transformRect(const Rect& r) const;
};

inline Mat4 Mat4::multiplyFlat(const Mat4& o) const {
  Mat4 r{Uninitialized{}};
  for (int row = 0; row < 4; ++row) {
    const float c0 = m[row], c1 = m[4 + row];
    r.m[row] = c0 * o.m[0] + c1 * o.m[1];
    r.m[4 + row] = c0 * o.m[4] + c1 * o.m[5];
    r.m[8 + row] = m[8 + row];
    r.m[12 + row] = c0 * o.m[12] + c1 * o.m[13] + m[12 + row];
  }
  return r;
}

}  // namespace brio
