// Language choice from a device code, texts by id, localised resource folders and the language folder at the
// front of the search paths.
#include <algorithm>
#include <string>
#include <vector>

#include "../ResourceRootFixture.h"
#include "engine/render/label.h"
#include "framework/app/VerinGlobalSetting.h"
#include "framework/lang/LanguageManager.h"
#include "framework/save/DataCoder.h"

namespace {

// Runs the shared LanguageManager on a temp resource tree. The language and the inserted search
// path live in that one instance, so both are put back after each test or the next one would start
// in the wrong language.
class LanguageManagerTest : public ResourceRootFixture {
 protected:
  void SetUp() override {
    ResourceRootFixture::SetUp();
    // The texts differ per folder, so the text that comes back shows which folder answered.
    m_dir.write("text/hello.atx", "Hello");
    m_dir.write("text/de/hello.atx", "Hallo");
    m_dir.write("text/pt_BR/hello.atx", "Ol\xC3\xA1 (BR)");
    m_dir.write("text/pt/hello.atx", "Ol\xC3\xA1");
    m_dir.write("res/lang_res/lang_de/lang_exist", "");
    m_dir.write("res/lang_res/lang_pt/lang_exist", "");
    m_dir.makeFolder("res/lang_res/lang_fr");  // a language folder without its marker
    manager()->clearNowLanguagePathSearchPath();
  }

  void TearDown() override {
    manager()->clearNowLanguagePathSearchPath();
    manager()->setLanguage("");
  }

