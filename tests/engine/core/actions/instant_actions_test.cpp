#include "engine/core/action_instant.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "action_test_support.h"
#include "engine/core/action_composite.h"

namespace brio::testing {
namespace {

using InstantActionTest = ActionTest;

// A node that reports its destruction.
class WatchedNode : public Node {
 public:
  static WatchedNode* create(bool* destroyed) {
    auto* node = new WatchedNode();
    node->m_destroyed = destroyed;
    node->autorelease();
    return node;
  }
  ~WatchedNode() override { *m_destroyed = true; }

 private:
  bool* m_destroyed = nullptr;
};

TEST_F(InstantActionTest, RunsAtTheNextStepNotWhenAddedAndIsThenDone) {
  struct Case {
    std::string name;
    std::function<Action*()> make;
    std::function<bool(const Node*)> applied;
  };
  const std::vector<Case> cases = {
      {"Place", [] { return Place::create(Vec2(3, 4)); }, [](const Node* n) { return n->getPosition() == Vec2(3, 4); }},
      {"Hide", [] { return Hide::create(); }, [](const Node* n) { return !n->isVisible(); }},
      {"ToggleVisibility", [] { return ToggleVisibility::create(); }, [](const Node* n) { return !n->isVisible(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = addNode();
    n->runAction(c.make());
    EXPECT_FALSE(c.applied(n));
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    frames(1, 0.f);
    EXPECT_TRUE(c.applied(n));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }

  node->setVisible(false);
  node->runAction(Show::create());
  EXPECT_FALSE(node->isVisible());
  frames(1, 0.f);
  EXPECT_TRUE(node->isVisible());
}

TEST_F(InstantActionTest, CallsRunOnceAtTheNextStep) {
  int calls = 0;
  std::vector<Node*> seen;
  node->runAction(CallFunc::create([&calls] { ++calls; }));
  node->runAction(CallFuncN::create([&seen](Node* n) { seen.push_back(n); }));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(seen.empty());
  frames(3, 0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, std::vector<Node*>{node});
}

TEST_F(InstantActionTest, EmptyCallbacksGiveNoActionAndALogLine) {
  const auto& errors = captureErrors();
  EXPECT_EQ(CallFunc::create(nullptr), nullptr);
  EXPECT_EQ(CallFuncN::create(nullptr), nullptr);
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(InstantActionTest, RemoveSelfWithCleanupAlsoStopsTheNodesActions) {
  for (bool cleanup : {true, false}) {
    SCOPED_TRACE(cleanup);
    const RefPtr<Node> n(addNode());  // kept to look at it after removal
    n->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    n->runAction(RemoveSelf::create(cleanup));
    frames(1, 0.25f);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), cleanup ? 0u : 1u);
  }
}

// The sequence goes on in the frame of the removal: the rest of it must find the node alive, and the node must go
// once nobody holds it any more.
TEST_F(InstantActionTest, RemoveSelfInsideASequenceLeavesTheNodeAliveForTheRestOfTheStep) {
  bool destroyed = false;
  WatchedNode* watched = WatchedNode::create(&destroyed);
  scene->addChild(watched);
  std::vector<std::string> trace;
  watched->runAction(Sequence::create(
      DelayTime::create(0.25f), RemoveSelf::create(),
      CallFuncN::create([&trace, &destroyed](Node* n) { trace.push_back(destroyed ? "dead" : "alive"); }),
      MoveBy::create(0.f, Vec2(1, 1))));
  frames(1, 0.25f);
  EXPECT_EQ(trace, std::vector<std::string>{"alive"});
  EXPECT_TRUE(destroyed);
  frames(2, 0.25f);
  EXPECT_EQ(trace.size(), 1u);
}

}  // namespace
}  // namespace brio::testing
