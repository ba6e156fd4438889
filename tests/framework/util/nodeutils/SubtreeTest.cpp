// Subtree operations, re-parenting, world rectangles and rectangle helpers of GameUtils.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "framework/util/GameUtils.h"
#include "support/frames.h"

namespace {

using brio::Node;
using brio::Rect;
using brio::Vec2;

// Children are attached in call order, so the order of these calls in SetUp fixes the depth-first
// order that the name search test depends on. The plain pointer returned does not keep the node
// alive; its parent does.
Node* named(const std::string& name, Node* parent) {
  Node* node = Node::create();
  node->setName(name);
  if (parent != nullptr) parent->addChild(node);
  return node;
}

// The tolerance of 1e-3 absorbs float rounding from scaling and world transforms. Sizes are
// compared with their sign, so a mirrored or negative rectangle has to match as it is, and what
// names the table row on failure.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3f) << what;
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3f) << what;
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f) << what;
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f) << what;
}

// Indices of the fixture's nodes in SubtreeTest::all().
enum : int { kNone = -1, kRoot, kFirst, kDeep, kShield, kUnder, kSecond };

// A running scene holding root{first{deep "x", "SH"{under}}, second "x"}.
class SubtreeTest : public testing::Test {
 protected:
  // The director is reset before the scene is run, so nothing from an earlier test is left in it.
  // The nodes hang under a running scene because actions and timers have to advance when frames
  // are pumped. Both deep and second are named "x" on purpose: the exclusion test needs a name in
  // two branches, and the search test needs two candidates to choose from.
  void SetUp() override {
    brio::Director::resetForTests();
    scene = kri_test::runNewScene();
    root = named("root", scene);
    first = named("first", root);
    deep = named("x", first);
    shield = named("SH", first);
    under = named("under", shield);
    second = named("x", root);
  }
  void TearDown() override { brio::Director::resetForTests(); }

  static void frame(float dt) { kri_test::pumpFrames(1, dt); }
  // The order must match the enum above, since at() uses its values as indices here. The expected
  // vectors of the global Z test are written in the same order.
  std::vector<Node*> all() const { return {root, first, deep, shield, under, second}; }
  // The node of an index of all(); kNone: null.
  Node* at(int index) const { return index == kNone ? nullptr : all()[static_cast<std::size_t>(index)]; }

  // These pointers own nothing. The nodes live as long as the scene tree holds them, so a test
  // that resets the director must not use them afterwards.
  brio::Scene* scene = nullptr;
  Node* root = nullptr;
  Node* first = nullptr;
  Node* deep = nullptr;
  Node* shield = nullptr;
  Node* under = nullptr;
  Node* second = nullptr;
};

TEST_F(SubtreeTest, GlobalZOrderReachesTheSubtreeExceptTheExcludedBranch) {
  struct Case {
    const char* what;
    std::string excluded;  // "" : no exclusion
    int start;
    std::vector<float> expected;  // root, first, deep, SH, under, second
  };
  // An exclusion skips the whole branch and not just the named node: with "SH" excluded, under
  // stays 0 as well. With "x" excluded, deep and second both stay 0 while SH, a sibling of deep,
  // still gets 3. Excluding the start node's own name changes nothing at all.
  const Case cases[] = {
      {"whole tree", "", kRoot, {3, 3, 3, 3, 3, 3}},
      {"from a child", "", kFirst, {0, 3, 3, 3, 3, 0}},
      {"excluding SH", "SH", kRoot, {3, 3, 3, 0, 0, 3}},
      {"excluding the root's own name", "root", kRoot, {0, 0, 0, 0, 0, 0}},
      {"excluding a name in two branches", "x", kRoot, {3, 3, 0, 3, 3, 0}},
  };
  for (const Case& c : cases) {
    // Each case starts from 0, so a 0 in the expected list means the call did not touch that node.
    for (Node* node : all()) node->setGlobalZOrder(0.f);
    if (c.excluded.empty()) {
      GameUtils::setGlobalZOrderRecursively(at(c.start), 3.f);
    } else {
      GameUtils::setGlobalZOrderRecursivelyExclude(at(c.start), 3.f, c.excluded);
    }
    std::vector<float> actual;
    for (Node* node : all()) actual.push_back(node->getGlobalZOrder());
    EXPECT_EQ(actual, c.expected) << c.what;
  }
  GameUtils::setGlobalZOrderRecursively(nullptr, 1.f);  // nothing to do, no crash
}

