#include "engine/render/motion_streak.h"

#include <gtest/gtest.h>

#include "engine/render/render_fixture.h"
#include "engine/render/texture_cache.h"

namespace brio {
namespace {

using test::RGBA;
using namespace test::colors;

class MotionStreakTest : public test::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    frame();  // the scene enters: from now on its nodes' updates run
  }
};

TEST_F(MotionStreakTest, RibbonFollowsTheMovedPositionAndFadesTowardsItsTail) {
  // Plain white ribbon 8 points wide, points living one second.
  MotionStreak* streak = MotionStreak::create(1.f, 2.f, 8.f, Color3B(255, 255, 255), nullptr);
  ASSERT_NE(streak, nullptr);
  streak->setPosition(10, 48);
  m_scene->addChild(streak);
  for (int i = 1; i <= 10; ++i) {
    streak->setPosition(10.f + 10.f * float(i), 48.f);
    frame();
  }
  const RGBA head = pixel(105, 48);
  const RGBA tail = pixel(25, 48);
  EXPECT_GT(head.r, 230) << head;
  EXPECT_GT(tail.r, 100) << tail;
  EXPECT_GT(head.r, tail.r + 10) << head << tail;                       // older points have faded more
  EXPECT_TRUE(test::near(pixel(60, 48 + 6), kBlack)) << pixel(60, 54);  // outside the stroke
  EXPECT_TRUE(test::near(pixel(60, 48 - 6), kBlack)) << pixel(60, 42);
  EXPECT_TRUE(test::near(pixel(60, 48 + 3), pixel(60, 48), 30)) << pixel(60, 51);  // across the stroke
  EXPECT_TRUE(test::near(pixel(118, 48), kBlack)) << pixel(118, 48);               // beyond the head

  // Standing still for longer than the fade time: every point but the head has faded.
  for (int i = 0; i < 70; ++i) frame();
  EXPECT_EQ(streak->getPointCount(), 1u);
  EXPECT_TRUE(test::near(pixel(60, 48), kBlack)) << pixel(60, 48);
}

TEST_F(MotionStreakTest, PointsAreRecordedOnlyAfterTheMinimumSegment) {
  MotionStreak* streak = MotionStreak::create(10.f, 5.f, 4.f, Color3B(255, 0, 0), nullptr);
  streak->setPosition(0, 0);
  m_scene->addChild(streak);
  frame();
  EXPECT_EQ(streak->getPointCount(), 1u);
  for (int i = 1; i <= 10; ++i) {
    streak->setPosition(float(i), 0.f);  // one point per frame: recorded at 5 and 10
    frame();
  }
  EXPECT_EQ(streak->getPointCount(), 3u);
  streak->reset();
  EXPECT_EQ(streak->getPointCount(), 0u);
}

TEST_F(MotionStreakTest, RibbonIsDrawnInTheParentsSpaceInItsColour) {
  Node* parent = Node::create();
  parent->setPosition(20, 20);
  parent->setScale(2.f);
  m_scene->addChild(parent);
  MotionStreak* streak = MotionStreak::create(1.f, 1.f, 4.f, Color3B(0, 255, 0), nullptr);
  parent->addChild(streak);
  for (int i = 0; i <= 5; ++i) {
    streak->setPosition(0.f, 5.f * float(i));  // parent space: a vertical ribbon, world x 20, y 20..70
    frame();
  }
  EXPECT_GT(pixel(20, 50).g, 200) << pixel(20, 50);
  EXPECT_EQ(pixel(20, 50).r, 0);
  EXPECT_TRUE(test::near(pixel(30, 50), kBlack)) << pixel(30, 50);
  EXPECT_TRUE(test::near(pixel(20, 80), kBlack)) << pixel(20, 80);
}

TEST_F(MotionStreakTest, TextureRunsAcrossTheStroke) {
  // Red on the texture's left, green on its right: for a ribbon moving right, left is the upper side.
  Image image = test::makeImage(2, 1, [](int x, int) { return x == 0 ? RGBA{255, 0, 0, 255} : RGBA{0, 255, 0, 255}; });
  Texture2D* texture = TextureCache::getInstance().addImage(image, "streak-across");
  texture->setAliasTexParameters();
  MotionStreak* streak = MotionStreak::create(5.f, 1.f, 12.f, Color3B(255, 255, 255), texture);
  streak->setPosition(20, 48);
  m_scene->addChild(streak);
  for (int i = 1; i <= 6; ++i) {
    streak->setPosition(20.f + 10.f * float(i), 48.f);
    frame();
  }
  EXPECT_GT(pixel(50, 52).r, 200) << pixel(50, 52);
  EXPECT_EQ(pixel(50, 52).g, 0) << pixel(50, 52);
  EXPECT_GT(pixel(50, 44).g, 200) << pixel(50, 44);
  EXPECT_EQ(pixel(50, 44).r, 0) << pixel(50, 44);
}

TEST_F(MotionStreakTest, MissingTextureFileGivesNoStreak) {
  EXPECT_EQ(MotionStreak::create(1.f, 1.f, 4.f, Color3B(255, 255, 255), "no/such/streak.png"), nullptr);
}

}  // namespace
}  // namespace brio
