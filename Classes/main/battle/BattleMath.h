// The small sums the battle objects share: uniform draws from the engine's random engine, unit vectors (a zero
// vector stays zero) and turns about a point. Engine thread (the random engine is the engine thread's).
#pragma once

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/random.h"
#include "engine/core/types.h"

namespace battle_math {

// A uniform integer in [lo, hi]; lo when hi is below it.
inline int uniformInt(int lo, int hi) {
  std::uniform_int_distribution<int> draw(lo, std::max(lo, hi));
  return draw(brio::randomEngine());
}

// A uniform real in [lo, hi).
inline float uniformReal(float lo, float hi) {
  std::uniform_real_distribution<float> draw(lo, hi);
  return draw(brio::randomEngine());
}

inline brio::Vec2 normalised(const brio::Vec2& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  return length > 0.f ? v / length : brio::Vec2();
}

inline brio::Vec2 turnAbout(const brio::Vec2& point, const brio::Vec2& centre, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const brio::Vec2 d = point - centre;
  return brio::Vec2(centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c);
}

}  // namespace battle_math
