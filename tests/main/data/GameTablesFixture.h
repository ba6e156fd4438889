// A fresh resource folder per test as the only search path, in the base language, with an empty layout layer group
// and the battle's shape maker installed: tests write coded tables, texts and layout layers into it and load them
// as the game does. The file utilities' settings come back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/file_utils.h"
#include "framework/lang/LanguageManager.h"
#include "framework/save/CodedText.h"
#include "framework/save/DataCoder.h"
#include "main/battle/ObjectCreator.h"
#include "main/data/StaticInfoManager.h"
#include "main/data/UserInfo.h"
#include "support/file_bytes.h"
#include "support/file_utils_scope.h"
#include "support/temp_dir.h"

class GameTablesFixture : public testing::Test {
 protected:
  void SetUp() override {
    brio::FileUtils::getInstance().setSearchPaths({m_dir.folder()});
    LanguageManager::getInstance()->setLanguage("");
    UserInfo::getInstance()->getEditorJsonMapGroup().clear();
    StaticInfoManager::getInstance()->setCollideShapeMaker(&ObjectCreator::createCollideShape);
  }

  void TearDown() override { UserInfo::getInstance()->getEditorJsonMapGroup().clear(); }

  // Writes the coded table "table/<file>" with the JSON text.
  void writeTable(const std::string& file, const std::string& json) const {
    kri_test::writeFile(m_dir.makeFolder("table") + file, CodedText::resource(json, true));
    brio::FileUtils::getInstance().purgeCachedEntries();
  }
  void removeTable(const std::string& file) const {
    std::filesystem::remove(m_dir.file("table/" + file));
    brio::FileUtils::getInstance().purgeCachedEntries();
  }
  // Writes the text of a text id in the base language.
  void writeText(const std::string& id, const std::string& text) const {
    m_dir.write("text/" + id + ".atx", text);
    brio::FileUtils::getInstance().purgeCachedEntries();
  }
  // Writes the coded layout layer "res/editor/<name>.aet" and adds it to the player's layer group.
  void addLayer(const std::string& name, const std::string& json) const {
    kri_test::writeFile(m_dir.makeFolder("res/editor") + name + ".aet", CodedText::resource(json, true));
    brio::FileUtils::getInstance().purgeCachedEntries();
    UserInfo::getInstance()->getEditorJsonMapGroup().addLayer(name);
  }

 private:
  const kri_test::FileUtilsScope m_files;  // goes after the folder
  const kri_test::TempDir m_dir{"kri-tables"};
};
