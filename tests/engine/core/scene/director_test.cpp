/*
 * Tests the director's frame loop and what hangs on it: the order of work within a frame, scene
 * replacement and fades, node hooks, the notification node, private schedulers and the mapping
 * from window to design coordinates. Most tests let nodes and scenes write into a shared trace,
 * run mainLoop with a chosen time step and compare the trace or a counter. Object lifetime matters
 * throughout: the autorelease pool is drained at the end of a frame, so an extra mainLoop(0.f)
 * often serves to drop the pool's reference.
 */
#include "engine/core/director.h"

#include <gtest/gtest.h>

#include "engine/core/action_manager.h"
#include "engine/core/autorelease_pool.h"
#include "engine/core/renderer.h"
#include "engine/core/scheduler.h"
#include "engine/core/transition_fade.h"
#include "scene_test_support.h"

namespace brio::testing {
namespace {

using DirectorFrameTest = DirectorTest;

// Writes into the trace when the autorelease pool finally lets it go.
class PoolProbe : public Ref {
 public:
  explicit PoolProbe(Trace* trace) : m_trace(trace) {}
  // The probe is autoreleased with no other owner, so this destructor marks the moment the pool
  // lets go.
  ~PoolProbe() override { m_trace->push_back("pool drained"); }

 private:
  Trace* m_trace;
};

// A notification node that traces its visit.
class TracingNotification : public Node {
 public:
  explicit TracingNotification(Trace* trace) : m_trace(trace) {}
  // Replaces the whole visit, so this node leaves a single trace entry and draws nothing.
  void visit(Renderer*, const Mat4&, uint32_t) override { m_trace->push_back("notification"); }

