// Both loading bars without pixels: the rate-following bar on a stepped clock, and the sprite bar's targets,
// speeds and shown parts.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "framework/ui/SpriteLoading.h"
#include "framework/ui/VerinLoadingBar.h"
#include "support/frames.h"

namespace {

// The pixels don't matter here, as these tests read sizes, rects and percentages.
constexpr brio::test::RGBA kInk{255, 255, 255, 255};

class LoadingBarsTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ui_test::addFrame("bar.png", 40, 8, [](int, int) { return kInk; });
    ui_test::addFrame("front.png", 40, 20, [](int, int) { return kInk; });
    // Larger than the front picture, so that a bar size of 40 x 20 can only have come from the
    // front.
    ui_test::addFrame("back.png", 44, 24, [](int, int) { return kInk; });
  }

  // Uses EXPECT because the ASSERT macros return without a value and don't compile in a function
  // that returns one; callers check for null themselves. The bar goes into the scene because it
  // doesn't move outside it.
  VerinLoadingBar* addBar() {
    VerinLoadingBar* bar = VerinLoadingBar::createWithSpriteFrameName("bar.png");
    EXPECT_NE(bar, nullptr);
    if (bar != nullptr) m_scene->addChild(bar);
    return bar;
  }

  // Frames of 1/60 s until the bar stops moving (at most 10 s).
  static int framesUntilStill(const VerinLoadingBar* bar) {
    int frames = 0;
    // The limit of 600 frames turns a bar that doesn't arrive into a failed check instead of an
    // endless loop.
    while (bar->isInChangeRate() && frames < 600) {
      kri_test::pumpFrames(1);
      ++frames;
    }
    return frames;
  }
};

TEST_F(LoadingBarsTest, BarStartsEmptyAndNeedsItsPicture) {
  VerinLoadingBar* bar = addBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getPercent(), 0.f);
  EXPECT_EQ(bar->getPercentShown(), 0.f);
  EXPECT_FALSE(bar->isInChangeRate());
  EXPECT_EQ(bar->getContentSize(), brio::Size(40.f, 8.f));
  EXPECT_EQ(VerinLoadingBar::createWithSpriteFrameName("missing.png"), nullptr);
  EXPECT_EQ(VerinLoadingBar::createWithFileName("img/missing.png"), nullptr);
}

TEST_F(LoadingBarsTest, RateMovesTheShownPercentageToTheTargetExactly) {
  VerinLoadingBar* bar = addBar();
  ASSERT_NE(bar, nullptr);
  // The rate is in percentage points per second: 15 frames are 0.25 s, and 0.25 x 200 = 50.
  bar->setPercentInRate(100.f, 200.f);
  EXPECT_EQ(bar->getPercent(), 100.f) << "the target from the start";
  kri_test::pumpFrames(15);
  EXPECT_NEAR(bar->getPercentShown(), 50.f, 0.01f);
  EXPECT_TRUE(bar->isInChangeRate());
  // 15 frames remain for the other 50 points; the 16th allows for rounding in the summed steps.
  // The shown value must then equal the target exactly, without overshoot.
  EXPECT_LE(framesUntilStill(bar), 16) << "half a second of frames in all";
  EXPECT_EQ(bar->getPercentShown(), 100.f);

  // Down at a new rate, a new target on the way: the move goes on from where it is.
  bar->setPercentInRate(0.f, 100.f);
  kri_test::pumpFrames(30);
  EXPECT_NEAR(bar->getPercentShown(), 50.f, 0.01f);
  // 600 per second is 10 points a frame, so one frame takes the bar from 50 to 60. A restart from
  // the old target 0 would show 10.
  bar->setPercentInRate(80.f, 600.f);
  kri_test::pumpFrames(1);
  EXPECT_NEAR(bar->getPercentShown(), 60.f, 0.01f);
  framesUntilStill(bar);
  EXPECT_EQ(bar->getPercentShown(), 80.f);
}

