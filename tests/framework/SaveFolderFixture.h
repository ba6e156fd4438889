// A fresh writable folder per test, with the save store pointed at it; removed afterwards, and the file utilities'
// settings put back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/file_utils.h"
#include "framework/save/DataCoder.h"
#include "support/file_bytes.h"
#include "support/file_utils_scope.h"
#include "support/temp_dir.h"

class SaveFolderFixture : public testing::Test {
 protected:
  void SetUp() override {
    brio::FileUtils::getInstance().setWritablePath(m_dir.folder());
    coder()->reloadUserData();
  }

  static DataCoder* coder() { return DataCoder::getInstance(); }
  std::string fileOf(const std::string& key) const {
    return coder()->getUserDataPath() + DataCoder::encodeFileName(key);
  }

  const kri_test::FileUtilsScope m_files;  // goes after the folder
  const kri_test::TempDir m_dir{"kri-framework"};
};
