// A window shown over a scene, drawn headless (128 x 96 pixels, one point a pixel) with each kind of shield: the
// dark one dims the scene around the panel, the blurred one shows the scene softened across its colour edge (and
// not the window's own panel), the image one covers its frame's rectangle and leaves the rest as it is.
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/render/layer_color.h"
#include "engine/render/sprite.h"
#include "framework/ui/BaseWindow.h"

namespace {

using brio::test::RGBA;

constexpr RGBA kRed{255, 0, 0, 255};
constexpr RGBA kBlue{0, 0, 255, 255};
constexpr RGBA kWhite{255, 255, 255, 255};
constexpr RGBA kGreen{0, 255, 0, 255};

// A window whose panel is a white 40 x 30 box at the centre (x 44 to 84, y 33 to 63).
class BoxWindow : public BaseWindow {
 public:
  static BoxWindow* create() { return brio::createAutoreleased<BoxWindow>(); }
  void _addUIItems() override {
    brio::Sprite* box = brio::Sprite::createWithSpriteFrameName("panel.png");
    getUIHolder()->addChild(box);
    m_panel = box;
  }
  ShieldLayer* shield() const { return m_shieldLayer; }
};

class WindowShotTest : public ui_test::UiShotTest {
 protected:
  void SetUp() override {
    UiShotTest::SetUp();
    ui_test::addFrame("panel.png", 40, 30, [](int, int) { return kWhite; });
    ui_test::addFrame("cover.png", 64, 48, [](int, int) { return kGreen; });
    // The scene: red on the left half, blue on the right, a yellow band along the top (y 86 to 96).
    m_scene->addChild(brio::LayerColor::create(brio::Color4B(255, 0, 0, 255), 64, 96));
    brio::LayerColor* right = brio::LayerColor::create(brio::Color4B(0, 0, 255, 255), 64, 96);
    right->setPosition(64, 0);
    m_scene->addChild(right);
    brio::LayerColor* band = brio::LayerColor::create(brio::Color4B(255, 255, 0, 255), 128, 10);
    band->setPosition(0, 86);
    m_scene->addChild(band);
    frame();
  }

  // A window shown to its end, its shield set up by prepare first; the frame drawn and kept as name.
  BoxWindow* showWindow(const std::string& name, const std::function<void(ShieldLayer*)>& prepare) {
    BoxWindow* window = BoxWindow::create();
    EXPECT_NE(window, nullptr);
    prepare(window->shield());
    m_scene->addChild(window);
    window->showUp();
    kri_test::pumpFrames(30);
    frame();
    saveShot(name);
    EXPECT_EQ(window->getWindowState(), BaseWindow::WindowState::Shown);
    return window;
  }

  void expectPanel() {
    expectPixel(45, 34, kWhite);
    expectPixel(83, 62, kWhite);
    expectPixel(64, 48, kWhite);
  }
};

TEST_F(WindowShotTest, DarkShieldDimsTheSceneAroundThePanel) {
  showWindow("window_shield_dark", [](ShieldLayer*) {});
  const RGBA dimRed{127, 0, 0, 255};  // black at 128 / 255 over red
  const RGBA dimBlue{0, 0, 127, 255};
  expectPixel(2, 2, dimRed);
  expectPixel(2, 93, RGBA{127, 127, 0, 255});
  expectPixel(43, 48, dimRed);
  expectPixel(125, 3, dimBlue);
  expectPixel(85, 48, dimBlue);
  expectPanel();
}

TEST_F(WindowShotTest, BlurredShieldSoftensTheSceneButNotTheWindow) {
  showWindow("window_shield_blurred", [](ShieldLayer* shield) { shield->setToGaussian(nullptr); });
  expectPixel(4, 10, kRed, 20);
  expectPixel(123, 10, kBlue, 20);
  // The picture stands upright: the band is still at the top, softened into the red below it.
  EXPECT_GT(pixel(4, 94).g, 200) << pixel(4, 94);
  EXPECT_LT(pixel(4, 2).g, 20) << pixel(4, 2);
  const RGBA underBand = pixel(4, 82);
  EXPECT_GT(underBand.g, 20) << underBand;
  EXPECT_LT(underBand.g, 235) << underBand;
  // Across the edge between the halves the colours run into each other.
  const RGBA left = pixel(62, 10);
  const RGBA right = pixel(66, 10);
  EXPECT_GT(left.b, 40) << left;
  EXPECT_GT(right.r, 40) << right;
  EXPECT_GT(left.r, right.r);
  // Just outside the panel the scene shows as it was: the picture was taken before the window's content appeared.
  expectPixel(40, 48, kRed, 20);
  expectPixel(88, 48, kBlue, 20);
  expectPanel();
}

TEST_F(WindowShotTest, ImageShieldCoversItsFrameOnly) {
  showWindow("window_shield_image", [](ShieldLayer* shield) {
    shield->setToImage(brio::SpriteFrameCache::getInstance().getSpriteFrameByName("cover.png"));
  });
  expectPixel(33, 25, kGreen);
  expectPixel(95, 71, kGreen);
  expectPixel(30, 48, kRed);
  expectPixel(98, 48, kBlue);
  expectPixel(64, 80, kBlue);
  expectPixel(64, 90, RGBA{255, 255, 0, 255});
  expectPanel();
}

}  // namespace