TEST_F(LoadingBarsTest, TargetsAreClampedAndSetPercentEndsAMove) {
  VerinLoadingBar* bar = addBar();
  ASSERT_NE(bar, nullptr);
  bar->setPercentInRate(150.f, 50.f);
  EXPECT_EQ(bar->getPercent(), 100.f);
  // Leaves the move under way at about 5 %, so setPercent has something to cut short; the three
  // frames pumped after it show that the old move doesn't resume.
  kri_test::pumpFrames(6);
  bar->setPercent(-5.f);
  EXPECT_EQ(bar->getPercent(), 0.f);
  EXPECT_EQ(bar->getPercentShown(), 0.f);
  EXPECT_FALSE(bar->isInChangeRate());
  kri_test::pumpFrames(3);
  EXPECT_EQ(bar->getPercentShown(), 0.f);

  // A target equal to the shown value finishes on the next frame; a rate of 0 would never arrive, so it jumps.
  bar->setPercentInRate(0.f, 100.f);
  EXPECT_EQ(framesUntilStill(bar), 1);
  bar->setPercentInRate(30.f, 0.f);
  EXPECT_FALSE(bar->isInChangeRate());
  EXPECT_EQ(bar->getPercentShown(), 30.f);
}

TEST_F(LoadingBarsTest, BarOutOfTheSceneDoesNotMove) {
  // Without a parent nothing else keeps the bar alive while frames run, so the test holds a
  // reference.
  const brio::RefPtr<VerinLoadingBar> bar = VerinLoadingBar::createWithSpriteFrameName("bar.png");
  ASSERT_NE(bar.get(), nullptr);
  bar->setPercentInRate(100.f, 200.f);
  kri_test::pumpFrames(10);
  EXPECT_EQ(bar->getPercentShown(), 0.f);
  m_scene->addChild(bar.get());
  kri_test::pumpFrames(6);
  // 6 frames at 200 per second give 20. The 10 frames spent outside the scene are not made up for;
  // they would have added about 33.
  EXPECT_NEAR(bar->getPercentShown(), 20.f, 0.01f);
}

TEST_F(LoadingBarsTest, SpriteBarHoldsItsThreeSpritesAtTheCentre) {
  SpriteLoading* bar = SpriteLoading::create("front.png", "back.png");
  ASSERT_NE(bar, nullptr);
  // The bar node itself is transparent, and with cascading off that doesn't carry over to its
  // sprites.
  EXPECT_EQ(bar->getOpacity(), 0);
  EXPECT_FALSE(bar->isCascadeOpacityEnabled());
  EXPECT_EQ(bar->getDirection(), SpriteLoading::kFromLeft);
  EXPECT_EQ(bar->getContentSize(), brio::Size(40.f, 20.f));
  ASSERT_NE(bar->getFrontSprite(), nullptr);
  ASSERT_NE(bar->getBackSprite(), nullptr);
  EXPECT_EQ(bar->getLightSprite(), nullptr);
  EXPECT_FALSE(bar->getFrontSprite()->isVisible()) << "0 % shows nothing";
  EXPECT_EQ(bar->getBackSprite()->getLocalZOrder(), -1);
  EXPECT_EQ(bar->getFrontSprite()->getPosition(), brio::Vec2(20.f, 10.f));
  EXPECT_EQ(bar->getBackSprite()->getPosition(), brio::Vec2(20.f, 10.f));
  // Showing a part changes the frame's rect, and the cached frame is shared by whoever asks for it
  // by name.
  EXPECT_NE(bar->getFrontSprite()->getSpriteFrame(),
            brio::SpriteFrameCache::getInstance().getSpriteFrameByName("front.png"))
      << "the bar works on a copy";

  bar->setLightSpriteFrame(brio::SpriteFrameCache::getInstance().getSpriteFrameByName("bar.png"));
  ASSERT_NE(bar->getLightSprite(), nullptr);
  EXPECT_EQ(bar->getLightSprite()->getLocalZOrder(), 1);
  bar->setBackSpriteFrame(nullptr);
  EXPECT_EQ(bar->getBackSprite(), nullptr);
  // The front and the light remain: a null frame removes the back sprite instead of leaving an
  // empty one.
  EXPECT_EQ(bar->getChildrenCount(), 2u);
}

