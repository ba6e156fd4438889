#include "engine/core/node.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scheduler.h"
#include "scene_test_support.h"

namespace brio::testing {
namespace {

using NodeTest = DirectorTest;

std::vector<std::string> namesOf(const std::vector<Node*>& nodes) {
  std::vector<std::string> names;
  for (const Node* n : nodes) names.push_back(n->getName());
  return names;
}

Node* named(const std::string& name) {
  Node* node = Node::create();
  node->setName(name);
  return node;
}

void expectNear(const Vec2& actual, const Vec2& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST_F(NodeTest, AddChildRefusesNullSelfAndChildrenThatHaveAParent) {
  auto& errors = captureErrors();
  Node* parent = Node::create();
  Node* other = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  other->addChild(child);
  other->addChild(nullptr);
  parent->addChild(parent);
  EXPECT_EQ(child->getParent(), parent);
  EXPECT_EQ(other->getChildrenCount(), 0u);
  EXPECT_EQ(parent->getChildrenCount(), 1u);
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_EQ(child->getReferenceCount(), 2u);  // the pool's and the parent's
}

TEST_F(NodeTest, ChildrenAreOrderedByLocalZThenArrival) {
  Node* parent = Node::create();
  parent->addChild(named("a1"), 1);
  parent->addChild(named("b0"), 0);
  parent->addChild(named("c1"), 1);
  parent->addChild(named("d-1"), -1);
  parent->addChild(named("e0"));
  EXPECT_EQ(namesOf(parent->getChildren()), (std::vector<std::string>{"d-1", "b0", "e0", "a1", "c1"}));

  // Reordering to the same z makes the child the latest arrival among equals.
  parent->reorderChild(parent->getChildByName("a1"), 1);
  parent->getChildByName("b0")->setLocalZOrder(2);
  EXPECT_EQ(namesOf(parent->getChildren()), (std::vector<std::string>{"d-1", "e0", "c1", "a1", "b0"}));
}

TEST_F(NodeTest, LookupsByTagNameAndDepthFirstName) {
  Node* root = Node::create();
  Node* left = named("left");
  Node* right = named("right");
  root->addChild(left, 0, 7);
  root->addChild(right, 1, -7);
  Node* deepInLeft = named("target");
  Node* leftMiddle = named("middle");
  left->addChild(leftMiddle);
  leftMiddle->addChild(deepInLeft);
  Node* directInRight = named("target");
  right->addChild(directInRight);

  EXPECT_EQ(root->getChildByTag(7), left);
  EXPECT_EQ(root->getChildByTag(-7), right);
  EXPECT_EQ(root->getChildByTag(8), nullptr);
  EXPECT_EQ(root->getChildByName("target"), nullptr);  // direct children only
  EXPECT_EQ(root->findChildByNameRecursive("target"), deepInLeft);
  EXPECT_EQ(root->findChildByNameRecursive("absent"), nullptr);
  EXPECT_EQ(Node::create()->getTag(), Node::kInvalidTag);

  root->addChild(named("byName"), 0, std::string("renamed"));
  EXPECT_NE(root->getChildByName("renamed"), nullptr);
  root->removeChildByTag(7);
  root->removeChildByName("renamed");
  EXPECT_EQ(namesOf(root->getChildren()), (std::vector<std::string>{"right"}));
  EXPECT_EQ(left->getParent(), nullptr);
}

struct TransformCase {
  const char* what;
  Size size;
  Vec2 anchor;
  bool ignoreAnchor;
  Vec2 position;
  Vec2 scale;
  Vec2 rotationSkew;  // x, y
  Vec3 rotation3D;    // applied when not zero
  Vec2 skew;
  Vec2 local;
  Vec2 expectedInParent;
};

TEST_F(NodeTest, NodeToParentTransformPlacesPoints) {
  const Size box(100, 50);
  const Vec2 centre(0.5f, 0.5f);
  const Vec3 none;
  const TransformCase cases[] = {
      {"translation", box, {}, false, {10, 20}, {1, 1}, {}, none, {}, {1, 2}, {11, 22}},
      {"anchor lands on the position", box, centre, false, {200, 100}, {1, 1}, {}, none, {}, {50, 25}, {200, 100}},
      {"anchor: origin offset", box, centre, false, {200, 100}, {1, 1}, {}, none, {}, {0, 0}, {150, 75}},
      {"ignored anchor: origin at position", box, centre, true, {200, 100}, {1, 1}, {}, none, {}, {0, 0}, {200, 100}},
      {"scale around the anchor", box, centre, false, {0, 0}, {2, 3}, {}, none, {}, {100, 50}, {100, 75}},
      {"negative scale mirrors", box, {}, false, {0, 0}, {-1, 1}, {}, none, {}, {10, 5}, {-10, 5}},
      {"rotation is clockwise", box, {}, false, {0, 0}, {1, 1}, {90, 90}, none, {}, {1, 0}, {0, -1}},
      {"rotation around the anchor", box, centre, false, {0, 0}, {1, 1}, {90, 90}, none, {}, {100, 25}, {0, -50}},
      {"rotation skew x 180 mirrors x", box, {}, false, {0, 0}, {1, 1}, {180, 0}, none, {}, {3, 4}, {-3, 4}},
      {"rotation skew y 180 mirrors y", box, {}, false, {0, 0}, {1, 1}, {0, 180}, none, {}, {3, 4}, {3, -4}},
      {"3D y 180: card flipped", box, {}, false, {0, 0}, {1, 1}, {}, {0, 180, 0}, {}, {3, 4}, {-3, 4}},
      {"3D y 90: card edge-on", box, {}, false, {0, 0}, {1, 1}, {}, {0, 90, 0}, {}, {3, 4}, {0, 4}},
      {"3D y 60 around the anchor", box, centre, false, {50, 25}, {1, 1}, {}, {0, 60, 0}, {}, {100, 25}, {75, 25}},
      {"skew x 45 shears along x", box, {}, false, {0, 0}, {1, 1}, {}, none, {45, 0}, {0, 2}, {2, 2}},
      {"skew y 45 shears along y", box, {}, false, {0, 0}, {1, 1}, {}, none, {0, 45}, {2, 0}, {2, 2}},
  };
  for (const TransformCase& c : cases) {
    Node* node = Node::create();
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    node->setPosition(c.position);
    node->setScale(c.scale.x, c.scale.y);
    node->setRotationSkewX(c.rotationSkew.x);
    node->setRotationSkewY(c.rotationSkew.y);
    if (c.rotation3D != Vec3()) node->setRotation3D(c.rotation3D);
    node->setSkewX(c.skew.x);
    node->setSkewY(c.skew.y);
    expectNear(node->getNodeToParentTransform().transformPoint(c.local), c.expectedInParent, c.what);
    // A 3D turn loses depth in the parent's plane: only flat transforms map back.
    if (c.rotation3D == Vec3()) {
      expectNear(node->getParentToNodeTransform().transformPoint(c.expectedInParent), c.local, c.what);
    }
  }
}

TEST_F(NodeTest, ConversionsBetweenWorldAndNestedNodeSpaces) {
  Node* parent = Node::create();
  parent->setPosition(100, 50);
  parent->setScale(2.f);
  Node* child = Node::create();
  child->setContentSize(Size(40, 20));
  child->setAnchorPoint(Vec2(0.5f, 0.5f));
  child->setPosition(10, 10);
  child->setRotation(90);
  parent->addChild(child);

  // The child's anchor sits at parent (10, 10) = world (120, 70).
  expectNear(child->convertToWorldSpaceAR(Vec2::zero()), Vec2(120, 70), "anchor to world");
  expectNear(child->convertToWorldSpace(Vec2(20, 10)), Vec2(120, 70), "anchor point from the origin");
  expectNear(child->convertToNodeSpace(Vec2(120, 70)), Vec2(20, 10), "world to node");
  expectNear(child->convertToNodeSpaceAR(Vec2(120, 70)), Vec2::zero(), "world to node, anchor relative");
  // One point right of the anchor in the child goes down (clockwise) and doubles (parent scale).
  expectNear(child->convertToWorldSpaceAR(Vec2(1, 0)), Vec2(120, 68), "rotated and scaled");
  const Vec2 world(-33.f, 250.f);
  expectNear(child->convertToWorldSpace(child->convertToNodeSpace(world)), world, "round trip");

  const Rect box = child->getBoundingBox();  // 40 x 20 turned upright, centred on (10, 10)
  EXPECT_NEAR(box.origin.x, 0.f, 1e-3f);
  EXPECT_NEAR(box.origin.y, -10.f, 1e-3f);
  EXPECT_NEAR(box.size.width, 20.f, 1e-3f);
  EXPECT_NEAR(box.size.height, 40.f, 1e-3f);
  const Rect worldBox = child->getWorldBoundingBox();
  EXPECT_NEAR(worldBox.origin.x, 100.f, 1e-3f);
  EXPECT_NEAR(worldBox.size.height, 80.f, 1e-3f);
}

TEST_F(NodeTest, VisitRecomputesWorldTransformsAfterAnAncestorMoves) {
  Node* root = Node::create();
  Node* middle = Node::create();
  Node* leaf = Node::create();
  root->addChild(middle);
  middle->addChild(leaf);
  leaf->setPosition(1, 1);
  const Mat4 identity;
  root->visit(nullptr, identity, 0);
  root->setPosition(100, 0);
  root->visit(nullptr, identity, 0);
  expectNear(leaf->getModelViewTransform().transformPoint(Vec2::zero()), Vec2(101, 1), "after moving the root");
  middle->setVisible(false);
  root->setPosition(0, 0);
  root->visit(nullptr, identity, 0);
  middle->setVisible(true);
  root->visit(nullptr, identity, 0);
  expectNear(leaf->getModelViewTransform().transformPoint(Vec2::zero()), Vec2(1, 1), "after showing again");
}

TEST_F(NodeTest, NormalizedPositionFollowsTheParentSize) {
  Node* parent = Node::create();
  parent->setContentSize(Size(200, 100));
  Node* child = Node::create();
  child->setNormalizedPosition(Vec2(0.5f, 0.25f));
  parent->addChild(child);
  EXPECT_EQ(child->getPosition(), Vec2(100, 25));
  parent->setContentSize(Size(400, 400));
  EXPECT_EQ(child->getPosition(), Vec2(200, 100));
  child->setPosition(1, 1);  // a plain position ends it
  parent->setContentSize(Size(10, 10));
  EXPECT_EQ(child->getPosition(), Vec2(1, 1));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
  Node* parent = Node::create();
  Node* child = Node::create();
  Node* grandchild = Node::create();
  parent->addChild(child);
  child->addChild(grandchild);
  parent->setOpacity(128);
  child->setOpacity(128);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);

  parent->setCascadeOpacityEnabled(true);
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade
  child->setCascadeOpacityEnabled(true);
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
  parent->setOpacity(0);
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);
  parent->setCascadeOpacityEnabled(false);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);

  parent->setCascadeColorEnabled(true);
  parent->setColor(Color3B(255, 0, 128));
  child->setColor(Color3B(255, 255, 255));
  EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
  Node* late = Node::create();
  late->setColor(Color3B(0, 255, 255));
  parent->addChild(late);
  EXPECT_EQ(late->getDisplayedColor(), Color3B(0, 0, 128));
  EXPECT_EQ(late->getColor(), Color3B(0, 255, 255));
}

TEST_F(NodeTest, UserObjectIsRetainedUntilReplaced) {
  Node* node = Node::create();
  Node* object = Node::create();
  node->setUserObject(object);
  EXPECT_EQ(object->getReferenceCount(), 2u);
  node->setUserObject(nullptr);
  EXPECT_EQ(object->getReferenceCount(), 1u);
  int value = 0;
  node->setUserData(&value);
  EXPECT_EQ(node->getUserData(), &value);
}

}  // namespace
}  // namespace brio::testing
