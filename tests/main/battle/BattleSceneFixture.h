// The battle scene in a fresh resource folder: stage rows and background pictures written for the test, the
// scene made and run on hand-stepped frames. The hooks the scene's start asks of later parts are put back after.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/scene.h"
#include "engine/render/image.h"
#include "engine/render/texture_cache.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleScene.h"
#include "main/data/GlobalSettings.h"
#include "main/data/StageStaticInfo.h"
#include "support/file_utils_scope.h"
#include "support/temp_dir.h"

namespace battle_test {

struct Rgba {
  std::uint8_t r, g, b, a;
};

// A width x height PNG at the resource path: `left` in the columns left of splitX, `right` in the others.
inline void writePicture(const std::string& path, int width, int height, Rgba left, Rgba right, int splitX) {
  std::vector<unsigned char> bytes(std::size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba c = x < splitX ? left : right;
      unsigned char* p = &bytes[(std::size_t(y) * width + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
  brio::Image image;
  ASSERT_TRUE(image.initWithRawData(bytes.data(), bytes.size(), width, height, brio::PixelFormat::RGBA8888, false));
  const std::string full = brio::FileUtils::getInstance().getDefaultResourceRootPath() + path;
  brio::FileUtils::getInstance().createDirectory(full.substr(0, full.rfind('/')));
  ASSERT_TRUE(image.saveToFile(full)) << full;
  brio::FileUtils::getInstance().purgeCachedEntries();
}

// Stage 1, the current stage, shows res, by night when night is set.
inline void setStageOne(const std::string& res, bool night) {
  StageStaticInfo& row = StageStaticInfo::m_infos[1];
  row.id = 1;
  row.res = res;
  row.night = night;
  BattleEnvironment::getInstance()->currentStage = &row;
}

class BattleSceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    brio::FileUtils& files = brio::FileUtils::getInstance();
    files.setDefaultResourceRootPath(m_dir.folder());
    files.setSearchPaths({});
    GlobalSettings::GS_SCREEN_WIDTH = 128.f;
    GlobalSettings::GS_SCREEN_HEIGHT = 96.f;
    StageStaticInfo::m_infos.clear();
  }
  void TearDown() override {
    BattleLogic::setHooks(BattleLogicHooks());
    StageStaticInfo::m_infos.clear();
    brio::TextureCache::getInstance().removeAllTextures();
  }

  // A new battle scene added to the running scene and entered.
  BattleScene* enterBattle(brio::Scene* running) {
    BattleScene* battle = BattleScene::create();
    EXPECT_NE(battle, nullptr);
    running->addChild(battle);
    return battle;
  }

  const kri_test::FileUtilsScope m_files;
  const kri_test::TempDir m_dir{"kri-battle"};
};

}  // namespace battle_test