 private:
  Trace* m_trace;
};

// The expected trace separates the orders involved: updates follow priority, so -2 runs before 5
// although that node was added second, while drawing follows the order in the scene. The timer
// with delay 0 still waits until the updates are done.
TEST_F(DirectorFrameTest, FrameRunsHandOverActionsUpdatesTimersSceneNotificationThenDrainsThePool) {
  Scene* scene = runScene();
  TracingNode* late = TracingNode::create("update 5", &trace);
  TracingNode* battle = TracingNode::create("update -2", &trace);
  scene->addChild(late);
  scene->addChild(battle);
  late->scheduleUpdateWithPriority(5);
  battle->scheduleUpdateWithPriority(-2);
  late->scheduleOnce([&](float) { trace.push_back("timer"); }, 0.f, "once");
  late->runAction(StepAction::create(1, [&](StepAction*) { trace.push_back("action"); }));
  auto* notification = new TracingNotification(&trace);
  director()->setNotificationNode(notification);
  // The director holds its own reference, so the one from new is given up here and the director
  // becomes the only owner.
  notification->release();
  director()->getScheduler()->postToEngineThread([&] { trace.push_back("handed over"); });
  (new PoolProbe(&trace))->autorelease();
  // Drops the enter hooks that addChild recorded, so the comparison covers one frame only.
  trace.clear();

  director()->mainLoop(1.f / 60.f);
  EXPECT_EQ(trace, (Trace{"handed over", "action", "update -2:update", "update 5:update", "timer", "update 5:draw",
                          "update -2:draw", "notification", "pool drained"}));
  // The first of the two frames was run by runScene.
  EXPECT_EQ(director()->getTotalFrames(), 2u);
  EXPECT_FLOAT_EQ(director()->getDeltaTime(), 1.f / 60.f);
}

TEST_F(DirectorFrameTest, StoppedAnimationAdvancesNothing) {
  Scene* scene = runScene();
  TracingNode* node = TracingNode::create("n", &trace);
  scene->addChild(node);
  node->scheduleUpdate();
  trace.clear();
  director()->stopAnimation();
  director()->mainLoop(0.016f);
  EXPECT_TRUE(trace.empty());
  // The stopped frame is not counted: the 1 is the frame that runScene ran.
  EXPECT_EQ(director()->getTotalFrames(), 1u);
  director()->startAnimation();
  director()->mainLoop(0.016f);
  EXPECT_EQ(trace, (Trace{"n:update", "n:draw"}));
}

TEST_F(DirectorFrameTest, EnterAndExitHooksReachTheWholeTreeInOrder) {
  Scene* scene = runScene();
  TracingNode* parent = TracingNode::create("parent", &trace);
  // The child is attached while the parent is still off the scene, so one addChild enters both.
  // Both nodes get enter before either gets enterDone.
  parent->addChild(TracingNode::create("child", &trace));
  scene->addChild(parent);
  EXPECT_EQ(trace, (Trace{"parent:enter", "child:enter", "parent:enterDone", "child:enterDone"}));
  EXPECT_TRUE(parent->getChildren()[0]->isRunning());

  trace.clear();
  bool destroyed = false;
  parent->watchDestruction(&destroyed);
  parent->removeFromParent();
  EXPECT_EQ(trace, (Trace{"parent:exitStart", "child:exitStart", "parent:exit", "child:exit"}));
  EXPECT_FALSE(parent->isRunning());
  director()->mainLoop(0.f);  // drains the pool that still held it
  EXPECT_TRUE(destroyed);
}

TEST_F(DirectorFrameTest, SchedulesAndActionsOfNodesOffTheSceneStayPaused) {
  Scene* scene = runScene();
  // The RefPtr keeps the node alive between its removals; the pool gives up its own reference at
  // the end of the first frame.
  RefPtr<Node> node(Node::create());
  int ticks = 0;
  node->schedule([&](float) { ++ticks; }, 0.f, "tick");
  StepAction* action = StepAction::create(-1);
  node->runAction(action);
  director()->mainLoop(0.1f);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(action->steps, 0);

  scene->addChild(node.get());
  director()->mainLoop(0.1f);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(action->steps, 1);

  // Passing false keeps the timer and the action, paused, so adding the node again carries on
  // where it stopped. The plain removeFromParent at the end drops both.
  node->removeFromParentAndCleanup(false);  // kept, paused
  director()->mainLoop(0.1f);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(node->isScheduled("tick"));

  scene->addChild(node.get());
  director()->mainLoop(0.1f);
  EXPECT_EQ(ticks, 2);

  node->removeFromParent();  // cleaned up: gone for good
  EXPECT_FALSE(node->isScheduled("tick"));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(DirectorFrameTest, NodeDestroyedByAnEarlierUpdateNeverRunsAgain) {
  Scene* scene = runScene();
  TracingNode* killer = TracingNode::create("killer", nullptr);
  // After the kill this pointer dangles, so the test relies on the flag and the trace and does not
  // touch the node again.
  TracingNode* victim = TracingNode::create("victim", &trace);
  bool destroyed = false;
  victim->watchDestruction(&destroyed);
  scene->addChild(killer);
  scene->addChild(victim);
  director()->mainLoop(0.f);  // drains the pool: only the scene holds the victim now
  killer->schedule([victim](float) { victim->removeFromParent(); }, 0.f, 0, 0.f, "kill");
  victim->scheduleUpdateWithPriority(10);
  // Registered after the kill timer, so the victim is gone before its own timer gets a turn in
  // that frame.
  victim->schedule([this](float) { trace.push_back("victim:timer"); }, 0.f, "timer");
  director()->mainLoop(0.1f);  // updates run before timers: the victim updates once, then is destroyed
  EXPECT_TRUE(destroyed);
  // A schedule entry left behind would show up here as a second update or as a timer call.
  director()->mainLoop(0.1f);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "victim:update"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "victim:timer"), 0);
}

TEST_F(DirectorFrameTest, NodeMayRemoveItselfFromInsideItsUpdate) {
  struct Leaver : Node {
    int updates = 0;
    void update(float) override {
      removeFromParent();
      ++updates;  // still alive until update returns
      // The node was made with new and released at once, so the pool has no reference. With the
      // scene's gone too, the one counted here is what keeps the node alive until update returns.
      EXPECT_EQ(getReferenceCount(), 1u);
    }
  };
  Scene* scene = runScene();
  auto* leaver = new Leaver();
  scene->addChild(leaver);
  leaver->release();
  leaver->scheduleUpdate();
  director()->mainLoop(0.1f);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(DirectorFrameTest, NodePauseHoldsItsSchedulesAndActionsButNotItsChildren) {
  Scene* scene = runScene();
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  scene->addChild(parent);
  int parentTicks = 0, childTicks = 0;
  parent->schedule([&](float) { ++parentTicks; }, 0.f, "p");
  child->schedule([&](float) { ++childTicks; }, 0.f, "c");
  // Pausing does not reach down the tree: the child's timer still ticks in the next frame.
  parent->pause();
  director()->mainLoop(0.1f);
  EXPECT_EQ(parentTicks, 0);
  EXPECT_EQ(childTicks, 1);
  parent->resume();
  director()->mainLoop(0.1f);
  EXPECT_EQ(parentTicks, 1);
}

TEST_F(DirectorFrameTest, ReplacingTheSceneExitsCleansAndFreesTheOldOne) {
  director()->runWithScene(TracingScene::create("old", &trace));
  director()->mainLoop(0.f);
  EXPECT_EQ(trace, (Trace{"old:enter", "old:enterDone"}));
  trace.clear();
  Scene* next = TracingScene::create("new", &trace);
  director()->replaceScene(next);
  EXPECT_TRUE(trace.empty());  // takes effect in the next frame
  director()->mainLoop(0.f);
  // The old scene is cleaned up and destroyed before the new one enters, so the two never run side
  // by side without a transition.
  EXPECT_EQ(trace, (Trace{"old:exitStart", "old:exit", "old:cleanup", "old:destroyed", "new:enter", "new:enterDone"}));
  EXPECT_EQ(director()->getRunningScene(), next);
}

TEST_F(DirectorFrameTest, FadeTransitionRunsHooksInOrderAndFadesThroughTheColour) {
  director()->runWithScene(TracingScene::create("old", &trace));
  director()->mainLoop(0.f);
  trace.clear();
  Scene* next = TracingScene::create("new", &trace);
  // The fade takes 1 second: the overlay rises to full opacity in the first half and falls in the
  // second. After 0.25 it is half way up, 127.5 rounded to 128, after 0.5 it is 255, and after
  // 0.75 it is 128 again. The fourth quarter ends it.
  director()->replaceSceneWithFade(next, 1.f, Color3B(255, 255, 255));
  director()->mainLoop(0.f);
  // When the fade starts, the old scene has only begun to exit and the new one has only entered.
  // The closing hooks of both wait for the last frame of the fade.
  EXPECT_EQ(trace, (Trace{"old:exitStart", "new:enter"}));
  // While the fade runs, the director's running scene is the transition itself, not next.
  auto* transition = dynamic_cast<TransitionFade*>(director()->getRunningScene());
  ASSERT_NE(transition, nullptr);

  std::vector<int> opacities;
  auto* renderer = static_cast<NullRenderer*>(director()->getRenderer());
  for (int i = 0; i < 3; ++i) {
    director()->mainLoop(0.25f);
    opacities.push_back(transition->getOverlayOpacity());
    EXPECT_EQ(renderer->drawCallCount(), 1);  // the overlay
  }
  EXPECT_EQ(opacities, (std::vector<int>{128, 255, 128}));
  EXPECT_EQ(trace, (Trace{"old:exitStart", "new:enter"}));

  director()->mainLoop(0.25f);
  // The old scene is freed with the transition that held it.
  EXPECT_EQ(trace, (Trace{"old:exitStart", "new:enter", "old:exit", "old:cleanup", "old:destroyed", "new:enterDone"}));
  EXPECT_EQ(director()->getRunningScene(), next);
  EXPECT_TRUE(next->isRunning());
}

TEST_F(DirectorFrameTest, ReplacingAFadeMidwayExitsBothItsScenes) {
  director()->runWithScene(TracingScene::create("old", &trace));
  director()->mainLoop(0.f);
  Scene* middle = TracingScene::create("middle", &trace);
  director()->replaceSceneWithFade(middle, 1.f);
  director()->mainLoop(0.f);
  // A quarter of the way in, both scenes are still held by the transition.
  director()->mainLoop(0.25f);
  trace.clear();
  Scene* last = TracingScene::create("last", &trace);
  director()->replaceScene(last);
  director()->mainLoop(0.f);
  EXPECT_EQ(director()->getRunningScene(), last);
  // Counted rather than compared in order: each inner scene must exit exactly once, neither
  // skipped nor exited twice.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "old:exit"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "middle:exit"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "middle:destroyed"), 1);
  EXPECT_EQ(trace.back(), "last:enterDone");
}

TEST_F(DirectorFrameTest, NotificationNodeIsEnteredRunsActionsAndIsCleanedUpWhenReplaced) {
  RefPtr<TracingNode> first(TracingNode::create("first", &trace));
  director()->setNotificationNode(first.get());
  // The hooks run inside setNotificationNode itself, unlike a scene change, which waits for the
  // next frame.
  EXPECT_EQ(trace, (Trace{"first:enter", "first:enterDone"}));
  StepAction* action = StepAction::create(-1);
  first->runAction(action);
  director()->mainLoop(0.1f);  // no running scene: the notification node still runs
  EXPECT_EQ(action->steps, 1);

  trace.clear();
  // Clearing the node runs its exit hooks at once and removes its actions. The RefPtr keeps it
  // alive so that this can be checked.
  director()->setNotificationNode(nullptr);
  EXPECT_EQ(trace, (Trace{"first:exitStart", "first:exit"}));
  EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(director()->getNotificationNode(), nullptr);
}

TEST_F(DirectorFrameTest, NodeMovedToAPrivateSchedulerRunsOnItsTime) {
  Scene* scene = runScene();
  RefPtr<Scheduler> own(Scheduler::create());
  own->setTimeScale(0.5f);
  // The private scheduler gets its time from the director's, scaled by 0.5 before it reaches the
  // node.
  director()->getScheduler()->scheduleUpdate(own.get(), 0, false);
  struct Clocked : Node {
    float seen = 0.f;
    void update(float dt) override { seen += dt; }
  };
  auto* node = new Clocked();
  scene->addChild(node);
  node->release();
  node->scheduleUpdateWithPriority(-2);
  int ticks = 0;
  node->schedule([&](float) { ++ticks; }, 1.f, "tick");

  // Moves the update and the timer together; the two checks below make sure the update is not left
  // registered in both places.
  node->setScheduler(own.get());
  EXPECT_TRUE(own->isUpdateScheduled(node));
  EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(node));
  // Four frames of 0.5 at half speed give the node 4 * 0.25 = 1 second, just enough for the
  // one-second timer to fire once.
  for (int i = 0; i < 4; ++i) director()->mainLoop(0.5f);
  EXPECT_FLOAT_EQ(node->seen, 1.f);
  EXPECT_EQ(ticks, 1);

  node->setScheduler(director()->getScheduler());
  // At normal speed one more second brings the total to 2 and fires the timer a second time.
  director()->mainLoop(1.f);
  EXPECT_FLOAT_EQ(node->seen, 2.f);
  EXPECT_EQ(ticks, 2);
  director()->getScheduler()->unscheduleUpdate(own.get());
}

TEST_F(DirectorFrameTest, NotificationNodeMayClearItselfDuringItsVisit) {
  struct SelfClearing : Node {
    bool* destroyed = nullptr;
    ~SelfClearing() override { *destroyed = true; }
    void visit(Renderer*, const Mat4&, uint32_t) override {
      Director::getInstance().setNotificationNode(nullptr);
      // Touches the node after the director has dropped it. The frame must hold a reference of its
      // own until visit returns, or this would write to freed memory.
      setName("still alive");
    }
  };
  bool destroyed = false;
  auto* node = new SelfClearing();
  // Set before the node is handed over, because the destructor writes through this pointer.
  node->destroyed = &destroyed;
  director()->setNotificationNode(node);
  node->release();
  director()->mainLoop(0.f);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(director()->getNotificationNode(), nullptr);
}

// The window point is measured from the top left with y going down; expectedGL is measured from
// the bottom left of the visible area with y going up.
struct ResolutionCase {
  const char* what;
  ResolutionPolicy policy;
  Size frame;
  Size expectedVisible;
  Vec2 window;
  Vec2 expectedGL;
};

TEST_F(DirectorFrameTest, WindowPointsMapToTheDesignResolution) {
  // The design size is 960 x 640. For the 2400 x 1080 frame the scale is 1080 / 640 = 1.6875, so
  // the visible width is 2400 / 1.6875 = 1422.222 and x 1200 maps to 711.111. Exact fit scales
  // each axis on its own: x 240 / 0.5 = 480, y 640 - 320 / 2 = 480. With show all the scale is 1
  // and bars of (1280 - 640) / 2 = 320 lie above and below, so window y 320 is the top edge of the
  // picture, 640.
  const ResolutionCase cases[] = {
      {"fixed height, wider window", ResolutionPolicy::FixedHeight, {1280, 640}, {1280, 640}, {0, 0}, {0, 640}},
      {"fixed height, scaled", ResolutionPolicy::FixedHeight, {1920, 1280}, {960, 640}, {1920, 1280}, {960, 0}},
      {"bottom centre", ResolutionPolicy::FixedHeight, {2400, 1080}, {1422.222f, 640}, {1200, 1080}, {711.111f, 0}},
      {"fixed width", ResolutionPolicy::FixedWidth, {960, 960}, {960, 960}, {480, 480}, {480, 480}},
      {"exact fit stretches", ResolutionPolicy::ExactFit, {480, 1280}, {960, 640}, {240, 320}, {480, 480}},
      {"show all letterboxes", ResolutionPolicy::ShowAll, {960, 1280}, {960, 640}, {0, 320}, {0, 640}},
  };
  for (const ResolutionCase& c : cases) {
    SCOPED_TRACE(c.what);
    director()->setFrameSize(c.frame.width, c.frame.height);
    director()->setDesignResolutionSize(960, 640, c.policy);
    // The expected fractions are rounded to three decimals, hence a tolerance instead of equality.
    EXPECT_NEAR(director()->getVisibleSize().width, c.expectedVisible.width, 1e-2f);
    EXPECT_NEAR(director()->getVisibleSize().height, c.expectedVisible.height, 1e-2f);
    const Vec2 gl = director()->convertToGL(c.window);
    EXPECT_NEAR(gl.x, c.expectedGL.x, 1e-2f);
    EXPECT_NEAR(gl.y, c.expectedGL.y, 1e-2f);
  }
  auto& errors = captureErrors();
  // A zero width gives no usable scale and must be reported as one error.
  director()->setDesignResolutionSize(0, 640, ResolutionPolicy::FixedHeight);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(DirectorFrameTest, SceneTakesTheVisibleSize) {
  director()->setFrameSize(1280, 640);
  director()->setDesignResolutionSize(960, 640, ResolutionPolicy::FixedHeight);
  // The width is the visible 1280 and not the design width of 960, because fixed height widens the
  // view to fit the frame.
  EXPECT_EQ(Scene::create()->getContentSize(), Size(1280, 640));
}

TEST(AutoreleasePoolTest, InnerPoolDrainsWhenItEnds) {
  // Declared outside the inner block because the probe writes into it while the inner pool is
  // being destroyed.
  Trace trace;
  {
    AutoreleasePool inner;
    (new PoolProbe(&trace))->autorelease();
    // A pool becomes the current one for as long as it lives, so the probe lands in it and not in
    // the main pool.
    EXPECT_EQ(&AutoreleasePool::current(), &inner);
    EXPECT_EQ(inner.size(), 1u);
  }
  EXPECT_EQ(trace, (Trace{"pool drained"}));
  EXPECT_EQ(&AutoreleasePool::current(), &AutoreleasePool::mainPool());
}

}  // namespace
}  // namespace brio::testing
