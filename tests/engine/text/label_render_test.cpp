// Labels drawn into the headless frame buffer: ink inside the box, colours of text, outline and shadow, alignment
// and right-to-left start positions, wrapping, and the draw batches.
#include <gtest/gtest.h>

#include "text_fixture.h"

namespace brio::test {
namespace {

using LabelRenderTest = TextRenderTest;

TEST_F(LabelRenderTest, GlyphInkStaysInsideTheLabelBox) {
  Label* label = addLabel("Hg", 28.f, Vec2(30.f, 20.f));
  ASSERT_NE(label, nullptr);
  frame();
  const Size size = label->getContentSize();
  const Ink inside = inkIn(30, 20, 30 + int(size.width) + 1, 20 + int(size.height) + 1);
  EXPECT_GT(inside.pixels, 60) << "two letters of ink";
  EXPECT_EQ(inkEverywhere().pixels, inside.pixels) << "nothing outside the box";
  // "g" reaches below the baseline, "H" stands on it: ink spans most of the line height.
  EXPECT_GT(inside.maxY - inside.minY, int(size.height * 0.6f));

  label->setTextColor(Color4B(255, 0, 0, 255));
  frame();
  const Ink red = inkIn(0, 0, kWidth, kHeight);
  EXPECT_EQ(red.pixels, inside.pixels);
  bool sawRed = false;
  for (int y = red.minY; y <= red.maxY && !sawRed; ++y) {
    for (int x = red.minX; x <= red.maxX && !sawRed; ++x) sawRed = near(pixel(x, y), RGBA{255, 0, 0, 255}, 8);
  }
  EXPECT_TRUE(sawRed) << "solid red inside the strokes";

  label->setTextColor(Color4B(255, 255, 255, 255));
  label->setColor(Color3B(0, 255, 0));
  frame();
  EXPECT_EQ(countNear(red, RGBA{255, 0, 0, 255}, 8), 0);
  EXPECT_GT(countNear(red, RGBA{0, 255, 0, 255}, 8), 0) << "the node's colour tints the text";

  label->setOpacity(0);
  frame();
  EXPECT_TRUE(inkEverywhere().empty()) << "opacity 0 draws nothing";
}

TEST_F(LabelRenderTest, OutlineSurroundsTheGlyphsInItsColour) {
  Label* plain = addLabel("I", 40.f, Vec2(10.f, 20.f));
  ASSERT_NE(plain, nullptr);
  frame();
  const Ink fill = inkEverywhere();
  ASSERT_FALSE(fill.empty());
  plain->enableOutline(Color4B(0, 0, 255, 255), 3);
  plain->setPosition(Vec2(10.f - 3.f, 20.f - 3.f));  // the outline margin moves the glyph by 3: put it back
  frame();
  const Ink outlined = inkEverywhere();
  EXPECT_NEAR(outlined.minX, fill.minX - 3, 1);
  EXPECT_NEAR(outlined.maxX, fill.maxX + 3, 1);
  EXPECT_NEAR(outlined.maxY, fill.maxY + 3, 1);
  // The "I" stem stays white; the band around it is blue.
  const int midY = (fill.minY + fill.maxY) / 2;
  EXPECT_TRUE(near(pixel((fill.minX + fill.maxX) / 2, midY), RGBA{255, 255, 255, 255}, 8));
  EXPECT_TRUE(near(pixel(fill.minX - 2, midY), RGBA{0, 0, 255, 255}, 8)) << pixel(fill.minX - 2, midY);
  EXPECT_TRUE(near(pixel(fill.maxX + 2, midY), RGBA{0, 0, 255, 255}, 8)) << pixel(fill.maxX + 2, midY);
  EXPECT_GT(countNear(outlined, RGBA{0, 0, 255, 255}, 8), 2 * (fill.maxY - fill.minY));
}

TEST_F(LabelRenderTest, ShadowIsDrawnOffsetBehindTheText) {
  Label* label = addLabel("I", 40.f, Vec2(20.f, 30.f));
  ASSERT_NE(label, nullptr);
  frame();
  const Ink text = inkEverywhere();
  label->enableShadow(Color4B(0, 255, 0, 255), Size(6.f, -6.f));
  frame();
  const Ink both = inkEverywhere();
  EXPECT_EQ(both.minX, text.minX);
  EXPECT_NEAR(both.maxX, text.maxX + 6, 1);
  EXPECT_NEAR(both.minY, text.minY - 6, 1);
  EXPECT_TRUE(near(pixel(text.maxX + 4, text.minY - 3), RGBA{0, 255, 0, 255}, 8));
  EXPECT_TRUE(near(pixel((text.minX + text.maxX) / 2, (text.minY + text.maxY) / 2), RGBA{255, 255, 255, 255}, 8))
      << "the text covers its shadow";
  label->disableEffect(LabelEffect::Shadow);
  frame();
  EXPECT_EQ(inkEverywhere().pixels, text.pixels);
}

TEST_F(LabelRenderTest, AlignmentAndRightToLeftMoveWhereInkStarts) {
  struct Case {
    TextHAlignment alignment;
    bool rightToLeft;
    int expectedCentre;  // of the ink, in a 120-point box from x = 4
  };
  // "ii" is about 11 points wide: left starts at the box's left, right ends at its right.
  const Case cases[] = {
      {TextHAlignment::Left, false, 4 + 6},    {TextHAlignment::Center, false, 64},
      {TextHAlignment::Right, false, 124 - 6}, {TextHAlignment::Left, true, 124 - 6},
      {TextHAlignment::Right, true, 4 + 6},    {TextHAlignment::Center, true, 64},
  };
  for (const Case& c : cases) {
    Label::setRightToLeft(c.rightToLeft);
    Label* label = addLabel("ii", 20.f, Vec2(4.f, 30.f));
    ASSERT_NE(label, nullptr);
    label->setDimensions(120.f, 40.f);
    label->setHorizontalAlignment(c.alignment);
    frame();
    const Ink ink = inkEverywhere();
    EXPECT_NEAR((ink.minX + ink.maxX) / 2, c.expectedCentre, 4)
        << "alignment " << int(c.alignment) << (c.rightToLeft ? " right to left" : "");
    label->removeFromParent();
  }
}

TEST_F(LabelRenderTest, WrappedTextGrowsDownwardsInItsBox) {
  Label* label = addLabel("one two three four", 16.f, Vec2(4.f, 4.f));
  ASSERT_NE(label, nullptr);
  frame();
  const Ink single = inkEverywhere();
  EXPECT_EQ(label->getStringNumLines(), 1);
  label->setMaxLineWidth(60.f);
  frame();
  const Ink wrapped = inkEverywhere();
  EXPECT_GE(label->getStringNumLines(), 3);
  EXPECT_LE(wrapped.maxX - wrapped.minX, 60);
  EXPECT_GT(wrapped.maxY - wrapped.minY, 2 * (single.maxY - single.minY));
  EXPECT_LE(wrapped.maxY, 4 + int(label->getContentSize().height));
}

TEST_F(LabelRenderTest, OneBatchDrawsShadowOutlineAndFill) {
  Label* label = addLabel("Batch", 20.f, Vec2(4.f, 30.f));
  ASSERT_NE(label, nullptr);
  label->enableOutline(Color4B(0, 0, 255, 255), 2);
  label->enableShadow();
  frame();
  EXPECT_EQ(m_renderer->drawCallCount(), 1);
  EXPECT_EQ(m_renderer->quadCount(), 3 * 5);
}

TEST_F(LabelRenderTest, GlyphsOnLaterAtlasPagesAreDrawn) {
  // Fill the atlas of this font size past its first page with the Cyrillic block.
  std::string block;
  for (unsigned c = 0x0400; c < 0x0500; ++c) {
    block += char(0xC0 | (c >> 6));
    block += char(0x80 | (c & 0x3F));
  }
  Label* filler = Label::createWithTTF(block, kDejaVuSans, 60.f);
  ASSERT_NE(filler, nullptr);
  ASSERT_GE(filler->getFontAtlas()->getPageCount(), 2);

  // U+0410 (first page) and U+04FF (last page) side by side.
  Label* label = addLabel("\xD0\x90\xD3\xBF", 60.f, Vec2(0.f, 10.f));
  ASSERT_NE(label, nullptr);
  frame();
  EXPECT_EQ(m_renderer->drawCallCount(), 2) << "one batch per page";
  for (int index : {0, 1}) {
    const Rect r = label->getLetterRect(index);
    const Ink ink = inkIn(int(r.getMinX()), 10 + int(r.getMinY()), int(r.getMaxX()) + 1, 10 + int(r.getMaxY()) + 1);
    EXPECT_GT(ink.pixels, 50) << "letter " << index;
  }
}

}  // namespace
}  // namespace brio::test
