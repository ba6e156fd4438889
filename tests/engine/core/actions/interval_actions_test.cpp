#include "engine/core/action_interval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "action_test_support.h"
#include "engine/core/action_composite.h"

namespace brio::testing {
namespace {

// One action on a prepared node: its state half-way and at the end of a 1 s run in frames of 0.25 s.
struct Case {
  std::string name;
  std::function<void(Node*)> prepare;
  std::function<Action*()> make;
  std::function<void(const Node*)> checkHalfWay;
  std::function<void(const Node*)> checkEnd;
};

class IntervalActionTest : public ActionTest {
 protected:
  // Each case on a node of its own.
  void runAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Node* n = addNode();
      c.prepare(n);
      n->runAction(c.make());
      frames(2, 0.25f);
      c.checkHalfWay(n);
      frames(2, 0.25f);
      c.checkEnd(n);
      EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
  }
};

void noPreparation(Node*) {}

using Check = std::function<void(const Node*)>;

// Both scale factors or both skew angles: exactly (Is) or within float rounding (Near).
Check scaleIs(float x, float y) {
  return [=](const Node* n) {
    EXPECT_EQ(n->getScaleX(), x);
    EXPECT_EQ(n->getScaleY(), y);
  };
}
Check scaleNear(float x, float y) {
  return [=](const Node* n) {
    EXPECT_FLOAT_EQ(n->getScaleX(), x);
    EXPECT_FLOAT_EQ(n->getScaleY(), y);
  };
}
Check skewIs(float x, float y) {
  return [=](const Node* n) {
    EXPECT_EQ(n->getSkewX(), x);
    EXPECT_EQ(n->getSkewY(), y);
  };
}
Check skewNear(float x, float y) {
  return [=](const Node* n) {
    EXPECT_FLOAT_EQ(n->getSkewX(), x);
    EXPECT_FLOAT_EQ(n->getSkewY(), y);
  };
}
// The turn around y and the 2D rotation (around z), within float rounding.
Check turnNear(float y, float z) {
  return [=](const Node* n) {
    EXPECT_FLOAT_EQ(n->getRotation3D().y, y);
    EXPECT_FLOAT_EQ(n->getRotation(), z);
  };
}

// A symmetric curve: half-way at 1/8 of the end plus 3/8 of each control point.
const BezierConfig kArch = {Vec2(0, 80), Vec2(100, 80), Vec2(100, 0)};

TEST_F(IntervalActionTest, ToActionsPassTheMiddleAndEndExactlyOnTheirTarget) {
  runAll({
      {"MoveTo", [](Node* n) { n->setPosition(10, 20); }, [] { return MoveTo::create(1.f, Vec2(110.3f, -20.7f)); },
       [](const Node* n) { expectNear(n->getPosition(), Vec2(60.15f, -0.35f)); },
       [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110.3f, -20.7f)); }},
      {"ScaleTo uniform", noPreparation, [] { return ScaleTo::create(1.f, 3.f); }, scaleNear(2.f, 2.f),
       scaleIs(3.f, 3.f)},
      {"ScaleTo x and y", [](Node* n) { n->setScale(2.f); }, [] { return ScaleTo::create(1.f, 2.f, 0.5f); },
       scaleNear(2.f, 1.25f), scaleIs(2.f, 0.5f)},
      {"SkewTo", [](Node* n) { n->setSkewX(10.f); }, [] { return SkewTo::create(1.f, 30.f, -20.f); },
       skewNear(20.f, -10.f), skewIs(30.f, -20.f)},
      // 127.5 rounds to 128.
      {"FadeTo", [](Node* n) { n->setOpacity(0); }, [] { return FadeTo::create(1.f, 255); },
       [](const Node* n) { EXPECT_EQ(n->getOpacity(), 128); }, [](const Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
      {"FadeOut", [](Node* n) { n->setOpacity(200); }, [] { return FadeOut::create(1.f); },
       [](const Node* n) { EXPECT_EQ(n->getOpacity(), 100); }, [](const Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
      {"FadeIn", [](Node* n) { n->setOpacity(55); }, [] { return FadeIn::create(1.f); },
       [](const Node* n) { EXPECT_EQ(n->getOpacity(), 155); }, [](const Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
      {"TintTo", [](Node* n) { n->setColor(Color3B(0, 100, 255)); }, [] { return TintTo::create(1.f, 200, 100, 55); },
       [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(100, 100, 155)); },
       [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(200, 100, 55)); }},
      // One hop of height 40 peaks half-way, above the straight line.
      {"JumpTo", [](Node* n) { n->setPosition(0, 10); }, [] { return JumpTo::create(1.f, Vec2(100, 30), 40.f, 1); },
       [](const Node* n) { expectNear(n->getPosition(), Vec2(50, 60)); },
       [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 30)); }},
      {"BezierTo", noPreparation, [] { return BezierTo::create(1.f, kArch); },
       [](const Node* n) { expectNear(n->getPosition(), Vec2(50, 60)); },
       [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 0)); }},
      {"DelayTime", [](Node* n) { n->setPosition(5, 5); }, [] { return DelayTime::create(1.f); },
       [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 5)); },
       [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 5)); }},
  });
}

