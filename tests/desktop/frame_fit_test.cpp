/*
 * Checks how a frame is scaled and centred in a window of another shape, and how window pixels are
 * turned back into frame pixels. Both directions have to agree, or a click would land beside what
 * is drawn there.
 */
#include "desktop/frame_fit.h"

#include <gtest/gtest.h>

namespace kri {
namespace {

TEST(FrameFitTest, FrameFitsWholeAndCentredWithBarsWhereTheShapesDiffer) {
  struct Case {
    const char* name;
    int windowWidth, windowHeight;
    int left, top, width, height;  // the 1280 x 640 frame's place in the window
  };
  // The smaller of the two scales wins: for 700 x 600 it is 700 / 1280, which makes the frame 350
  // high and leaves (600 - 350) / 2 = 125 above it.
  const Case cases[] = {
      {"same size", 1280, 640, 0, 0, 1280, 640},
      {"narrower: bars above and below", 700, 600, 0, 125, 700, 350},
      {"wider: bars left and right", 1600, 640, 160, 0, 1280, 640},
      {"larger, same shape", 2560, 1280, 0, 0, 2560, 1280},
      {"smaller, same shape", 640, 320, 0, 0, 640, 320},
      {"odd spare pixel goes below", 1280, 641, 0, 0, 1280, 640},
      {"tall phone shape", 360, 800, 0, 310, 360, 180},
      {"minimised: the frame as it is", 0, 0, 0, 0, 1280, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FrameFit fit = FrameFit::of(1280, 640, c.windowWidth, c.windowHeight);
    EXPECT_EQ(fit.left, c.left);
    EXPECT_EQ(fit.top, c.top);
    EXPECT_EQ(fit.width, c.width);
    EXPECT_EQ(fit.height, c.height);
    // Compared with the fit's own window size and not the case's: for the minimised 0 x 0 window
    // the 1280 x 640 frame could not pass otherwise.
    EXPECT_LE(fit.left + fit.width, fit.windowWidth);  // never cut
    EXPECT_LE(fit.top + fit.height, fit.windowHeight);
    EXPECT_EQ(fit.bottom(), fit.windowHeight - fit.top - fit.height);
  }
}

TEST(FrameFitTest, WindowPixelsMapBackOntoFramePixels) {
  const FrameFit fit = FrameFit::of(1280, 640, 700, 600);  // the frame at (0, 125), 700 x 350
  struct Case {
    brio::Vec2 window, frame;
    bool shows;
  };
  // toFrame does not clamp: one pixel above the frame gives -1 * 640 / 350 = -1.83. Row 475 = 125
  // + 350 is the first below the frame, so it maps to 640 and does not show.
  const Case cases[] = {
      {{0, 125}, {0, 0}, true},           {{350, 300}, {640, 320}, true},  {{699, 474}, {1278.17f, 638.17f}, true},
      {{350, 124}, {640, -1.83f}, false}, {{350, 475}, {640, 640}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.x << "," << c.window.y);
    const brio::Vec2 frame = fit.toFrame(c.window);
    EXPECT_NEAR(frame.x, c.frame.x, 0.01f);
    EXPECT_NEAR(frame.y, c.frame.y, 0.01f);
    EXPECT_EQ(fit.shows(c.window), c.shows);
  }
  const FrameFit wider = FrameFit::of(1280, 640, 1600, 640);
  EXPECT_FALSE(wider.shows({159, 10}));
  EXPECT_TRUE(wider.shows({160, 10}));
  EXPECT_FLOAT_EQ(wider.toFrame({160, 10}).x, 0.f);
  // 1439 is the last column before the right bar: 1439 - 160 = 1279.
  EXPECT_FLOAT_EQ(wider.toFrame({1439, 10}).x, 1279.f);
}

}  // namespace
}  // namespace kri
