// The pack's loading sheet, fonts and the loading stand-in that shows them, on a headless GL context.
#include <GLES2/gl2.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image.h"
#include "engine/render/label.h"
#include "engine/render/progress_timer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "framework/util/GameUtils.h"
#include "main/scenes/LoadingScene.h"
#include "support/headless_gl.h"

namespace {

// Checks the loading sheet as data first and as a drawn screen afterwards. The data tests look up
// these frames in the shared sprite frame cache under the PNG and then the PVR texture, and
// compare the two pictures' pixels. The scene tests build LoadingScene, step its time by hand to
// known points of the bar's filling, and look at its nodes or at pixels read back from the
// framebuffer. All of them need the headless GL context that the fixture asks for first.
const char* const kFrames[] = {"loading.png", "loading_mini_logo.png", "loading_ui_bar.png", "loading_ui_back.png"};

class PackPicturesTest : public PackFixture {
 protected:
  // One point a pixel at the design size of the program.
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 640;

  // The context is requested before the base set-up. GTEST_SKIP returns from here at once, so on a
  // machine without EGL neither the base set-up nor the test body runs.
  void SetUp() override {
    if (kri_test::headlessGl(kWidth, kHeight) == nullptr) GTEST_SKIP() << "no headless EGL context";
    PackFixture::SetUp();
  }
};

using kri_test::RGBA;

// The drawn colour at design point (x, y), y counted from the bottom, against an opaque expected one.
::testing::AssertionResult drawnNear(int x, int y, const RGBA& expected, const char* what) {
  const RGBA actual = kri_test::readPixel(x, y);
  // The framebuffer's alpha is replaced by 255, so only colour is judged, with a tolerance of 8
  // passed to near().
  if (kri_test::near(RGBA{actual.r, actual.g, actual.b, 255}, expected, 8)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": drawn " << actual << ", expected " << expected;
}

// The frames of the sheet lie inside its texture and apart from each other.
void expectFramesInsideAndApart(const std::string& sheet) {
  std::vector<brio::Rect> rects;
  for (const char* name : kFrames) {
    const brio::SpriteFrame* frame = brio::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    ASSERT_NE(frame, nullptr) << sheet << ": " << name;
    const brio::Rect r = frame->getRect();
    EXPECT_GT(r.size.width, 0.f) << name;
    EXPECT_GE(r.origin.x, 0.f) << name;
    EXPECT_GE(r.origin.y, 0.f) << name;
    EXPECT_LE(r.origin.x + r.size.width, float(frame->getTexture()->getPixelsWide())) << name;
    EXPECT_LE(r.origin.y + r.size.height, float(frame->getTexture()->getPixelsHigh())) << name;
    // Each frame is compared only with those already collected, which covers every pair once: the
    // first has nothing to meet, the fourth is tested against three.
    for (const brio::Rect& other : rects) EXPECT_FALSE(r.intersectsRect(other)) << name << " overlaps a frame";
    rects.push_back(r);
  }
}

}  // namespace

TEST_F(PackPicturesTest, LoadingSheetLoadsIntoSpriteFrameCacheWithBothTextures) {
  ASSERT_TRUE(brio::SpriteFrameCache::getInstance().addSpriteFramesWithFile("img/kri_loading.plist"));
  expectFramesInsideAndApart("png texture");
  brio::SpriteFrameCache::getInstance().removeSpriteFramesFromFile("img/kri_loading.plist");
  // Proves that the cache is empty of this sheet, so the frames found after the next load must
  // come from the PVR route.
  ASSERT_EQ(brio::SpriteFrameCache::getInstance().getSpriteFrameByName("loading.png"), nullptr);

  // The program's own way: the sheet's ".plist" over its ".pvr.ccz".
  GameUtils::addPVRToTextureCache(LoadingScene::kSheet);
  expectFramesInsideAndApart("pvr texture");
  EXPECT_TRUE(
      brio::SpriteFrameCache::getInstance().getSpriteFrameByName("loading.png")->getTexture()->hasPremultipliedAlpha());
}

TEST_F(PackPicturesTest, PvrTextureHoldsThePngPixelsPremultiplied) {
  brio::Image png;
  brio::Image pvr;
  ASSERT_TRUE(png.initWithImageFile("img/kri_loading.png"));
  ASSERT_TRUE(pvr.initWithImageFile("img/kri_loading.pvr.ccz"));
  ASSERT_EQ(png.getWidth(), pvr.getWidth());
  ASSERT_EQ(png.getHeight(), pvr.getHeight());
  EXPECT_TRUE(pvr.hasPremultipliedAlpha());
  int differing = 0;
  // Steps of 3 in both directions sample about one pixel in nine, starting at the top-left corner.
  for (int y = 0; y < png.getHeight(); y += 3) {
    for (int x = 0; x < png.getWidth(); x += 3) {
      std::uint8_t a[4];
      std::uint8_t b[4];
      png.getPixelRGBA(x, y, a);
      pvr.getPixelRGBA(x, y, b);
      for (int i = 0; i < 3; ++i) {
        // A PNG with straight alpha is premultiplied here before comparing. Adding 127 rounds to
        // the nearest value instead of down: colour 201 at alpha 128 gives (25728 + 127) / 255 =
        // 101, where plain division would give 100.
        const int expected = png.hasPremultipliedAlpha() ? a[i] : (a[i] * a[3] + 127) / 255;
        // Colours may differ by up to 2 to absorb rounding between the two conversions, while
        // alpha below must match exactly. One pixel can add up to four to the count.
        if (std::abs(expected - b[i]) > 2) ++differing;
      }
      if (a[3] != b[3]) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(PackPicturesTest, EveryPackFontLoads) {
  for (const char* font : {"fonts/cfont_l.ttf", "fonts/cfont_b.ttf", "fonts/cfont_bx.ttf"}) {
    ASSERT_TRUE(brio::FileUtils::getInstance().isFileExist(font)) << font;
    // The sample word holds an accented letter, so the label is not made of plain ASCII alone.
    brio::Label* label = brio::Label::createWithTTF("D\u00e9fendre", font, 24.f);
    ASSERT_NE(label, nullptr) << font;
    EXPECT_GT(label->getContentSize().width, 0.f) << font;
  }
}

TEST_F(PackPicturesTest, LoadingStandInShowsThePackAndFillsItsBar) {
  // The language is chosen before the scene is created, because the title expected below is the
  // French one.
  useLanguage("fr");
  brio::Director::getInstance().setFrameSize(1280.f, 640.f);
  brio::Scene* scene = LoadingScene::createScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  auto* layer = dynamic_cast<LoadingScene*>(scene->getChildren().front());
  ASSERT_NE(layer, nullptr);
  // The scene is entered by hand rather than run by the director, so no frame loop advances the
  // bar; only the update() calls below do.
  scene->onEnter();

  int sprites = 0;
  std::string title;
  for (const brio::Node* child : layer->getChildren()) {
    if (dynamic_cast<const brio::Sprite*>(child) != nullptr) ++sprites;
    if (const auto* label = dynamic_cast<const brio::Label*>(child)) title = label->getString();
  }
  EXPECT_EQ(sprites, 2);  // the splash and the small logo
  EXPECT_EQ(title, "D\u00e9fendre et capturer");

  brio::ProgressTimer* bar = layer->getProgressBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 0.f);
  layer->update(LoadingScene::kFillSeconds / 2.f);
  EXPECT_NEAR(bar->getPercentage(), 50.f, 0.01f);
  // Together the two updates pass one and a half times the fill time, so this also checks that the
  // percentage stops at 100 instead of reaching 150.
  layer->update(LoadingScene::kFillSeconds);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);

  // Leaving the scene drops the sheet.
  scene->onExit();
  EXPECT_EQ(brio::SpriteFrameCache::getInstance().getSpriteFrameByName("loading.png"), nullptr);
}

TEST_F(PackPicturesTest, LoadingStandInDrawsItsPicturesAndTheBarFilling) {
  brio::Director& director = brio::Director::getInstance();
  director.setFrameSize(float(kWidth), float(kHeight));
  director.setDesignResolutionSize(float(kWidth), float(kHeight), brio::ResolutionPolicy::FixedHeight);
  director.setRenderer(std::make_unique<brio::GLRenderer>());
  director.runWithScene(LoadingScene::createScene());
  // The first loop passes no time, so the bar starts from empty; the second brings it to exactly
  // half before the pixels are read.
  director.mainLoop(0.f);
  director.mainLoop(LoadingScene::kFillSeconds / 2.f);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // Splash 560 x 280 in the middle (left 360, top 460); bar 600 wide centred at height 121.6; logo at the
  // bottom-right corner.
  const brio::Color4B bg = LoadingScene::kBackgroundColor;
  EXPECT_TRUE(drawnNear(20, 620, RGBA{bg.r, bg.g, bg.b, 255}, "background"));
  EXPECT_TRUE(drawnNear(640, 307, RGBA{255, 210, 90, 255}, "tower window of the splash"));
  EXPECT_TRUE(drawnNear(800, 390, RGBA{255, 236, 170, 255}, "moon of the splash"));
  EXPECT_TRUE(drawnNear(1200, 32, RGBA{255, 255, 255, 255}, "diamond of the logo"));
  // The bar spans x 340 to 940, so at half time the fill ends at 640. The sample at 400 lies well
  // inside the filled part and the one at 880 well inside the empty part.
  const RGBA filled = kri_test::readPixel(400, 120);
  const RGBA empty = kri_test::readPixel(880, 120);
  EXPECT_GT(filled.g, filled.r + 40) << "the first half of the bar is green";
  EXPECT_LT(empty.g, 80) << "the second half shows the dark trough";
}
