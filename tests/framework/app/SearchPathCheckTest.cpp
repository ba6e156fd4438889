// The start-up's checks for the resource and language search paths: what counts as present, and where a missing
// path is added.
#include <string>
#include <vector>

#include "../ResourceRootFixture.h"
#include "framework/app/VerinGlobalSetting.h"

namespace {

using Paths = std::vector<std::string>;

// Sets search path lists on FileUtils and checks which of them VerinGlobalSetting takes as already
// holding the res and lang_res folders, and what its two add checks then append. A folder counts
// only as a whole path component, so "/opt/myres/resx/" holds no res, while
// "/opt/game/res/lang_res" holds both. The list is shared state: a test sets it or relies on the
// fixture's start, then compares it through given().
struct PresenceCase {
  Paths given;
  bool resPresent;
  bool langResPresent;
};

class SearchPathCheckTest : public ResourceRootFixture {
 protected:
  static Paths given() { return brio::FileUtils::getInstance().getOriginalSearchPaths(); }
};

TEST_F(SearchPathCheckTest, AFolderNamedResAnywhereCountsButNotLookalikes) {
  const PresenceCase cases[] = {
      {{}, false, false},
      {{"/opt/game/res"}, true, false},
      {{"/opt/game/res/"}, true, false},
      {{"res"}, true, false},
      {{"/opt/res/img"}, true, false},
      {{"resources/"}, false, false},
      {{"myres"}, false, false},
      {{"/opt/myres/resx/"}, false, false},
      {{"/opt/game/res/lang_res"}, true, true},
      {{"lang_res"}, false, true},
      {{"/opt/lang_resx", "/opt/xlang_res"}, false, false},
      {{"img", "/opt/x/res/"}, true, false},
  };
  for (const PresenceCase& c : cases) {
    brio::FileUtils::getInstance().setSearchPaths(c.given);
    EXPECT_EQ(VerinGlobalSetting::hasSearchPathFolder("res"), c.resPresent) << testing::PrintToString(c.given);
    EXPECT_EQ(VerinGlobalSetting::hasSearchPathFolder("lang_res"), c.langResPresent) << testing::PrintToString(c.given);
  }
}

TEST_F(SearchPathCheckTest, ResourceRootUnderAResFolderDoesNotCountAsPresent) {
  // A checkout under a folder named res: the root's own folders say nothing about the list.
  const std::string root = m_dir.makeFolder("res/lang_res");
  brio::FileUtils::getInstance().setDefaultResourceRootPath(root);
  // The order matters: "res/lang_res/" also contains a res folder, so adding the language path
  // first would make "res/" look present and leave it out.
  VerinGlobalSetting::checkToAddSearchPath();
  VerinGlobalSetting::checkToAddLanguagePath();
  EXPECT_EQ(given(), (Paths{"res/", "res/lang_res/"}));
}

TEST_F(SearchPathCheckTest, MissingPathsGoAtTheEndAndAreAddedOnce) {
  brio::FileUtils::getInstance().setSearchPaths({"first"});
  // The second round must recognise the entries the first one added, or the list would grow with
  // each call.
  for (int round = 0; round < 2; ++round) {
    VerinGlobalSetting::checkToAddSearchPath();
    VerinGlobalSetting::checkToAddLanguagePath();
  }
  EXPECT_EQ(given(), (Paths{"first/", "res/", "res/lang_res/"}));
}

TEST_F(SearchPathCheckTest, PresentPathsAddNothing) {
  brio::FileUtils::getInstance().setSearchPaths({"/data/app/res/lang_res"});
  VerinGlobalSetting::checkToAddSearchPath();
  VerinGlobalSetting::checkToAddLanguagePath();
  // One entry satisfies both checks; it gains only the closing slash that FileUtils puts on search
  // paths.
  EXPECT_EQ(given(), (Paths{"/data/app/res/lang_res/"}));
}

}  // namespace