  static LanguageManager* manager() { return LanguageManager::getInstance(); }
  // The search paths as the file utilities hold them, in order. Entries end in a slash even when
  // they were set without one.
  static std::vector<std::string> given() { return brio::FileUtils::getInstance().getOriginalSearchPaths(); }
};

struct LanguageCase {
  const char* deviceCode;
  const char* language;
  const char* textDir;
  const char* hello;
};

// The full code is used when it has a text folder, otherwise the part before the underscore,
// otherwise the base texts with an empty language name. So pt_BR keeps its own folder while pt_PT
// ends at pt. For "_de" the part before the underscore is empty, which leads to the base texts and
// not to German.
TEST_F(LanguageManagerTest, DeviceCodeFallsBackToItsLanguageThenToTheBaseTexts) {
  const LanguageCase cases[] = {
      {"de", "de", "text/de/", "Hallo"},
      {"de_AT", "de", "text/de/", "Hallo"},
      {"pt_BR", "pt_BR", "text/pt_BR/", "Ol\xC3\xA1 (BR)"},
      {"pt_PT", "pt", "text/pt/", "Ol\xC3\xA1"},
      {"xx_YY", "", "text/", "Hello"},
      {"ja", "", "text/", "Hello"},
      {"_de", "", "text/", "Hello"},
      {"", "", "text/", "Hello"},
  };
  for (const LanguageCase& c : cases) {
    manager()->setLanguageSmartly(c.deviceCode);
    EXPECT_EQ(manager()->getNowUseLanuage(), c.language) << c.deviceCode;
    EXPECT_EQ(manager()->getNowUseTextDir(), c.textDir) << c.deviceCode;
    EXPECT_EQ(manager()->getStringByTextID("hello"), c.hello) << c.deviceCode;
  }
}

TEST_F(LanguageManagerTest, MissingTextIsEmpty) {
  manager()->setLanguageSmartly("de");
  EXPECT_EQ(manager()->getStringByTextID("missing"), "");
  // An empty id is answered like an unknown one, with an empty text.
  EXPECT_EQ(manager()->getStringByTextID(""), "");
}

// The manager installs the data coder's text lookup when it is made: texts by id reach the save library's users.
TEST_F(LanguageManagerTest, DataCoderAnswersTextIdsInTheCurrentLanguage) {
  manager()->setLanguageSmartly("de");
  EXPECT_EQ(DataCoder::getInstance()->getStringByTextID("hello"), "Hallo");
  // The lookup asks for the language at each call, so a switch shows at once without the coder
  // being set up again.
  manager()->setLanguage("");
  EXPECT_EQ(DataCoder::getInstance()->getStringByTextID("hello"), "Hello");
  EXPECT_EQ(DataCoder::getInstance()->getStringByTextID("missing"), "");
}

TEST_F(LanguageManagerTest, LanguageResourcePrefersTheLanguageThenTheSharedFallback) {
  m_dir.write("lang_de/img/title.png", "x");
  m_dir.write("lang/img/title.png", "x");
  m_dir.write("lang/img/logo.png", "x");
  manager()->setLanguage("de");
  // The answer is the folder to use, not the file's path. The language's own folder is tried
  // first, then the shared "lang/" one, and a file found in neither gives back the folder passed
  // in.
  EXPECT_EQ(manager()->getLanguageResource("img/", "title.png"), "lang_de/img/");
  EXPECT_EQ(manager()->getLanguageResource("img/", "logo.png"), "lang/img/");
  EXPECT_EQ(manager()->getLanguageResource("img/", "other.png"), "img/");
  // The base language still uses the shared folder. The list has one answer per folder in the
  // order given, so "ui/", which has no localised title.png, comes back unchanged.
  manager()->setLanguage("");
  EXPECT_EQ(manager()->getLanguageResources({"img/", "ui/"}, "title.png"),
            (std::vector<std::string>{"lang/img/", "ui/"}));
}

TEST_F(LanguageManagerTest, LanguageFolderGoesFirstAndIsReplacedWhenTheLanguageChanges) {
  const std::string german = m_dir.file("res/lang_res/lang_de");
  manager()->setLanguage("de");
  // The root folder may be given with or without its closing slash; the call further down leaves
  // it out and must be seen as the same folder.
  manager()->checkToInsertNowLanguagePathToSearchPathTop("res/lang_res/", "lang_exist");
  EXPECT_EQ(manager()->getNowLanguageSearchPath(), german);
  // Calling front() on an empty list is undefined, so the test has to stop here if nothing was
  // inserted.
  ASSERT_FALSE(given().empty());
  EXPECT_EQ(given().front(), german + "/");

  // Same language, folder still listed: nothing changes.
  const std::vector<std::string> before = given();
  manager()->checkToInsertNowLanguagePathToSearchPathTop("res/lang_res", "lang_exist");
  EXPECT_EQ(given(), before);

  manager()->setLanguage("pt");
  manager()->checkToInsertNowLanguagePathToSearchPathTop("res/lang_res", "lang_exist");
  // Comparing the whole list shows that the German folder was taken out, not merely pushed to
  // second place.
  EXPECT_EQ(given(), (std::vector<std::string>{m_dir.file("res/lang_res/lang_pt/")}));

  // A language without its marker file leaves no language folder behind.
  manager()->setLanguage("fr");
  manager()->checkToInsertNowLanguagePathToSearchPathTop("res/lang_res", "lang_exist");
  // The folder lang_fr does exist, so it is the marker file that decides. The Portuguese folder is
  // still removed although nothing takes its place.
  EXPECT_TRUE(given().empty());
  EXPECT_EQ(manager()->getNowLanguageSearchPath(), "");
}

TEST_F(LanguageManagerTest, LocalisedFileShadowsTheDefaultOnceTheFolderIsFirst) {
  m_dir.write("img/title.png", "default");
  m_dir.write("res/lang_res/lang_de/img/title.png", "german");
  manager()->setLanguage("de");
  manager()->checkToInsertNowLanguagePathToSearchPathTop("res/lang_res", "lang_exist");
  EXPECT_EQ(brio::FileUtils::getInstance().getStringFromFile("img/title.png"), "german");
  // The same name is read again after the folder is gone, so a location remembered from the first
  // read must not be used any more.
  manager()->clearNowLanguagePathSearchPath();
  EXPECT_EQ(brio::FileUtils::getInstance().getStringFromFile("img/title.png"), "default");
}

TEST_F(LanguageManagerTest, BaseLanguageRemovesTheFolderAndInsertsNone) {
  // A path that has nothing to do with languages must survive both the insertion and the removal.
  brio::FileUtils::getInstance().setSearchPaths({"keep"});
  manager()->setLanguage("de");
  manager()->checkToInsertNowLanguagePathToSearchPathTop("res/lang_res", "lang_exist");
  manager()->setLanguage("");
  manager()->checkToInsertNowLanguagePathToSearchPathTop("res/lang_res", "lang_exist");
  EXPECT_EQ(given(), (std::vector<std::string>{"keep/"}));
}

TEST_F(LanguageManagerTest, StartUpPutsTheLanguageFolderFirstAndShapesArabicRightToLeft) {
  m_dir.write("res/lang_res/lang_ar/lang_exist", "");
  brio::FileUtils::getInstance().setSearchPaths({"res", "res/lang_res"});
  manager()->setLanguage("ar");
  VerinGlobalSetting::defaultInitLanguagePathAndLangSearchPath();
  EXPECT_EQ(given(), (std::vector<std::string>{m_dir.file("res/lang_res/lang_ar/"), "res/", "res/lang_res/"}));
  EXPECT_TRUE(brio::Label::isRightToLeft());

  // A second start-up call swaps the Arabic folder for the German one and also sets the text
  // direction back. The direction is static in Label, so ending on a left-to-right language keeps
  // it from reaching later tests.
  manager()->setLanguage("de");
  VerinGlobalSetting::defaultInitLanguagePathAndLangSearchPath();
  EXPECT_EQ(given(), (std::vector<std::string>{m_dir.file("res/lang_res/lang_de/"), "res/", "res/lang_res/"}));
  EXPECT_FALSE(brio::Label::isRightToLeft());
}

}  // namespace
