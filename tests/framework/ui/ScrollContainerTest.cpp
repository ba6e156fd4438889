// The scroll view by synthetic touches and wheel events on stepped frames: drags and the overscroll band, inertia,
// bounce-back, pinch and wheel zoom, scrolling and zooming from code, and the switches.
#include <gtest/gtest.h>

#include <cmath>

#include "ScrollFixture.h"

namespace {

using ui_test::kViewCentre;
using ui_test::kViewSide;

// Drives a ScrollContainer with synthetic fingers, wheel steps and direct calls, and checks where
// its content comes to rest. A test builds a view with addScroll or addVerticalList, usually jumps
// the content to a start position with a scrollByDifferPos of zero duration, sends input, steps
// frames and reads innerPos. Moves act on the content at once, whereas inertia, bounces and timed
// scrolls need frames, so settle comes before a check of the resting place. A more negative y
// lowers the content and shows more of its top.
class ScrollContainerTest : public ui_test::ScrollTest {
 protected:
  // A vertical list of 300 x 1000 points: resting positions y from -700 (top shown) to 0 (bottom shown).
  ScrollContainer* addVerticalList() {
    ScrollContainer* scroll = addScroll(brio::Size(kViewSide, 1000.f));
    scroll->setDirection(ScrollContainer::Direction::Vertical);
    return scroll;
  }
};

TEST_F(ScrollContainerTest, StartsAtRestWithinItsLimits) {
  ScrollContainer* scroll = addVerticalList();
  // The lower limit is the view's size less the content's: 300 - 300 = 0 in x and 300 - 1000 =
  // -700 in y.
  EXPECT_EQ(scroll->getPosLimitMin(), brio::Vec2(0.f, -700.f));
  EXPECT_EQ(scroll->getPosLimitMax(), brio::Vec2(0.f, 0.f));
  EXPECT_EQ(innerPos(scroll), brio::Vec2(0.f, 0.f));
  EXPECT_FALSE(scroll->isInMoved());
  EXPECT_EQ(scroll->getInnerContainerType(), 0);
  // The region is in the node's own coordinates, so it starts at 0, not at kViewCorner.
  EXPECT_EQ(scroll->getClippingNode()->getClippingRegion(), brio::Rect(0.f, 0.f, kViewSide, kViewSide));
}

// The finger's path as moves of one report each, and where the content is after each (the limit is y = 0).
TEST_F(ScrollContainerTest, ADragBeyondTheEdgeIsHalvedAndStopsAtTheBandWhileADragBackIsNot) {
  ScrollContainer* scroll = addVerticalList();
  struct Move {
    brio::Vec2 by;
    float y;
    const char* what;
  };
  // One touch runs through all the rows, each starting where the last ended. From y = 0 the 100
  // points beyond the limit count as 50; the next 200 would add 100 and reach 150, but the band
  // stops them at 100; the 30 back count in full and give 70.
  const Move moves[] = {
      {{0.f, -200.f}, -200.f, "inside the limits the content follows the finger"},
      {{0.f, 200.f}, 0.f, "back to the limit"},
      {{40.f, 100.f}, 50.f, "beyond it, half as far; x stays (vertical)"},
      {{0.f, 200.f}, 100.f, "never beyond the band of 100"},
      {{0.f, -30.f}, 70.f, "a movement back towards the limit is not damped"},
  };
  brio::Vec2 finger = kViewCentre;
  began(finger);
  for (const Move& move : moves) {
    finger = finger + move.by;
    // No frame is stepped between the moves, so each position checked comes from the touch
    // handling alone. The finger also leaves the 300-point view on its way, and the drag must
    // still follow it.
    moved(finger);
    EXPECT_EQ(innerPos(scroll), brio::Vec2(0.f, move.y)) << move.what;
  }
  EXPECT_TRUE(scroll->isTracking());
  ended(finger);
  settle(scroll);
  EXPECT_EQ(innerPos(scroll), brio::Vec2(0.f, 0.f)) << "a release beyond the limit is pulled back";
  EXPECT_FALSE(scroll->isInMoved());
}

TEST_F(ScrollContainerTest, AContentSmallerThanTheViewRestsAnywhereInsideIt) {
  ScrollContainer* scroll = addScroll(brio::Size(200.f, 200.f));
  // With content smaller than the view the free space becomes the range: 300 - 200 = 100 on both
  // axes, from 0 up.
  EXPECT_EQ(scroll->getPosLimitMin(), brio::Vec2(0.f, 0.f));
  EXPECT_EQ(scroll->getPosLimitMax(), brio::Vec2(100.f, 100.f));
  began(kViewCentre);
  moved(kViewCentre + brio::Vec2(30.f, 40.f));
  // The lift is at the point of the last move and no frame lies between them, so the content must
  // rest exactly there, with nothing added by a throw.
  ended(kViewCentre + brio::Vec2(30.f, 40.f));
  settle(scroll);
  EXPECT_EQ(innerPos(scroll), brio::Vec2(30.f, 40.f));

  began(kViewCentre);
  // From (30, 40) this goes past the upper limit in x and the lower one in y at once, so each axis
  // has to return to a different end of its range.
  moved(kViewCentre + brio::Vec2(300.f, -300.f));
  ended(kViewCentre + brio::Vec2(300.f, -300.f));
  // Bouncing follows the inertia phase instead of starting with the lift, so one frame must pass
  // before it can be seen.
  kri_test::pumpFrames(1);
  EXPECT_TRUE(scroll->isBouncing()) << "the still finger's inertia ends at once";
  settle(scroll);
  EXPECT_EQ(innerPos(scroll), brio::Vec2(100.f, 0.f)) << "back to the nearer edges";
}

TEST_F(ScrollContainerTest, AThrowCarriesOnWithInertiaAndComesToRestInPlace) {
  ScrollContainer* scroll = addVerticalList();
  // Starting at -600 leaves 540 points of room above the release point, so the throw can die out
  // before it meets the limit at 0.
  scroll->scrollByDifferPos(brio::Vec2(0.f, -600.f), 0.f, false);
  drag(kViewCentre, brio::Vec2(0.f, 60.f), 3);
  EXPECT_NEAR(scroll->getNowInnerContainerSpeed().y, 1200.f, 1.f) << "20 points a frame of 1/60 s";
  const float released = innerPos(scroll).y;
  EXPECT_TRUE(scroll->isInertiaMoving());
  kri_test::pumpFrames(1);
  EXPECT_GT(innerPos(scroll).y, released);
  settle(scroll);
  EXPECT_GT(innerPos(scroll).y, released + 100.f);
  EXPECT_LE(innerPos(scroll).y, 0.f);
  EXPECT_EQ(scroll->getNowInnerContainerSpeed(), brio::Vec2());
  EXPECT_FALSE(scroll->isInMoved());
}

TEST_F(ScrollContainerTest, ASlowFrameCountsAsAUsualOneAndAFrameWithoutTimeIsNoSample) {
  ScrollContainer* scroll = addVerticalList();
  scroll->scrollByDifferPos(brio::Vec2(0.f, -300.f), 0.f, false);
  // The frame lasts 0.05 s but is counted as 0.0167 s: 10 points give about 599 points a second,
  // not 200. The finger stays down so that more samples can follow.
  drag(kViewCentre, brio::Vec2(0.f, 10.f), 1, 0.05f, false);
  EXPECT_NEAR(scroll->getNowInnerContainerSpeed().y, 10.f / 0.0167f, 0.5f);
  const brio::Vec2 speed = scroll->getNowInnerContainerSpeed();
  // These 20 points are still unsampled when the zero and negative times arrive. Dividing by such
  // a time would give an infinite or reversed speed, so the last good one must stay.
  moved(kViewCentre + brio::Vec2(0.f, 30.f));
  scroll->_checkTouchMoveSpeed(0.f);
  scroll->_checkTouchMoveSpeed(-1.f);
  EXPECT_EQ(scroll->getNowInnerContainerSpeed(), speed);
  // The same rule through a whole frame of zero length, where the speed and the position computed
  // from it must both stay finite.
  kri_test::pumpFrames(1, 0.f);
  EXPECT_TRUE(std::isfinite(scroll->getNowInnerContainerSpeed().y));
  EXPECT_TRUE(std::isfinite(innerPos(scroll).y));
  ended(kViewCentre + brio::Vec2(0.f, 30.f));
}

TEST_F(ScrollContainerTest, WithTheBandSwitchedOffNeitherDragNorInertiaPassTheLimits) {
  ScrollContainer* scroll = addVerticalList();
  ScrollContainerMoveConfig& move = scroll->getInnerContainerMoveConfig();
  // The config is returned by reference, so these writes reach the view itself. Bouncing stays on,
  // which leaves the zero band as the only thing that holds the content at the limit.
  move.maxOverscrollX = 0.f;
  move.maxOverscrollY = 0.f;
  move.bounceEnabled = true;
  drag(kViewCentre, brio::Vec2(0.f, 80.f), 1, kri_test::kFrameSeconds, false);
  EXPECT_EQ(innerPos(scroll).y, 0.f);
  ended(kViewCentre + brio::Vec2(0.f, 80.f));

  scroll->scrollByDifferPos(brio::Vec2(0.f, -100.f), 0.f, false);
  // 90 points in three frames end at -10 with 30 points a frame, or 1800 a second, so the first
  // frame of inertia would already cross the limit.
  drag(kViewCentre, brio::Vec2(0.f, 90.f), 3);
  float highest = innerPos(scroll).y;
  for (int i = 0; i < 120; ++i) {
    kri_test::pumpFrames(1);
    // The highest position over all the frames is kept, because the resting place alone would not
    // show a brief pass beyond the limit.
    highest = std::max(highest, innerPos(scroll).y);
  }
  EXPECT_EQ(highest, 0.f) << "the throw stops at the limit";
  EXPECT_FALSE(scroll->isInMoved());
}

TEST_F(ScrollContainerTest, WithoutTheBandInertiaMayPassItAndIsPulledBack) {
  ScrollContainer* scroll = addVerticalList();
  scroll->scrollByDifferPos(brio::Vec2(0.f, -60.f), 0.f, false);
  // One step of 55 points ends at -5 with 55 x 60 = 3300 points a second. With the default config
  // this throw has to cross 0 and come back, unlike the one with a zero band.
  drag(kViewCentre, brio::Vec2(0.f, 55.f), 1);
  EXPECT_NEAR(scroll->getNowInnerContainerSpeed().y, 3300.f, 1.f);
  float highest = innerPos(scroll).y;
  for (int i = 0; i < 120; ++i) {
    kri_test::pumpFrames(1);
    highest = std::max(highest, innerPos(scroll).y);
  }
  EXPECT_GT(highest, 0.f);
  EXPECT_FALSE(scroll->isInMoved());
  EXPECT_EQ(innerPos(scroll).y, 0.f);
}

TEST_F(ScrollContainerTest, TouchesOutsideTheAreaAreNotClaimedAndDirectionNoneNeverDrags) {
  ScrollContainer* scroll = addVerticalList();
  // The counter belongs to a listener under the view, so it rises only when the view lets a touch
  // through.
  const int* below = addListenerBelow();
  tap(ui_test::kViewCorner - brio::Vec2(10.f, 10.f));
  EXPECT_EQ(*below, 1) << "outside the view";
  // The centre lies 150 points in from the view's corner, outside this 100 x 100 area, so a touch
  // inside the view is passed on too.
  scroll->setManualTouchArea(true, brio::Rect(0.f, 0.f, 100.f, 100.f));
  tap(kViewCentre);
  EXPECT_EQ(*below, 2) << "outside the manual area";
  scroll->setManualTouchArea(false, brio::Rect());

  // Without a direction the touch is still claimed: the counter stays at 2 although the content
  // does not move.
  scroll->setDirection(ScrollContainer::Direction::None);
  drag(kViewCentre, brio::Vec2(0.f, -100.f));
  EXPECT_EQ(*below, 2) << "claimed and swallowed";
  EXPECT_EQ(innerPos(scroll), brio::Vec2());
}

TEST_F(ScrollContainerTest, APinchZoomsAboutTheFingersDampedBeyondTheRangeAndBouncesBack) {
  ScrollContainer* scroll = addScroll(brio::Size(600.f, 600.f));
  scroll->setTouchScaleEnabled(true);
  scroll->setDirection(ScrollContainer::Direction::None);
  // This puts the content's centre (300, 300) at (150, 150) in the view, midway between the two
  // fingers that follow.
  scroll->scrollByDifferPos(brio::Vec2(-150.f, -150.f), 0.f, false);
  const brio::Vec2 left = kViewCentre - brio::Vec2(50.f, 0.f);
  began(left, 1);
  began(kViewCentre + brio::Vec2(50.f, 0.f), 2);
  EXPECT_TRUE(scroll->isPinching());
  // The second finger turns the drag into a pinch; the two states exclude each other here.
  EXPECT_FALSE(scroll->isTracking());
  // Each 100 points of spread is 0.2 of scale, a fifth of it beyond 1.0, never beyond 1.1.
  const float expected[] = {1.04f, 1.08f, 1.1f};
  for (int i = 0; i < 3; ++i) {
    // Only the second finger moves, so the spread grows from 100 to 200, 300 and 400 points. The
    // last would give 1 + 300 x 0.0004 = 1.12 and is held at 1.1.
    moved(kViewCentre + brio::Vec2(150.f + 100.f * float(i), 0.f), 2);
    EXPECT_NEAR(scroll->getInnerContainerScale(), expected[i], 1e-4f) << i;
  }
  // Taken just before the lift: the content point that was between the fingers at the start must
  // not shift in the view while the scale returns to 1.
  const brio::Vec2 anchorInView = scroll->getPositionInClippingView(brio::Vec2(300.f, 300.f));
  // Lifting either finger ends the pinch, so the bounce starts with the other one still down.
  ended(left, 1);
  EXPECT_FALSE(scroll->isPinching());
  EXPECT_TRUE(scroll->isScaleBouncing());
  kri_test::pumpFrames(6, 0.025f);
  EXPECT_FALSE(scroll->isScaleBouncing());
  EXPECT_NEAR(scroll->getInnerContainerScale(), 1.f, 1e-4f) << "back in 0.15 s";
  EXPECT_NEAR(scroll->getPositionInClippingView(brio::Vec2(300.f, 300.f)).x, anchorInView.x, 0.01f);
  ended(kViewCentre, 2);
}

TEST_F(ScrollContainerTest, TheWheelZoomsAboutTheViewCentreWithinTheRestingRange) {
  ScrollContainer* scroll = addScroll(brio::Size(600.f, 600.f));
  scroll->setMouseWheelScaleEnabled(true);
  scroll->scrollByDifferPos(brio::Vec2(-150.f, -150.f), 0.f, false);
  wheel(1.f);
  // A positive wheel step zooms out, by 0.04 from a scale of 1.
  EXPECT_NEAR(scroll->getInnerContainerScale(), 0.96f, 1e-5f);
  const brio::Vec2 centre = scroll->getPositionInClippingView(brio::Vec2(300.f, 300.f));
  EXPECT_NEAR(centre.x, 150.f, 1e-3f);
  EXPECT_NEAR(centre.y, 150.f, 1e-3f);
  // Twenty more steps ask for far less than 0.6. The wheel stops at the ends of the resting range
  // itself, so unlike a pinch it leaves nothing to bounce back.
  for (int i = 0; i < 20; ++i) wheel(1.f);
  EXPECT_FLOAT_EQ(scroll->getInnerContainerScale(), 0.6f);
  for (int i = 0; i < 20; ++i) wheel(-1.f);
  EXPECT_FLOAT_EQ(scroll->getInnerContainerScale(), 1.f);
  EXPECT_FALSE(scroll->isScaleBouncing());

  scroll->setEnabled(false);
  // The scale is at its upper end, so this step would show as 0.96 if it were taken.
  wheel(1.f);
  EXPECT_FLOAT_EQ(scroll->getInnerContainerScale(), 1.f) << "a disabled view ignores the wheel";
  scroll->setEnabled(true);
  scroll->setMouseWheelScaleEnabled(false);
  wheel(1.f);
  EXPECT_FLOAT_EQ(scroll->getInnerContainerScale(), 1.f);
}

TEST_F(ScrollContainerTest, AnAnimatedZoomEndsOnTimeAndBouncesIntoTheRange) {
  ScrollContainer* scroll = addScroll(brio::Size(600.f, 600.f));
  scroll->scrollByDifferPos(brio::Vec2(-150.f, -150.f), 0.f, false);
  scroll->startInnerContainerScaleWithClippingNodeNorPos(0.8f, brio::Vec2(0.5f, 0.5f), 0.5f);
  EXPECT_TRUE(scroll->isScaleMoving());
  // Ten frames of 0.05 s are exactly the 0.5 s asked for, so the zoom must be over by the last
  // one.
  kri_test::pumpFrames(10, 0.05f);
  EXPECT_FALSE(scroll->isScaleMoving());
  EXPECT_NEAR(scroll->getInnerContainerScale(), 0.8f, 1e-4f);
  EXPECT_FALSE(scroll->isScaleBouncing()) << "inside the range";

  // The target is below the resting minimum of 0.6. The animation is not clamped: it reaches 0.4
  // after 4 x 0.05 s, and the bounce is under way in that same frame, then takes three frames to
  // return to 0.6.
  scroll->startInnerContainerScaleWithInnerNorPos(0.4f, brio::Vec2(0.5f, 0.5f), 0.2f);
  kri_test::pumpFrames(4, 0.05f);
  EXPECT_NEAR(scroll->getInnerContainerScale(), 0.4f, 1e-4f);
  EXPECT_TRUE(scroll->isScaleBouncing());
  kri_test::pumpFrames(3, 0.05f);
  EXPECT_NEAR(scroll->getInnerContainerScale(), 0.6f, 1e-4f);
  EXPECT_FALSE(scroll->isScaleBouncing());
}

TEST_F(ScrollContainerTest, ScrollingFromCodeMovesOverItsTimeReportingEveryFrameWithinTheLimits) {
  ScrollContainer* scroll = addVerticalList();
  int changes = 0;
  scroll->setInnerContainerOnChangeCallback([&changes] { ++changes; });
  scroll->scrollByDifferPos(brio::Vec2(0.f, -200.f), 0.5f, false);
  EXPECT_TRUE(scroll->isScrollMoving());
  // Fifteen frames are half of the 0.5 s. Only the open interval is checked, which leaves the
  // easing of the movement free.
  kri_test::pumpFrames(15);
  EXPECT_GT(innerPos(scroll).y, -200.f);
  EXPECT_LT(innerPos(scroll).y, 0.f);
  settle(scroll);
  EXPECT_EQ(innerPos(scroll).y, -200.f);
  // A scroll of 0.5 s at 60 frames a second takes 30 frames, with at least one report for each.
  EXPECT_GE(changes, 30);
  EXPECT_FALSE(scroll->isScrollMoving());

  scroll->scrollByDifferPos(brio::Vec2(0.f, -5000.f), 0.f, false);
  EXPECT_EQ(innerPos(scroll).y, -700.f) << "the limits hold";
  scroll->scrollToShowBottomSide(0.f);
  EXPECT_EQ(innerPos(scroll).y, 0.f);
  scroll->scrollToShowTopSide(0.f);
  EXPECT_EQ(innerPos(scroll).y, -700.f) << "the content's top at the view's top";
  // The first point is taken in the content and the second in the view: half of 1000 is brought to
  // half of 300, and 150 - 500 = -350.
  scroll->scrollNorPosToNorPos(brio::Vec2(0.f, 0.5f), brio::Vec2(0.f, 0.5f), 0.f, false);
  EXPECT_EQ(innerPos(scroll).y, -350.f);
  // The last argument switches the limits off, so -350 + 1000 = 650 stands.
  scroll->scrollByDifferPos(brio::Vec2(0.f, 1000.f), 0.f, true);
  EXPECT_EQ(innerPos(scroll).y, 650.f) << "limits ignored";
}

TEST_F(ScrollContainerTest, ShowingARectangleMovesTheLeastAndOnlyWhenNeeded) {
  ScrollContainer* scroll = addVerticalList();
  // At y = 0 the view shows the content from 0 to 300, so a rectangle from 100 to 200 needs no
  // scroll and the call returns false.
  EXPECT_FALSE(scroll->moveInnerRectToView(brio::Rect(0.f, 100.f, 100.f, 100.f), 0.f));
  EXPECT_EQ(innerPos(scroll).y, 0.f);
  // The rectangle's top is at 600, and 300 - 600 = -300. The view then shows 300 to 600, so the
  // next rectangle, from 250 to 350, lacks only its lowest 50 points and moves the content to
  // -250.
  EXPECT_TRUE(scroll->moveInnerRectToView(brio::Rect(0.f, 500.f, 100.f, 100.f), 0.f));
  EXPECT_EQ(innerPos(scroll).y, -300.f) << "its top at the view's top";
  EXPECT_TRUE(scroll->isRectInClippingView(brio::Rect(0.f, 500.f, 100.f, 100.f)));
  EXPECT_TRUE(scroll->moveInnerRectToView(brio::Rect(0.f, 250.f, 100.f, 100.f), 0.2f));
  settle(scroll);
  EXPECT_EQ(innerPos(scroll).y, -250.f) << "its bottom at the view's bottom";
}

TEST_F(ScrollContainerTest, AreaRatiosOfAMappedRectangle) {
  ScrollContainer* scroll = addScroll(brio::Size(600.f, 600.f));
  // With the content at x = -100, an inner rectangle starting at x = 100 appears at x = 0 in the
  // view.
  scroll->scrollByDifferPos(brio::Vec2(-100.f, 0.f), 0.f, false);
  struct Case {
    brio::Rect inner;
    brio::Rect view;
    float byInner;
    float byView;
  };
  // The overlap is divided by the inner rectangle's area or by the view rectangle's. In the first
  // row 50 x 50 of 100 x 100 gives 0.25 both ways; in the second the whole 10000 is 1 of the inner
  // area but 0.25 of 40000. A rectangle without area gives 0 instead of a division by zero.
  const Case cases[] = {
      {{100.f, 0.f, 100.f, 100.f}, {50.f, 50.f, 100.f, 100.f}, 0.25f, 0.25f},
      {{100.f, 0.f, 100.f, 100.f}, {0.f, 0.f, 200.f, 200.f}, 1.f, 0.25f},
      {{100.f, 0.f, 100.f, 100.f}, {200.f, 0.f, 50.f, 50.f}, 0.f, 0.f},
      {{100.f, 0.f, 0.f, 100.f}, {0.f, 0.f, 200.f, 200.f}, 0.f, 0.f},
      {{100.f, 0.f, 100.f, 100.f}, {0.f, 0.f, 0.f, 200.f}, 0.f, 0.f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(scroll->getAreaValueWithInnerRectAndViewRectByInner(c.inner, c.view), c.byInner);
    EXPECT_FLOAT_EQ(scroll->getAreaValueWithInnerRectAndViewRectByView(c.inner, c.view), c.byView);
  }
}

TEST_F(ScrollContainerTest, DisablingEndsTheDragAndLeavingTheSceneDisablesUntilEnabledAgain) {
  ScrollContainer* scroll = addVerticalList();
  scroll->scrollByDifferPos(brio::Vec2(0.f, -300.f), 0.f, false);
  drag(kViewCentre, brio::Vec2(0.f, 60.f), 3, kri_test::kFrameSeconds, false);
  // The finger is still down here; its later lift reaches a view that has already ended the drag.
  scroll->setEnabled(false);
  EXPECT_FALSE(scroll->isTracking());
  EXPECT_TRUE(scroll->isInertiaMoving()) << "the drag ends with its inertia";
  ended(kViewCentre + brio::Vec2(0.f, 60.f));
  settle(scroll);
  scroll->setEnabled(true);

  // Removal drops the parent's reference, so this one keeps the view alive until it is added
  // again.
  brio::RefPtr<ScrollContainer> keep(scroll);
  scroll->removeFromParentAndCleanup(false);
  m_scene->addChild(scroll);
  EXPECT_FALSE(scroll->isEnabled());
  const brio::Vec2 before = innerPos(scroll);
  drag(kViewCentre, brio::Vec2(0.f, -50.f));
  EXPECT_EQ(innerPos(scroll), before) << "ignored after re-entry";
  scroll->setEnabled(true);
  drag(kViewCentre, brio::Vec2(0.f, -50.f));
  // Read right after the lift, before a frame could add inertia, so the difference is exactly the
  // drag.
  EXPECT_EQ(innerPos(scroll).y, before.y - 50.f);
}

TEST_F(ScrollContainerTest, AButtonInTheViewRefusesTouchesOutsideItAndKeyFocusScrollsItIntoView) {
  ScrollContainer* scroll = addVerticalList();
  int clicks = 0;
  SpriteButton* button = SpriteButton::create(ui_test::kNormalFrame, ui_test::kPressFrame, ui_test::kDisabledFrame);
  button->setCallback([&clicks] { ++clicks; });
  place(button, brio::Vec2(0.f, 500.f), scroll->getInnerContainer());
  button->putIntoScrollContainer(scroll, nullptr, brio::Vec2(8.f, 8.f));
  // Scene coordinates of a point 5 points inside the button. At y = 0 the view ends 300 points
  // above its corner, so this point is cut off.
  const brio::Vec2 onButton = ui_test::kViewCorner + brio::Vec2(5.f, 505.f);
  tap(onButton);
  step();
  EXPECT_EQ(clicks, 0) << "the button is outside the view";

  button->setSelectedStatus(true, nullptr);
  EXPECT_TRUE(scroll->isScrollMoving());
  kri_test::pumpFrames(8);
  // 300 - 520 = -220, which brings the content's y of 520 to the view's top. The scroll has to
  // finish within the eight frames.
  EXPECT_EQ(innerPos(scroll).y, -220.f) << "its top at the view's top";
  // The button went down with the content, so the same spot on it is now 285 points above the
  // view's corner, inside the view.
  tap(onButton - brio::Vec2(0.f, 220.f));
  step();
  EXPECT_EQ(clicks, 1);

  button->putOutFromScrollContainer();
  // The button is out of sight again, so a scroll caused by the focus would have somewhere to go.
  scroll->scrollToShowBottomSide(0.f);
  button->setSelectedStatus(true, nullptr);
  EXPECT_FALSE(scroll->isScrollMoving()) << "out of the view, focus scrolls nothing";
}

}  // namespace
