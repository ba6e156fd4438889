#include "engine/render/progress_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/render_fixture.h"
#include "engine/render/texture_cache.h"

namespace brio {
namespace {

using test::RGBA;
using namespace test::colors;

// Where the 40 x 40 timer centred at (64, 48) shows each quadrant of its picture, 10 pixels from the centre.
struct Point {
  int x, y;
};
constexpr Point kTopLeft{54, 58};
constexpr Point kTopRight{74, 58};
constexpr Point kBottomLeft{54, 38};
constexpr Point kBottomRight{74, 38};

class ProgressTimerTest : public test::RenderTest {
 protected:
  // Over a 2 x 2 picture: red top-left, green top-right, blue bottom-left, white bottom-right; scaled to 40 x 40.
  ProgressTimer* addTimer() {
    Image image = test::makeImage(2, 2, [](int x, int y) {
      if (y == 0) return x == 0 ? kRed : kGreen;
      return x == 0 ? kBlue : kWhite;
    });
    Texture2D* texture = TextureCache::getInstance().addImage(image, "timer-quadrants");
    texture->setAliasTexParameters();
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(texture));
    timer->setPosition(64, 48);
    timer->setScale(20.f);
    m_scene->addChild(timer);
    return timer;
  }

  void expectAt(const Point& p, const RGBA& expected) {
    EXPECT_TRUE(test::near(pixel(p.x, p.y), expected)) << "at " << p.x << "," << p.y << ": " << pixel(p.x, p.y);
  }

  // The quadrants, each either shown in its own colour or not drawn.
  void expectQuadrants(bool topLeft, bool topRight, bool bottomLeft, bool bottomRight) {
    expectAt(kTopLeft, topLeft ? kRed : kBlack);
    expectAt(kTopRight, topRight ? kGreen : kBlack);
    expectAt(kBottomLeft, bottomLeft ? kBlue : kBlack);
    expectAt(kBottomRight, bottomRight ? kWhite : kBlack);
  }
};

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOrBackwardsWhenReversed) {
  struct Case {
    float percent;
    bool reverse;
    bool tl, tr, bl, br;
  };
  const Case cases[] = {
      {0.f, false, false, false, false, false}, {25.f, false, false, true, false, false},
      {25.f, true, true, false, false, false},  {50.f, false, false, true, false, true},
      {75.f, false, false, true, true, true},   {75.f, true, true, false, true, true},
      {100.f, false, true, true, true, true},   {150.f, false, true, true, true, true},
  };
  ProgressTimer* timer = addTimer();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.percent << "% reverse " << c.reverse);
    timer->setPercentage(c.percent);
    timer->setReverseDirection(c.reverse);
    frame();
    expectQuadrants(c.tl, c.tr, c.bl, c.br);
  }
  EXPECT_EQ(timer->getPercentage(), 100.f);
}

TEST_F(ProgressTimerTest, RadialEdgeFollowsTheSweepAngle) {
  ProgressTimer* timer = addTimer();
  timer->setPercentage(60.f);  // 216 degrees: the bottom-left quadrant is covered up to 36 degrees past 6 o'clock
  frame();
  auto onRay = [](float degrees) {
    const float radians = degrees * 3.14159265f / 180.f;
    return Point{int(std::lround(64.f + 14.f * std::sin(radians))), int(std::lround(48.f + 14.f * std::cos(radians)))};
  };
  expectAt(onRay(200.f), kBlue);
  expectAt(onRay(230.f), kBlack);
  timer->setMidpoint(Vec2(0.f, 0.f));  // sweeping around the bottom-left corner
  timer->setPercentage(12.5f);         // 45 degrees: the upper-left half of the picture
  frame();
  expectAt(Point{50, 62}, kRed);
  expectAt(Point{78, 34}, kBlack);
}

TEST_F(ProgressTimerTest, BarGrowsFromItsMidpointAlongItsChangingAxes) {
  struct Case {
    const char* name;
    Vec2 midpoint;
    Vec2 rate;
    bool reverse;
    bool tl, tr, bl, br;
  };
  const Case cases[] = {
      {"left to right", Vec2(0.f, 0.5f), Vec2(1.f, 0.f), false, true, false, true, false},
      {"left to right reversed", Vec2(0.f, 0.5f), Vec2(1.f, 0.f), true, false, true, false, true},
      {"bottom up", Vec2(0.5f, 0.f), Vec2(0.f, 1.f), false, false, false, true, true},
      {"top down", Vec2(0.5f, 1.f), Vec2(0.f, 1.f), false, true, true, false, false},
  };
  ProgressTimer* timer = addTimer();
  timer->setType(ProgressTimer::Type::Bar);
  timer->setPercentage(50.f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setReverseDirection(c.reverse);
    frame();
    expectQuadrants(c.tl, c.tr, c.bl, c.br);
  }
  // From the centre on both axes: a 20 x 20 middle square, the picture's colours in place.
  timer->setMidpoint(Vec2(0.5f, 0.5f));
  timer->setBarChangeRate(Vec2(1.f, 1.f));
  timer->setReverseDirection(false);
  frame();
  expectAt(Point{56, 56}, kRed);
  expectAt(Point{72, 40}, kWhite);
  expectAt(Point{50, 62}, kBlack);
  expectAt(Point{78, 34}, kBlack);
}

TEST_F(ProgressTimerTest, OpacityOfTheTimerDimsThePicture) {
  ProgressTimer* timer = addTimer();
  timer->setPercentage(100.f);
  timer->setOpacity(128);
  frame();
  // Straight alpha: white at half opacity over black.
  EXPECT_TRUE(test::near(pixel(kBottomRight.x, kBottomRight.y), RGBA{128, 128, 128, 191}))
      << pixel(kBottomRight.x, kBottomRight.y);
}

}  // namespace
}  // namespace brio
