// The built demo pack as the program sees it: the pack's folder as the resource root with the program's two
// search paths ("res", "res/lang_res"), a scratch writable folder, and the base language. The file utilities'
// previous settings and the base language come back afterwards; the director (on the null renderer again) and the
// sprite-frame, texture and font caches are emptied. The tables make their collision shapes with the battle's
// factory, which the game's loading installs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/renderer.h"
#include "engine/render/font_atlas_cache.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "framework/lang/LanguageManager.h"
#include "framework/save/DataCoder.h"
#include "main/battle/ObjectCreator.h"
#include "main/data/StaticInfoManager.h"
#include "main/data/UserInfo.h"
#include "support/file_utils_scope.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

class PackFixture : public testing::Test {
 protected:
  static constexpr const char* kPackRoot = KRI_DEMOPACK_ROOT "/";

  void SetUp() override {
    // A pack that was not built fails here with one clear message rather than as many unrelated ones.
    ASSERT_TRUE(std::filesystem::is_directory(std::string(kPackRoot) + "res"))
        << "no demo pack at " << kPackRoot << " (the build target kri_demopack makes it)";
    brio::FileUtils& files = brio::FileUtils::getInstance();
    files.setWritablePath(m_scratch.folder());
    DataCoder::getInstance()->reloadUserData();
    files.setDefaultResourceRootPath(kPackRoot);
    files.setSearchPaths({"res", "res/lang_res"});
    useLanguage("");
    StaticInfoManager::getInstance()->setCollideShapeMaker(
        [](const VerinValueMap& map) { return ObjectCreator::createCollideShape(map); });
  }

  void TearDown() override {
    StaticInfoManager::getInstance()->setCollideShapeMaker(nullptr);
    brio::Director::resetForTests();
    brio::Director::getInstance().setRenderer(nullptr);
    brio::SpriteFrameCache::destroyInstance();
    brio::TextureCache::destroyInstance();
    brio::FontAtlasCache::purge();
    useLanguage("");
  }

  // Loads the layer group and the fourteen game tables as the game does; returns the warnings and errors logged.
  static std::vector<std::string> loadGameTables() {
    const kri_test::LogCapture log(brio::LogLevel::Warn);
    UserInfo::getInstance()->reloadEditorJsonMapGroup();
    StaticInfoManager::getInstance()->reloadAllStaticInfos();
    return log.lines();
  }

  // Switches to the language and puts its resource folder first, as start-up does.
  static void useLanguage(const std::string& code) {
    LanguageManager* languages = LanguageManager::getInstance();
    languages->setLanguage(code);
    languages->checkToInsertNowLanguagePathToSearchPathTop("res/lang_res", "lang_exist");
  }

 private:
  kri_test::FileUtilsScope m_previousSettings;
  kri_test::TempDir m_scratch{"kri-demopack"};
};
