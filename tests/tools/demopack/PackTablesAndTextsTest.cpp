// The pack's coded settings table and its texts read back through the classes the program reads them with.
#include <set>
#include <string>

#include "PackFixture.h"
#include "framework/app/GameSettings.h"
#include "framework/net/HttpSender.h"

namespace {

// Names (without ".atx") of the text files straight in a folder of the pack.
std::set<std::string> textIdsIn(const std::string& folder) {
  // A set rather than a list, so that the folders' ids can be compared whole, whatever order
  // listFiles gives them in.
  std::set<std::string> ids;
  for (const std::string& path : brio::FileUtils::getInstance().listFiles(folder)) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // The last four characters are the candidate suffix. "loading_title.atx" has 17, so dot is 13
    // and the id is the first 13. A name of four characters or fewer gives npos, which keeps the
    // unsigned subtraction from wrapping and leaves out a bare ".atx".
    const std::size_t dot = name.size() > 4 ? name.size() - 4 : std::string::npos;
    if (dot != std::string::npos && name.compare(dot, 4, ".atx") == 0) ids.insert(name.substr(0, dot));
  }
  return ids;
}

}  // namespace

using PackTablesTest = PackFixture;

TEST_F(PackTablesTest, SettingsTableIsCodedAndReadsBackThroughGameSettings) {
  const std::string raw = brio::FileUtils::getInstance().getStringFromFile("res/table/table_game_settings.json");
  // Must come before the search below: find on an empty string also gives npos, so an unreadable
  // table would pass as a coded one.
  ASSERT_FALSE(raw.empty());
  EXPECT_EQ(raw.find("gameName"), std::string::npos) << "the table is stored plain";

  GameSettings* settings = GameSettings::getInstance();
  // The settings object is shared, so the table is read again here instead of relying on what an
  // earlier user left in it.
  settings->reloadStaticInfos();
  EXPECT_EQ(settings->getGameName(), "KRI");
  EXPECT_EQ(settings->getAndroidID(), "com.verinutils.kri");
  // "-" cells: no server, so the desktop run sends nothing to a game server.
  EXPECT_EQ(settings->getServerUrl(), "");
  EXPECT_EQ(settings->getIosKeyValue("anything"), "KRI");
  EXPECT_EQ(settings->getGameKeyValue("channel"), "desktop");
  EXPECT_EQ(settings->getGameKeyValue("build"), "demo");
  // The key "missing" is expected to give the same text as the game name, not an empty string.
  EXPECT_EQ(settings->getGameKeyValue("missing"), "KRI");
}

using PackTextsTest = PackFixture;

TEST_F(PackTextsTest, TitleTextComesInTheCurrentLanguage) {
  const struct {
    const char* language;
    const char* title;
    const char* caption;
  } cases[] = {
      {"", "Defend & Capture", "LOADING"},
      {"en", "Defend & Capture", "LOADING"},
      {"fr", "D\u00e9fendre et capturer", "CHARGEMENT"},
  };
  LanguageManager* languages = LanguageManager::getInstance();
  for (const auto& c : cases) {
    useLanguage(c.language);
    EXPECT_EQ(languages->getStringByTextID("loading_title"), c.title) << "language \"" << c.language << "\"";
    EXPECT_EQ(languages->getStringByTextID("loading_label"), c.caption) << "language \"" << c.language << "\"";
    // For the empty language c.language[0] is the terminating zero, so that row looks for the
    // English word "full"; only "fr" looks for "plein".
    EXPECT_NE(languages->getStringByTextID("capture_tips_1000").find(c.language[0] == 'f' ? "plein" : "full"),
              std::string::npos)
        << "the full role bag's message, language \"" << c.language << "\"";
  }
}

TEST_F(PackTextsTest, DeviceLanguagesFallBackToThePackLanguages) {
  const struct {
    const char* device;
    const char* chosen;
  } cases[] = {{"fr", "fr"}, {"fr_CA", "fr"}, {"en_GB", "en"}, {"de", ""}, {"", ""}};
  LanguageManager* languages = LanguageManager::getInstance();
  for (const auto& c : cases) {
    languages->setLanguageSmartly(c.device);
    EXPECT_EQ(languages->getNowUseLanuage(), c.chosen) << "device language \"" << c.device << "\"";
    EXPECT_FALSE(languages->getStringByTextID("loading_title").empty()) << c.device;
  }
}

TEST_F(PackTextsTest, EveryLanguageHasEveryBaseText) {
  const std::string textRoot = std::string(kPackRoot) + "res/text/";
  const std::set<std::string> base = textIdsIn(textRoot);
  // Without this check three empty folders would compare equal and the test would pass.
  ASSERT_TRUE(base.count("loading_title"));
  for (const char* language : {"en", "fr"}) {
    // Set equality works both ways: a text missing from the language fails, and so does one that
    // the base folder lacks.
    EXPECT_EQ(textIdsIn(textRoot + language + "/"), base) << "language \"" << language << "\"";
  }
}

TEST_F(PackTextsTest, EachPackLanguageHasAMarkedResourceFolderThatGoesFirst) {
  LanguageManager* languages = LanguageManager::getInstance();
  for (const char* language : {"en", "fr"}) {
    useLanguage(language);
    const std::string folder = languages->getNowLanguageSearchPath();
    EXPECT_EQ(folder, std::string(kPackRoot) + "res/lang_res/lang_" + language) << language;
    // front() on an empty list is undefined, hence the ASSERT before it.
    ASSERT_FALSE(brio::FileUtils::getInstance().getSearchPaths().empty());
    // The manager gives the folder without a closing slash while the search path list holds it
    // with one, so "/" is added for the comparison.
    EXPECT_EQ(brio::FileUtils::getInstance().getSearchPaths().front(), folder + "/") << language;
  }
}
