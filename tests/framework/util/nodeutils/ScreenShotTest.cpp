// Screenshots of the scene into a texture and into PNG files, drawn headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/render/layer_color.h"
#include "engine/render/render_fixture.h"
#include "engine/render/sprite.h"
#include "framework/util/GameUtils.h"
#include "support/file_utils_scope.h"

namespace {

using brio::test::RGBA;
using namespace brio::test::colors;

struct Saved {
  bool ok = false;
  std::string path;
  int calls = 0;
};

// The scene in four 64 x 48 quarters: red bottom-left, blue bottom-right, white top-left, green top-right.
class ScreenShotTest : public brio::test::RenderTest {
 protected:
  void SetUp() override {
    brio::test::RenderTest::SetUp();
    brio::FileUtils::getInstance().setWritablePath(dir.path());
    const struct {
      float x, y;
      RGBA colour;
    } quarters[] = {{0, 0, kRed}, {64, 0, kBlue}, {0, 48, kWhite}, {64, 48, kGreen}};
    for (const auto& q : quarters) {
      const brio::Color4B colour(uint8_t(q.colour.r), uint8_t(q.colour.g), uint8_t(q.colour.b), 255);
      brio::LayerColor* layer = brio::LayerColor::create(colour, 64, 48);
      layer->setPosition(q.x, q.y);
      m_scene->addChild(layer);
    }
    frame();
  }

  GameUtils::ScreenShotCallback recordInto(Saved& saved) {
    return [&saved](bool ok, const std::string& path) {
      saved.ok = ok;
      saved.path = path;
      ++saved.calls;
    };
  }
  // Replaces the scene's content with the texture, flipped upright as a render target's texture needs.
  void showInstead(brio::Texture2D* shot) {
    const brio::RefPtr<brio::Texture2D> keep(shot);
    m_scene->removeAllChildren();
    brio::Sprite* shown = brio::Sprite::createWithTexture(shot);
    shown->setFlippedY(true);
    shown->setAnchorPoint(brio::Vec2(0.f, 0.f));
    m_scene->addChild(shown);
    frame();
  }

  const kri_test::FileUtilsScope fileUtils;  // puts the writable folder back after the folder goes
  const brio::test::TempDir dir;
};

TEST_F(ScreenShotTest, TextureHoldsTheSceneAsDrawn) {
  brio::Texture2D* shot = GameUtils::screenShot(nullptr, brio::PixelFormat::RGBA8888);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->getPixelsWide(), kWidth);
  EXPECT_EQ(shot->getPixelsHigh(), kHeight);
  showInstead(shot);
  expectPixel(10, 10, kRed);
  expectPixel(100, 10, kBlue);
  expectPixel(10, 80, kWhite);
  expectPixel(100, 80, kGreen);
  EXPECT_EQ(GameUtils::screenShot(nullptr, brio::PixelFormat::RGB565), nullptr) << "not a render-target format";
}

TEST_F(ScreenShotTest, TextureOfOneNodeKeepsItsPlaceOnScreen) {
  brio::Node* holder = brio::Node::create();
  holder->setPosition(10, 10);
  m_scene->addChild(holder);
  brio::LayerColor* square = brio::LayerColor::create(brio::Color4B(0, 255, 0, 255), 20, 20);
  square->setPosition(30, 20);  // world (40, 30) to (60, 50)
  holder->addChild(square);
  frame();
  showInstead(GameUtils::screenShot(square, brio::PixelFormat::RGBA8888));
  expectPixel(45, 35, kGreen);
  expectPixel(58, 48, kGreen);
  expectPixel(35, 35, RGBA{0, 0, 0, 255});  // the rest of the texture is transparent: the cleared background
  expectPixel(5, 5, RGBA{0, 0, 0, 255});
}

TEST_F(ScreenShotTest, FileOfTheSceneAtAScaleAndThenClipped) {
  m_scene->setPosition(3, 4);
  Saved saved;
  GameUtils::screenShot("half.png", recordInto(saved), 0.5f);
  ASSERT_EQ(saved.calls, 1) << "saved before returning outside a frame";
  EXPECT_TRUE(saved.ok);
  EXPECT_EQ(saved.path, dir.file("half.png"));
  brio::Image image;
  ASSERT_TRUE(image.initWithImageFile(saved.path));
  ASSERT_EQ(image.getWidth(), 64);
  ASSERT_EQ(image.getHeight(), 48);
  expectImagePixel(image, 5, 43, kRed);  // rows top first
  expectImagePixel(image, 60, 43, kBlue);
  expectImagePixel(image, 5, 4, kWhite);
  expectImagePixel(image, 60, 4, kGreen);
  // The scene's geometry is put back.
  EXPECT_EQ(m_scene->getPosition(), brio::Vec2(3, 4));
  EXPECT_EQ(m_scene->getScaleX(), 1.f);
  EXPECT_EQ(m_scene->getScaleY(), 1.f);

  // The clip (32, 24, 64, 48): the middle of the scene, its four quarters meeting at the centre.
  GameUtils::screenShot("clip.png", recordInto(saved), 1.f, brio::Rect(32, 24, 64, 48));
  ASSERT_EQ(saved.calls, 2);
  EXPECT_TRUE(saved.ok);
  ASSERT_TRUE(image.initWithImageFile(dir.file("clip.png")));
  ASSERT_EQ(image.getWidth(), 64);
  ASSERT_EQ(image.getHeight(), 48);
  expectImagePixel(image, 2, 45, kRed);
  expectImagePixel(image, 61, 45, kBlue);
  expectImagePixel(image, 2, 2, kWhite);
  expectImagePixel(image, 61, 2, kGreen);
}

TEST_F(ScreenShotTest, FailuresReachTheCallback) {
  Saved saved;
  GameUtils::screenShot("no/such/folder/shot.png", recordInto(saved), 1.f);
  EXPECT_EQ(saved.calls, 1);
  EXPECT_FALSE(saved.ok) << "a file that could not be written is no success";

  GameUtils::screenShot("", recordInto(saved), 1.f);
  EXPECT_EQ(saved.calls, 2);
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.path, "");

  GameUtils::screenShot("zero.png", recordInto(saved), 0.f);
  EXPECT_EQ(saved.calls, 3);
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.path, "zero.png");

  GameUtils::screenShot("quiet.png", nullptr, 1.f);  // no callback: saved all the same
  EXPECT_TRUE(brio::FileUtils::getInstance().isFileExist(dir.file("quiet.png")));
}

}  // namespace
