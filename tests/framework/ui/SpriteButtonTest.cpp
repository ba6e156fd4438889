// The sprite button driven by synthetic touches on stepped frames: press, release and click on the next action step,
// drag cancel in a scroll view, the press lock across buttons, touch switches, key activation and the tutorial hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ButtonFixture.h"
#include "engine/core/event_dispatcher.h"
#include "engine/render/sprite_frame_cache.h"
#include "framework/ui/NoviceGuideDelegate.h"
#include "framework/ui/SpriteButton.h"

namespace {

using Status = SpriteButton::SpriteButtonStatus;
using ui_test::kNormalFrame;
using ui_test::kPressFrame;

// The inside points are the corners plus (20, 10), the middle of a 40 x 20 button, so small moves
// stay on it.
const brio::Vec2 kCornerA(100.f, 100.f);  // buttons are 40 x 20 at rest
const brio::Vec2 kInsideA(120.f, 110.f);
const brio::Vec2 kCornerB(300.f, 100.f);
const brio::Vec2 kInsideB(320.f, 110.f);
const brio::Vec2 kOutside(500.f, 500.f);

// The cache hands out the same object for the same name, so a button's frame can be compared by
// pointer.
brio::SpriteFrame* frameNamed(const char* name) {
  return brio::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

class SpriteButtonTest : public ui_test::ButtonTest {};

// The release only queues the click. Anything that checks a click has to run a step first, and a
// second release before that step does not queue another.
TEST_F(SpriteButtonTest, ReleaseInsideClicksAtTheNextActionStepAndTwoReleasesGiveOneClick) {
  int clicks = 0;
  SpriteButton* button = addButton(kCornerA, &clicks);
  began(kInsideA);
  EXPECT_EQ(button->getStatus(), Status::Pressed);
  EXPECT_EQ(button->getSpriteFrame(), frameNamed(kPressFrame));
  EXPECT_TRUE(SpriteButton::getMutexStatus());
  ended(kInsideA);
  EXPECT_EQ(button->getStatus(), Status::Normal);
  EXPECT_EQ(button->getSpriteFrame(), frameNamed(kNormalFrame));
  EXPECT_FALSE(SpriteButton::getMutexStatus());
  EXPECT_EQ(clicks, 0) << "the click waits for the action step";
  step();
  EXPECT_EQ(clicks, 1);

  tap(kInsideA);
  tap(kInsideA);
  step();
  EXPECT_EQ(clicks, 2) << "two releases before one step";
  // A further step finds nothing left, so the joined click was not merely put off.
  step();
  EXPECT_EQ(clicks, 2);
}

// Leaving the button ends the pressed look but not the hold on the touch, which is why moving back
// in presses again. What counts in the end is where the finger is lifted.
TEST_F(SpriteButtonTest, ReleasingOutsideGivesNoClickAndMovingBackInPressesAgain) {
  int clicks = 0;
  SpriteButton* button = addButton(kCornerA, &clicks);
  began(kInsideA);
  moved(kOutside);
  EXPECT_EQ(button->getStatus(), Status::Normal);
  moved(kInsideA);
  EXPECT_EQ(button->getStatus(), Status::Pressed);
  moved(kOutside);
  ended(kOutside);
  // Without the step a click queued by mistake would stay unseen.
  step();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(SpriteButton::getMutexStatus());
}

TEST_F(SpriteButtonTest, TheLastCallbackFormSetIsTheOneCalled) {
  SpriteButton* button = addButton(kCornerA);
  int plain = 0;
  std::vector<brio::Ref*> withButton;
  button->setCallback([&plain] { ++plain; });
  // Set second, so it takes over; the plain callback is kept but not called.
  button->setCallbackN([&withButton](brio::Ref* b) { withButton.push_back(b); });
  tap(kInsideA);
  step();
  EXPECT_EQ(plain, 0);
  ASSERT_EQ(withButton.size(), 1u);
  EXPECT_EQ(withButton[0], static_cast<brio::Ref*>(button));
  EXPECT_TRUE(button->getCallback()) << "still stored";

  int began = 0;
  button->setCallbackTouchBegan([&began] { ++began; });
  // The local counter hides the fixture's method of the same name, hence this->.
  this->began(kInsideA);
  EXPECT_EQ(began, 1) << "at the press, before the release";
  // The press must be ended: the lock is shared by all buttons and would stay taken.
  ended(kInsideA);
}

// In a scroll view the button cannot know at the press whether a drag will follow, so it lets the
// touch through to the view and holds its sound back until the click.
TEST_F(SpriteButtonTest, ADragPastTheThresholdInAScrollViewCancelsThePressAndItsSound) {
  loadPressSound();
  int clicks = 0;
  SpriteButton* button = addButton(kCornerA, &clicks);
  button->setSound(ui_test::kPressSound);
  button->putIntoScrollContainer(brio::Vec2(8.f, 8.f));
  const int* below = addListenerBelow();

  // 8 points is not past the threshold: the press holds, and the click plays the sound.
  began(kInsideA);
  EXPECT_EQ(*below, 1) << "the scroll view behind receives the same touch";
  EXPECT_EQ(pressSoundsPlayed(), 0u) << "in a scroll view the sound waits for the click";
  // The finger is now at y 118, still on the button, which spans 100 to 120.
  moved(kInsideA + brio::Vec2(0.f, 8.f));
  EXPECT_EQ(button->getStatus(), Status::Pressed);
  ended(kInsideA + brio::Vec2(0.f, 8.f));
  step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(pressSoundsPlayed(), 1u);

  began(kInsideA);
  // At y 118.5 the finger is still on the button, so the cancel comes from the distance of 8.5 and
  // not from leaving it.
  moved(kInsideA + brio::Vec2(0.f, 8.5f));
  EXPECT_EQ(button->getStatus(), Status::Cancelled);
  EXPECT_EQ(button->getSpriteFrame(), frameNamed(kNormalFrame));
  // Cancelled differs from the Normal of a finger that slid off: moving back does not press again,
  // and the state lasts until the release.
  moved(kInsideA);
  EXPECT_EQ(button->getStatus(), Status::Cancelled) << "a cancelled press does not come back";
  ended(kInsideA);
  step();
  EXPECT_EQ(button->getStatus(), Status::Normal);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(pressSoundsPlayed(), 1u);
  EXPECT_FALSE(SpriteButton::getMutexStatus());

  button->putOutFromScrollContainer();
  began(kInsideA);
  EXPECT_EQ(pressSoundsPlayed(), 2u) << "out of the scroll view the press plays it";
  // The count was 2 already, one for each of the two presses in the scroll view, so this third
  // press did not reach the listener.
  EXPECT_EQ(*below, 2) << "and swallows the touch";
  ended(kInsideA);
}

// The count of touches below follows the refusals: 1 for the second button, 2 for the second
// finger, 3 for the disabled button. The first press is swallowed and does not count.
TEST_F(SpriteButtonTest, WhileOneButtonIsHeldOthersLetTheTouchThroughAndDisabledOnesStillReport) {
  int clicksA = 0;
  int clicksB = 0;
  int disabledTaps = 0;
  SpriteButton* a = addButton(kCornerA, &clicksA);
  SpriteButton* b = addButton(kCornerB, &clicksB);
  SpriteButton* c = addButton(brio::Vec2(500.f, 100.f));
  c->setEnabled(false);
  c->setCallbackDisabled([&disabledTaps] { ++disabledTaps; });
  const int* below = addListenerBelow();

  began(kInsideA, 1);
  began(kInsideB, 2);
  EXPECT_EQ(b->getStatus(), Status::Normal);
  EXPECT_EQ(*below, 1) << "the refused touch goes on to the nodes below";
  began(kInsideA, 3);
  EXPECT_EQ(*below, 2) << "a second finger on the pressed button is refused";
  tap(brio::Vec2(510.f, 110.f), 4);
  EXPECT_EQ(disabledTaps, 1);
  EXPECT_EQ(*below, 3) << "a disabled button never takes the touch";
  // The refused finger lifts first and must neither click its button nor free the lock held by the
  // first finger.
  ended(kInsideB, 2);
  ended(kInsideA, 1);
  step();
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);
  EXPECT_EQ(a->getStatus(), Status::Normal);
}

TEST_F(SpriteButtonTest, AButtonThatLeavesTheSceneWhilePressedReleasesTheLock) {
  int clicksA = 0;
  int clicksB = 0;
  // The button sits in a window so that an ancestor can be removed, not the button itself; it has
  // to notice that it left the scene.
  brio::Node* window = brio::Node::create();
  m_scene->addChild(window);
  SpriteButton* a = SpriteButton::create(kNormalFrame, kPressFrame, "");
  a->setCallback([&clicksA] { ++clicksA; });
  place(a, kCornerA, window);
  addButton(kCornerB, &clicksB);

  began(kInsideA, 1);
  ASSERT_TRUE(a->isPressing());
  window->removeFromParent();
  EXPECT_FALSE(SpriteButton::getMutexStatus());
  EXPECT_FALSE(a->isPressing());
  EXPECT_EQ(a->getStatus(), Status::Normal);
  // The second button is tapped before the first finger is lifted, so the lock must have been
  // freed by the removal and not by the late release that follows.
  tap(kInsideB, 2);
  ended(kInsideA, 1);
  step();
  EXPECT_EQ(clicksB, 1) << "another button can be pressed at once";
  EXPECT_EQ(clicksA, 0);
}

TEST_F(SpriteButtonTest, APressedButtonDestroyedFromItsOwnCallbackReleasesTheLock) {
  SpriteButton* a = addButton(kCornerA);
  // The button is removed in the middle of handling its own press, so that handling must cope with
  // the button going away during the callback.
  a->setCallbackTouchBegan([a] { a->removeFromParent(); });
  began(kInsideA);
  EXPECT_FALSE(SpriteButton::getMutexStatus());
  // The end of a touch whose button is gone must do nothing.
  ended(kInsideA);
  int clicksB = 0;
  addButton(kCornerB, &clicksB);
  tap(kInsideB);
  step();
  EXPECT_EQ(clicksB, 1);
}

// There are two locks behind one status, code's and the pressed button's, and the status is true
// while either is held. Each owner can give up its own lock and not the other's.
TEST_F(SpriteButtonTest, TheLockOfCodeAndTheLockOfAButtonAreReleasedByTheirOwners) {
  int clicks = 0;
  SpriteButton* a = addButton(kCornerA, &clicks);
  SpriteButton::setMutexStatus(true);
  tap(kInsideA);
  step();
  EXPECT_EQ(clicks, 0) << "code's lock freezes every button";
  EXPECT_TRUE(SpriteButton::getMutexStatus());
  SpriteButton::setMutexStatus(false);

  began(kInsideA);
  // Both locks are held now; the release below frees the button's and leaves the status true.
  SpriteButton::setMutexStatus(true);
  ended(kInsideA);
  EXPECT_TRUE(SpriteButton::getMutexStatus()) << "the button's release leaves code's lock";
  SpriteButton::setMutexStatus(false);
  began(kInsideA);
  // Code holds no lock here, so this call has nothing to free, and it must not end the press.
  SpriteButton::setMutexStatus(false);
  EXPECT_TRUE(SpriteButton::getMutexStatus()) << "code's release leaves the pressed button's lock";
  EXPECT_TRUE(a->isPressing());
  ended(kInsideA);
  EXPECT_FALSE(SpriteButton::getMutexStatus());
}

TEST_F(SpriteButtonTest, TouchSwitchesAndTheListenerAfterACleanup) {
  int clicks = 0;
  SpriteButton* button = addButton(kCornerA, &clicks);
  began(kInsideA);
  // Switching touches off in the middle of a press drops the press and frees the lock, and the
  // release that follows gives no click.
  button->setTouchEnable(false);
  EXPECT_FALSE(SpriteButton::getMutexStatus());
  EXPECT_EQ(button->getStatus(), Status::Normal);
  EXPECT_FALSE(button->isTouchEnabled());
  ended(kInsideA);
  tap(kInsideA);
  step();
  EXPECT_EQ(clicks, 0);

  button->setTouchEnable(true);
  // The scene's reference goes with the removal, so this one keeps the button alive until it is
  // added again.
  const brio::RefPtr<SpriteButton> hold(button);
  button->removeFromParent();  // with cleanup: the engine drops the listener
  EXPECT_TRUE(button->isTouchEnabled()) << "the user switch only";
  m_scene->addChild(button);
  // The button is back in the scene and reports touches as enabled, yet hears none: after a
  // removal with cleanup the listener has to be loaded again by hand.
  tap(kInsideA);
  step();
  EXPECT_EQ(clicks, 0);
  button->reloadTouchListener();
  tap(kInsideA);
  step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(SpriteButtonTest, AHiddenAncestorOrADisabledButtonTakesNoPress) {
  int clicks = 0;
  int disabledTaps = 0;
  brio::Node* panel = brio::Node::create();
  m_scene->addChild(panel);
  SpriteButton* button = SpriteButton::create(kNormalFrame, kPressFrame, ui_test::kDisabledFrame);
  button->setCallback([&clicks] { ++clicks; });
  button->setCallbackDisabled([&disabledTaps] { ++disabledTaps; });
  place(button, kCornerA, panel);
  // The button's own visible flag stays true, so it has to look at its ancestors. This tap reaches
  // neither callback; the single disabled report comes from the second tap.
  panel->setVisible(false);
  tap(kInsideA);
  panel->setVisible(true);
  button->setEnabled(false);
  EXPECT_EQ(button->getSpriteFrame(), frameNamed(ui_test::kDisabledFrame));
  tap(kInsideA);
  step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(disabledTaps, 1);
}

TEST_F(SpriteButtonTest, KeyActivationClicksAtOnceOrAfterAShownPress) {
  int clicks = 0;
  SpriteButton* button = addButton(kCornerA, &clicks);
  // The callback runs inside the call, without the action step that a touch needs.
  EXPECT_TRUE(button->activeButton(0.f));
  EXPECT_EQ(clicks, 1) << "delay 0: at once";

  // With a delay the press is shown and the lock held for that time: after 0.1 s it still lasts,
  // after 0.2 s the 0.15 s are over and the click has come.
  EXPECT_TRUE(button->activeButton(0.15f));
  EXPECT_EQ(button->getStatus(), Status::Pressed);
  EXPECT_TRUE(SpriteButton::getMutexStatus());
  pumpSeconds(0.1f);
  EXPECT_EQ(clicks, 1);
  pumpSeconds(0.1f);
  EXPECT_EQ(button->getStatus(), Status::Normal);
  EXPECT_FALSE(SpriteButton::getMutexStatus());
  EXPECT_EQ(clicks, 2);

  button->setTouchEnable(false);
  // A refused activation returns false, so the caller can tell that no click will follow.
  EXPECT_FALSE(button->activeButton(0.f));
  EXPECT_EQ(clicks, 2);
}

TEST_F(SpriteButtonTest, AHookedButtonSendsNextGuideBeforeEachOfItsCallbacks) {
  std::vector<std::string> order;
  NoviceGuideDelegate* sent = nullptr;
  brio::Director::getInstance().getEventDispatcher()->addCustomEventListener(
      NoviceGuideDelegate::kNextGuideEvent, [&](brio::EventCustom* e) {
        // The user data is untyped, so it must be cast to the very type that was sent, the
        // delegate and not the button.
        sent = static_cast<NoviceGuideDelegate*>(e->getUserData());
        order.emplace_back("NextGuide");
      });
  SpriteButton* button = addButton(kCornerA);
  button->setCallback([&order] { order.emplace_back("click"); });
  tap(kInsideA);
  step();
  EXPECT_EQ(order, std::vector<std::string>{"click"}) << "not hooked yet";

  order.clear();
  button->_setGuideHooked();
  button->setCallbackTouchBegan([&order] { order.emplace_back("began"); });
  tap(kInsideA);
  step();
  // The event goes out once for the press and once for the click, each time ahead of the callback,
  // so the guide has moved on before the button's own code runs.
  EXPECT_EQ(order, (std::vector<std::string>{"NextGuide", "began", "NextGuide", "click"}));
  // Compared as delegates, because a base class part may lie at another address than the button
  // itself.
  EXPECT_EQ(sent, static_cast<NoviceGuideDelegate*>(button));
  EXPECT_EQ(button->getGuideButton(), button);
}

}  // namespace
