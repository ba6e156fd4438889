#include "engine/core/event_dispatcher.h"

#include <gtest/gtest.h>

#include <climits>

#include "scene_test_support.h"

namespace brio::testing {
namespace {

class EventDispatcherTest : public DirectorTest {
 protected:
  EventDispatcher* dispatcher() const { return director()->getEventDispatcher(); }

  // A touch listener that traces its name per phase and claims (and swallows) as told.
  EventListenerTouchOneByOne* touchListener(const std::string& name, bool claims, bool swallows) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallows);
    listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
      trace.push_back(name + ":began");
      return claims;
    };
    listener->onTouchMoved = [this, name](Touch*, Event*) { trace.push_back(name + ":moved"); };
    listener->onTouchEnded = [this, name](Touch*, Event*) { trace.push_back(name + ":ended"); };
    listener->onTouchCancelled = [this, name](Touch*, Event*) { trace.push_back(name + ":cancelled"); };
    return listener;
  }

  Node* addNode(Node* parent, int localZ = 0, float globalZ = 0.f) {
    Node* node = Node::create();
    node->setGlobalZOrder(globalZ);
    parent->addChild(node, localZ);
    return node;
  }

  void tap(int id = 0) {
    director()->dispatchTouchBegan(id, Vec2(10, 10));
    director()->dispatchTouchMoved(id, Vec2(12, 10));
    director()->dispatchTouchEnded(id, Vec2(12, 10));
  }
};

TEST_F(EventDispatcherTest, TouchesGoFrontToBackBetweenNegativeAndPositiveFixedPriorities) {
  Scene* scene = runScene();
  Node* first = addNode(scene);
  Node* second = addNode(scene);            // drawn after first: in front of it
  Node* behind = addNode(scene, 5, -1.f);   // drawn last but on a lower global z
  Node* raised = addNode(first, -1, 2.f);   // below its parent in the tree, on top by global z
  Node* underParent = addNode(second, -1);  // drawn before its parent
  dispatcher()->addEventListenerWithFixedPriority(touchListener("fixed+1", false, false), 1);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("first", false, false), first);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("behind", false, false), behind);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("second", false, false), second);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("raised", false, false), raised);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("underParent", false, false), underParent);
  dispatcher()->addEventListenerWithFixedPriority(touchListener("fixed-1", false, false), -1);
  dispatcher()->addEventListenerWithFixedPriority(touchListener("fixedMin", false, false), INT_MIN);
  dispatcher()->addEventListenerWithFixedPriority(touchListener("fixed-65535", false, false), -65535);

  director()->dispatchTouchBegan(0, Vec2(1, 1));
  EXPECT_EQ(trace, (Trace{"fixedMin:began", "fixed-65535:began", "fixed-1:began", "raised:began", "second:began",
                          "underParent:began", "first:began", "behind:began", "fixed+1:began"}));

  // Raising a node changes the order of the next touch.
  trace.clear();
  behind->setGlobalZOrder(3.f);
  director()->dispatchTouchBegan(1, Vec2(1, 1));
  EXPECT_EQ(trace[3], "behind:began");
}

TEST_F(EventDispatcherTest, ClaimedSwallowedTouchReachesOnlyItsClaimer) {
  Scene* scene = runScene();
  Node* back = addNode(scene);
  Node* front = addNode(scene);
  dispatcher()->addEventListenerWithFixedPriority(touchListener("spy", true, false), -128);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("front", true, true), front);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("back", true, false), back);
  tap();
  EXPECT_EQ(trace, (Trace{"spy:began", "front:began", "spy:moved", "front:moved", "spy:ended", "front:ended"}));

  // A listener that declines the touch sees none of its later phases; the one behind gets it.
  trace.clear();
  dispatcher()->removeEventListenersForTarget(front);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("decliner", false, true), front);
  tap();
  EXPECT_EQ(trace,
            (Trace{"spy:began", "decliner:began", "back:began", "spy:moved", "back:moved", "spy:ended", "back:ended"}));
}

