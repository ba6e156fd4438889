/*
 * Checks the folder for saves on the real file system: making it, finding out whether it can be
 * written, and installing it as the engine's writable path. prepareSaveFolder answers with the
 * problem, empty when there is none, and useSaveFolder answers with one line that also names the
 * folder.
 */
#include "desktop/save_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/file_utils.h"
#include "support/file_utils_scope.h"
#include "support/temp_dir.h"

namespace kri {
namespace {

TEST(SaveFolderTest, MakesAMissingFolderAndLeavesNothingInIt) {
  const kri_test::TempDir dir("kri-saves");
  // Several missing levels and a trailing slash in one path.
  const std::string folder = dir.file("a/b/saves/");
  EXPECT_EQ(prepareSaveFolder(folder), "");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // Trying whether the folder can be written must leave no file behind.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_EQ(prepareSaveFolder(folder), "");  // and again, once it is there
}

TEST(SaveFolderTest, AFolderThatCannotBeMadeOrWrittenSaysWhy) {
  const kri_test::TempDir dir("kri-saves");
  dir.write("taken", "a file, not a folder");
  struct Case {
    const char* name;
    std::string folder;
    const char* problem;  // the start of the answer
  };
  // /proc takes no new files, not even from root (the tests may run as root, for whom modes do not count).
  const Case cases[] = {{"a file in the way", dir.file("taken"), "cannot make it"},
                        {"a folder under a file", dir.file("taken/saves"), "cannot make it"},
                        {"a folder nobody may write", "/proc", "cannot write in it"},
                        {"no name", "", "no folder given"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string problem = prepareSaveFolder(c.folder);
    // Holds when the answer starts with the expected words; the system's own reason may follow
    // them.
    EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
  }
}

TEST(SaveFolderTest, TheSaveFolderBecomesTheWritablePathAndAProblemIsOneLineWithItsPath) {
  const kri_test::TempDir dir("kri-saves");
  // useSaveFolder changes the process's one FileUtils instance, so the scope covers the whole
  // test.
  const kri_test::FileUtilsScope fileUtils;
  EXPECT_EQ(useSaveFolder(dir.file("saves")), "");
  EXPECT_EQ(brio::FileUtils::getInstance().getWritablePath(), dir.file("saves/"));
  dir.write("taken", "");
  // "taken" is a file now, so the system refuses to make a folder under it.
  EXPECT_EQ(useSaveFolder(dir.file("taken/saves")), "saves will not be kept: the save folder " +
                                                        dir.file("taken/saves") + ": cannot make it (Not a directory)");
  // The path is switched even when the folder could not be made.
  EXPECT_EQ(brio::FileUtils::getInstance().getWritablePath(), dir.file("taken/saves/"));
}

}  // namespace
}  // namespace kri