TEST_F(SubtreeTest, CascadeOpacitySwitchesOnEveryDescendant) {
  GameUtils::setCascadeOpacityEnabledRecursively(first, true);
  for (Node* node : all()) {
    // The start node counts as part of its subtree, so first is expected to be switched on along
    // with deep, shield and under. Its parent root and its sibling second must stay off.
    const bool inFirst = node != root && node != second;
    EXPECT_EQ(node->isCascadeOpacityEnabled(), inFirst) << node->getName();
  }
  first->setOpacity(100);
  // under sits two levels below first, so the value 100 arrives only if shield passes it on too.
  EXPECT_EQ(under->getDisplayedOpacity(), 100) << "opacity cascades down to the deepest node";
  GameUtils::setCascadeOpacityEnabledRecursively(root, false);
  for (Node* node : all()) EXPECT_FALSE(node->isCascadeOpacityEnabled()) << node->getName();
}

TEST_F(SubtreeTest, PauseHoldsActionsAndTimersOfTheWholeSubtreeUntilResumed) {
  int ticks = 0;
  // With an interval of 0 the timer is due on every frame, so a single pumped frame is enough to
  // see whether it runs.
  under->schedule([&ticks](float) { ++ticks; }, 0.f, "tick");
  deep->runAction(brio::MoveBy::create(1.f, Vec2(100, 0)));
  // The same action on a node outside first is the control: it must keep moving while first's
  // subtree is paused, which shows that the frame really advanced.
  second->runAction(brio::MoveBy::create(1.f, Vec2(100, 0)));
  frame(0.1f);
  const int ticksBefore = ticks;
  // If the timer had never fired, the equality check after the pause would hold for the wrong
  // reason, so the test stops here in that case.
  ASSERT_GT(ticksBefore, 0);

  GameUtils::pauseRecursively(first);
  // Positions are read after the pause and before the next frame, so a difference later can only
  // come from that frame.
  const float deepX = deep->getPositionX();
  const float secondX = second->getPositionX();
  frame(0.1f);
  EXPECT_EQ(ticks, ticksBefore);
  EXPECT_FLOAT_EQ(deep->getPositionX(), deepX);
  EXPECT_GT(second->getPositionX(), secondX) << "outside the paused subtree";

  GameUtils::resumeRecursively(first);
  frame(0.1f);
  EXPECT_GT(ticks, ticksBefore);
  EXPECT_GT(deep->getPositionX(), deepX);
}

TEST_F(SubtreeTest, VisibleOnlyWhenEveryAncestorIsVisible) {
  struct Case {
    const char* what;
    int hidden;  // kNone: all shown
    int asked;
    bool expected;
  };
  const Case cases[] = {
      {"all shown", kNone, kUnder, true},
      {"itself hidden", kUnder, kUnder, false},
      {"grand-parent hidden", kFirst, kUnder, false},
      {"a sibling branch hidden", kSecond, kUnder, true},
      {"a child hidden does not matter", kUnder, kShield, true},
  };
  for (const Case& c : cases) {
    // Visibility set by the previous case would otherwise carry over into this one.
    for (Node* node : all()) node->setVisible(true);
    if (c.hidden != kNone) at(c.hidden)->setVisible(false);
    EXPECT_EQ(GameUtils::isVisibleRecursively(at(c.asked)), c.expected) << c.what;
  }
  scene->setVisible(false);
  EXPECT_FALSE(GameUtils::isVisibleRecursively(under)) << "the scene is an ancestor too";
  EXPECT_FALSE(GameUtils::isVisibleRecursively(nullptr));
}

TEST_F(SubtreeTest, FindNodeByNameVisitsRootThenChildrenDepthFirst) {
  struct Case {
    const char* name;
    int root;      // kNone: the running scene
    int expected;  // kNone: none
  };
  const Case cases[] = {
      {"root", kRoot, kRoot},     // the root itself first
      {"x", kRoot, kDeep},        // the first child's subtree before the second child
      {"x", kSecond, kSecond},    // a root of the name answers itself
      {"under", kNone, kUnder},   // from the running scene
      {"missing", kRoot, kNone},  // no node of the name
      {"first", kShield, kNone},  // not an ancestor
  };
  for (const Case& c : cases) {
    // Nodes are compared by pointer, which tells deep and second apart although both are named
    // "x". For kNone, at() gives null, serving both as the root argument that selects the running
    // scene and as the expected result when nothing is found.
    EXPECT_EQ(GameUtils::findNodeByName(c.name, at(c.root)), at(c.expected)) << c.name;
  }
  // The reset comes last because the fixture's nodes go with the scene; the check after it uses
  // only a name.
  brio::Director::resetForTests();
  EXPECT_EQ(GameUtils::findNodeByName("root"), nullptr) << "no running scene, no root";
}

