// Two-colour tint: a slot's "dark" colour and the "twoColor" timeline tint an image's dark parts, its colour the
// light parts.
#include <gtest/gtest.h>

#include <string>

#include "engine/skeleton/skeleton_runtime.h"
#include "skeleton_draw_fixture.h"

namespace brio {
namespace {

using test::RGBA;
using namespace test::colors;

// A slot tinted red where the image is light and blue where it is dark; "flash" turns the light part green and the
// dark part white over one second.
const char* kTintJson = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [{"name": "root"}],
  "slots": [{"name": "tinted", "bone": "root", "attachment": "shade", "color": "ff0000ff", "dark": "0000ff"}],
  "skins": [{"name": "default", "attachments": {"tinted": {"shade": {"width": 60, "height": 20}}}}],
  "animations": {"flash": {"slots": {"tinted": {"twoColor": [
    {"time": 0, "light": "ff0000ff", "dark": "0000ff"},
    {"time": 1, "light": "00ff00ff", "dark": "ffffff"}
  ]}}}}
})";

// 12 x 4: opaque black, opaque white, then half-transparent black, four columns each.
Image shadePage() {
  return test::makeImage(12, 4, [](int x, int) {
    if (x < 4) return RGBA{0, 0, 0, 255};
    if (x < 8) return RGBA{255, 255, 255, 255};
    return RGBA{0, 0, 0, 128};
  });
}

TEST(TwoColorTintTest, DarkColourAndTwoColorKeysAreRead) {
  std::string error;
  auto data = SkeletonJson::read(kTintJson, nullptr, 1.f, &error);
  ASSERT_NE(data, nullptr) << error;
  EXPECT_FLOAT_EQ(data->slots[0].darkColor.b, 1.f);
  EXPECT_FLOAT_EQ(data->slots[0].darkColor.r, 0.f);
  Skeleton skeleton(data);
  data->findAnimation("flash")->apply(skeleton, 0.5f, false, 1.f, true);
  const Slot& slot = skeleton.slots()[0];
  EXPECT_NEAR(slot.color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(slot.color.g, 0.5f, 1e-5f);
  EXPECT_NEAR(slot.darkColor.r, 0.5f, 1e-5f);
  EXPECT_NEAR(slot.darkColor.b, 1.f, 1e-5f);
  skeleton.setSlotsToSetupPose();
  EXPECT_FLOAT_EQ(skeleton.slots()[0].darkColor.r, 0.f);
}

class TwoColorTintDrawTest : public test::SkeletonDrawTest {
 protected:
  // The quad spans x 34 to 94 at y 48: a third of it over each kind of column.
  void expectThirds(const RGBA& dark, const RGBA& light, const RGBA& halfDark) {
    expectPixel(44, 48, dark);
    expectPixel(64, 48, light);
    expectPixel(84, 48, halfDark);
  }
};

TEST_F(TwoColorTintDrawTest, DarkPartsTakeTheDarkColourOnPremultipliedAndStraightPages) {
  const std::string atlas = test::nearestAtlas("shade.png", 12, 4, "shade 0 0 12 4");
  SkeletonNode* node = show("tint", kTintJson, atlas, "shade.png", pngBytes(shadePage()), Vec2(64, 48));
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(node->getPageTexture(0)->hasPremultipliedAlpha());
  frame();
  expectThirds(RGBA{0, 0, 255, 255}, RGBA{255, 0, 0, 255}, RGBA{0, 0, 128, 255});

  node->setAnimation(0, "flash", false);
  Director::getInstance().mainLoop(1.f);
  expectThirds(kWhite, RGBA{0, 255, 0, 255}, RGBA{128, 128, 128, 255});

  // The same skeleton over a page of straight (not premultiplied) colours.
  node->removeFromParent();
  const Image page = shadePage();
  Image straight;
  ASSERT_TRUE(straight.initWithRawData(page.getData(), page.getDataLen(), 12, 4, PixelFormat::RGBA8888, false));
  Texture2D* texture = Texture2D::createWithImage(straight);
  ASSERT_NE(texture, nullptr);
  texture->setAliasTexParameters();
  auto data = SkeletonJson::read(kTintJson, Atlas::parse(atlas));
  SkeletonNode* onStraight = SkeletonNode::createWithData(data, {texture});
  ASSERT_NE(onStraight, nullptr);
  onStraight->setPosition(Vec2(64, 48));
  m_scene->addChild(onStraight);
  frame();
  // Straight colours blend by source alpha, which leaves the frame buffer's own alpha at 0.75 there.
  expectThirds(RGBA{0, 0, 255, 255}, RGBA{255, 0, 0, 255}, RGBA{0, 0, 128, 191});
}

TEST_F(TwoColorTintDrawTest, BlackDarkColourDrawsAsPlainTint) {
  std::string json = kTintJson;
  json.replace(json.find("\"dark\": \"0000ff\""), 16, "\"dark\": \"000000\"");
  const std::string atlas = test::nearestAtlas("shade.png", 12, 4, "shade 0 0 12 4");
  ASSERT_NE(show("plain", json, atlas, "shade.png", pngBytes(shadePage()), Vec2(64, 48)), nullptr);
  frame();
  expectThirds(kBlack, RGBA{255, 0, 0, 255}, kBlack);
}

}  // namespace
}  // namespace brio
