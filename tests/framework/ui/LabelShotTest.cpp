// The text label drawn: a record with outline, shadow, box wrapping and centring draws exactly what the engine
// label set up by hand draws, with the three colours where they belong; a fixed width draws the text shrunk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/label.h"
#include "framework/ui/VerinLabel.h"

namespace {

using brio::test::RGBA;
using namespace brio::test::colors;

constexpr const char* kFont = "fonts/cfont_l.ttf";
const brio::Vec2 kCorner(6.f, 8.f);

class LabelShotTest : public ui_test::UiShotTest {
 protected:
  void TearDown() override {
    m_drawn.clear();
    UiShotTest::TearDown();
  }

  // The frame drawn with node at kCorner (by its bottom-left corner) as the scene's only child. The node is kept
  // for the rest of the test.
  brio::Image draw(brio::Node* node) {
    m_drawn.emplace_back(node);
    node->setAnchorPoint(brio::Vec2());
    node->setPosition(kCorner);
    m_scene->addChild(node);
    frame();
    brio::Image drawn = brio::readFramebufferPixels(0, 0, kWidth, kHeight);
    node->removeFromParent();
    return drawn;
  }

  // Pixels of the two frames that differ (both top row first).
  static int differences(const brio::Image& a, const brio::Image& b) {
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x)
        count += near(brio::test::pixelOf(a, x, y), brio::test::pixelOf(b, x, y), 0) ? 0 : 1;
    }
    return count;
  }

  static int countNear(const brio::Image& image, const RGBA& colour) {
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) count += near(brio::test::pixelOf(image, x, y), colour, 24) ? 1 : 0;
    }
    return count;
  }

 private:
  std::vector<brio::RefPtr<brio::Node>> m_drawn;
};

TEST_F(LabelShotTest, RecordDrawsAsTheEngineLabelSetUpByHand) {
  const std::string text = "Shadow, outline and wrap";
  VerinLabelSetting setting;
  setting.fontSize = 16.f;
  setting.outlineSize = 2;
  setting.outlineColor = brio::Color4B(0, 0, 255, 255);
  setting.shadowOffset = brio::Size(3.f, -3.f);
  setting.shadowColor = brio::Color4B(0, 255, 0, 255);
  setting.dimensions = brio::Size(100.f, 0.f);
  setting.hAlignment = 1;
  VerinLabel* label = VerinLabel::create(setting);
  ASSERT_NE(label, nullptr);
  label->setString(text);
  const brio::Image drawn = draw(label);
  saveShot("label_styled");

  brio::Label* byHand = brio::Label::createWithTTF(brio::TTFConfig(kFont, 16.f), "");
  ASSERT_NE(byHand, nullptr);
  byHand->setTextColor(brio::Color4B(255, 255, 255, 255));
  byHand->enableShadow(brio::Color4B(0, 255, 0, 255), brio::Size(3.f, -3.f), 0);
  byHand->enableOutline(brio::Color4B(0, 0, 255, 255), 2);
  byHand->setDimensions(100.f, 0.f);
  byHand->setMaxLineWidth(100.f);
  byHand->setAlignment(brio::TextHAlignment::Center, brio::TextVAlignment::Top);
  byHand->setString(text);
  const brio::Image expected = draw(byHand);
  EXPECT_EQ(differences(drawn, expected), 0);

  EXPECT_GE(label->getStringNumLines(), 2) << "wrapped in the 100-point box";
  EXPECT_GT(countNear(drawn, kWhite), 40) << "the fill";
  EXPECT_GT(countNear(drawn, kBlue), 40) << "the outline";
  EXPECT_GT(countNear(drawn, kGreen), 20) << "the shadow";
  // Nothing left of the box; the shadow may reach 3 points right of it.
  int outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inBox = x >= int(kCorner.x) && x < int(kCorner.x) + 100 + 3;
      outside += !inBox && !near(brio::test::pixelOf(drawn, x, y), kBlack, 0) ? 1 : 0;
    }
  }
  EXPECT_EQ(outside, 0);
}

TEST_F(LabelShotTest, FixedWidthDrawsTheTextShrunk) {
  VerinLabelSetting setting;
  setting.fontSize = 24.f;
  VerinLabel* label = VerinLabel::create(setting);
  ASSERT_NE(label, nullptr);
  label->setString("WWWWW");
  const float width = label->getContentSize().width;
  ASSERT_GT(width, 80.f);
  label->setFixedWidth(width / 2.f);
  const brio::Image drawn = draw(label);
  saveShot("label_fixed_width");

  brio::Label* byHand = brio::Label::createWithTTF(brio::TTFConfig(kFont, 24.f), "WWWWW");
  ASSERT_NE(byHand, nullptr);
  byHand->setScale(0.5f);
  EXPECT_EQ(differences(drawn, draw(byHand)), 0);
  int right = -1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!near(brio::test::pixelOf(drawn, x, y), kBlack, 40)) right = std::max(right, x);
    }
  }
  EXPECT_LE(right, int(kCorner.x + width / 2.f) + 1) << "the ink ends at the fixed width";
  EXPECT_GE(right, int(kCorner.x + width / 2.f) - 4);
}

}  // namespace
