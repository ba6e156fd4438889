/*
 * Tests how ActionManager steps, stops, finds and removes the actions of a node, and what happens
 * when an action changes the manager or its own node in the middle of a step. Some tests call
 * update on a manager of their own; those that need a scene go through the director's main loop
 * and its manager. StepAction counts its steps and stops: created with a positive number it
 * finishes after that many steps, with -1 it keeps running.
 */
#include "engine/core/action_manager.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/scheduler.h"
#include "scene_test_support.h"

namespace brio::testing {
namespace {

// This manager is separate from the director's, so its actions move only when a test calls update.
class ActionManagerTest : public DirectorTest {
 protected:
  RefPtr<ActionManager> manager{ActionManager::create()};
  RefPtr<Node> node{Node::create()};
  RefPtr<Node> other{Node::create()};
};

TEST_F(ActionManagerTest, FinishedActionIsStoppedOnceAndRemoved) {
  // Two steps finish the action, so the third update must neither step nor stop it again. The
  // manager also clears the target once it lets go.
  StepAction* action = StepAction::create(2);
  manager->addAction(action, node.get(), false);
  EXPECT_EQ(action->getTarget(), node.get());
  EXPECT_EQ(action->getOriginalTarget(), node.get());
  manager->update(0.1f);
  EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node.get()), 1u);
  manager->update(0.1f);
  manager->update(0.1f);
  EXPECT_EQ(action->steps, 2);
  EXPECT_EQ(action->stops, 1);
  EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node.get()), 0u);
  EXPECT_EQ(action->getTarget(), nullptr);
}

// Four actions start out. Removing one by tag and adding it again keeps four, removing both with
// fadeTag leaves two, and removing by kNoTag takes the untagged one, so only zero is left. A
// negative tag and 0 are matched like other tags; kNoTag finds actions that were never given one.
TEST_F(ActionManagerTest, EveryIntIsATagAndNoTagIsTheDefault) {
  EXPECT_EQ(StepAction::create(1)->getTag(), Action::kNoTag);
  const int fadeTag = -2195263;
  StepAction* firstFade = StepAction::create(-1);
  StepAction* secondFade = StepAction::create(-1);
  StepAction* untagged = StepAction::create(-1);
  StepAction* zero = StepAction::create(-1);
  firstFade->setTag(fadeTag);
  secondFade->setTag(fadeTag);
  zero->setTag(0);
  for (StepAction* a : {firstFade, untagged, secondFade, zero}) manager->addAction(a, node.get(), false);

  EXPECT_EQ(manager->getActionByTag(fadeTag, node.get()), firstFade);
  EXPECT_EQ(manager->getActionByTag(0, node.get()), zero);
  EXPECT_EQ(manager->getActionByTag(fadeTag, other.get()), nullptr);
  manager->removeActionByTag(fadeTag, node.get());  // the first only
  EXPECT_EQ(manager->getActionByTag(fadeTag, node.get()), secondFade);
  // Added again behind secondFade, so two actions carry the tag when removeAllActionsByTag runs.
  manager->addAction(firstFade, node.get(), false);
  manager->removeAllActionsByTag(fadeTag, node.get());
  EXPECT_EQ(manager->getActionByTag(fadeTag, node.get()), nullptr);
  EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node.get()), 2u);
  manager->removeActionByTag(Action::kNoTag, node.get());
  EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node.get()), 1u);
  EXPECT_EQ(manager->getActionByTag(0, node.get()), zero);
}

TEST_F(ActionManagerTest, AddingAndRemovingDuringUpdateIsSafe) {
  StepAction* later = StepAction::create(-1);
  StepAction* added = StepAction::create(-1);
  StepAction* selfRemoving = nullptr;
  int selfRemovingSteps = 0;
  // The first action removes a later one and adds a new one; the next removes itself.
  StepAction* first = StepAction::create(-1, [&](StepAction* self) {
    // The step count is already 1 when the callback runs for the first time. The guard keeps the
    // second update from adding the same action again.
    if (self->steps == 1) {
      manager->removeAction(later);
      manager->addAction(added, node.get(), false);
    }
  });
  selfRemoving = StepAction::create(-1, [&](StepAction* self) {
    ++selfRemovingSteps;
    manager->removeAction(self);
  });
  manager->addAction(first, node.get(), false);
  manager->addAction(selfRemoving, node.get(), false);
  manager->addAction(later, node.get(), false);

  manager->update(0.1f);
  EXPECT_EQ(later->steps, 0);
  EXPECT_EQ(added->steps, 0);  // first stepped by the next update
  manager->update(0.1f);
  EXPECT_EQ(added->steps, 1);
  EXPECT_EQ(selfRemovingSteps, 1);
  // What remains is first and added: later was removed before its turn, and selfRemoving after its
  // only step.
  EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node.get()), 2u);
}