TEST_F(SubtreeTest, ChangeParentKeepsWorldPositionAndTheNodeAlive) {
  first->setPosition(100, 50);
  first->setScale(2.f);
  second->setPosition(-20, 10);
  second->setRotation(90.f);  // clockwise: its x axis points down the world's y
  deep->setPosition(10, 5);   // world (120, 60)
  const Vec2 world = first->convertToWorldSpace(deep->getPosition());
  // This checks the set-up itself: 100 + 2 x 10 = 120 and 50 + 2 x 5 = 60. Without it a wrong
  // starting point would look like a fault of the move.
  ASSERT_NEAR(world.x, 120.f, 1e-3f);
  ASSERT_NEAR(world.y, 60.f, 1e-3f);
  const unsigned before = deep->getReferenceCount();

  // To stay at world (120, 60), deep needs a new local position. Its offset from second is (140,
  // 50); with second's x axis pointing down and its y axis pointing right, that is (-50, 140) in
  // second's space.
  GameUtils::changeNodeParent(deep, second, true, false);
  EXPECT_EQ(deep->getParent(), second);
  EXPECT_EQ(deep->getReferenceCount(), before) << "only the new parent holds it, as the old one did";
  const Vec2 after = second->convertToWorldSpace(deep->getPosition());
  EXPECT_NEAR(after.x, 120.f, 1e-3f);
  EXPECT_NEAR(after.y, 60.f, 1e-3f);
  EXPECT_TRUE(deep->isRunning());

  // Without the flag the local position stays as it was.
  const Vec2 local = deep->getPosition();
  // The local position (-50, 140) now counts in first's space, so the world position jumps to (100
  // - 100, 50 + 280) = (0, 330). Only the local value is expected to survive.
  GameUtils::changeNodeParent(deep, first, false, false);
  EXPECT_EQ(deep->getParent(), first);
  EXPECT_EQ(deep->getPosition(), local);
}

TEST_F(SubtreeTest, ChangeParentCleansUpActionsOnlyWhenAsked) {
  // In the second round deep is already a child of second, so the cleanup flag must take effect
  // even when old and new parent are the same.
  for (bool cleanup : {false, true}) {
    deep->runAction(brio::MoveBy::create(1.f, Vec2(10, 0)));
    GameUtils::changeNodeParent(deep, second, false, cleanup);
    EXPECT_EQ(deep->getNumberOfRunningActions(), cleanup ? 0u : 1u) << "cleanup " << cleanup;
    // The action kept by the round without cleanup would otherwise still be there when the next
    // round counts.
    deep->stopAllActions();
  }
  // A node without a parent is simply added; its local position is kept.
  Node* loose = Node::create();
  loose->setPosition(7, 8);
  // The flag to keep the world position is set here, yet (7, 8) must stay: without an old parent
  // there is no conversion.
  GameUtils::changeNodeParent(loose, first, true, true);
  EXPECT_EQ(loose->getParent(), first);
  EXPECT_EQ(loose->getPosition(), Vec2(7, 8));
}

TEST_F(SubtreeTest, ChangeParentRefusesALoopAndNullNodes) {
  GameUtils::changeNodeParent(first, under, false, false);  // under is inside first
  EXPECT_EQ(first->getParent(), root);
  GameUtils::changeNodeParent(first, first, false, false);
  EXPECT_EQ(first->getParent(), root);
  GameUtils::changeNodeParent(first, nullptr, false, false);
  EXPECT_EQ(first->getParent(), root);
  GameUtils::changeNodeParent(nullptr, root, false, false);
  // Both children are still there, so none of the refused calls detached first before giving up.
  EXPECT_EQ(root->getChildrenCount(), 2u);
}

TEST_F(SubtreeTest, NodePositionInAnotherNodesSpace) {
  first->setPosition(100, 50);
  first->setScale(2.f);
  deep->setPosition(10, 5);
  second->setPosition(20, 30);
  // deep is at world (120, 60) through first's scale of 2. second is neither scaled nor rotated,
  // so subtracting its position (20, 30) leaves (100, 30).
  const Vec2 inSecond = GameUtils::convertNodePosToOtherNodePosSystem(deep, second);
  EXPECT_NEAR(inSecond.x, 100.f, 1e-3f);
  EXPECT_NEAR(inSecond.y, 30.f, 1e-3f);
  const Vec2 inWorld = GameUtils::convertNodePosToOtherNodePosSystem(deep, nullptr);
  EXPECT_NEAR(inWorld.x, 120.f, 1e-3f);
  EXPECT_NEAR(inWorld.y, 60.f, 1e-3f);
  // Without a parent the position is taken as a world point.
  Node* loose = Node::create();
  loose->setPosition(120, 60);
  // Going into first undoes its offset and then its scale: (120 - 100) / 2 = 10 and (60 - 50) / 2
  // = 5.
  const Vec2 fromLoose = GameUtils::convertNodePosToOtherNodePosSystem(loose, first);
  EXPECT_NEAR(fromLoose.x, 10.f, 1e-3f);
  EXPECT_NEAR(fromLoose.y, 5.f, 1e-3f);
}

