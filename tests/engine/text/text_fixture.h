// Shared set-up of the text and particle tests: the render screenshot fixture (128 x 96 pbuffer, one point a pixel)
// plus the font atlases emptied after each test, a font from the system's DejaVu package, and ink measurements of
// the drawn frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/render/font_atlas_cache.h"
#include "engine/render/label.h"
#include "engine/render/render_fixture.h"

namespace brio::test {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Columns and rows (y from the bottom) of the pixels in a region that differ from the black clear colour.
struct Ink {
  int minX = 1 << 30;
  int maxX = -1;
  int minY = 1 << 30;
  int maxY = -1;
  int pixels = 0;

  bool empty() const { return pixels == 0; }
};

class TextRenderTest : public RenderTest {
 protected:
  // Without the fonts, the tests that expect a label to be refused would pass for the wrong reason.
  void SetUp() override {
    RenderTest::SetUp();
    for (const char* font : {kDejaVuSans, kDejaVuMono}) {
      ASSERT_TRUE(std::filesystem::is_regular_file(font)) << font << " is missing (Debian package fonts-dejavu-core)";
    }
  }

  void TearDown() override {
    if (m_scene != nullptr) m_scene->removeAllChildren();  // null when there was no GL context
    RenderTest::TearDown();
    FontAtlasCache::purge();
    Label::setRightToLeft(false);
  }

  // Ink inside [x0, x1) x [y0, y1) of the last frame; a pixel counts when a channel exceeds threshold.
  static Ink inkIn(int x0, int y0, int x1, int y1, int threshold = 40) {
    Ink ink;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const RGBA c = pixel(x, y);
        if (std::max({c.r, c.g, c.b}) <= threshold) continue;
        ++ink.pixels;
        ink.minX = std::min(ink.minX, x);
        ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y);
        ink.maxY = std::max(ink.maxY, y);
      }
    }
    return ink;
  }
  static Ink inkEverywhere(int threshold = 40) { return inkIn(0, 0, kWidth, kHeight, threshold); }

  // Pixels close to a colour inside the ink's bounding box.
  static int countNear(const Ink& ink, const RGBA& color, int tolerance) {
    int count = 0;
    for (int y = ink.minY; y <= ink.maxY; ++y) {
      for (int x = ink.minX; x <= ink.maxX; ++x) count += near(pixel(x, y), color, tolerance) ? 1 : 0;
    }
    return count;
  }

  // A label placed by its bottom-left corner, added to the scene.
  Label* addLabel(const std::string& text, float size, const Vec2& bottomLeft, const std::string& font = kDejaVuSans) {
    Label* label = Label::createWithTTF(text, font, size);
    EXPECT_NE(label, nullptr);
    if (label == nullptr) return nullptr;
    label->setAnchorPoint(Vec2(0.f, 0.f));
    label->setPosition(bottomLeft);
    m_scene->addChild(label);
    return label;
  }
};

}  // namespace brio::test
