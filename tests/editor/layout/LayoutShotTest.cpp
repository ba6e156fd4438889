// A small layer drawn headless from a coded layer file that the authoring tool wrote: a sprite, a nine-slice button
// with a title, a label and a loading bar at half ("layout_layer" under KRI_SHOT_DIR).
#include <gtest/gtest.h>

#include <string>

#include "../../framework/ui/UiFixture.h"
#include "editor/layout/layout.h"
#include "engine/render/animation_cache.h"
#include "framework/ui/StretchButton.h"
#include "framework/ui/VerinLoadingBar.h"
#include "layout_source.h"

namespace {

using brio::test::RGBA;
using brio::test::colors::kBlack;
using brio::test::colors::kBlue;
using brio::test::colors::kGreen;

// The button's centre colour, different from its blue border, so that the pixels show which part
// of the nine-slice was stretched where.
constexpr RGBA kNavy{0, 0, 120, 255};
constexpr RGBA kOrange{255, 128, 0, 255};

// X and Y are the middle of each control and Y grows upwards. The picture covers x 12 to 28 and y
// 64 to 80, the button x 56 to 112 and y 60 to 84, the bar x 24 to 104 and y 12 to 20. The pixel
// checks below are worked out from these numbers, so the two have to change together.
const char* const kShotLayer = R"(layer shot Tag=1
# 128 x 96 points: the picture top left, the button top right, the label in the middle, the bar below
Sprite Sprite_icon X=20 Y=72 FN=shot_pic SW=16 SH=16
StretchButton bt_ok X=84 Y=72 SW=56 SH=24 FN=shot_button ET=OK EFS=14 ETC=FFFFFFFF B_SMSC=0
VerinLabel al_text X=64 Y=42 ET=Layout EFS=16 ETC=FFCC00FF ETH=C
VerinLoadingBar l_bar X=64 Y=16 FN=shot_bar SW=80 SH=8
)";

// The base is the shot fixture and not LayoutTest, so the group and the animation cache have to be
// cleaned up here.
class LayoutShotTest : public ui_test::UiShotTest {
 protected:
  void TearDown() override {
    m_group.clear();
    brio::AnimationCache::destroyInstance();
    UiShotTest::TearDown();
  }

  EditorJsonMapGroup m_group;
};

// Pixels of the area [x0, x1) x [y0, y1) near the colour.
int countNear(int x0, int y0, int x1, int y1, const RGBA& colour, int tolerance) {
  // The upper bounds are left out: the title's area of 74 to 94 by 64 to 80 has 20 x 16 = 320
  // pixels.
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += brio::test::near(kri_test::readPixel(x, y), colour, tolerance) ? 1 : 0;
  }
  return count;
}

TEST_F(LayoutShotTest, ALayerFromAToolWrittenFileDrawsAsAuthored) {
  // The frames carry the names that the layer's FN keys use and have to exist before the layer is
  // built.
  ui_test::addFrame("shot_pic", 16, 16, [](int, int) { return kGreen; });
  ui_test::addFrame("shot_button", 9, 9, [](int x, int y) {
    // The 9 x 9 picture is cut into thirds: columns and rows 3 to 5 are the centre, the rest is
    // border.
    const bool centre = x >= 3 && x < 6 && y >= 3 && y < 6;
    return centre ? kNavy : kBlue;
  });
  ui_test::addFrame("shot_bar", 80, 8, [](int, int) { return kOrange; });
  // The bold title font is the light one here.
  brio::FileUtils& files = brio::FileUtils::getInstance();
  const std::string root = files.getDefaultResourceRootPath();
  ASSERT_TRUE(files.writeStringToFile(files.getStringFromFile(root + "fonts/cfont_l.ttf"), root + "fonts/cfont_b.ttf"));
  std::string error;
  files.createDirectory(root + "res/editor");
  ASSERT_TRUE(
      layout_source::writeLayoutFile(kShotLayer, layout_source::Kind::Layer, root + "res/editor/shot.aet", error))
      << error;
  // The font and the layer file were just written, so remembered lookups are dropped before the
  // build asks for them.
  files.purgeCachedEntries();

  m_group.addLayer("shot");
  brio::Node* layer = m_group.createLayer("shot");
  ASSERT_NE(layer, nullptr);
  m_scene->addChild(layer);
  EditorNodeMatcher matcher;
  matcher.addNameMatchNode(layer);
  VerinLoadingBar* bar = nullptr;
  StretchButton* button = nullptr;
  ASSERT_TRUE(matcher.match("l_bar", &bar, true));
  ASSERT_TRUE(matcher.match("bt_ok", &button, true));
  // The layer file sets no percentage, so it is set on the built bar, before the frame is drawn.
  // Half of 80 points fills x 24 to 64.
  bar->setPercent(50);
  frame();
  saveShot("layout_layer");

  expectPixel(20, 72, kGreen);
  // The picture's lower left corner, which shows that it is centred on its position and has its
  // full size.
  expectPixel(12, 64, kGreen);
  {
    SCOPED_TRACE("the button's stretched border, 56 points wide");
    // One point inside the left edge at 56; the check after it does the same at the right edge,
    // 112.
    expectPixel(84 - 27, 72, kBlue, 4);
  }
  expectPixel(84 + 27, 72, kBlue, 4);
  {
    SCOPED_TRACE("its stretched centre");
    // Eight points in from the left edge and four below the top one, already past the border on
    // both sides.
    expectPixel(84 - 20, 72 + 8, kNavy, 4);
  }
  // Glyph edges are blended and their shapes depend on the font, so a number of nearly matching
  // pixels is asked for and not one exact place.
  EXPECT_GT(countNear(74, 64, 94, 80, RGBA{255, 255, 255, 255}, 60), 10) << "the white title";
  EXPECT_GT(countNear(30, 34, 98, 50, RGBA{255, 204, 0, 255}, 60), 30) << "the yellow label";
  {
    SCOPED_TRACE("the bar's filled half");
    expectPixel(30, 16, kOrange);
  }
  {
    SCOPED_TRACE("its empty half");
    // 98 is still inside the bar's box, which ends at 104, but past the filled part, so the
    // background shows.
    expectPixel(98, 16, kBlack);
  }
  // A point above all the controls: the layer itself paints nothing.
  expectPixel(64, 92, kBlack);
}

}  // namespace
