#include "engine/ui/loading_bar.h"

#include <gtest/gtest.h>

#include "engine/render/render_fixture.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

namespace brio {
namespace {

using test::RGBA;
using namespace test::colors;

constexpr RGBA kClear{0, 0, 0, 255};

// A 40 x 8 picture of four 10-point stripes, left to right: red, green, blue, white.
constexpr int kBarW = 40;
constexpr int kBarH = 8;
RGBA stripeAt(int x) {
  static const RGBA kStripes[] = {kRed, kGreen, kBlue, kWhite};
  return kStripes[x / 10];
}

class LoadingBarTest : public test::RenderTest {
 protected:
  // The picture as the cache frame "bar.png": plain, or stored turned 90 degrees clockwise at (3, 2) of a larger
  // texture.
  void addBarFrame(bool rotated) {
    Image image;
    if (rotated) {
      image = test::makeImage(kBarH + 6, kBarW + 4, [](int x, int y) {
        const bool inside = x >= 3 && x < 3 + kBarH && y >= 2 && y < 2 + kBarW;
        return inside ? stripeAt(y - 2) : kClear;
      });
    } else {
      image = test::makeImage(kBarW, kBarH, [](int x, int) { return stripeAt(x); });
    }
    Texture2D* texture = TextureCache::getInstance().addImage(image, rotated ? "bar-rotated" : "bar-plain");
    texture->setAliasTexParameters();
    const Rect rect = rotated ? Rect(3, 2, kBarW, kBarH) : Rect(0, 0, kBarW, kBarH);
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, Vec2(), rect.size);
    SpriteFrameCache::getInstance().addSpriteFrame(frame, "bar.png");
  }

  // A bar of "bar.png" with its bottom-left corner at (10, 10).
  LoadingBar* addBar() {
    LoadingBar* bar = LoadingBar::create("bar.png", Widget::TextureResType::Plist, 100.f);
    bar->setAnchorPoint(Vec2());
    bar->setPosition(10, 10);
    m_scene->addChild(bar);
    return bar;
  }

  // The colours across the middle of the bar's 40 points, sampled at stripe centres and beside each end.
  static void expectRow(const RGBA (&expected)[4]) {
    for (int stripe = 0; stripe < 4; ++stripe) {
      const RGBA actual = pixel(10 + stripe * 10 + 5, 14);
      EXPECT_TRUE(test::near(actual, expected[stripe])) << "stripe " << stripe << ": " << actual;
    }
    EXPECT_TRUE(test::near(pixel(9, 14), kClear));
    EXPECT_TRUE(test::near(pixel(50, 14), kClear));
  }
};

TEST_F(LoadingBarTest, PercentIsClampedToTheRange) {
  addBarFrame(false);
  LoadingBar* bar = addBar();
  const struct {
    float set;
    float expected;
  } cases[] = {{-5.f, 0.f}, {150.f, 100.f}, {37.5f, 37.5f}, {0.f, 0.f}, {100.f, 100.f}};
  for (const auto& c : cases) {
    bar->setPercent(c.set);
    EXPECT_FLOAT_EQ(bar->getPercent(), c.expected) << c.set;
  }
  EXPECT_FLOAT_EQ(LoadingBar::create()->getPercent(), 100.f);
}

TEST_F(LoadingBarTest, ShowsThePartOfThePictureNearItsStartSideInPlace) {
  struct Case {
    bool rotated;
    LoadingBar::Direction direction;
    float percent;
    RGBA expected[4];
  };
  const Case cases[] = {
      {false, LoadingBar::Direction::Left, 25.f, {kRed, kClear, kClear, kClear}},
      {false, LoadingBar::Direction::Left, 75.f, {kRed, kGreen, kBlue, kClear}},
      {false, LoadingBar::Direction::Right, 25.f, {kClear, kClear, kClear, kWhite}},
      {false, LoadingBar::Direction::Right, 75.f, {kClear, kGreen, kBlue, kWhite}},
      {false, LoadingBar::Direction::Left, 0.f, {kClear, kClear, kClear, kClear}},
      {false, LoadingBar::Direction::Left, 100.f, {kRed, kGreen, kBlue, kWhite}},
      {true, LoadingBar::Direction::Left, 25.f, {kRed, kClear, kClear, kClear}},
      {true, LoadingBar::Direction::Left, 75.f, {kRed, kGreen, kBlue, kClear}},
      {true, LoadingBar::Direction::Right, 25.f, {kClear, kClear, kClear, kWhite}},
      {true, LoadingBar::Direction::Right, 75.f, {kClear, kGreen, kBlue, kWhite}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.rotated ? "rotated " : "plain ")
                                      << (c.direction == LoadingBar::Direction::Left ? "left " : "right ")
                                      << c.percent);
    addBarFrame(c.rotated);
    LoadingBar* bar = addBar();
    bar->setDirection(c.direction);
    bar->setPercent(c.percent);
    frame();
    expectRow(c.expected);
    bar->removeFromParent();
    SpriteFrameCache::getInstance().removeSpriteFrames();
  }
}