TEST_F(ActionManagerTest, ActionMayDestroyItsOwnTargetWhileStepping) {
  Scene* scene = runScene();
  TracingNode* doomed = TracingNode::create("doomed", nullptr);
  bool destroyed = false;
  doomed->watchDestruction(&destroyed);
  scene->addChild(doomed);
  // Held by a RefPtr because the test reads it after the node, the manager and the pool have let
  // go of their references.
  RefPtr<StepAction> sibling(StepAction::create(-1));
  doomed->runAction(StepAction::create(-1, [doomed](StepAction*) { doomed->removeFromParent(); }));
  doomed->runAction(sibling.get());
  director()->mainLoop(0.1f);  // the removal cleans the node up, the pool then frees it
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(sibling->steps, 0);
  EXPECT_EQ(sibling->getReferenceCount(), 1u);  // the manager let it go
  EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
  // One more frame shows that the manager can go on after losing a target in the middle of its
  // loop.
  director()->mainLoop(0.1f);
}

// The manager holds a node while its actions step; when a step leaves that hold as the node's only owner, the node
// goes at once, as it would without the hold: its other actions are not stepped, the finished one is not stopped.
TEST_F(ActionManagerTest, NodeWhoseLastOwnerGoesDuringAStepIsDestroyedRightAfterIt) {
  Scene* scene = runScene();
  TracingNode* doomed = TracingNode::create("doomed", nullptr);
  bool destroyed = false;
  doomed->watchDestruction(&destroyed);
  scene->addChild(doomed);
  director()->mainLoop(0.1f);  // the pool lets the new node go: the scene is its only owner
  // Starts as true, so the check below also fails if the step never runs.
  bool destroyedInStep = true;
  // One step would finish this action, which makes stops == 0 meaningful: the node is gone before
  // the normal stop. Passing false to the removal leaves the actions registered, so unlike in the
  // test before, the node's destruction is what ends them.
  RefPtr<StepAction> remover(StepAction::create(1, [doomed, &destroyed, &destroyedInStep](StepAction*) {
    doomed->removeFromParentAndCleanup(false);
    destroyedInStep = destroyed;
  }));
  RefPtr<StepAction> sibling(StepAction::create(-1));
  doomed->runAction(remover.get());
  doomed->runAction(sibling.get());
  director()->mainLoop(0.1f);
  EXPECT_FALSE(destroyedInStep) << "the node must outlive the step that dropped it";
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(remover->stops, 0);
  EXPECT_EQ(sibling->steps, 0);
  EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, PausedTargetIsNotStepped) {
  StepAction* action = StepAction::create(-1);
  // The last argument adds the target in the paused state, so the action waits for resumeTarget.
  manager->addAction(action, node.get(), true);
  manager->update(0.1f);
  EXPECT_EQ(action->steps, 0);
  EXPECT_TRUE(manager->isTargetPaused(node.get()));
  manager->resumeTarget(node.get());
  manager->update(0.1f);
  EXPECT_EQ(action->steps, 1);
  manager->pauseTarget(node.get());
  manager->update(0.1f);
  EXPECT_EQ(action->steps, 1);
}

TEST_F(ActionManagerTest, PrivateManagerOnAScaledSchedulerRunsNodesAtItsSpeed) {
  Scene* scene = runScene();
  RefPtr<Scheduler> own(Scheduler::create());
  RefPtr<ActionManager> ownActions(ActionManager::create());
  // Time passes through a chain: the director's scheduler updates own, which halves the step and
  // updates ownActions. A frame of 0.2 thus reaches the actions there as 0.1.
  own->setTimeScale(0.5f);
  own->scheduleUpdate(ownActions.get(), 0, false);
  director()->getScheduler()->scheduleUpdate(own.get(), 0, false);

  Node* slow = Node::create();
  scene->addChild(slow);
  StepAction* action = StepAction::create(-1);
  slow->runAction(action);
  director()->mainLoop(0.2f);
  EXPECT_FLOAT_EQ(action->elapsed, 0.2f);

  slow->setActionManager(ownActions.get());  // moves the running action with its progress
  EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActionsInTarget(slow), 0u);
  EXPECT_EQ(slow->getNumberOfRunningActions(), 1u);
  director()->mainLoop(0.2f);
  // 0.2 from the director's manager plus 0.2 * 0.5 from the private one. Two steps on the same
  // action show that it was moved and not restarted.
  EXPECT_FLOAT_EQ(action->elapsed, 0.3f);
  EXPECT_EQ(action->steps, 2);

  slow->setActionManager(director()->getActionManager());
  director()->mainLoop(0.2f);
  // Back at full speed the frame adds 0.2 to the 0.3 reached so far.
  EXPECT_FLOAT_EQ(action->elapsed, 0.5f);
  // Takes back the registration made above before own goes out of scope.
  director()->getScheduler()->unscheduleUpdate(own.get());
}

}  // namespace
}  // namespace brio::testing
