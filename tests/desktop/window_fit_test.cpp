// A resized window, drawn headless: the pbuffer stands for the window's drawable and the host shows the game's
// frame in it as it does on a resize; taps go through the host's input forwarding.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demo_application.h"
#include "desktop/desktop_host.h"
#include "desktop/frame_fit.h"
#include "desktop/key_mapping.h"
#include "engine/core/director.h"
#include "engine/render/animation_cache.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "support/frames.h"
#include "support/headless_gl.h"
#include "support/temp_dir.h"

namespace kri {
namespace {

using kri_test::RGBA;

constexpr int kFrameWidth = 320;  // the frame the demo starts with: its 1280 x 640 design at a quarter
constexpr int kFrameHeight = 160;
constexpr RGBA kBar{0, 0, 0, 255};
constexpr RGBA kSky{24, 32, 64, 255};
constexpr RGBA kGround{40, 90, 50, 255};
constexpr RGBA kArrow{240, 240, 240, 255};

class WindowFitTest : public testing::Test {
 protected:
  void TearDown() override {
    brio::Director::resetForTests();
    brio::Director::getInstance().setRenderer(nullptr);
    brio::AnimationCache::destroyInstance();
    brio::SpriteFrameCache::destroyInstance();
    brio::TextureCache::destroyInstance();
  }

  // Starts the demo on a kFrameWidth x kFrameHeight frame, shown in the current window-sized buffer as fit says.
  void startDemo(const FrameFit& fit) {
    brio::Director::resetForTests();
    brio::Director& director = brio::Director::getInstance();
    director.setFrameSize(kFrameWidth, kFrameHeight);
    auto renderer = std::make_unique<brio::GLRenderer>();
    DesktopHost::showFrameIn(*renderer, fit);
    director.setRenderer(std::move(renderer));
    ASSERT_TRUE(m_app.applicationDidFinishLaunching());
  }

  // A press and a release of the left button at a window pixel.
  static void tap(InputForwarder& input, int x, int y) {
    SDL_Event event{};
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    event.type = SDL_MOUSEBUTTONDOWN;
    input.handle(event);
    event.type = SDL_MOUSEBUTTONUP;
    input.handle(event);
  }

  // The window's pixel at (x, y), y counted from the top as the window's are.
  static RGBA windowPixel(const FrameFit& fit, int x, int y) {
    return kri_test::readPixel(x, fit.windowHeight - 1 - y);
  }

  DemoApplication m_app;
  kri_test::TempDir m_dir{"kri-window-fit"};
};

TEST_F(WindowFitTest, ResizedWindowShowsTheWholeFrameScaledAndCentredAndTapsLandWhereTheyShow) {
  struct Case {
    int width, height;
  };
  const Case cases[] = {{480, 400}, {640, 200}};  // bars above and below; bars left and right
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "window " << c.width << "x" << c.height);
    ASSERT_NE(kri_test::headlessGl(c.width, c.height), nullptr);
    const FrameFit fit = FrameFit::of(kFrameWidth, kFrameHeight, c.width, c.height);
    ASSERT_NO_FATAL_FAILURE(startDemo(fit));
    EXPECT_EQ(brio::Director::getInstance().getVisibleSize(), brio::Size(1280, 640));  // the layouts' size stays
    kri_test::pumpFrames(1);  // the scene runs and takes touches
    InputForwarder input(nullptr, fit);
    const float scale = float(fit.width) / kFrameWidth;
    const int tapX = fit.left + int(80 * scale);  // frame pixel (80, 40): design point (320, 480)
    const int tapY = fit.top + int(40 * scale);
    tap(input, tapX, tapY);
    tap(input, fit.left > 0 ? fit.left / 2 : tapX, fit.top > 0 ? fit.top / 2 : tapY);  // on a bar: no touch
    kri_test::pumpFrames(1);
    const brio::Image shot = brio::readFramebufferPixels(0, 0, c.width, c.height);
    EXPECT_TRUE(shot.saveToFile(m_dir.file("window.png"), false));

    const int middleX = fit.left + fit.width / 2;
    const int middleY = fit.top + fit.height / 2;
    const int right = fit.left + fit.width - 1;
    const int bottom = fit.top + fit.height - 1;
    EXPECT_TRUE(near(windowPixel(fit, middleX, fit.top), kSky)) << windowPixel(fit, middleX, fit.top);
    EXPECT_TRUE(near(windowPixel(fit, middleX, bottom), kGround)) << windowPixel(fit, middleX, bottom);
    EXPECT_TRUE(near(windowPixel(fit, fit.left, fit.top + 2), kSky)) << windowPixel(fit, fit.left, fit.top + 2);
    EXPECT_TRUE(near(windowPixel(fit, right, fit.top + 2), kSky)) << windowPixel(fit, right, fit.top + 2);
    if (fit.top > 0) {
      EXPECT_TRUE(near(windowPixel(fit, middleX, fit.top - 1), kBar)) << windowPixel(fit, middleX, fit.top - 1);
      EXPECT_TRUE(near(windowPixel(fit, middleX, bottom + 1), kBar)) << windowPixel(fit, middleX, bottom + 1);
    }
    if (fit.left > 0) {
      EXPECT_TRUE(near(windowPixel(fit, fit.left - 1, middleY), kBar)) << windowPixel(fit, fit.left - 1, middleY);
      EXPECT_TRUE(near(windowPixel(fit, right + 1, middleY), kBar)) << windowPixel(fit, right + 1, middleY);
    }
    // The arrow moved to the tap and left its place in the middle of the frame's top half.
    EXPECT_TRUE(near(windowPixel(fit, tapX, tapY), kArrow)) << windowPixel(fit, tapX, tapY);
    const int arrowWasY = fit.top + fit.height / 4;
    EXPECT_TRUE(near(windowPixel(fit, middleX, arrowWasY), kSky)) << windowPixel(fit, middleX, arrowWasY);
    TearDown();
  }
}

}  // namespace
}  // namespace kri
