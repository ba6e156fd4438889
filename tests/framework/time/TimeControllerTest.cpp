/*
 * Checks that nodes put under a TimeController live on its private scheduler and action manager,
 * so their timers, actions and update() calls can be scaled or paused apart from the rest of the
 * scene. A TimeControllerGlobal stands one level above: it takes the frame time, filters and
 * scales it, and passes it down to its controllers and through them to their nodes. The tests also
 * follow the way back, when a node loses its parent, management is switched off or the controller
 * dies, and the node must run on the director's scheduler again. Expected times are frames times
 * 0.1 s times the scale.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "framework/time/TimeController.h"
#include "framework/time/TimeControllerGlobal.h"
#include "support/frames.h"

namespace {

// Counts its update() calls and the time they were given.
class CountingNode : public brio::Node {
 public:
  static CountingNode* create() { return brio::createAutoreleased<CountingNode>(); }
  // Stands in for the node's own update, so the two counters tell how often the node was reached
  // and with what scaled time.
  void update(float dt) override {
    ++updates;
    updateTime += dt;
  }
  int updates = 0;
  double updateTime = 0.0;
};

class TimeControlTest : public testing::Test {
 protected:
  void SetUp() override {
    brio::Director::resetForTests();
    scene = kri_test::runNewScene();
  }
  void TearDown() override { brio::Director::resetForTests(); }

  static brio::Director* director() { return &brio::Director::getInstance(); }
  static void frames(int count, float dt = 0.1f) { kri_test::pumpFrames(count, dt); }

  // A controller in the scene whose own update runs every frame.
  TimeController* controllerInScene() {
    // Without scheduleUpdate() the controller's timestamp would stand still and its nodes would
    // get no update() from it.
    TimeController* controller = TimeController::create();
    scene->addChild(controller);
    controller->scheduleUpdate();
    return controller;
  }

  // A node in the scene with a timer that adds up the time it is given.
  CountingNode* timedNode(double* timerTime) {
    CountingNode* node = CountingNode::create();
    scene->addChild(node);
    // An interval of 0 runs the timer each frame, so the sum equals the time its scheduler let
    // through. The caller's variable must outlive the node's last frame.
    node->schedule([timerTime](float dt) { *timerTime += dt; }, 0.f, "timer");
    return node;
  }

  brio::Scene* scene = nullptr;
};

TEST_F(TimeControlTest, HalfScaleRunsSchedulesActionsAndTimestampAtHalfSpeed) {
  TimeController* controller = controllerInScene();
  double timerTime = 0.0;
  CountingNode* node = timedNode(&timerTime);
  controller->pushBackNode(node);
  node->runAction(brio::MoveBy::create(1.f, brio::Vec2(100.f, 0.f)));
  controller->setTimeScale(0.5f);
  EXPECT_FLOAT_EQ(controller->getOwnScheduler()->getTimeScale(), 0.5f);

  // One second of frames at half scale gives 0.5 s: half of the 100 points moved and half a second
  // on the timer. The node never scheduled its own update; the controller calls it.
  frames(10);
  EXPECT_NEAR(timerTime, 0.5, 1e-5);
  EXPECT_NEAR(node->getPositionX(), 50.f, 0.01f);
  EXPECT_NEAR(controller->getTimestamp(), 0.5, 1e-5);
  EXPECT_NEAR(node->updateTime, 0.5, 1e-5);
}

TEST_F(TimeControlTest, NodeUnderControlIsUpdatedOncePerFrame) {
  TimeController* controller = controllerInScene();
  CountingNode* scheduled = CountingNode::create();
  CountingNode* plain = CountingNode::create();
  scene->addChild(scheduled);
  scene->addChild(plain);
  // This node asks for updates itself and gets them from the group as well. The count of 10
  // instead of 20 shows that the two are not added up.
  scheduled->scheduleUpdate();
  controller->pushBackNode(scheduled);
  controller->pushBackNode(plain);
  controller->pushBackNode(plain);  // already in the group: ignored
  controller->setTimeScale(2.f);

  frames(10);
  for (const CountingNode* node : {scheduled, plain}) {
    EXPECT_EQ(node->updates, 10);
    // 10 frames of 0.1 s at scale 2 give 2.0 s.
    EXPECT_NEAR(node->updateTime, 2.0, 1e-5);
  }
  EXPECT_EQ(controller->getNodes().size(), 2u);
}

TEST_F(TimeControlTest, PausingTimeStopsTimestampSchedulesAndUpdatesButNotActions) {
  TimeController* controller = controllerInScene();
  double timerTime = 0.0;
  CountingNode* node = timedNode(&timerTime);
  controller->pushBackNode(node);
  node->runAction(brio::MoveBy::create(1.f, brio::Vec2(100.f, 0.f)));
  int callbacks = 0;
  controller->setTimestampCallback([&callbacks](double) { ++callbacks; });

  // The first flag is for time, the second for actions. The move goes on and covers 0.5 s of its 1
  // s, while timers, updates and the timestamp callback stand still.
  controller->pauseTimeOrAction(true, false);
  frames(5);
  EXPECT_TRUE(controller->isTimePaused());
  EXPECT_DOUBLE_EQ(controller->getTimestamp(), 0.0);
  EXPECT_DOUBLE_EQ(timerTime, 0.0);
  EXPECT_EQ(node->updates, 0);
  EXPECT_EQ(callbacks, 0);
  EXPECT_NEAR(node->getPositionX(), 50.f, 0.01f);

  // A false flag leaves its part as it is: time stays paused during these two frames, or the
  // timestamp below would read 0.7 instead of 0.5.
  controller->pauseTimeOrAction(false, true);
  frames(2);
  EXPECT_NEAR(node->getPositionX(), 50.f, 0.01f);

  controller->resumeTimeOrAction(true, true);
  frames(5);
  EXPECT_NEAR(controller->getTimestamp(), 0.5, 1e-5);
  EXPECT_NEAR(timerTime, 0.5, 1e-5);
  EXPECT_EQ(node->updates, 5);
  EXPECT_EQ(callbacks, 5);
  EXPECT_NEAR(node->getPositionX(), 100.f, 0.01f);
}

TEST_F(TimeControlTest, PausingAnEmptyControllerStillSetsItsFlags) {
  TimeController* controller = controllerInScene();
  // Two false flags ask for nothing, so nothing may change.
  controller->pauseTimeOrAction(false, false);
  EXPECT_FALSE(controller->isTimePaused());
  controller->pauseTimeOrAction(true, true);
  EXPECT_TRUE(controller->isTimePaused());
  EXPECT_TRUE(controller->isActionPaused());
}

TEST_F(TimeControlTest, NodesThatLostTheirParentAreDroppedAlsoWhilePausedAndRunOnEngineTimeAgain) {
  TimeController* controller = controllerInScene();
  double timerTime = 0.0;
  CountingNode* node = timedNode(&timerTime);
  // Keeps the node alive between leaving the scene and joining it again.
  const brio::RefPtr<CountingNode> keep(node);
  CountingNode* stays = CountingNode::create();
  scene->addChild(stays);
  controller->pushBackNode(node);
  controller->pushBackNode(stays);
  controller->setAutoRemoveNoParentNodeEnable(true);
  controller->pauseTimeOrAction(true, false);

  // Removing without cleanup keeps the node's timer, so the timer itself has to move over to the
  // director's scheduler.
  node->removeFromParentAndCleanup(false);
  // Time is paused here, so the search for nodes without a parent must not depend on time going
  // forward.
  frames(1);
  ASSERT_EQ(controller->getNodes().size(), 1u);
  EXPECT_EQ(controller->getNodes()[0].get(), stays);
  EXPECT_EQ(node->getScheduler(), director()->getScheduler());
  EXPECT_EQ(node->getActionManager(), director()->getActionManager());

  scene->addChild(node);  // entering the scene resumes its timer, now on the engine's time
  frames(3);
  // Three frames of 0.1 s at full speed. Nothing was added while the node was paused or out of the
  // scene.
  EXPECT_NEAR(timerTime, 0.3, 1e-5);
}

TEST_F(TimeControlTest, ManagementSwitchesMoveNodesBetweenPrivateAndEngineTime) {
  TimeController* controller = controllerInScene();
  double timerTime = 0.0;
  CountingNode* node = timedNode(&timerTime);
  controller->pushBackNode(node);
  controller->setTimeScale(0.5f);

  // Switching management off hands over the nodes already in the group, not just later ones. The
  // timer keeps running, so two frames add the full 0.2 s.
  controller->setTimeManageEnabled(false);
  controller->setActionManageEnabled(false);
  EXPECT_EQ(node->getScheduler(), director()->getScheduler());
  EXPECT_EQ(node->getActionManager(), director()->getActionManager());
  frames(2);
  EXPECT_NEAR(timerTime, 0.2, 1e-5);

  controller->setTimeManageEnabled(true);
  controller->setActionManageEnabled(true);
  EXPECT_EQ(node->getScheduler(), controller->getOwnScheduler());
  EXPECT_EQ(node->getActionManager(), controller->getOwnActionManager());
  frames(2);
  // Back at half speed, two more frames add 0.1 s to the 0.2.
  EXPECT_NEAR(timerTime, 0.3, 1e-5);

  // A node pushed while time management is off keeps the scheduler it has.
  controller->setTimeManageEnabled(false);
  CountingNode* late = CountingNode::create();
  scene->addChild(late);
  controller->pushBackNode(late);
  EXPECT_EQ(late->getScheduler(), director()->getScheduler());
  // The two switches are independent: with actions still managed, the new node takes the private
  // action manager.
  EXPECT_EQ(late->getActionManager(), controller->getOwnActionManager());
}

TEST_F(TimeControlTest, DestroyedControllerGivesItsNodesBackToEngineTime) {
  double timerTime = 0.0;
  CountingNode* node = timedNode(&timerTime);
  {
    TimeController* controller = TimeController::create();
    const brio::RefPtr<TimeController> owner(controller);
    // The controller is not in the scene, yet its private scheduler runs: four frames of 0.1 s at
    // a quarter of the speed give 0.1 s.
    controller->pushBackNode(node);
    controller->setTimeScale(0.25f);
    frames(4);
    EXPECT_NEAR(timerTime, 0.1, 1e-5);
  }
  frames(1);  // the autorelease pool lets go of the controller
  EXPECT_EQ(node->getScheduler(), director()->getScheduler());
  timerTime = 0.0;
  frames(2);
  EXPECT_NEAR(timerTime, 0.2, 1e-5);
}

TEST_F(TimeControlTest, GlobalScalesFiltersAndPausesItsControllers) {
  TimeControllerGlobal* global = TimeControllerGlobal::create();
  scene->addChild(global);
  global->scheduleUpdate();
  TimeController* first = TimeController::create();
  TimeController* second = TimeController::create();
  // The controllers are neither in the scene nor scheduled; they get their time from the global
  // one, which holds each of them once.
  global->pushBackTimeController(first);
  global->pushBackTimeController(second);
  global->pushBackTimeController(first);
  EXPECT_EQ(global->getTimeControllers().size(), 2u);

  CountingNode* node = CountingNode::create();
  scene->addChild(node);
  first->pushBackNode(node);
  std::vector<double> stamps;
  global->setTimestampCallback([&stamps](double t) { stamps.push_back(t); });
  global->setTimeScale(0.5f);
  // The scale set on the global controller is written through to its members.
  EXPECT_FLOAT_EQ(second->getTimeScale(), 0.5f);
  global->setMethodForDeltaTime([](float dt) { return dt > 0.2f ? 0.2f : dt; });

  frames(2);
  frames(1, 1.f);  // filtered to 0.2
  // The filter comes before the scale: 0.05 + 0.05 + 0.2 * 0.5 = 0.2. Scaling first would leave
  // 0.5 for the long frame, cut to 0.2, and give 0.3.
  EXPECT_NEAR(global->getTimestamp(), 0.2, 1e-5);
  EXPECT_NEAR(first->getTimestamp(), 0.2, 1e-5);
  EXPECT_NEAR(node->updateTime, 0.2, 1e-5);
  EXPECT_EQ(node->updates, 3);
  EXPECT_EQ(stamps.size(), 3u);

  // Pausing the members also silences the global timestamp callback: no further stamp comes in
  // these frames.
  global->pauseAllTimeControllers(true, true);
  EXPECT_TRUE(first->isTimePaused());
  EXPECT_TRUE(second->isActionPaused());
  frames(3);
  EXPECT_EQ(stamps.size(), 3u);
  EXPECT_EQ(node->updates, 3);
  global->resumeAllTimeControllers(true, true);
  EXPECT_FALSE(second->isTimePaused());
  frames(1);
  EXPECT_EQ(node->updates, 4);
}

}  // namespace