TEST_F(LoadingBarsTest, SpriteBarShowsThePartOfItsDirection) {
  struct Case {
    SpriteLoading::Direction direction;
    brio::Rect rect;  // in the texture, y down
    // From the picture's centre to the shown part's centre, y up, unlike the rect. From the
    // bottom, 25 % of 20 is a strip of 5 starting at row 15; its centre is 2.5 above the bottom
    // edge, hence 7.5 below the middle.
    brio::Vec2 offset;
  };
  // 25 % of a 40 x 20 picture.
  const Case cases[] = {
      {SpriteLoading::kFromBottom, brio::Rect(0, 15, 40, 5), brio::Vec2(0, -7.5f)},
      {SpriteLoading::kFromTop, brio::Rect(0, 0, 40, 5), brio::Vec2(0, 7.5f)},
      {SpriteLoading::kFromRight, brio::Rect(30, 0, 10, 20), brio::Vec2(15, 0)},
      {SpriteLoading::kFromLeft, brio::Rect(0, 0, 10, 20), brio::Vec2(-15, 0)},
  };
  for (const Case& c : cases) {
    SpriteLoading* bar = SpriteLoading::create("front.png", "back.png");
    ASSERT_NE(bar, nullptr);
    bar->setDirection(c.direction);
    // Speed 0 applies the percentage at once, so these bars need neither the scene nor a frame.
    bar->setPercentage(25.f, 0.f);
    const brio::SpriteFrame* shown = bar->getFrontSprite()->getSpriteFrame();
    EXPECT_EQ(shown->getRect(), c.rect) << int(c.direction);
    EXPECT_EQ(shown->getOffset(), c.offset) << int(c.direction);
    // The original size stays whole, so the offset can hold the cut part in its place within the
    // full picture.
    EXPECT_EQ(shown->getOriginalSize(), brio::Size(40.f, 20.f));
    EXPECT_TRUE(bar->getFrontSprite()->isVisible());
  }
}

TEST_F(LoadingBarsTest, SpriteBarFollowsItsTargetAtItsSpeed) {
  SpriteLoading* bar = SpriteLoading::create("front.png", "back.png");
  ASSERT_NE(bar, nullptr);
  m_scene->addChild(bar);
  // 60 points per second is 1 point a frame, hence 30 after 30 frames.
  bar->setPercentage(50.f, 60.f);
  EXPECT_EQ(bar->getPercentage(), 50.f);
  kri_test::pumpFrames(30);
  EXPECT_NEAR(bar->getShownPercentage(), 30.f, 0.01f);
  bar->setPercentage(50.f, 1000.f);  // the same target: the speed stays too
  kri_test::pumpFrames(1);
  // At 1000 per second this frame would have added about 16.7 points instead of 1.
  EXPECT_NEAR(bar->getShownPercentage(), 31.f, 0.01f);
  kri_test::pumpFrames(60);
  EXPECT_EQ(bar->getShownPercentage(), 50.f);
  EXPECT_EQ(bar->getFrontSprite()->getSpriteFrame()->getRect(), brio::Rect(0, 0, 20, 20));

  // The gain is added to the target: 50 + 80 = 130, clamped to 100.
  bar->gainPercentage(80.f, 0.f);
  EXPECT_EQ(bar->getPercentage(), 100.f);
  EXPECT_EQ(bar->getShownPercentage(), 100.f) << "speed 0 shows it at once";
  bar->setPercentage(-10.f, 30.f);
  // From 100 down to the clamped target 0 at 30 per second takes 200 frames; the rest is margin
  // and shows that the value stops at 0.
  kri_test::pumpFrames(300);
  EXPECT_EQ(bar->getShownPercentage(), 0.f);
  EXPECT_FALSE(bar->getFrontSprite()->isVisible());
}

}  // namespace
