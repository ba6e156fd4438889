// A fresh temp folder per test that is at once the resource root (no search paths given) and, under "save/", the
// writable folder of the save store; the file utilities' previous settings come back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/file_utils.h"
#include "framework/save/DataCoder.h"

class ResourceRootFixture : public testing::Test {
 protected:
  void SetUp() override {
    brio::FileUtils& files = brio::FileUtils::getInstance();
    m_previousRoot = files.getDefaultResourceRootPath();
    m_previousPaths = files.getOriginalSearchPaths();
    char pattern[] = "/tmp/kri-startup-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = std::string(pattern) + "/";
    files.setDefaultResourceRootPath(m_root);
    files.setSearchPaths({});
    ASSERT_TRUE(files.createDirectory(m_root + "save"));
    files.setWritablePath(m_root + "save/");
    DataCoder::getInstance()->reloadUserData();
  }

  void TearDown() override {
    brio::FileUtils& files = brio::FileUtils::getInstance();
    files.setDefaultResourceRootPath(m_previousRoot);
    files.setSearchPaths(m_previousPaths);
    files.removeDirectory(m_root);
  }

  // Writes a file (and its folders) under the resource root.
  void writeResource(const std::string& relativePath, const std::string& text) const {
    const std::string full = m_root + relativePath;
    brio::FileUtils::getInstance().createDirectory(full.substr(0, full.find_last_of('/')));
    std::ofstream(full, std::ios::binary | std::ios::trunc) << text;
  }

  void makeFolder(const std::string& relativePath) const {
    brio::FileUtils::getInstance().createDirectory(m_root + relativePath);
  }

  std::string m_root;

 private:
  std::string m_previousRoot;
  std::vector<std::string> m_previousPaths;
};
