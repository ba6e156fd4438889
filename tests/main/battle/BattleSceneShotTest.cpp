// A screenshot of the battle scene, drawn headless (128 x 96 pixels, one point a pixel): a two-part stage
// background (a red and blue back picture, a green front strip) under the night tint of "g_scene_6", which keeps
// 1 - (60, 60, 10) / 255 of every colour under it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "BattleSceneFixture.h"
#include "engine/render/render_fixture.h"
#include "engine/render/screen_capture.h"

namespace {

using brio::test::RGBA;

class BattleSceneShotTest : public brio::test::RenderTest {
 protected:
  void SetUp() override {
    brio::test::RenderTest::SetUp();
    brio::FileUtils::getInstance().setDefaultResourceRootPath(m_dir.folder());
    brio::FileUtils::getInstance().setSearchPaths({});
    GlobalSettings::GS_SCREEN_WIDTH = float(kWidth);
    GlobalSettings::GS_SCREEN_HEIGHT = float(kHeight);
  }
  void TearDown() override {
    StageStaticInfo::m_infos.clear();
    brio::test::RenderTest::TearDown();
  }

  // The colour channels only: the tint's blend leaves no alpha in the frame buffer.
  static void expectColour(int x, int y, const RGBA& expected) {
    RGBA found = pixel(x, y);
    found.a = expected.a;
    EXPECT_TRUE(brio::test::near(found, expected, 3)) << "at " << x << "," << y << ": " << found;
  }

  const kri_test::FileUtilsScope m_files;
  const kri_test::TempDir m_dir{"kri-battle-shot"};
};

TEST_F(BattleSceneShotTest, TwoPartBackgroundUnderTheNightTint) {
  battle_test::writePicture("background/g_scene_6_1.png", kWidth, kHeight, {255, 0, 0, 255}, {0, 0, 255, 255}, 64);
  battle_test::writePicture("background/g_scene_6_2.png", kWidth, 24, {0, 255, 0, 255}, {0, 255, 0, 255}, kWidth);
  battle_test::setStageOne("g_scene_6", true);
  BattleScene* battle = BattleScene::create();
  ASSERT_NE(battle, nullptr);
  m_scene->addChild(battle);
  frame();
  if (const char* folder = std::getenv("KRI_SHOT_DIR"); folder != nullptr && *folder != '\0') {
    EXPECT_TRUE(
        brio::readFramebufferPixels(0, 0, kWidth, kHeight).saveToFile(std::string(folder) + "/battle_night.png", true));
  }
  expectColour(20, 60, RGBA{195, 0, 0, 255});   // the back picture's left half
  expectColour(100, 60, RGBA{0, 0, 245, 255});  // its right half
  expectColour(20, 10, RGBA{0, 195, 0, 255});   // the front strip over it
  expectColour(110, 20, RGBA{0, 195, 0, 255});

  battle_test::setStageOne("g_scene_6", false);
  battle->checkToChangeBackground();
  frame();
  expectColour(20, 60, RGBA{255, 0, 0, 255});
  expectColour(20, 10, RGBA{0, 255, 0, 255});
  battle->removeFromParent();
}

}  // namespace