TEST_F(IntervalActionTest, ByActionsAddTheirChangeToTheStart) {
  runAll({
      {"MoveBy", [](Node* n) { n->setPosition(10, 20); }, [] { return MoveBy::create(1.f, Vec2(100, -40)); },
       [](const Node* n) { expectNear(n->getPosition(), Vec2(60, 0)); },
       [](const Node* n) { expectNear(n->getPosition(), Vec2(110, -20)); }},
      {"ScaleBy", [](Node* n) { n->setScale(2.f, 4.f); }, [] { return ScaleBy::create(1.f, 3.f, 0.5f); },
       scaleNear(4.f, 3.f), scaleNear(6.f, 2.f)},
      {"RotateBy two turns", [](Node* n) { n->setRotation(30.f); }, [] { return RotateBy::create(1.f, 720.f); },
       [](const Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 390.f); },
       [](const Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 750.f); }},
      {"RotateBy 3D", noPreparation, [] { return RotateBy::create(1.f, Vec3(0, 180, 90)); }, turnNear(90.f, 45.f),
       turnNear(180.f, 90.f)},
      {"SkewBy", [](Node* n) { n->setSkewY(5.f); }, [] { return SkewBy::create(1.f, 10.f, 10.f); }, skewNear(5.f, 10.f),
       skewNear(10.f, 15.f)},
      // Channels stop at 0 and 255 instead of wrapping.
      {"TintBy", [](Node* n) { n->setColor(Color3B(100, 250, 10)); }, [] { return TintBy::create(1.f, 50, 20, -100); },
       [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(125, 255, 0)); },
       [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(150, 255, 0)); }},
      // Two hops: on the line half-way, landing on the end.
      {"JumpBy", [](Node* n) { n->setPosition(10, 10); }, [] { return JumpBy::create(1.f, Vec2(100, 0), 30.f, 2); },
       [](const Node* n) { expectNear(n->getPosition(), Vec2(60, 10)); },
       [](const Node* n) { expectNear(n->getPosition(), Vec2(110, 10)); }},
      {"BezierBy", [](Node* n) { n->setPosition(100, 100); }, [] { return BezierBy::create(1.f, kArch); },
       [](const Node* n) { expectNear(n->getPosition(), Vec2(150, 160)); },
       [](const Node* n) { expectNear(n->getPosition(), Vec2(200, 100)); }},
  });
}

TEST_F(IntervalActionTest, JumpPeaksAtItsHeightInTheMiddleOfEachHop) {
  node->setPosition(0, 0);
  node->runAction(JumpBy::create(1.f, Vec2(80, 0), 50.f, 2));
  std::vector<float> heights;
  for (int i = 0; i < 8; ++i) {
    frames(1, 0.125f);
    heights.push_back(node->getPositionY());
  }
  const std::vector<float> expected = {37.5f, 50.f, 37.5f, 0.f, 37.5f, 50.f, 37.5f, 0.f};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(heights[i], expected[i], 1e-3f) << "frame " << i;
  expectNear(node->getPosition(), Vec2(80, 0));
}

// The 2D turn and each 3D axis take the shorter way round and end exactly on the asked angle.
TEST_F(IntervalActionTest, RotateToTurnsTheShorterWayAndEndsOnTheAskedAngle) {
  struct Turn {
    float start, target, halfWay;
  };
  const std::vector<Turn> turns = {
      {350.f, 10.f, 360.f}, {10.f, 350.f, 0.f},   {0.f, 270.f, -45.f},
      {0.f, 180.f, 90.f},   {720.f, 90.f, 765.f}, {-30.f, 30.f, 0.f},
  };
  for (const Turn& turn : turns) {
    SCOPED_TRACE(::testing::Message() << turn.start << " to " << turn.target);
    Node* n = addNode();
    n->setRotation(turn.start);
    n->runAction(RotateTo::create(1.f, turn.target));
    frames(2, 0.25f);
    EXPECT_FLOAT_EQ(n->getRotation(), turn.halfWay);
    frames(2, 0.25f);
    EXPECT_EQ(n->getRotation(), turn.target);
  }

  // A card flip around y, from the back (180) to the front (360 is 0 the short way).
  node->setRotation3D(Vec3(0, 180, 0));
  node->runAction(RotateTo::create(1.f, Vec3(0, 360, 0)));
  frames(2, 0.25f);
  EXPECT_FLOAT_EQ(node->getRotation3D().y, 270.f);
  frames(2, 0.25f);
  EXPECT_EQ(node->getRotation3D(), Vec3(0, 360, 0));
}