TEST_F(EventDispatcherTest, TouchCarriesDesignCoordinatesAndItsHistory) {
  director()->setFrameSize(1920, 1280);
  director()->setDesignResolutionSize(960, 640, ResolutionPolicy::FixedHeight);
  Scene* scene = runScene();
  std::vector<Vec2> seen;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  listener->onTouchEnded = [&](Touch* touch, Event* event) {
    seen = {touch->getStartLocation(), touch->getPreviousLocation(), touch->getLocation(), touch->getDelta()};
    EXPECT_EQ(touch->getID(), 7);
    EXPECT_EQ(event->getCurrentTarget(), scene);
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
  director()->dispatchTouchBegan(7, Vec2(0, 1280));
  director()->dispatchTouchMoved(7, Vec2(200, 1080));
  director()->dispatchTouchEnded(7, Vec2(220, 1000));
  EXPECT_EQ(seen, (std::vector<Vec2>{{0, 0}, {100, 100}, {110, 140}, {10, 40}}));
  director()->dispatchTouchMoved(7, Vec2(0, 0));  // ended: unknown now, ignored
}

TEST_F(EventDispatcherTest, SceneGraphListenerLivesWithItsNode) {
  Scene* scene = runScene();
  RefPtr<Node> node(Node::create());
  RefPtr<EventListenerTouchOneByOne> listener(touchListener("node", true, false));
  dispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), node.get());
  tap();
  EXPECT_TRUE(trace.empty());  // the node is not running

  scene->addChild(node.get());
  tap();
  EXPECT_EQ(trace.size(), 3u);
  node->pause();
  tap(1);
  EXPECT_EQ(trace.size(), 3u);
  node->resume();
  listener->setEnabled(false);
  tap(2);
  EXPECT_EQ(trace.size(), 3u);
  listener->setEnabled(true);

  node->removeFromParentAndCleanup(false);  // exits: inactive, still registered
  EXPECT_TRUE(dispatcher()->hasEventListener(listener.get()));
  scene->addChild(node.get());
  tap(3);
  EXPECT_EQ(trace.size(), 6u);
  node->removeFromParent();  // cleaned up: unregistered
  EXPECT_FALSE(dispatcher()->hasEventListener(listener.get()));
  director()->mainLoop(0.f);
  EXPECT_EQ(listener->getReferenceCount(), 1u);  // the dispatcher let it go

  // Destroying a node unregisters its listeners too.
  Node* shortLived = Node::create();
  scene->addChild(shortLived);
  EventListenerTouchOneByOne* orphan = touchListener("orphan", true, false);
  dispatcher()->addEventListenerWithSceneGraphPriority(orphan, shortLived);
  shortLived->removeFromParentAndCleanup(false);
  director()->mainLoop(0.f);  // frees the node
  tap(4);
  EXPECT_EQ(trace.size(), 6u);
}

TEST_F(EventDispatcherTest, NodeRemovedByItsOwnTouchHandlerIsSafe) {
  Scene* scene = runScene();
  Node* back = addNode(scene);
  Node* window = addNode(scene);
  auto* closer = touchListener("closer", true, false);
  closer->onTouchEnded = [this, window](Touch*, Event*) {
    trace.push_back("closer:ended");
    window->removeFromParent();  // cleans up: unregisters this very listener
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(closer, window);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("back", true, false), back);
  tap();
  director()->mainLoop(0.f);  // frees the window
  tap(1);
  EXPECT_EQ(trace, (Trace{"closer:began", "back:began", "closer:moved", "back:moved", "closer:ended", "back:ended",
                          "back:began", "back:moved", "back:ended"}));
}

TEST_F(EventDispatcherTest, SecondBeganForALiveTouchCancelsTheFirst) {
  Scene* scene = runScene();
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("node", true, true), scene);
  director()->dispatchTouchBegan(3, Vec2(1, 1));
  director()->dispatchTouchBegan(3, Vec2(2, 2));
  director()->dispatchTouchEnded(3, Vec2(2, 2));
  EXPECT_EQ(trace, (Trace{"node:began", "node:cancelled", "node:began", "node:ended"}));
}

TEST_F(EventDispatcherTest, ListenersAddedOrRemovedDuringADispatch) {
  auto* late = EventListenerCustom::create("ping", [this](EventCustom*) { trace.push_back("late"); });
  EventListenerCustom* removed = nullptr;
  dispatcher()->addCustomEventListener("ping", [&](EventCustom*) {
    trace.push_back("first");
    dispatcher()->removeEventListener(removed);
    if (!dispatcher()->hasEventListener(late)) dispatcher()->addEventListenerWithFixedPriority(late, 2);
  });
  removed = dispatcher()->addCustomEventListener("ping", [this](EventCustom*) { trace.push_back("removed"); });
  dispatcher()->dispatchCustomEvent("ping");
  EXPECT_EQ(trace, (Trace{"first"}));
  dispatcher()->dispatchCustomEvent("ping");
  EXPECT_EQ(trace, (Trace{"first", "first", "late"}));
}

