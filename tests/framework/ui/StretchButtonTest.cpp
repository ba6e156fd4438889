// Nine-slice buttons keep the size their creator gives them across frame changes and draw in nine slices.
#include <gtest/gtest.h>

#include "ButtonFixture.h"
#include "framework/ui/StretchButton.h"

namespace {

using ui_test::kDisabledFrame;
using ui_test::kNormalFrame;
using ui_test::kPressFrame;

// Builds nine-slice buttons whose frames measure 44 x 22, gives each button a size of its own, and
// checks that changing the look leaves that size alone. The looks are switched directly on the
// button; a tap then shows that the touch area follows the given size as well. The badge and
// zooming kinds go through the same check by way of their common SpriteButton base.
class StretchButtonTest : public ui_test::ButtonTest {};

TEST_F(StretchButtonTest, AGivenSizeStaysAcrossTheLooks) {
  StretchButton* button = StretchButton::create(kNormalFrame, kPressFrame, kDisabledFrame);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isSliced());
  button->setContentSize(brio::Size(300, 90));
  // The second round enters the press look after the button has been disabled and enabled again.
  for (int i = 0; i < 2; ++i) {
    button->switchToPress();
    EXPECT_EQ(button->getContentSize(), brio::Size(300, 90));
    EXPECT_EQ(button->getOriginalSize(), brio::Size(44, 22)) << "what the slices stretch from";
    EXPECT_EQ(button->getSlicedQuads().size(), 9u);
    button->switchToNormal();
    EXPECT_EQ(button->getContentSize(), brio::Size(300, 90));
    button->setEnabled(false);
    EXPECT_EQ(button->getContentSize(), brio::Size(300, 90));
    button->setEnabled(true);
  }
  int clicks = 0;
  button->setCallback([&clicks] { ++clicks; });
  place(button, brio::Vec2(), m_scene);
  // The point lies inside 300 x 90 but far outside 44 x 22, so a touch area taken from the frame
  // would miss it.
  tap(brio::Vec2(290.f, 80.f));
  step();
  EXPECT_EQ(clicks, 1) << "the whole given size takes touches";
}

TEST_F(StretchButtonTest, TheZoomingAndBadgeFormsAreNineSliceToo) {
  ui_test::addFrame("red_point.png", 8, 8, [](int, int) { return brio::test::RGBA{255, 0, 0, 255}; });
  StretchButtonRedPoint* badge = StretchButtonRedPoint::create(kNormalFrame, "red_point.png");
  StretchButtonZooming* zooming = StretchButtonZooming::create(kNormalFrame, 0.9f, 0.4f, 0.f);
  ASSERT_NE(badge, nullptr);
  ASSERT_NE(zooming, nullptr);
  for (SpriteButton* button : {static_cast<SpriteButton*>(badge), static_cast<SpriteButton*>(zooming)}) {
    EXPECT_TRUE(button->isSliced());
    button->setContentSize(brio::Size(120, 60));
    button->setNormalSpriteFrame(kPressFrame);
    EXPECT_EQ(button->getContentSize(), brio::Size(120, 60));
  }
  EXPECT_NE(badge->getRedPoint(), nullptr);
  EXPECT_EQ(StretchButton::create("", "", "")->getContentSize(), brio::Size()) << "no size until given one";
}

}  // namespace