TEST_F(IntervalActionTest, ByActionsOnOnePropertyAddUp) {
  node->runAction(Spawn::create(MoveBy::create(1.f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 50)),
                                ScaleBy::create(1.f, 2.f), ScaleBy::create(1.f, 2.f), RotateBy::create(1.f, 90.f),
                                RotateBy::create(1.f, 45.f), TintBy::create(1.f, -60, 0, 0),
                                TintBy::create(1.f, -40, 0, 0)));
  frames(2, 0.25f);
  expectNear(node->getPosition(), Vec2(50, 50));
  // Code that moves the node while a MoveBy runs keeps its change.
  node->setPosition(node->getPosition() + Vec2(0, 1000));
  frames(2, 0.25f);
  expectNear(node->getPosition(), Vec2(100, 1050));
  EXPECT_NEAR(node->getScaleX(), 4.f, 1e-4f);
  EXPECT_NEAR(node->getScaleY(), 4.f, 1e-4f);
  EXPECT_FLOAT_EQ(node->getRotation(), 135.f);
  EXPECT_EQ(node->getColor(), Color3B(155, 255, 255));
}

TEST_F(IntervalActionTest, BlinkTogglesThenRestoresTheStartVisibility) {
  for (bool startVisible : {true, false}) {
    SCOPED_TRACE(startVisible);
    Node* n = addNode();
    n->setVisible(startVisible);
    n->runAction(Blink::create(1.f, 2));
    std::vector<bool> seen;
    for (int i = 0; i < 8; ++i) {
      frames(1, 0.125f);
      seen.push_back(n->isVisible());
    }
    // Each blink is a hidden half then a shown half; the last frame ends the action and restores.
    const std::vector<bool> expected = {false, true, true, false, false, true, true, startVisible};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(IntervalActionTest, ActionFloatReportsEveryValueUpToTheEnd) {
  std::vector<float> values;
  node->runAction(ActionFloat::create(1.f, 10.f, -10.f, [&values](float v) { values.push_back(v); }));
  frames(5, 0.25f);
  EXPECT_EQ(values, (std::vector<float>{5.f, 0.f, -5.f, -10.f}));
}

TEST_F(IntervalActionTest, ActionFloatMayStopItselfFromItsCallback) {
  int calls = 0;
  Node* n = node;
  ActionFloat* tween = ActionFloat::create(1.f, 0.f, 1.f, [&calls, n](float) {
    ++calls;
    n->stopAllActions();
  });
  node->runAction(tween);
  frames(3, 0.25f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(IntervalActionTest, ZeroDurationCompletesOnItsFirstStep) {
  node->setPosition(0, 0);
  node->runAction(MoveBy::create(0.f, Vec2(7, 8)));
  EXPECT_EQ(node->getPosition(), Vec2(0, 0));
  frames(1, 0.f);
  EXPECT_EQ(node->getPosition(), Vec2(7, 8));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(IntervalActionTest, ALongFrameEndsTheActionOnItsTarget) {
  node->runAction(MoveTo::create(0.5f, Vec2(40, 40)));
  frames(1, 3.f);
  EXPECT_EQ(node->getPosition(), Vec2(40, 40));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(IntervalActionTest, UnusableArgumentsGiveNoActionAndALogLine) {
  const auto& errors = captureErrors();
  const float nan = std::nanf("");
  const std::vector<std::pair<std::string, std::function<Action*()>>> makers = {
      {"negative duration", [] { return MoveBy::create(-1.f, Vec2()); }},
      {"not a number", [nan] { return FadeTo::create(nan, 3); }},
      {"infinite", [] { return DelayTime::create(INFINITY); }},
      {"negative jumps", [] { return JumpBy::create(1.f, Vec2(), 10.f, -1); }},
      {"no tween callback", [] { return ActionFloat::create(1.f, 0.f, 1.f, nullptr); }},
  };
  for (const auto& maker : makers) {
    SCOPED_TRACE(maker.first);
    const size_t before = errors.size();
    EXPECT_EQ(maker.second(), nullptr);
    EXPECT_EQ(errors.size(), before + 1);
  }
}

}  // namespace
}  // namespace brio::testing
