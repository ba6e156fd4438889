// Both loading bars drawn at 0, 50 and 100 %, every pixel against pictures computed here: the engine-based bar,
// and the sprite bar from each of its four sides, with its front frame stored plain and stored turned.
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "framework/ui/SpriteLoading.h"
#include "framework/ui/VerinLoadingBar.h"

namespace {

using brio::test::RGBA;
using namespace brio::test::colors;

constexpr RGBA kClear{0, 0, 0, 0};
constexpr int kW = 40;  // both pictures' size
constexpr int kH = 20;
constexpr int kLeft = 20;  // where their bottom-left corner is drawn
constexpr int kBottom = 30;

// The front picture (y = 0 the top row): four 10-point columns, red, green, blue, white, with a yellow top half in
// the white column, so that any turn or mirror of a part shows.
RGBA frontAt(int x, int y) {
  if (x >= 30 && y < kH / 2) return kYellow;
  static const RGBA kColumns[] = {kRed, kGreen, kBlue, kWhite};
  return kColumns[x / 10];
}

class LoadingBarShotTest : public ui_test::UiShotTest {
 protected:
  void SetUp() override {
    UiShotTest::SetUp();
    ui_test::addFrame("back.png", kW, kH, [](int, int) { return kGray; });
    ui_test::addFrame("front.png", kW, kH, frontAt);
    addTurnedFront();
  }

  // The front picture stored turned 90 degrees clockwise at (3, 5) of a larger texture: the picture's x runs down
  // the texture and its top row is the stored rect's right column.
  static void addTurnedFront() {
    const brio::Image image = brio::test::makeImage(kH + 8, kW + 9, [](int tx, int ty) {
      const int x = ty - 5;
      const int y = kH - 1 - (tx - 3);
      const bool inside = x >= 0 && x < kW && y >= 0 && y < kH;
      return inside ? frontAt(x, y) : kClear;
    });
    brio::Texture2D* texture = brio::TextureCache::getInstance().addImage(image, "front-turned");
    texture->setAliasTexParameters();
    brio::SpriteFrame* frame = brio::SpriteFrame::createWithTexture(texture, brio::Rect(3, 5, kW, kH), true,
                                                                    brio::Vec2(), brio::Size(kW, kH));
    brio::SpriteFrameCache::getInstance().addSpriteFrame(frame, "front-turned.png");
  }

  // The picture's pixel drawn at scene pixel (x, y) when its bottom-left corner is at (kLeft, kBottom); null
  // outside it.
  static bool pictureXY(int x, int y, int* px, int* py) {
    *px = x - kLeft;
    *py = kH - 1 - (y - kBottom);
    return *px >= 0 && *px < kW && *py >= 0 && *py < kH;
  }

  template <class Bar>
  static void place(Bar* bar) {
    bar->setAnchorPoint(brio::Vec2());
    bar->setPosition(float(kLeft), float(kBottom));
  }
};

// The part a sprite bar shows at percent, in picture pixels (y down).
bool shownBySpriteBar(SpriteLoading::Direction direction, float percent, int px, int py) {
  const float k = percent / 100.f;
  switch (direction) {
    case SpriteLoading::kFromBottom: return py >= kH - kH * k;
    case SpriteLoading::kFromTop: return py < kH * k;
    case SpriteLoading::kFromRight: return px >= kW - kW * k;
    default: return px < kW * k;
  }
}

TEST_F(LoadingBarShotTest, RateBarAtZeroHalfAndFull) {
  VerinLoadingBar* bar = VerinLoadingBar::createWithSpriteFrameName("front.png");
  ASSERT_NE(bar, nullptr);
  place(bar);
  m_scene->addChild(bar);
  for (const float percent : {0.f, 50.f, 100.f}) {
    bar->setPercent(percent);
    frame();
    saveShot("verin_loading_bar_" + std::to_string(int(percent)));
    const int wrong = mismatches(0, 0, kWidth, kHeight, [&](int x, int y) {
      int px = 0;
      int py = 0;
      const bool shown = pictureXY(x, y, &px, &py) && px < kW * percent / 100.f;
      return shown ? frontAt(px, py) : kBlack;
    });
    EXPECT_EQ(wrong, 0) << percent << " %";
  }
}

TEST_F(LoadingBarShotTest, SpriteBarFromEachSideAtZeroHalfAndFull) {
  const SpriteLoading::Direction directions[] = {SpriteLoading::kFromBottom, SpriteLoading::kFromTop,
                                                 SpriteLoading::kFromRight, SpriteLoading::kFromLeft};
  for (const char* front : {"front.png", "front-turned.png"}) {
    for (const SpriteLoading::Direction direction : directions) {
      SpriteLoading* bar = SpriteLoading::create(front, "back.png");
      ASSERT_NE(bar, nullptr);
      place(bar);
      bar->setDirection(direction);
      m_scene->addChild(bar);
      for (const float percent : {0.f, 50.f, 100.f}) {
        bar->setPercentage(percent, 0.f);
        frame();
        const std::string name = std::string(front).substr(0, std::string(front).find('.'));
        saveShot("sprite_loading_" + name + "_" + std::to_string(int(direction)) + "_" + std::to_string(int(percent)));
        const int wrong = mismatches(0, 0, kWidth, kHeight, [&](int x, int y) {
          int px = 0;
          int py = 0;
          if (!pictureXY(x, y, &px, &py)) return kBlack;
          return shownBySpriteBar(direction, percent, px, py) ? frontAt(px, py) : kGray;
        });
        EXPECT_EQ(wrong, 0) << front << ", side " << int(direction) << ", " << percent << " %";
      }
      bar->removeFromParent();
    }
  }
}

}  // namespace
