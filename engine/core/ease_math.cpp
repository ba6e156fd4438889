/*
 * Computes each easing curve from a closed formula, working in float throughout. Curves with
 * inexact ends return t itself at 0 and 1 before the formula runs. The InOut variants rescale t
 * and join two half-size branches at 0.5, and the bounce and elastic families share one helper
 * each. Caller-supplied periods and rates pass through a guard before use.
 */
#include "engine/core/ease_math.h"

#include <cmath>

namespace brio {
namespace ease {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kBackOvershoot = 1.70158f;
// The in-out back curve overshoots as far as the in and out curves do over half the time.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

// The formulas below reach 0 and 1 only up to rounding (or not at all, for the exponential ones); every curve pins
// its two ends.
bool isEnd(float t) { return t == 0.f || t == 1.f; }

// NaN fails every comparison, so the positive test sends it to the default along with zero and
// negatives. elasticWave() divides by the result.
float safePeriod(float period) { return period > 0.f ? period : kDefaultElasticPeriod; }

float safeRate(float rate) { return rate > 0.f ? rate : 1.f; }

// Bounce of the out curve: four parabolic arcs of shrinking height ending at 1.
float bounceTime(float t) {
  // kScale is kWidth squared, which makes neighbouring arcs meet at 1. At t = 1 / 2.75 the first
  // arc gives 1, and the second gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 1. Changing one constant
  // alone opens a jump.
  constexpr float kScale = 7.5625f;
  constexpr float kWidth = 2.75f;
  if (t < 1.f / kWidth) return kScale * t * t;
  if (t < 2.f / kWidth) {
    t -= 1.5f / kWidth;
    return kScale * t * t + 0.75f;
  }
  if (t < 2.5f / kWidth) {
    t -= 2.25f / kWidth;
    return kScale * t * t + 0.9375f;
  }
  t -= 2.625f / kWidth;
  return kScale * t * t + 0.984375f;
}

// Decaying sine of the elastic curves, for u = t - 1 on the way in.
float elasticWave(float u, float period) {
  // The quarter-period shift makes the wave -1 at u = 0, so elasticIn() approaches 1 at its end
  // and elasticOut() starts from 1 - 1 = 0.
  const float shift = period / 4.f;
  return std::sin((u - shift) * 2.f * kPi / period);
}

}  // namespace

float linear(float t) { return t; }

float quadIn(float t) { return t * t; }

float quadOut(float t) { return isEnd(t) ? t : -t * (t - 2.f); }

// Both branches give 0.5 in the middle; 0.25 maps to 0.125 and 0.75 to 0.875.
float quadInOut(float t) {
  if (isEnd(t)) return t;
  if (t < 0.5f) return 2.f * t * t;
  const float u = 1.f - t;
  return 1.f - 2.f * u * u;
}

float sineIn(float t) { return isEnd(t) ? t : 1.f - std::cos(t * kHalfPi); }

float sineOut(float t) { return isEnd(t) ? t : std::sin(t * kHalfPi); }

float sineInOut(float t) { return isEnd(t) ? t : -0.5f * (std::cos(kPi * t) - 1.f); }

float exponentialIn(float t) { return isEnd(t) ? t : std::pow(2.f, 10.f * (t - 1.f)); }

float exponentialOut(float t) { return isEnd(t) ? t : 1.f - std::pow(2.f, -10.f * t); }

float exponentialInOut(float t) {
  if (isEnd(t)) return t;
  const float u = 2.f * t - 1.f;
  if (u < 0.f) return 0.5f * std::pow(2.f, 10.f * u);
  return 0.5f * (2.f - std::pow(2.f, -10.f * u));
}

float backIn(float t) {
  if (isEnd(t)) return t;
  return t * t * ((kBackOvershoot + 1.f) * t - kBackOvershoot);
}

// Peaks at about 1.1 near t = 0.58, then settles back to 1.
float backOut(float t) {
  if (isEnd(t)) return t;
  const float u = t - 1.f;
  return u * u * ((kBackOvershoot + 1.f) * u + kBackOvershoot) + 1.f;
}

float backInOut(float t) {
  if (isEnd(t)) return t;
  constexpr float s = kBackInOutOvershoot;
  float u = 2.f * t;
  if (u < 1.f) return 0.5f * u * u * ((s + 1.f) * u - s);
  // Moves the second half to u in [-1, 0], where the out formula applies; at u = -1 it yields 0.5,
  // matching the first branch.
  u -= 2.f;
  return 0.5f * (u * u * ((s + 1.f) * u + s) + 2.f);
}

float bounceIn(float t) { return isEnd(t) ? t : 1.f - bounceTime(1.f - t); }

float bounceOut(float t) { return isEnd(t) ? t : bounceTime(t); }

float bounceInOut(float t) {
  if (isEnd(t)) return t;
  if (t < 0.5f) return 0.5f * (1.f - bounceTime(1.f - 2.f * t));
  return 0.5f * bounceTime(2.f * t - 1.f) + 0.5f;
}

float elasticIn(float t, float period) {
  if (isEnd(t)) return t;
  const float u = t - 1.f;
  return -std::pow(2.f, 10.f * u) * elasticWave(u, safePeriod(period));
}

float elasticOut(float t, float period) {
  if (isEnd(t)) return t;
  return std::pow(2.f, -10.f * t) * elasticWave(t, safePeriod(period)) + 1.f;
}

float elasticInOut(float t, float period) {
  if (isEnd(t)) return t;
  const float p = safePeriod(period);
  const float u = 2.f * t - 1.f;
  if (u < 0.f) return -0.5f * std::pow(2.f, 10.f * u) * elasticWave(u, p);
  return 0.5f * std::pow(2.f, -10.f * u) * elasticWave(u, p) + 1.f;
}

float rateIn(float t, float rate) { return isEnd(t) ? t : std::pow(t, safeRate(rate)); }

float rateOut(float t, float rate) { return isEnd(t) ? t : std::pow(t, 1.f / safeRate(rate)); }

float rateInOut(float t, float rate) {
  if (isEnd(t)) return t;
  const float r = safeRate(rate);
  const float u = 2.f * t;
  if (u < 1.f) return 0.5f * std::pow(u, r);
  // Mirrors the first half: with rate 2, 0.25 gives 0.125 and 0.75 gives 1 - 0.125 = 0.875.
  return 1.f - 0.5f * std::pow(2.f - u, r);
}

}  // namespace ease
}  // namespace brio
