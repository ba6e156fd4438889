// A fresh temp folder per test that is at once the resource root (no search paths given) and, under "save/", the
// writable folder of the save store; the file utilities' previous settings come back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/file_utils.h"
#include "framework/save/DataCoder.h"
#include "support/file_utils_scope.h"
#include "support/temp_dir.h"

class ResourceRootFixture : public testing::Test {
 protected:
  void SetUp() override {
    brio::FileUtils& files = brio::FileUtils::getInstance();
    files.setDefaultResourceRootPath(m_dir.folder());
    files.setSearchPaths({});
    files.setWritablePath(m_dir.makeFolder("save"));
    DataCoder::getInstance()->reloadUserData();
  }

  const kri_test::FileUtilsScope m_files;  // goes after the folder
  const kri_test::TempDir m_dir{"kri-startup"};
};
