// The sprite button's looks: frames by status, the press scaling (plain and eased), the brightness shader, the
// bright disabled look, the pressed-children offset, the status reports and the title label.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ButtonFixture.h"
#include "engine/render/sprite_frame_cache.h"
#include "framework/ui/SpriteButton.h"

namespace {

using Status = SpriteButton::SpriteButtonStatus;
using ui_test::kDisabledFrame;
using ui_test::kNormalFrame;
using ui_test::kPressFrame;

// Looks the frame up in the shared cache, so a test that compares pointers proves the button shows
// that very cached frame, not another of the same size.
brio::SpriteFrame* frameNamed(const char* name) {
  return brio::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

// The base fixture registers the three frames and, in TearDown, puts the class-wide button
// settings back, so a test here may change those settings without affecting the next one.
class ButtonLooksTest : public ui_test::ButtonTest {
 protected:
  // A button with the normal frame only, in the scene.
  SpriteButton* plainButton() {
    // The empty names leave the press and disabled looks without a frame, so a press has to show
    // by scaling or by the shader.
    SpriteButton* button = SpriteButton::create(kNormalFrame, "", "");
    place(button, brio::Vec2(100.f, 100.f), m_scene);
    return button;
  }
  // The program state is dereferenced unchecked, so call this only once setToLightlyButton(true)
  // has made one.
  static float brightness(const SpriteButton* button) {
    return button->getBrightnessProgramState()->getUniformFloat(SpriteButton::kBrightnessUniform);
  }
};

TEST_F(ButtonLooksTest, EachStatusShowsItsFrameAndItsSize) {
  std::vector<std::pair<short, short>> changes;
  SpriteButton* button = SpriteButton::create(kNormalFrame, kPressFrame, kDisabledFrame);
  button->setOnButtonStatusChangeCallback([&changes](short from, short to) { changes.emplace_back(from, to); });
  EXPECT_EQ(button->getContentSize(), brio::Size(40, 20));
  button->switchToPress();
  EXPECT_EQ(button->getSpriteFrame(), frameNamed(kPressFrame));
  EXPECT_EQ(button->getContentSize(), brio::Size(44, 22));
  EXPECT_FLOAT_EQ(button->getScaleX(), 1.f) << "a press frame replaces the press scaling";
  button->setEnabled(false);
  EXPECT_EQ(button->getSpriteFrame(), frameNamed(kDisabledFrame));
  button->setEnabled(true);
  EXPECT_EQ(button->getSpriteFrame(), frameNamed(kNormalFrame));
  // Each pair is (from, to) with 0 normal, 1 pressed and 2 disabled. Enabling again leads to
  // normal, not back to the press that disabling cut short.
  EXPECT_EQ(changes, (std::vector<std::pair<short, short>>{{0, 1}, {1, 2}, {2, 0}}));

  button->setNormalSpriteFrame("not in the cache");
  EXPECT_EQ(button->getNormalSpriteFrame(), nullptr);
  EXPECT_EQ(button->getContentSize(), brio::Size(40, 20)) << "no frame: nothing drawn, the size stays";
  // 10 x 10 matches none of the frames, so a refresh that took its size from any of them would
  // show.
  button->setContentSize(brio::Size(10, 10));
  // Setting a press frame while the button is normal must not affect the refresh below, which goes
  // by the look on show.
  button->setPressSpriteFrame(kPressFrame);
  button->refreshButtonSize();
  EXPECT_EQ(button->getContentSize(), brio::Size(10, 10)) << "normal look without a frame";
  button->switchToPress();
  button->refreshButtonSize();
  EXPECT_EQ(button->getContentSize(), brio::Size(44, 22));
}

TEST_F(ButtonLooksTest, ABrightDisabledButtonKeepsTheFrameOnShow) {
  SpriteButton* button = SpriteButton::create(kNormalFrame, kPressFrame, kDisabledFrame);
  button->setEnabled(false);
  // Bright changes only the picture: the frame turns normal while the status stays Disabled.
  button->setBright(true);
  EXPECT_EQ(button->getSpriteFrame(), frameNamed(kNormalFrame));
  EXPECT_EQ(button->getStatus(), Status::Disabled);
  button->setBright(false);
  EXPECT_EQ(button->getSpriteFrame(), frameNamed(kDisabledFrame));
  button->setBright(true);
  // The press frame serves here as the new normal one because its pointer differs from the old
  // frame's.
  button->setNormalSpriteFrame(kPressFrame);
  EXPECT_EQ(button->getSpriteFrame(), frameNamed(kPressFrame)) << "a new normal frame shows at once";
}

// The default difference of 0.1 is added to each axis, not multiplied: 0.5 becomes 0.6 and 2
// becomes 2.1, where a factor of 1.1 would give 0.55 and 2.2.
TEST_F(ButtonLooksTest, PlainPressScalingAddsTheDifferenceAndPutsTheScaleBack) {
  SpriteButton* button = plainButton();
  button->setScale(0.5f, 2.f);
  button->switchToPress();
  EXPECT_FLOAT_EQ(button->getScaleX(), 0.6f);
  EXPECT_FLOAT_EQ(button->getScaleY(), 2.1f);
  button->switchToNormal();
  EXPECT_FLOAT_EQ(button->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(button->getScaleY(), 2.f);
}

TEST_F(ButtonLooksTest, EasedPressScalingGoesToTheBaseScaleAndDisablingPutsItBackOnBothAxes) {
  SpriteButton* button = plainButton();
  // The axes get different scales so that a mix-up of the two base values shows in the checks.
  button->setScale(0.5f, 0.8f);
  // With -1 for both bases, a release returns to 0.5 and 0.8, the scale set just before.
  button->enableSmoothScaling(0.08f, -1.f, -1.f);
  button->setScaleDiff(0.2f);
  button->switchToPress();
  // The tagged action is there before any frame is stepped, so the press itself starts the easing.
  EXPECT_NE(button->getActionByTag(SpriteButton::kSmoothScalingTag), nullptr);
  // 0.1 s of frames lets the easing finish: 0.5 + 0.2 = 0.7 across and 0.8 + 0.2 = 1 up.
  pumpSeconds(0.1f);
  EXPECT_FLOAT_EQ(button->getScaleX(), 0.7f);
  EXPECT_FLOAT_EQ(button->getScaleY(), 1.f);
  button->switchToNormal();
  pumpSeconds(0.1f);
  EXPECT_FLOAT_EQ(button->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(button->getScaleY(), 0.8f);

  button->switchToPress();
  // Two frames are about 0.03 s, so the next call interrupts the easing midway. It has to remove
  // the action and restore the base scale at once, as no frame is stepped before the checks.
  kri_test::pumpFrames(2);
  button->disableSmoothScaling();
  EXPECT_EQ(button->getActionByTag(SpriteButton::kSmoothScalingTag), nullptr);
  EXPECT_FLOAT_EQ(button->getScaleX(), 0.5f) << "the horizontal base, not the vertical one";
  EXPECT_FLOAT_EQ(button->getScaleY(), 0.8f);
  EXPECT_FALSE(button->isSmoothScaling());
}

TEST_F(ButtonLooksTest, TheClassWideDefaultsReachButtonsMadeLater) {
  // Both defaults are set before create, which is when the button takes them over.
  SpriteButton::setDefaultSmoothScalingEnabled(true);
  SpriteButton::setAllButtonsDefaultSound(ui_test::kPressSound);
  SpriteButton* button = SpriteButton::create(kNormalFrame, "", "");
  EXPECT_TRUE(button->isSmoothScaling());
  EXPECT_FLOAT_EQ(button->getSmoothBaseScaleX(), 1.f);
  // The table is read after the button was made, so the sound name only has to be known by the
  // time of the touch.
  loadPressSound();
  place(button, brio::Vec2(100.f, 100.f), m_scene);
  began(brio::Vec2(110.f, 110.f));
  EXPECT_EQ(pressSoundsPlayed(), 1u);
  button->setMute(true);
  // The first touch ends before the next begins, so the second began is a new press and the count
  // stays at 1 only because of the mute.
  ended(brio::Vec2(110.f, 110.f));
  began(brio::Vec2(110.f, 110.f));
  EXPECT_EQ(pressSoundsPlayed(), 1u) << "muted";
  ended(brio::Vec2(110.f, 110.f));
}

TEST_F(ButtonLooksTest, TheBrightnessShaderLightsThePressUnlessAPressFrameIsSet) {
  SpriteButton* button = plainButton();
  button->setToLightlyButton(true);
  ASSERT_NE(button->getBrightnessProgramState(), nullptr);
  EXPECT_EQ(button->getGLProgramState(), button->getBrightnessProgramState());
  EXPECT_FLOAT_EQ(brightness(button), 1.f);
  button->switchToPress();
  EXPECT_FLOAT_EQ(brightness(button), 1.2f);
  EXPECT_FLOAT_EQ(button->getScaleX(), 1.f) << "no press scaling";
  // The new pair (normal, pressed) applies to the look on show: the pressed button goes from 1.2
  // to 1.5 without another switch.
  button->setLightlyButtonBrightness(0.9f, 1.5f);
  EXPECT_FLOAT_EQ(brightness(button), 1.5f);
  button->switchToNormal();
  EXPECT_FLOAT_EQ(brightness(button), 0.9f);
  button->setToLightlyButton(false);
  // The program state is still readable after the shader look is turned off, and its brightness is
  // back at 1 rather than the 0.9 set above.
  EXPECT_FLOAT_EQ(brightness(button), 1.f);

  button->setToLightlyButton(true);
  button->setPressSpriteFrame(kPressFrame);
  button->switchToPress();
  EXPECT_FLOAT_EQ(brightness(button), 1.f) << "a press frame replaces the shader";
  EXPECT_EQ(button->getSpriteFrame(), frameNamed(kPressFrame));
}

// The tags sit on both sides of the limit: a child tagged -999 still moves, one tagged -1000 stays
// put.
TEST_F(ButtonLooksTest, PressedChildrenMoveByTheOffsetExceptThoseTaggedBelowMinus999) {
  SpriteButton* button = plainButton();
  brio::Node* moving = brio::Node::create();
  moving->setTag(-999);
  brio::Node* fixed = brio::Node::create();
  fixed->setTag(-1000);
  button->addChild(moving);
  button->addChild(fixed);
  button->setPressedChildrenOffset(brio::Vec2(2.f, -3.f));
  button->switchToPress();
  EXPECT_EQ(moving->getPosition(), brio::Vec2(2.f, -3.f));
  EXPECT_EQ(fixed->getPosition(), brio::Vec2());
  // Adding the offset on every call would leave the child at (4, -6) here, and a single release
  // would no longer bring it back to zero.
  button->switchToPress();
  EXPECT_EQ(moving->getPosition(), brio::Vec2(2.f, -3.f)) << "applied once";
  button->switchToNormal();
  EXPECT_EQ(moving->getPosition(), brio::Vec2());
}

TEST_F(ButtonLooksTest, TheTitleLabelTakesTheClassWideSettingAndPosition) {
  SpriteButton* plain = plainButton();
  ASSERT_NE(plain->getTitleLabel(), nullptr);
  EXPECT_EQ(plain->getTitleLabel()->getLabelSetting().fontFile, "") << "the system font without a setting";

  ui_test::writeLabelFont(m_dir);
  // The font has to be in the test folder under the name the setting uses before the button builds
  // its title from it.
  m_dir.write("fonts/cfont_b.ttf", kri_test::readFile(ui_test::kSystemFont));
  VerinLabelSetting setting;
  setting.fontFile = "fonts/cfont_b.ttf";
  setting.fontSize = 32.f;
  SpriteButton::setTitleDefaultConfig(&setting);
  SpriteButton::setTitleDefaultNormalizedPosition(brio::Vec2(0.5f, 0.5f));
  SpriteButton* button = plainButton();
  button->setTitleString("OK");
  VerinLabel* title = button->getTitleLabel();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getParent(), button);
  EXPECT_EQ(title->getString(), "OK");
  EXPECT_EQ(title->getLabelSetting().fontFile, "fonts/cfont_b.ttf");
  // The normalized position is a share of the button's size: 0.5 x 40 = 20 and 0.5 x 20 = 10.
  EXPECT_EQ(title->getPosition(), brio::Vec2(20.f, 10.f)) << "the middle of the 40 x 20 button";
  button->removeTitleLabel();
  // The title was the button's only child, so a count of zero shows it was detached and not just
  // hidden.
  EXPECT_EQ(button->getChildrenCount(), 0u);
  // Clears the default while the local setting still exists; TearDown would do it only after the
  // test body, when the setting is gone.
  SpriteButton::setTitleDefaultConfig(nullptr);
  EXPECT_EQ(SpriteButton::getTitleDefaultConfig(), nullptr);
}

}  // namespace
