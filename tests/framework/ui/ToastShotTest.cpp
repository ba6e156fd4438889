// Toast lines drawn: the stack's half-black background over the scene, exactly the stack's rectangle, with each
// line's text in its colour, and the stack fading out with its last line.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/layer_color.h"
#include "framework/ui/NativeToast.h"

namespace {

using brio::test::RGBA;

constexpr RGBA kScene{128, 128, 128, 255};
constexpr RGBA kUnderBackground{64, 64, 64, 255};  // 128 behind black at 128 / 255

class ToastShotTest : public ui_test::UiShotTest {
 protected:
  NativeToastMap* stack() const {
    return dynamic_cast<NativeToastMap*>(m_scene->getChildByTag(NativeToast::kToastMapTag));
  }
  static void pumpSeconds(float seconds) { kri_test::pumpFrames(int(std::lround(seconds / 0.05f)), 0.05f); }
};

TEST_F(ToastShotTest, StackDrawsItsBackgroundAndLines) {
  m_scene->addChild(brio::LayerColor::create(brio::Color4B(128, 128, 128, 255)), -1);
  frame();  // the scene runs from its first frame
  NativeToast::showToast("Hi", brio::Color4B(255, 0, 0, 255));
  NativeToast::showToast("Ok", brio::Color4B(255, 255, 255, 255));
  pumpSeconds(0.5f);
  frame();
  saveShot("toast_stack");
  ASSERT_NE(stack(), nullptr);

  // The stack's rectangle in the scene: centred at x 64, standing at 0.16 of the height.
  const brio::Rect box = stack()->getBoundingBox();
  ASSERT_GT(box.size.width, 10.f);
  // The first and last pixels whose centres the rectangle covers.
  const auto first = [](float edge) { return int(std::ceil(edge - 0.5f)); };
  const int left = first(box.origin.x);
  const int right = first(box.origin.x + box.size.width) - 1;
  const int bottom = first(box.origin.y);
  const int top = first(box.origin.y + box.size.height) - 1;
  EXPECT_NEAR(box.origin.x + box.size.width / 2.f, 64.f, 0.01f);
  EXPECT_NEAR(box.origin.y, 96.f * 0.16f, 0.01f);
  expectPixel(left, bottom, kUnderBackground);
  expectPixel(right, top, kUnderBackground);
  expectPixel(left - 1, bottom, kScene);
  expectPixel(right + 1, top, kScene);
  expectPixel(left, top + 1, kScene);
  expectPixel(left, bottom - 1, kScene);

  // The older line ("Hi", red) above the newer one ("Ok", white).
  const float middle = box.origin.y + box.size.height / 2.f;
  int red = 0;
  int white = 0;
  for (int y = bottom; y <= top; ++y) {
    for (int x = left; x <= right; ++x) {
      const RGBA c = pixel(x, y);
      if (brio::test::near(c, RGBA{255, 0, 0, 255}, 40)) red += y > middle ? 1 : -1000;
      if (brio::test::near(c, RGBA{255, 255, 255, 255}, 40)) white += y < middle ? 1 : -1000;
    }
  }
  EXPECT_GT(red, 20);
  EXPECT_GT(white, 20);

  // Both lines gone: the stack and its background with them.
  pumpSeconds(3.5f);
  frame();
  saveShot("toast_gone");
  EXPECT_EQ(stack(), nullptr);
  EXPECT_EQ(mismatches(0, 0, kWidth, kHeight, [](int, int) { return kScene; }), 0);
}

}  // namespace
