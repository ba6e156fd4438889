// A fresh writable folder per test, with the save store pointed at it; removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/file_utils.h"
#include "framework/save/DataCoder.h"

class SaveFolderFixture : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kri-framework-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = std::string(pattern) + "/";
    brio::FileUtils::getInstance().setWritablePath(m_root);
    coder()->reloadUserData();
  }

  void TearDown() override { brio::FileUtils::getInstance().removeDirectory(m_root); }

  static DataCoder* coder() { return DataCoder::getInstance(); }
  std::string fileOf(const std::string& key) const { return coder()->getUserDataPath() + DataCoder::encodeFileName(key); }

  static std::string readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void writeRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  std::string m_root;
};
