// The framework settings table: its cells, its key-value lists, and the server URL it hands to HttpSender.
#include <string>
#include <unordered_map>

#include "../ResourceRootFixture.h"
#include "framework/app/GameSettings.h"
#include "framework/net/HttpSender.h"
#include "framework/save/CodedText.h"
#include "support/file_bytes.h"

namespace {

using Pairs = std::unordered_map<std::string, std::string>;

// Writes encoded settings tables under the fixture's folder and checks what GameSettings makes of
// them. The instance is a singleton that reads its table when it is created, so the creation test
// writes the file before its first getInstance(), and the later reload test calls
// reloadStaticInfos() to read each new file. The parsing rules are checked apart, through the
// static parseKeyValues(), and need neither file nor instance.
class GameSettingsTest : public ResourceRootFixture {
 protected:
  void writeTable(const std::string& json) const {
    m_dir.makeFolder("table");
    kri_test::writeFile(m_dir.file(GameSettings::kTablePath), CodedText::resource(json, true));
  }
};

TEST_F(GameSettingsTest, CreationReadsTheFirstRowAndHandsTheUrlToHttpSender) {
  writeTable(R"({"row1":{"gameName":"Kri","androidID":"com.kri.game","iosID":"1234","serverUrl":"-",)"
             R"("iosKeyValues":"-","gameKeyValues":"a:1\nb:2:3"},)"
             R"("row2":{"gameName":"Other","serverUrl":"http://other/"}})");
  // An address set beforehand shows that creation overwrites it, even though the table's "-" reads
  // as an empty URL.
  HttpSender::getInstance()->setServerURL("http://before/");
  const GameSettings* settings = GameSettings::getInstance();
  EXPECT_EQ(HttpSender::getInstance()->getServerURL(), "");
  EXPECT_EQ(settings->getGameName(), "Kri");
  EXPECT_EQ(settings->getAndroidID(), "com.kri.game");
  EXPECT_EQ(settings->getIosID(), "1234");
  EXPECT_EQ(settings->getServerUrl(), "");
  EXPECT_EQ(settings->getGameKeyValue("a"), "1");
  EXPECT_EQ(settings->getGameKeyValue("b"), "23");
  // A key that is not listed answers the game name.
  EXPECT_EQ(settings->getGameKeyValue("c"), "Kri");
  EXPECT_EQ(settings->getIosKeyValue("a"), "Kri");
}

// Reloads the singleton, whichever test made it.
TEST_F(GameSettingsTest, UnreadableOrEmptyTablesLeaveEveryFieldEmpty) {
  GameSettings* settings = GameSettings::getInstance();
  const char* const tables[] = {nullptr, "{}", "{not json", "[1,2]"};
  for (const char* table : tables) {
    // A good table is loaded first in each round, so the empty fields afterwards show that a
    // failed reload clears old values instead of keeping them.
    writeTable(R"({"r":{"gameName":"Kri","serverUrl":"http://kri/","gameKeyValues":"a:1"}})");
    settings->reloadStaticInfos();
    ASSERT_EQ(settings->getServerUrl(), "http://kri/");
    if (table == nullptr) {
      brio::FileUtils::getInstance().removeFile(m_dir.file(GameSettings::kTablePath));
    } else {
      writeTable(table);
    }
    // Without the purge, entries cached for the good table could answer for the missing or
    // replaced file.
    brio::FileUtils::getInstance().purgeCachedEntries();
    settings->reloadStaticInfos();
    const std::string label = table == nullptr ? "missing" : table;
    EXPECT_EQ(settings->getGameName(), "") << label;
    EXPECT_EQ(settings->getServerUrl(), "") << label;
    // "a" was listed a moment ago; now both its pair and the game name it would fall back to are
    // gone.
    EXPECT_EQ(settings->getGameKeyValue("a"), "") << label;
  }
}

TEST_F(GameSettingsTest, KeyValueTextRules) {
  const struct {
    const char* text;
    Pairs pairs;
  } cases[] = {
      {"a:1\nb:2:3", {{"a", "1"}, {"b", "23"}}},
      {"a:1\r\nb:2\rc:3", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
      {"k:first\nk:second", {{"k", "first"}}},
      {"bare\n:skipped\nurl:http://x", {{"bare", ""}, {"url", "http//x"}}},
      {"-", {}},
      {"", {}},
      {"\n\r\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(GameSettings::parseKeyValues(c.text), c.pairs) << c.text;
}

}  // namespace