TEST_F(SubtreeTest, WorldBoundingBoxesFollowScaleAndKeepMirroredSizes) {
  deep->setContentSize(brio::Size(10, 20));
  deep->setPosition(10, 5);
  deep->setAnchorPoint(Vec2(0.5f, 0.5f));  // local (0, 0) sits at (5, -5) in first
  struct Case {
    const char* what;
    float scaleX, scaleY;
    bool rawSize;
    Rect box;        // getWorldBoundingBox
    Rect insideBox;  // convertToWorldBoundingBox of (2, 4, 3, -6)
  };
  // The raw flag affects only the size; the origin is always transformed. For the inner rectangle
  // at scale 2 the origin is (100 + 2 x 2, 40 + 4 x 2) = (104, 48) and the size (6, -12), or (3,
  // -6) when raw. At x scale -2 the origin moves left to 120 - 4 = 116 and the width becomes -6.
  // Negative sizes are never normalised.
  const Case cases[] = {
      {"scaled", 2, 2, false, {100, 40, 20, 40}, {104, 48, 6, -12}},  // first scaled by 2 below
      {"raw size", 2, 2, true, {100, 40, 10, 20}, {104, 48, 3, -6}},
      {"mirrored on x", -2, 2, false, {120, 40, -20, 40}, {116, 48, -6, -12}},
      {"mirrored, raw", -2, 2, true, {120, 40, 10, 20}, {116, 48, 3, -6}},
  };
  for (const Case& c : cases) {
    first->setScale(c.scaleX, c.scaleY);
    // Place first so that deep's local (0, 0) lands on the box origin.
    first->setPosition(c.box.origin.x - 5 * c.scaleX, c.box.origin.y + 5 * c.scaleY);
    expectRect(GameUtils::getWorldBoundingBox(deep, c.rawSize), c.box, c.what);
    expectRect(GameUtils::convertToWorldBoundingBox(deep, Rect(2, 4, 3, -6), c.rawSize), c.insideBox, c.what);
  }
}

TEST(RectHelpersTest, TwoPointRectanglesAndUnclampedIntersections) {
  struct PointsCase {
    Vec2 a, b;
    Rect expected;
  };
  // The corners may come in any order: the origin takes the smaller x and y, the size the
  // differences. For (-3, 8) and (4, -2) that is origin (-3, -2) and size (7, 10).
  const PointsCase points[] = {
      {{0, 0}, {10, 5}, {0, 0, 10, 5}},
      {{10, 5}, {0, 0}, {0, 0, 10, 5}},
      {{-3, 8}, {4, -2}, {-3, -2, 7, 10}},
      {{2, 2}, {2, 2}, {2, 2, 0, 0}},
  };
  for (const PointsCase& c : points) {
    expectRect(GameUtils::makeRectWithTwoPoints(c.a, c.b), c.expected, "two points");
  }
  struct IntersectionCase {
    const char* what;
    Rect r1, r2, expected;
  };
  // The origin is the larger of the two origins, and the size is the smaller far edge minus that
  // origin, without clamping at 0. In the first "apart" row the origin is 5 and the nearer far
  // edge 1, giving -4. Callers must therefore check both sizes: "apart on x only" still has a
  // positive height of 2, and a touching edge gives width 0.
  const IntersectionCase intersections[] = {
      {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {"apart: negative size", {0, 0, 1, 1}, {5, 5, 1, 1}, {5, 5, -4, -4}},
      {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {"touching edge", {0, 0, 5, 5}, {5, 0, 5, 5}, {5, 0, 0, 5}},
      {"apart on x only", {0, 0, 2, 10}, {6, 2, 2, 2}, {6, 2, -4, 2}},
  };
  for (const IntersectionCase& c : intersections) {
    expectRect(GameUtils::getIntersectionByTwoRects(c.r1, c.r2), c.expected, c.what);
  }
}

}  // namespace
