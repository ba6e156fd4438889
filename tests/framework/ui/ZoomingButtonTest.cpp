// The zooming button pulses while idle, grows when pressed without a press frame, and skips one pulse on request.
#include <gtest/gtest.h>

#include "ButtonFixture.h"
#include "framework/ui/SpriteButtonZooming.h"

namespace {

using ui_test::kNormalFrame;

class ZoomingButtonTest : public ui_test::ButtonTest {
 protected:
  SpriteButtonZooming* addZooming() {
    SpriteButtonZooming* button = SpriteButtonZooming::create(kNormalFrame, 0.9f, 0.4f, 0.f);
    EXPECT_NE(button, nullptr);
    place(button, brio::Vec2(100.f, 100.f), m_scene);
    return button;
  }
  static bool pulsing(const SpriteButtonZooming* button) {
    return button->getActionByTag(SpriteButtonZooming::kPulseTag) != nullptr;
  }
};

TEST_F(ZoomingButtonTest, TheIdlePulseReachesTheZoomScaleAndComesBack) {
  SpriteButtonZooming* button = addZooming();
  EXPECT_TRUE(pulsing(button));
  pumpSeconds(0.4f);
  EXPECT_NEAR(button->getScale(), 0.9f, 1e-4f);
  pumpSeconds(0.4f);
  EXPECT_NEAR(button->getScale(), 1.f, 1e-4f);
  pumpSeconds(0.2f);
  EXPECT_LT(button->getScale(), 1.f) << "no pause: the next pulse is under way";
}

TEST_F(ZoomingButtonTest, APressStopsThePulseAndGrowsTheButtonAndTheReleasePulsesAgain) {
  SpriteButtonZooming* button = addZooming();
  pumpSeconds(0.2f);
  began(brio::Vec2(110.f, 110.f));
  EXPECT_FALSE(pulsing(button));
  pumpSeconds(0.1f);
  EXPECT_NEAR(button->getScale(), 1.1f, 1e-4f);
  ended(brio::Vec2(110.f, 110.f));
  EXPECT_TRUE(pulsing(button));
  kri_test::pumpFrames(1, 0.05f);
  EXPECT_LT(button->getScale(), 1.1f) << "from the grown scale towards the zoom scale";
  EXPECT_GT(button->getScale(), 1.f);

  button->setEnabled(false);
  EXPECT_FALSE(pulsing(button));
  EXPECT_FLOAT_EQ(button->getScale(), 1.f);
}

TEST_F(ZoomingButtonTest, EraseNormalScaleOnceSkipsOnePulseAndNewValuesRestartIt) {
  SpriteButtonZooming* button = addZooming();
  button->eraseNormalScaleOnce();
  button->switchToPress();
  button->switchToNormal();
  EXPECT_FALSE(pulsing(button));
  button->switchToPress();
  button->switchToNormal();
  EXPECT_TRUE(pulsing(button));

  button->setScaleEffect(1.2f, 0.1f, 0.5f);
  EXPECT_FLOAT_EQ(button->getZoomScale(), 1.2f);
  pumpSeconds(0.1f);
  EXPECT_NEAR(button->getScale(), 1.2f, 0.02f) << "restarted with the new values";
}

}  // namespace
