/*
 * Tests that the ease wrappers bend the progress of an inner action along their curves. One table
 * pairs each wrapper with the curve function it should follow, and two tests walk through it: one
 * checks the values fed to a tween from 0 to 1, the other checks that clones keep the curve.
 * Because the tween runs from 0 to 1, the value it reports is the eased progress itself and can be
 * compared directly with the curve. The remaining tests cover a curve that goes past 1 around a
 * sequence, and arguments for which create() must return null.
 */
#include "engine/core/action_ease.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "action_test_support.h"
#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"

namespace brio::testing {
namespace {

using EaseActionTest = ActionTest;

// One row of the table: wrap puts the ease under test around an inner action, and curve gives the
// progress expected from it.
struct EaseCase {
  std::string name;
  std::function<ActionEase*(ActionInterval*)> wrap;
  std::function<float(float)> curve;
};

// Where an ease takes a parameter, both halves of its row must use the same number, as
// EaseElasticOut does with 0.45. The default period row leaves the argument out of create(), so it
// pins the default to 0.3.
std::vector<EaseCase> easeCases() {
  return {
      {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, ease::backIn},
      {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, ease::backOut},
      {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, ease::backInOut},
      {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, ease::sineIn},
      {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, ease::sineOut},
      {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, ease::sineInOut},
      {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, ease::bounceIn},
      {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, ease::bounceOut},
      {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, ease::bounceInOut},
      {"EaseQuadraticActionIn", [](ActionInterval* a) { return EaseQuadraticActionIn::create(a); }, ease::quadIn},
      {"EaseQuadraticActionOut", [](ActionInterval* a) { return EaseQuadraticActionOut::create(a); }, ease::quadOut},
      {"EaseQuadraticActionInOut", [](ActionInterval* a) { return EaseQuadraticActionInOut::create(a); },
       ease::quadInOut},
      {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, ease::exponentialIn},
      {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, ease::exponentialOut},
      {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
       ease::exponentialInOut},
      {"EaseElasticIn default period", [](ActionInterval* a) { return EaseElasticIn::create(a); },
       [](float t) { return ease::elasticIn(t, 0.3f); }},
      {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.45f); },
       [](float t) { return ease::elasticOut(t, 0.45f); }},
      {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.6f); },
       [](float t) { return ease::elasticInOut(t, 0.6f); }},
      {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2.5f); },
       [](float t) { return ease::rateIn(t, 2.5f); }},
      {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 3.f); },
       [](float t) { return ease::rateOut(t, 3.f); }},
      {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 2.f); },
       [](float t) { return ease::rateInOut(t, 2.f); }},
  };
}

// Each ease, around a tween from 0 to 1, feeds it its own curve and keeps the inner duration.
TEST_F(EaseActionTest, EveryEaseFeedsItsCurveToTheInnerAction) {
  for (const EaseCase& c : easeCases()) {
    SCOPED_TRACE(c.name);
    std::vector<float> values;
    ActionEase* eased = c.wrap(ActionFloat::create(2.f, 0.f, 1.f, [&values](float v) { values.push_back(v); }));
    ASSERT_NE(eased, nullptr);
    EXPECT_FLOAT_EQ(eased->getDuration(), 2.f);
    Node* n = addNode();
    n->runAction(eased);
    // Frames of 0.5 s on a 2 s action give progress 0.25, 0.5, 0.75 and 1. The fifth frame comes
    // after the end and must not feed another value, hence four values in all.
    frames(5, 0.5f);
    ASSERT_EQ(values.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(values[i], c.curve(0.25f * (i + 1)), 1e-5f) << "step " << i;
    // The last value must be exactly 1 for all curves, so that an eased action ends on its target
    // without rounding error.
    EXPECT_EQ(values[3], 1.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(EaseActionTest, ClonesKeepTheCurveAndItsParameter) {
  for (const EaseCase& c : easeCases()) {
    SCOPED_TRACE(c.name);
    float last = -1.f;
    ActionEase* original = c.wrap(ActionFloat::create(1.f, 0.f, 1.f, [&last](float v) { last = v; }));
    original->setTag(-3);
    ActionEase* copy = original->clone();
    EXPECT_EQ(copy->getTag(), -3);
    // The copy needs an inner action of its own; with a shared one, the two eases would drive the
    // same progress.
    EXPECT_NE(copy->getInnerAction(), original->getInnerAction());
    Node* n = addNode();
    n->runAction(copy);
    copy->release();
    // A quarter of the 1 s duration, so the expected value is the curve at 0.25. A clone that fell
    // back to a default rate or period would give another value for the rows that set their own.
    frames(1, 0.25f);
    EXPECT_NEAR(last, c.curve(0.25f), 1e-5f);
  }
}

// An overshooting ease around a sequence must still run the sequence's call once and end on its end.
TEST_F(EaseActionTest, OvershootingEaseAroundASequenceEndsOnItsEndAndCallsOnce) {
  // The elastic curve rises above 1 and swings back before it settles, so the sequence is driven
  // past its end and back again while the ease is still running. The call at its end must not be
  // repeated by those swings.
  int calls = 0;
  node->setPosition(0, 0);
  node->runAction(
      EaseElasticOut::create(Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 100)),
                                              CallFunc::create([&calls] { ++calls; }))));
  float highestX = 0.f;
  // The sequence lasts 1 s, which is 32 of these frames; the other eight would show a late second
  // call or a move away from the end.
  for (int i = 0; i < 40; ++i) {
    frames(1, 1.f / 32.f);
    highestX = std::max(highestX, node->getPositionX());
  }
  EXPECT_EQ(calls, 1);
  expectNear(node->getPosition(), Vec2(100, 100));
  EXPECT_LE(highestX, 100.001f);  // the first leg is finished, not pushed past its end
}

TEST_F(EaseActionTest, MissingInnerActionOrUnusableRateGivesNoActionAndALogLine) {
  const auto& errors = captureErrors();
  EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
  EXPECT_EQ(EaseElasticOut::create(nullptr, 0.3f), nullptr);
  EXPECT_EQ(EaseIn::create(nullptr, 2.f), nullptr);
  // The inner action is valid here and in the next case, so only the rate, zero or negative, can
  // be the reason for the refusal.
  EXPECT_EQ(EaseOut::create(DelayTime::create(1.f), 0.f), nullptr);
  EXPECT_EQ(EaseInOut::create(DelayTime::create(1.f), -1.f), nullptr);
  // One line for each of the five refused calls.
  EXPECT_EQ(errors.size(), 5u);
}

}  // namespace
}  // namespace brio::testing
