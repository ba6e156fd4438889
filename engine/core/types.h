// Plain value types shared by every engine module: points, sizes, rectangles and colours. Units are points.
#pragma once

#include <cmath>
#include <cstdint>

namespace brio {

// A point or an offset, depending on use; the default is the origin.
struct Vec2 {
  float x = 0.f;
  float y = 0.f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // The divisor is not checked: dividing by 0 gives infinities or NaN, so callers must rule it
  // out.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  // Each component reads only its own counterpart, so v += v works; the returned reference allows
  // chaining.
  Vec2& operator+=(const Vec2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(const Vec2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Exact comparison without tolerance, so values that went through different arithmetic may
  // differ in the last bits.
  constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

  // Positive when the vectors point broadly the same way, 0 when perpendicular, negative when
  // opposed: (1, 0) with (0, 1) gives 0.
  constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
  // Signed area of the parallelogram: (1, 0) with (0, 1) gives 1, positive when o lies
  // counter-clockwise from this; swapping the two flips the sign.
  constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
  float length() const { return std::sqrt(x * x + y * y); }
  // Enough for comparing lengths, and spares the square root: (3, 4) gives 25.
  constexpr float lengthSquared() const { return x * x + y * y; }
  float distance(const Vec2& o) const { return (*this - o).length(); }
  // Unit vector in the same direction; the zero vector stays zero.
  Vec2 normalized() const {
    const float len = length();
    // The test avoids a division by zero; (3, 4) has length 5 and becomes (0.6, 0.8).
    return len > 0.f ? Vec2(x / len, y / len) : Vec2();
  }
  // Perpendicular, rotated 90 degrees counter-clockwise.
  constexpr Vec2 perp() const { return {-y, x}; }
  // Linear interpolation: this at t = 0, o at t = 1.
  constexpr Vec2 lerp(const Vec2& o, float t) const { return {x + (o.x - x) * t, y + (o.y - y) * t}; }

  static constexpr Vec2 zero() { return {0.f, 0.f}; }
};

// Lets the scalar stand on the left, which a member operator cannot offer.
constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

struct Vec3 {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
  constexpr bool operator!=(const Vec3& o) const { return !(*this == o); }
};

// Nothing keeps the values from going negative; a subtraction can produce a negative width or
// height.
struct Size {
  float width = 0.f;
  float height = 0.f;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}

  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr Size operator/(float s) const { return {width / s, height / s}; }
  constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
  constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
  constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  constexpr bool operator!=(const Size& o) const { return !(*this == o); }
  // True only when both sides are 0: a size of 0 x 10 covers no area but is not zero here.
  constexpr bool isZero() const { return width == 0.f && height == 0.f; }

  static constexpr Size zero() { return {0.f, 0.f}; }
};

// Axis-aligned rectangle: origin is the bottom-left corner (y grows upwards).
struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

  constexpr float getMinX() const { return origin.x; }
  constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
  // The far edge still belongs to the rectangle: x 10 with width 20 gives 30, and containsPoint()
  // accepts 30.
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
  constexpr float getMaxY() const { return origin.y + size.height; }

  // Edges count as inside.
  constexpr bool containsPoint(const Vec2& p) const {
    // A negative width or height puts the minimum above the maximum, so no point is inside.
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  // Touching edges count as an intersection.
  constexpr bool intersectsRect(const Rect& r) const {
    // Two rectangles miss each other only if one lies wholly beyond the other on some axis. Spans
    // 0 to 10 and 10 to 20 meet at 10, so they are not separated on that axis.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
  }
  // Smallest rectangle holding both.
  Rect unionWithRect(const Rect& r) const {
    // An empty rectangle still counts as a point at its origin: Rect() joined with (5, 5, 10, 10)
    // gives (0, 0, 15, 15), not the second one unchanged. Start a running union from the first
    // real rectangle.
    const float minX = std::fmin(getMinX(), r.getMinX());
    const float minY = std::fmin(getMinY(), r.getMinY());
    const float maxX = std::fmax(getMaxX(), r.getMaxX());
    const float maxY = std::fmax(getMaxY(), r.getMaxY());
    // Converts the far corner back to a size, since Rect stores width and height rather than its
    // maximum edges.
    return Rect(minX, minY, maxX - minX, maxY - minY);
  }
  constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
  constexpr bool operator!=(const Rect& o) const { return !(*this == o); }

  static constexpr Rect zero() { return {}; }
};

// Colour without alpha, one byte per channel from 0 to 255; the default is white.
struct Color3B {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;

  constexpr Color3B() = default;
  constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
  constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
};

// Same byte range plus alpha, where 255 is opaque; the default is opaque white.
struct Color4B {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;

  constexpr Color4B() = default;
  constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Adds an alpha to a plain colour and leaves its channels unscaled.
  constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
  constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

// Colour with float channels in [0, 1].
struct Color4F {
  float r = 1.f;
  float g = 1.f;
  float b = 1.f;
  float a = 1.f;

  constexpr Color4F() = default;
  // Values are stored as given, without clamping, so the caller keeps them within range.
  constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Dividing by 255 maps 255 to exactly 1 and 128 to about 0.502. Being explicit, it keeps byte
  // colours from turning into float colours unnoticed.
  constexpr explicit Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
  // a_ is already a float from 0 to 1 and is not divided; a byte opacity must be divided by 255
  // first, as the fade overlay does.
  constexpr explicit Color4F(const Color3B& c, float a_ = 1.f)
      : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(a_) {}
  // Exact float comparison: it suits copied colours better than ones computed in different ways.
  constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }
};

}  // namespace brio
