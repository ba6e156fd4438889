// The pack's number atlases: every pattern the game names has the frames of '0' to '9' and 's' on one baseline,
// from the sheet's PNG and from its PVR, and a number atlas over them draws the sheet's own pixels.
#include <GLES2/gl2.h>

#include <memory>
#include <string>

#include "PackFixture.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "framework/ui/NumberAtlas.h"
#include "framework/util/GameUtils.h"
#include "support/frames.h"
#include "support/headless_gl.h"

namespace {

// Loads the number sheet into the sprite frame cache by two routes, its plist over the PNG and the
// PVR texture, and runs the same completeness check after each. The last test then renders a
// NumberAtlas through a real GL context and compares the framebuffer, pixel by pixel, with the
// sheet picture. The tests share the global frame cache, so frames from one route have to be
// removed before the other is checked.
const char* const kPatterns[] = {"num_dem_%c.png", "num_cri_%c.png", "num_heal_%c.png", "num_injur_%c.png",
                                 "g_touch_to_gold_%c.png"};
constexpr const char* kSheet = "img/kri_numbers";

// Swaps the two characters "%c" for one copy of c, so "num_dem_%c.png" with '7' gives
// "num_dem_7.png". The pattern must contain "%c": otherwise find() returns npos and replace()
// throws std::out_of_range.
std::string frameName(const std::string& pattern, char c) {
  std::string name = pattern;
  name.replace(name.find("%c"), 2, 1, c);
  return name;
}

class PackNumbersTest : public PackFixture {
 protected:
  static void expectEveryPatternComplete(const char* source) {
    for (const char* pattern : kPatterns) {
      // A negative height means nothing is measured yet. The frame of '0' sets it, and the other
      // ten frames and the finished atlas must then match it exactly.
      float height = -1.f;
      for (const char c : std::string("0123456789s")) {
        const brio::SpriteFrame* frame = brio::SpriteFrameCache::getInstance().getSpriteFrameByName(
            frameName(pattern, c));
        ASSERT_NE(frame, nullptr) << source << ": " << frameName(pattern, c);
        if (height < 0.f) height = frame->getRect().size.height;
        EXPECT_EQ(frame->getRect().size.height, height) << source << ": " << frameName(pattern, c);
      }
      NumberAtlas* atlas = NumberAtlas::create("s0123456789", pattern);
      ASSERT_NE(atlas, nullptr) << source << ": " << pattern;
      EXPECT_EQ(atlas->getContentSize().height, height) << source << ": " << pattern;
    }
  }
};

TEST_F(PackNumbersTest, EveryPatternHasItsDigitsAndMinusFromBothTextures) {
  ASSERT_TRUE(brio::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(kSheet) + ".plist"));
  expectEveryPatternComplete("png texture");
  // Without this removal the second pass could be satisfied by frames left over from the PNG pass.
  brio::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(std::string(kSheet) + ".plist");
  GameUtils::addPVRToTextureCache(kSheet);
  expectEveryPatternComplete("pvr texture");
}

TEST_F(PackNumbersTest, AtlasDrawsTheSheetPixels) {
  constexpr int kWidth = 160;
  constexpr int kHeight = 64;
  if (kri_test::headlessGl(kWidth, kHeight) == nullptr) GTEST_SKIP() << "no headless EGL context";
  brio::Director& director = brio::Director::getInstance();
  director.setFrameSize(float(kWidth), float(kHeight));
  director.setDesignResolutionSize(float(kWidth), float(kHeight), brio::ResolutionPolicy::ExactFit);
  director.setRenderer(std::make_unique<brio::GLRenderer>());
  brio::Scene* scene = brio::Scene::create();
  director.runWithScene(scene);
  ASSERT_TRUE(brio::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(kSheet) + ".plist"));
  NumberAtlas* atlas = NumberAtlas::create("", "num_dem_%c.png");
  ASSERT_NE(atlas, nullptr);
  atlas->setIntValue(-1230);
  // A zero anchor makes the position below the atlas's lower-left corner, which is why 4 and 10
  // come back as offsets in the pixel comparison.
  atlas->setAnchorPoint(brio::Vec2());
  atlas->setPosition(4.f, 10.f);
  scene->addChild(atlas);
  kri_test::pumpFrames(1);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  if (const char* folder = std::getenv("KRI_SHOT_DIR")) {
    brio::readFramebufferPixels(0, 0, kWidth, kHeight).saveToFile(std::string(folder) + "/pack_number_atlas.png");
  }

  // Each character's frame, from the sheet's picture (premultiplied, over the black clear colour), in its place.
  brio::Image sheet;
  ASSERT_TRUE(sheet.initWithImageFile(std::string(kSheet) + ".png"));
  // With premultiplied colours, blending over black leaves the sheet's colour values unchanged, so
  // they can be compared directly with what was drawn.
  ASSERT_TRUE(sheet.hasPremultipliedAlpha());
  int wrong = 0;
  int inked = 0;
  for (const brio::Sprite* sprite : atlas->getCharSprites()) {
    const brio::Rect rect = sprite->getSpriteFrame()->getRect();
    const int left = 4 + int(sprite->getPositionX());
    for (int py = 0; py < int(rect.size.height); ++py) {
      for (int px = 0; px < int(rect.size.width); ++px) {
        std::uint8_t expected[4];
        sheet.getPixelRGBA(int(rect.origin.x) + px, int(rect.origin.y) + py, expected);
        // Sheet rows count from the top and framebuffer rows from the bottom. For a frame 20 high,
        // py 0 reads screen row 29 and py 19 reads row 10.
        const kri_test::RGBA drawn = kri_test::readPixel(left + px, 10 + int(rect.size.height) - 1 - py);
        // Counts the clearly opaque pixels. An empty sheet would match the black background
        // everywhere and leave wrong at 0, so the ink check below is what proves that digits were
        // compared.
        inked += expected[3] > 128 ? 1 : 0;
        // Alpha is set to 0 on both sides, so only the three colour channels decide.
        wrong += kri_test::near({drawn.r, drawn.g, drawn.b, 0}, {expected[0], expected[1], expected[2], 0}) ? 0 : 1;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(inked, 400) << "five characters of ink";
}

}  // namespace
