// The number atlas drawn: every pixel of a laid-out number with spacing, the 's' of a negative number, a tint, a
// character without a frame, and the fixed width at half scale, against pictures computed here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "framework/ui/NumberAtlas.h"

namespace {

using brio::test::RGBA;
using namespace brio::test::colors;
using ui_test::Glyph;

constexpr const char* kPattern = "hit_%c.png";
constexpr int kLeft = 10;
constexpr int kBottom = 20;
constexpr int kMargin = 2;

// Even widths and margins: at half scale every edge falls between pixels.
const std::vector<Glyph> kGlyphs = {
    {'s', 6, 4, kYellow}, {'1', 4, 10, kRed}, {'2', 6, 10, kGreen}, {'3', 8, 10, kBlue}, {'0', 10, 10, kWhite},
};

const Glyph& glyphOf(char c) {
  for (const Glyph& g : kGlyphs) {
    if (g.c == c) return g;
  }
  static const Glyph kNone{'?', 0, 0, kBlack};
  return kNone;  // no frame: no width, no ink
}

RGBA tinted(const RGBA& colour, const brio::Color3B& tint) {
  return RGBA{colour.r * tint.r / 255, colour.g * tint.g / 255, colour.b * tint.b / 255, 255};
}

// What the atlas at (kLeft, kBottom) by its bottom-left corner draws at pixel (x, y) for text at scale.
RGBA expectedPixel(const std::string& text, float scale, const brio::Color3B& tint, int x, int y) {
  const float atlasY = (y + 0.5f - kBottom) / scale;
  const float atlasX = (x + 0.5f - kLeft) / scale;
  float left = 0.f;
  for (const char c : text) {
    const Glyph& g = glyphOf(c);
    const bool inside = atlasX >= left && atlasX < left + g.width && atlasY >= 0.f && atlasY < g.height;
    if (inside) return tinted(g.colour, tint);
    left += g.width + kMargin;
  }
  return kBlack;
}

class NumberAtlasShotTest : public ui_test::UiShotTest {
 protected:
  void SetUp() override {
    UiShotTest::SetUp();
    ui_test::addGlyphSheet(kPattern, kGlyphs);
  }

  NumberAtlas* addAtlas(const std::string& text) {
    NumberAtlas* atlas = NumberAtlas::create(text, kPattern);
    EXPECT_NE(atlas, nullptr);
    if (atlas == nullptr) return nullptr;
    atlas->setAnchorPoint(brio::Vec2());
    atlas->setPosition(float(kLeft), float(kBottom));
    atlas->setMargin(float(kMargin));
    m_scene->addChild(atlas);
    return atlas;
  }

  int wrongPixels(const std::string& text, float scale, const brio::Color3B& tint = brio::Color3B::white()) {
    return mismatches(0, 0, kWidth, kHeight, [&](int x, int y) { return expectedPixel(text, scale, tint, x, y); });
  }
};

TEST_F(NumberAtlasShotTest, NegativeNumberWithSpacing) {
  NumberAtlas* atlas = addAtlas("");
  ASSERT_NE(atlas, nullptr);
  atlas->setIntValue(-1230);
  ASSERT_EQ(atlas->getString(), "s1230");
  frame();
  saveShot("number_atlas_negative");
  EXPECT_EQ(wrongPixels("s1230", 1.f), 0);
}

TEST_F(NumberAtlasShotTest, TintAndAMissingCharacter) {
  NumberAtlas* atlas = addAtlas("1x20");
  ASSERT_NE(atlas, nullptr);
  atlas->setTextColor(brio::Color3B(255, 128, 64));
  frame();
  saveShot("number_atlas_tint_missing");
  EXPECT_EQ(wrongPixels("1x20", 1.f, brio::Color3B(255, 128, 64)), 0);
}

TEST_F(NumberAtlasShotTest, FixedWidthDrawsAtHalfScale) {
  NumberAtlas* atlas = addAtlas("s1230");  // 6 + 4 + 6 + 8 + 10 and five margins: 44 points
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(atlas->getContentSize().width, 44.f);
  atlas->setFixedWidth(22.f);
  frame();
  saveShot("number_atlas_fixed_width");
  EXPECT_EQ(wrongPixels("s1230", 0.5f), 0);
}

}  // namespace