TEST_F(EventDispatcherTest, CustomDispatchIsReentrantAndCarriesItsData) {
  int depth = 0;
  int payload = 42;
  dispatcher()->addCustomEventListener("outer", [&](EventCustom* event) {
    trace.push_back("outer " + std::to_string(*static_cast<int*>(event->getUserData())));
    if (depth++ < 2) dispatcher()->dispatchCustomEvent("outer", &payload);
    dispatcher()->dispatchCustomEvent("inner");
    trace.push_back("outer done");
  });
  dispatcher()->addCustomEventListener("inner",
                                       [&](EventCustom* event) { trace.push_back("inner " + event->getEventName()); });
  dispatcher()->dispatchCustomEvent("outer", &payload);
  EXPECT_EQ(trace, (Trace{"outer 42", "outer 42", "outer 42", "inner inner", "outer done", "inner inner", "outer done",
                          "inner inner", "outer done"}));
}

TEST_F(EventDispatcherTest, HandlerMayReplaceItselfWhileRunning) {
  EventListenerCustom* listener = nullptr;
  auto name = std::make_shared<std::string>("original");
  listener = dispatcher()->addCustomEventListener("swap", [&, name](EventCustom*) {
    listener->onEvent = [this](EventCustom*) { trace.push_back("replacement"); };
    trace.push_back(*name);  // still alive after the replacement
  });
  name.reset();
  dispatcher()->dispatchCustomEvent("swap");
  dispatcher()->dispatchCustomEvent("swap");
  EXPECT_EQ(trace, (Trace{"original", "replacement"}));
  dispatcher()->removeCustomEventListeners("swap");
  dispatcher()->dispatchCustomEvent("swap");
  EXPECT_EQ(trace.size(), 2u);
}

TEST_F(EventDispatcherTest, KeysStopWhereAListenerStopsThem) {
  Scene* scene = runScene();
  auto* shield = EventListenerKeyboard::create();
  shield->onKeyPressed = [this](KeyCode key, Event* event) {
    trace.push_back("shield " + std::to_string(static_cast<int>(key)));
    event->stopPropagation();
  };
  auto* below = EventListenerKeyboard::create();
  below->onKeyPressed = [this](KeyCode, Event*) { trace.push_back("below pressed"); };
  below->onKeyReleased = [this](KeyCode key, Event*) {
    trace.push_back("below released " + std::to_string(static_cast<int>(key)));
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(below, addNode(scene));
  dispatcher()->addEventListenerWithSceneGraphPriority(shield, addNode(scene));
  director()->dispatchKey(KeyCode::KEY_BACK, true);
  director()->dispatchKey(KeyCode::KEY_DPAD_CENTER, false);
  EXPECT_EQ(trace, (Trace{"shield 6", "below released 163"}));
}

TEST_F(EventDispatcherTest, RejectsPriorityZeroDoubleRegistrationAndListenersWithoutHandlers) {
  auto& errors = captureErrors();
  auto* listener = EventListenerCustom::create("x", [](EventCustom*) {});
  dispatcher()->addEventListenerWithFixedPriority(listener, 0);
  EXPECT_FALSE(dispatcher()->hasEventListener(listener));
  dispatcher()->addEventListenerWithFixedPriority(listener, -1);
  dispatcher()->addEventListenerWithFixedPriority(listener, 5);
  EXPECT_EQ(listener->getFixedPriority(), -1);
  dispatcher()->addEventListenerWithFixedPriority(EventListenerTouchOneByOne::create(), 1);
  EXPECT_EQ(errors.size(), 3u);
}

TEST_F(EventDispatcherTest, DisabledDispatcherDeliversNothing) {
  int calls = 0;
  dispatcher()->addCustomEventListener("e", [&](EventCustom*) { ++calls; });
  dispatcher()->setEnabled(false);
  dispatcher()->dispatchCustomEvent("e");
  dispatcher()->setEnabled(true);
  dispatcher()->dispatchCustomEvent("e");
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace brio::testing
