/*
 * Tests clone() by what the copies do. An action is run half way on one node and copied, then the
 * copy runs from the start on a second node prepared alike. Once both have ended, snapshots of the
 * two nodes are compared, so a parameter lost in copying shows up as a different end state. A call
 * action leaves nothing on its node to compare, so a separate test looks at the call itself. The
 * caller owns the reference that clone() returns and releases it once the node runs the copy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "action_test_support.h"
#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"

namespace brio::testing {
namespace {

using CloneTest = ActionTest;

// Everything an action of this module can change on a node.
struct NodeState {
  Vec2 position;
  Vec2 scale;
  Vec3 rotation;
  Vec2 skew;
  uint8_t opacity;
  Color3B color;
  bool visible;
};

NodeState stateOf(const Node* n) {
  const Vec2 scale(n->getScaleX(), n->getScaleY());
  const Vec2 skew(n->getSkewX(), n->getSkewY());
  return {n->getPosition(), scale, n->getRotation3D(), skew, n->getOpacity(), n->getColor(), n->isVisible()};
}

// Both nodes must start from the same values, because the By actions end at start plus change.
// Opacity starts between the extremes so that fades show in both directions: from 100, FadeIn and
// FadeOut both have some way to go.
void prepare(Node* n) {
  n->setPosition(10, 20);
  n->setScale(1.5f);
  n->setRotation(15.f);
  n->setOpacity(100);
  n->setColor(Color3B(10, 20, 30));
  n->setVisible(true);
}

// Floats get a tolerance because the two nodes reach their values in separate runs. Opacity, color
// and visibility are discrete and must match exactly.
void expectSameState(const NodeState& a, const NodeState& b) {
  expectNear(a.position, b.position);
  expectNear(a.scale, b.scale);
  EXPECT_NEAR(a.rotation.x, b.rotation.x, 1e-3f);
  EXPECT_NEAR(a.rotation.y, b.rotation.y, 1e-3f);
  EXPECT_NEAR(a.rotation.z, b.rotation.z, 1e-3f);
  expectNear(a.skew, b.skew);
  EXPECT_EQ(a.opacity, b.opacity);
  EXPECT_EQ(a.color, b.color);
  EXPECT_EQ(a.visible, b.visible);
}

// Control points and end of the Bezier actions' curves.
const BezierConfig kCurveBy = {Vec2(0, 10), Vec2(10, 10), Vec2(10, 0)};
const BezierConfig kCurveTo = {Vec2(0, 10), Vec2(10, 10), Vec2(60, 0)};

// The copy of a half-run action, run from the same start on another node, makes the same change as the original and
// does not disturb it.
TEST_F(CloneTest, EveryActionCopiesItsKindAndParametersButNotItsProgress) {
  const std::vector<std::pair<std::string, std::function<FiniteTimeAction*()>>> makers = {
      {"MoveBy", [] { return MoveBy::create(1.f, Vec2(30, -30)); }},
      {"MoveTo", [] { return MoveTo::create(1.f, Vec2(-5, 50)); }},
      {"ScaleTo", [] { return ScaleTo::create(1.f, 2.f, 3.f); }},
      {"ScaleBy", [] { return ScaleBy::create(1.f, 0.5f); }},
      {"RotateTo", [] { return RotateTo::create(1.f, 200.f); }},
      {"RotateTo 3D", [] { return RotateTo::create(1.f, Vec3(10, 180, 0)); }},
      {"RotateBy", [] { return RotateBy::create(1.f, -400.f); }},
      {"RotateBy 3D", [] { return RotateBy::create(1.f, Vec3(0, 90, 45)); }},
      {"SkewTo", [] { return SkewTo::create(1.f, 20.f, 30.f); }},
      {"SkewBy", [] { return SkewBy::create(1.f, -10.f, 5.f); }},
      {"FadeTo", [] { return FadeTo::create(1.f, 20); }},
      {"FadeIn", [] { return FadeIn::create(1.f); }},
      {"FadeOut", [] { return FadeOut::create(1.f); }},
      {"TintTo", [] { return TintTo::create(1.f, 200, 0, 90); }},
      {"TintBy", [] { return TintBy::create(1.f, 40, -20, 100); }},
      {"JumpBy", [] { return JumpBy::create(1.f, Vec2(50, 0), 20.f, 3); }},
      {"JumpTo", [] { return JumpTo::create(1.f, Vec2(0, 0), 20.f, 2); }},
      {"BezierBy", [] { return BezierBy::create(1.f, kCurveBy); }},
      {"BezierTo", [] { return BezierTo::create(1.f, kCurveTo); }},
      {"Blink", [] { return Blink::create(1.f, 3); }},
      {"DelayTime", [] { return DelayTime::create(1.f); }},
      {"Place", [] { return Place::create(Vec2(7, 7)); }},
      {"Hide", [] { return Hide::create(); }},
      {"Show", [] { return Show::create(); }},
      {"ToggleVisibility", [] { return ToggleVisibility::create(); }},
      {"Repeat", [] { return Repeat::create(MoveBy::create(0.25f, Vec2(1, 2)), 4); }},
  };
  for (const auto& maker : makers) {
    SCOPED_TRACE(maker.first);
    Node* first = addNode();
    Node* second = addNode();
    prepare(first);
    prepare(second);
    const RefPtr<FiniteTimeAction> original(maker.second());  // instants are done and dropped after a frame
    original->setTag(12);
    first->runAction(original.get());
    // Half of each timed action's second. Repeat has then done two of its four rounds of 0.25 s,
    // so there is progress that a copy could wrongly take over.
    frames(2, 0.25f);

    FiniteTimeAction* copy = original->clone();
    // typeid gives the dynamic type behind the reference, so a clone() that built an object of a
    // base class would fail here although both sides are seen as FiniteTimeAction.
    const FiniteTimeAction& originalAction = *original;
    EXPECT_EQ(typeid(*copy), typeid(originalAction));
    EXPECT_EQ(copy->getTag(), 12);
    EXPECT_EQ(copy->getTarget(), nullptr);
    EXPECT_FLOAT_EQ(copy->getDuration(), original->getDuration());
    second->runAction(copy);
    copy->release();
    // A timed original needs two of these frames to end, while its copy needs all four to get from
    // 0 to 1 s.
    frames(4, 0.25f);
    expectSameState(stateOf(first), stateOf(second));
  }
}

TEST_F(CloneTest, CallCopiesCallTheSameFunction) {
  std::vector<Node*> calledWith;
  CallFuncN* original = CallFuncN::create([&calledWith](Node* n) { calledWith.push_back(n); });
  CallFuncN* copy = original->clone();
  // The original is never run, so the one recorded call has to come from the copy, with the node
  // the copy runs on.
  node->runAction(copy);
  copy->release();
  frames(1, 0.f);
  EXPECT_EQ(calledWith, std::vector<Node*>{node});
}

}  // namespace
}  // namespace brio::testing
