// Fixtures of the UI toolkit's tests. Both give the program's default label font, "fonts/cfont_l.ttf" (a copy of
// the system's DejaVu Sans), in a fresh resource root, and put the class-wide label and toast settings, the caches
// and the director back afterwards.
// - UiTest: the director on the null renderer with a running scene of 960 x 640 points; frames are stepped by hand.
// - UiShotTest: the screenshot fixture (128 x 96 pixels, one point a pixel, headless GL). KRI_SHOT_DIR, when set,
//   names a folder where saveShot() keeps the drawn frames as PNG files, for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../ResourceRootFixture.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/font_atlas_cache.h"
#include "engine/render/render_fixture.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "framework/ui/NativeToast.h"
#include "framework/ui/VerinLabel.h"
#include "support/file_bytes.h"
#include "support/file_utils_scope.h"
#include "support/frames.h"
#include "support/temp_dir.h"

namespace ui_test {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Puts the label font into a resource root; fails the test when the system font is missing (every label would
// then be refused, and tests expecting that would pass for the wrong reason).
inline void writeLabelFont(const kri_test::TempDir& root) {
  ASSERT_TRUE(std::filesystem::is_regular_file(kSystemFont)) << kSystemFont << " is missing (fonts-dejavu-core)";
  root.write("fonts/cfont_l.ttf", kri_test::readFile(kSystemFont));
}

// The class-wide settings the tests change, back to their initial values.
inline void resetClassWideSettings() {
  VerinLabel::getDefaultSetting().init();
  NativeToast::setShowTime(3.f);
  NativeToast::setMaxLineCount(5);
  NativeToast::setMaxLineLength(640.f);
  NativeToast::setShowBackground(true);
}

// A cached sprite frame of a texture made from pixelAt(x, y) (y = 0 the top row), nearest-pixel sampling.
template <class F>
brio::SpriteFrame* addFrame(const std::string& name, int width, int height, F pixelAt) {
  const brio::Image image = brio::test::makeImage(width, height, pixelAt);
  brio::Texture2D* texture = brio::TextureCache::getInstance().addImage(image, "tex:" + name);
  texture->setAliasTexParameters();
  brio::SpriteFrame* frame = brio::SpriteFrame::createWithTexture(texture, brio::Rect(0, 0, width, height));
  brio::SpriteFrameCache::getInstance().addSpriteFrame(frame, name);
  return frame;
}

// One character of a test atlas: a solid block of its colour.
struct Glyph {
  char c;
  int width;
  int height;
  brio::test::RGBA colour;
};

// The frame name of c in a pattern with one "%c".
inline std::string frameName(const std::string& pattern, char c) {
  std::string name = pattern;
  name.replace(name.find("%c"), 2, 1, c);
  return name;
}

// The glyphs side by side in one texture (two transparent pixels apart), cached as the frames of the pattern.
inline void addGlyphSheet(const std::string& pattern, const std::vector<Glyph>& glyphs) {
  int width = 0;
  int height = 1;
  for (const Glyph& g : glyphs) {
    width += g.width + 2;
    height = std::max(height, g.height);
  }
  std::vector<int> lefts;
  int left = 0;
  for (const Glyph& g : glyphs) {
    lefts.push_back(left);
    left += g.width + 2;
  }
  const brio::Image image = brio::test::makeImage(width, height, [&](int x, int y) {
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      const bool inside = x >= lefts[i] && x < lefts[i] + glyphs[i].width && y < glyphs[i].height;
      if (inside) return glyphs[i].colour;
    }
    return brio::test::RGBA{0, 0, 0, 0};
  });
  brio::Texture2D* texture = brio::TextureCache::getInstance().addImage(image, "sheet:" + pattern);
  texture->setAliasTexParameters();
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const brio::Rect rect(float(lefts[i]), 0.f, float(glyphs[i].width), float(glyphs[i].height));
    brio::SpriteFrameCache::getInstance().addSpriteFrame(brio::SpriteFrame::createWithTexture(texture, rect),
                                                         frameName(pattern, glyphs[i].c));
  }
}

// The texts a counting label (text or number atlas) shows, one a frame, until it stops counting.
template <class CountingLabel>
std::vector<std::string> countedTexts(CountingLabel* label) {
  std::vector<std::string> texts;
  while (label->isInChangeIntValue() && texts.size() < 100) {
    kri_test::pumpFrames(1);
    texts.push_back(label->getString());
  }
  return texts;
}

inline void dropCaches() {
  brio::SpriteFrameCache::destroyInstance();
  brio::TextureCache::destroyInstance();
  brio::FontAtlasCache::purge();
}

class UiTest : public ResourceRootFixture {
 protected:
  void SetUp() override {
    ResourceRootFixture::SetUp();
    writeLabelFont(m_dir);
    brio::Director::resetForTests();
    brio::Director::getInstance().setRenderer(nullptr);
    m_scene = kri_test::runNewScene();
  }

  void TearDown() override {
    brio::Director::resetForTests();
    resetClassWideSettings();
    dropCaches();
  }

  // Frames of 0.05 s, as many as make up the seconds (rounded).
  static void pumpSeconds(float seconds) { kri_test::pumpFrames(int(std::lround(seconds / 0.05f)), 0.05f); }

  brio::Scene* m_scene = nullptr;
};

class UiShotTest : public brio::test::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    brio::FileUtils::getInstance().setDefaultResourceRootPath(m_root.folder());
    brio::FileUtils::getInstance().setSearchPaths({});
    writeLabelFont(m_root);
  }

  void TearDown() override {
    if (m_scene != nullptr) m_scene->removeAllChildren();  // null when there was no GL context
    RenderTest::TearDown();
    resetClassWideSettings();
    dropCaches();
  }

  // Keeps the last drawn frame as <KRI_SHOT_DIR>/<name>.png when the variable is set.
  static void saveShot(const std::string& name) {
    const char* folder = std::getenv("KRI_SHOT_DIR");
    if (folder == nullptr || *folder == '\0') return;
    const brio::Image shot = brio::readFramebufferPixels(0, 0, kWidth, kHeight);
    EXPECT_TRUE(shot.saveToFile(std::string(folder) + "/" + name + ".png")) << name;
  }

  // Counts the pixels of [x0, x1) x [y0, y1) (y from the bottom) that differ from expected(x, y) by more than the
  // tolerance, and reports the first few.
  template <class F>
  static int mismatches(int x0, int y0, int x1, int y1, F expected, int tolerance = 3) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const brio::test::RGBA want = expected(x, y);
        const brio::test::RGBA got = pixel(x, y);
        if (brio::test::near(got, want, tolerance)) continue;
        if (++count <= 5) ADD_FAILURE() << "at " << x << "," << y << ": drawn " << got << ", expected " << want;
      }
    }
    return count;
  }

 private:
  const kri_test::FileUtilsScope m_files;
  const kri_test::TempDir m_root{"kri-ui-shot"};
};

}  // namespace ui_test
