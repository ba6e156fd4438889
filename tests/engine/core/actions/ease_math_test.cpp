#include "engine/core/ease_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace brio {
namespace {

struct Curve {
  std::string name;
  std::function<float(float)> fn;
  float midInput;
  float midValue;
};

// Mid values worked out by hand from the curves' definitions.
std::vector<Curve> curves() {
  return {
      {"linear", ease::linear, 0.3f, 0.3f},
      {"quadIn", ease::quadIn, 0.5f, 0.25f},
      {"quadOut", ease::quadOut, 0.5f, 0.75f},
      {"quadInOut", ease::quadInOut, 0.25f, 0.125f},
      {"sineIn", ease::sineIn, 0.5f, 0.2928932f},
      {"sineOut", ease::sineOut, 0.5f, 0.7071068f},
      {"sineInOut", ease::sineInOut, 0.25f, 0.1464466f},
      {"exponentialIn", ease::exponentialIn, 0.5f, 0.03125f},
      {"exponentialOut", ease::exponentialOut, 0.5f, 0.96875f},
      {"exponentialInOut", ease::exponentialInOut, 0.25f, 0.015625f},
      {"backIn", ease::backIn, 0.5f, -0.0876975f},
      {"backOut", ease::backOut, 0.5f, 1.0876975f},
      {"backInOut", ease::backInOut, 0.25f, -0.0996818f},
      {"bounceIn", ease::bounceIn, 0.5f, 0.234375f},
      {"bounceOut", ease::bounceOut, 0.5f, 0.765625f},
      {"bounceInOut", ease::bounceInOut, 0.25f, 0.1171875f},
      {"elasticIn", [](float t) { return ease::elasticIn(t, 0.3f); }, 0.5f, -0.015625f},
      {"elasticOut", [](float t) { return ease::elasticOut(t, 0.3f); }, 0.5f, 1.015625f},
      {"elasticInOut", [](float t) { return ease::elasticInOut(t, 0.3f); }, 0.25f, -0.0078125f},
      {"rateIn", [](float t) { return ease::rateIn(t, 2.f); }, 0.5f, 0.25f},
      {"rateOut", [](float t) { return ease::rateOut(t, 2.f); }, 0.25f, 0.5f},
      {"rateInOut", [](float t) { return ease::rateInOut(t, 2.f); }, 0.25f, 0.125f},
  };
}

TEST(EaseMath, EveryCurveIsExactAtBothEndsAndMatchesItsMidValue) {
  for (const Curve& c : curves()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.fn(0.f), 0.f);
    EXPECT_EQ(c.fn(1.f), 1.f);
    EXPECT_NEAR(c.fn(c.midInput), c.midValue, 1e-5f);
  }
}

// Each Out curve is its In curve turned half a turn; each InOut curve passes through the middle.
TEST(EaseMath, OutCurvesMirrorInCurvesAndInOutCurvesPassTheMiddle) {
  struct Family {
    std::string name;
    std::function<float(float)> in, out, inOut;
  };
  const std::vector<Family> families = {
      {"quad", ease::quadIn, ease::quadOut, ease::quadInOut},
      {"sine", ease::sineIn, ease::sineOut, ease::sineInOut},
      {"exponential", ease::exponentialIn, ease::exponentialOut, ease::exponentialInOut},
      {"back", ease::backIn, ease::backOut, ease::backInOut},
      {"bounce", ease::bounceIn, ease::bounceOut, ease::bounceInOut},
      {"elastic", [](float t) { return ease::elasticIn(t, 0.4f); }, [](float t) { return ease::elasticOut(t, 0.4f); },
       [](float t) { return ease::elasticInOut(t, 0.4f); }},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(f.name);
    for (float t = 0.05f; t < 1.f; t += 0.1f) {
      EXPECT_NEAR(f.out(t), 1.f - f.in(1.f - t), 1e-5f) << "t=" << t;
    }
    EXPECT_NEAR(f.inOut(0.5f), 0.5f, 1e-5f);
  }
}

// The rate curves are power curves: Out undoes In of the same rate.
TEST(EaseMath, RateOutInvertsRateInOfTheSameRate) {
  for (float t = 0.05f; t < 1.f; t += 0.1f) {
    EXPECT_NEAR(ease::rateOut(ease::rateIn(t, 3.f), 3.f), t, 1e-5f) << "t=" << t;
    EXPECT_NEAR(ease::rateInOut(t, 3.f), 1.f - ease::rateInOut(1.f - t, 3.f), 1e-5f) << "t=" << t;
  }
}

TEST(EaseMath, OvershootingCurvesLeaveTheUnitRangeOnTheirWay) {
  EXPECT_LT(ease::backIn(0.2f), 0.f);
  EXPECT_GT(ease::backOut(0.8f), 1.f);
  EXPECT_GT(ease::elasticOut(0.1f, 0.3f), 1.f);
  // Bounce stays inside and touches the end line between its arcs.
  EXPECT_NEAR(ease::bounceOut(1.f / 2.75f), 1.f, 1e-5f);
}

TEST(EaseMath, UnusableParametersFallBackToSaneCurves) {
  for (float bad : {0.f, -2.f, std::nanf("")}) {
    SCOPED_TRACE(bad);
    EXPECT_FLOAT_EQ(ease::elasticOut(0.5f, bad), ease::elasticOut(0.5f, ease::kDefaultElasticPeriod));
    EXPECT_FLOAT_EQ(ease::elasticInOut(0.25f, bad), ease::elasticInOut(0.25f, ease::kDefaultElasticPeriod));
    EXPECT_FLOAT_EQ(ease::rateIn(0.3f, bad), 0.3f);
    EXPECT_FLOAT_EQ(ease::rateOut(0.3f, bad), 0.3f);
    EXPECT_FLOAT_EQ(ease::rateInOut(0.3f, bad), 0.3f);
  }
}

}  // namespace
}  // namespace brio
