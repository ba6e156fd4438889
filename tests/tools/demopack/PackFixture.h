// The built demo pack as the program sees it: the pack's folder as the resource root with the program's two
// search paths ("res", "res/lang_res"), a scratch writable folder, and the base language. The file utilities'
// previous settings and the base language come back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/file_utils.h"
#include "framework/lang/LanguageManager.h"
#include "framework/save/DataCoder.h"

class PackFixture : public testing::Test {
 protected:
  static constexpr const char* kPackRoot = KRI_DEMOPACK_ROOT "/";

  void SetUp() override {
    brio::FileUtils& files = brio::FileUtils::getInstance();
    m_previousRoot = files.getDefaultResourceRootPath();
    m_previousPaths = files.getOriginalSearchPaths();
    char pattern[] = "/tmp/kri-demopack-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_scratch = std::string(pattern) + "/";
    files.setWritablePath(m_scratch);
    DataCoder::getInstance()->reloadUserData();
    files.setDefaultResourceRootPath(kPackRoot);
    files.setSearchPaths({"res", "res/lang_res"});
    useLanguage("");
  }

  void TearDown() override {
    useLanguage("");
    brio::FileUtils& files = brio::FileUtils::getInstance();
    files.setDefaultResourceRootPath(m_previousRoot);
    files.setSearchPaths(m_previousPaths);
    files.setWritablePath("");
    files.removeDirectory(m_scratch);
  }

  // Switches to the language and puts its resource folder first, as start-up does.
  static void useLanguage(const std::string& code) {
    LanguageManager* languages = LanguageManager::getInstance();
    languages->setLanguage(code);
    languages->checkToInsertNowLanguagePathToSearchPathTop("res/lang_res", "lang_exist");
  }

  std::string m_scratch;

 private:
  std::string m_previousRoot;
  std::vector<std::string> m_previousPaths;
};