TEST_F(LoadingBarTest, SizeFollowsThePictureUntilAdaptationIsOff) {
  addBarFrame(false);
  LoadingBar* bar = addBar();
  bar->setContentSize(Size(80, 16));
  EXPECT_EQ(bar->getContentSize(), Size(kBarW, kBarH));

  bar->ignoreContentAdaptWithSize(false);  // the size set before now holds; the picture stretches to it
  EXPECT_EQ(bar->getContentSize(), Size(80, 16));
  bar->setPercent(50.f);
  frame();
  EXPECT_TRUE(test::near(pixel(10 + 15, 18), kRed)) << pixel(25, 18);
  EXPECT_TRUE(test::near(pixel(10 + 35, 18), kGreen)) << pixel(45, 18);
  EXPECT_TRUE(test::near(pixel(10 + 45, 18), kClear)) << pixel(55, 18);

  bar->loadTexture("");
  frame();
  EXPECT_EQ(bar->getSpriteFrame(), nullptr);
  EXPECT_TRUE(test::near(pixel(25, 18), kClear));
}

TEST_F(LoadingBarTest, NineSliceBarKeepsItsCapsWhole) {
  addBarFrame(false);
  LoadingBar* bar = addBar();
  bar->setScale9Enabled(true);
  bar->setCapInsets(Rect(10, 0, 20, kBarH));  // caps: the red and the white stripes
  bar->setContentSize(Size(100, kBarH));
  bar->setPercent(50.f);  // 50 points wide: red 10, stretched green-blue 30, white 10
  frame();
  EXPECT_TRUE(test::near(pixel(10 + 5, 14), kRed)) << pixel(15, 14);
  EXPECT_TRUE(test::near(pixel(10 + 45, 14), kWhite)) << pixel(55, 14);
  EXPECT_TRUE(test::near(pixel(10 + 55, 14), kClear)) << pixel(65, 14);

  bar->setDirection(LoadingBar::Direction::Right);
  frame();
  EXPECT_TRUE(test::near(pixel(10 + 55, 14), kRed)) << pixel(65, 14);
  EXPECT_TRUE(test::near(pixel(10 + 95, 14), kWhite)) << pixel(105, 14);
  EXPECT_TRUE(test::near(pixel(10 + 45, 14), kClear)) << pixel(55, 14);
}

TEST_F(LoadingBarTest, MissingPictureIsLoggedAndShowsNothing) {
  LoadingBar* bar = LoadingBar::create("no-such-bar.png", Widget::TextureResType::Plist);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getSpriteFrame(), nullptr);
  EXPECT_EQ(bar->getContentSize(), Size());
  LoadingBar* fromFile = LoadingBar::create("no-such-bar.png", 50.f);
  ASSERT_NE(fromFile, nullptr);
  EXPECT_FLOAT_EQ(fromFile->getPercent(), 50.f);
}

}  // namespace
}  // namespace brio
