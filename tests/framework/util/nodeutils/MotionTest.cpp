// The damped scale shake and the automatic rotation towards the direction of travel, stepped frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "framework/util/GameUtils.h"
#include "support/frames.h"

namespace {

using brio::Node;
using brio::Vec2;

constexpr float kStep = 0.1f;

class MotionTest : public testing::Test {
 protected:
  void SetUp() override {
    brio::Director::resetForTests();
    scene = kri_test::runNewScene();
    node = Node::create();
    scene->addChild(node);
  }
  void TearDown() override { brio::Director::resetForTests(); }

  static void frame(float dt) { kri_test::pumpFrames(1, dt); }
  // Moves the node by d before each of n frames.
  void travel(const Vec2& d, int n) {
    for (int i = 0; i < n; ++i) {
      node->setPosition(node->getPositionX() + d.x, node->getPositionY() + d.y);
      frame(kStep);
    }
  }

  brio::Scene* scene = nullptr;
  Node* node = nullptr;
};

TEST_F(MotionTest, ShakePulsesShrinkLinearlyAndEndAtTheBaseScale) {
  struct Case {
    float base, peak;
    int count;
    std::vector<float> scales;  // at the end of each step
  };
  const Case cases[] = {
      {1.0f, 1.2f, 2, {1.2f, 0.9f, 1.1f, 1.0f}},
      {1.0f, 1.3f, 3, {1.3f, 0.8f, 1.2f, 0.9f, 1.1f, 1.0f}},
      {2.0f, 1.5f, 1, {1.5f, 2.0f}},  // a peak below the base pulses downwards first
  };
  for (const Case& c : cases) {
    node->stopAllActions();
    node->setScale(c.base);
    GameUtils::shakeNode(node, 7, c.base, c.peak, c.count, kStep, true);
    ASSERT_NE(node->getActionByTag(7), nullptr);
    for (std::size_t i = 0; i < c.scales.size(); ++i) {
      frame(kStep);
      EXPECT_NEAR(node->getScaleX(), c.scales[i], 1e-3f) << "count " << c.count << " step " << i;
      EXPECT_NEAR(node->getScaleY(), c.scales[i], 1e-3f) << "count " << c.count << " step " << i;
    }
    frame(kStep);
    EXPECT_EQ(node->getActionByTag(7), nullptr) << "done after 2 x count steps";
    EXPECT_NEAR(node->getScaleX(), c.base, 1e-3f);
  }
}

TEST_F(MotionTest, ShakeStopsTheRunningOneOnlyWhenAsked) {
  GameUtils::shakeNode(node, 7, 1.f, 1.2f, 2, kStep, false);
  GameUtils::shakeNode(node, 7, 1.f, 1.2f, 2, kStep, false);
  EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
  GameUtils::shakeNode(node, 7, 1.f, 1.2f, 2, kStep, true);
  EXPECT_EQ(node->getNumberOfRunningActions(), 2u) << "one of the two tagged shakes was stopped";
  node->stopAllActions();

  // Another tag is left alone; a count below 1 starts nothing.
  GameUtils::shakeNode(node, 8, 1.f, 1.2f, 2, kStep, false);
  GameUtils::shakeNode(node, 7, 1.f, 1.2f, 2, kStep, true);
  EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
  GameUtils::shakeNode(node, 9, 1.f, 1.2f, 0, kStep, true);
  EXPECT_EQ(node->getActionByTag(9), nullptr);
  GameUtils::shakeNode(nullptr, 9, 1.f, 1.2f, 2, kStep, true);
}

TEST_F(MotionTest, AutoRotationFacesTheDirectionOfTravelPlusTheOffset) {
  struct Case {
    Vec2 motion;
    float offset;
    float angle;
  };
  const Case cases[] = {
      {{1, 0}, 0, 0},   {{0, 1}, 0, -90}, {{0, -1}, 0, 90},    {{-1, 0}, 0, -180},
      {{1, 1}, 0, -45}, {{1, 0}, 45, 45}, {{0, 1}, -300, -30},  // fmod keeps the sign: -390 -> -30
  };
  for (const Case& c : cases) {
    node->setRotation(0.f);
    GameUtils::startAutoRotation(node, c.offset, 0.f);
    travel(c.motion, 4);
    EXPECT_NEAR(node->getRotation(), c.angle, 1e-2f) << c.motion.x << "," << c.motion.y << " offset " << c.offset;
    GameUtils::stopAutoRotation(node);
    EXPECT_FALSE(node->isScheduled(GameUtils::kAutoRotationKey));
    frame(kStep);
  }
}

TEST_F(MotionTest, AutoRotationIgnoresStillnessAndASecondStart) {
  node->setRotation(30.f);
  GameUtils::startAutoRotation(node, 0.f, 0.f);
  GameUtils::startAutoRotation(node, 45.f, 0.f);  // already running: its offset is not taken
  travel(Vec2(0.0005f, 0.0005f), 4);              // below the movement threshold
  EXPECT_FLOAT_EQ(node->getRotation(), 30.f);
  travel(Vec2(1, 0), 4);
  EXPECT_NEAR(node->getRotation(), 0.f, 1e-2f);

  GameUtils::stopAutoRotation(node);
  frame(kStep);  // a pending evaluation may still finish
  frame(kStep);
  travel(Vec2(0, 1), 4);
  EXPECT_NEAR(node->getRotation(), 0.f, 1e-2f) << "stopped: no more turns";
  GameUtils::stopAutoRotation(node);  // stopping twice changes nothing
}

TEST_F(MotionTest, AutoRotationTurnsAtTheGivenSpeedAndWaitsForTheTurn) {
  GameUtils::startAutoRotation(node, 0.f, 90.f);  // 90 degrees a second: a quarter turn takes 1 s
  travel(Vec2(0, 1), 2);                          // read, then evaluated: the turn to -90 starts
  ASSERT_NE(node->getActionByTag(GameUtils::kAutoRotationActionTag), nullptr);
  travel(Vec2(1, 0), 5);  // a new direction is not looked at while the turn runs
  EXPECT_LT(node->getRotation(), -20.f);
  EXPECT_GT(node->getRotation(), -70.f);
  travel(Vec2(0, 1), 6);
  EXPECT_NEAR(node->getRotation(), -90.f, 1e-2f);
  EXPECT_EQ(node->getActionByTag(GameUtils::kAutoRotationActionTag), nullptr);
}

}  // namespace
