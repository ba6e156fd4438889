// The temporary folder never falls back to a shared folder and removes only what is inside it.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// Points $TMPDIR somewhere else while alive.
class TmpDirVariable {
 public:
  explicit TmpDirVariable(const std::string& value) {
    // Copied into a string at once, because setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("TMPDIR")) m_old = old;
    setenv("TMPDIR", value.c_str(), 1);
  }
  ~TmpDirVariable() {
    if (m_old) {
      setenv("TMPDIR", m_old->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  // Empty when the variable was not set at all, which the destructor restores with unsetenv; a
  // variable set to an empty text is kept as a value.
  std::optional<std::string> m_old;
};

TEST(TempDirTest, AFolderThatCannotBeMadeFailsInsteadOfFallingBack) {
  const kri_test::TempDir outer("kri-selftest");
  struct Case {
    const char* name;
    std::string tmpdir;
  };
  // Both paths lie inside outer, which was made while $TMPDIR still had its real value.
  const Case cases[] = {
      {"temp folder is a file", outer.write("plain-file", "x")},
      {"temp folder is missing", outer.file("missing")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TmpDirVariable variable(c.tmpdir);
    try {
      const kri_test::TempDir dir("kri-never");
      // Reached only when the constructor did not throw, that is, when a folder was made somewhere
      // else.
      ADD_FAILURE() << "made " << dir.path();
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.tmpdir), std::string::npos) << error.what();
    }
  }
  // Only plain-file may be in outer; a "missing" folder made on the way would be a second entry.
  EXPECT_EQ(std::distance(fs::directory_iterator(outer.path()), fs::directory_iterator()), 1) << "nothing new";
}

TEST(TempDirTest, FoldersAreFreshOwnerOnlyAndRemovedWithoutFollowingLinks) {
  const kri_test::TempDir outside("kri-selftest");
  const std::string precious = outside.write("precious.txt", "keep");
  std::set<std::string> paths;
  // Each folder is gone before the next is made, so 20 different paths show that names are not
  // used again even when they are free.
  for (int i = 0; i < 20; ++i) {
    std::string path;
    {
      const kri_test::TempDir dir("kri-selftest");
      path = dir.path();
      EXPECT_TRUE(fs::is_empty(path));
      EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_all);
      EXPECT_EQ(dir.file("a/b.txt"), path + "/a/b.txt");
      EXPECT_EQ(dir.folder(), path + "/");
      // The length is given because the bytes start with a NUL, which would otherwise end the text
      // at once.
      dir.write("deep/er/file.bin", std::string("\0\1\2", 3));
      // Removing dir must drop this link and leave its target: precious.txt is looked for at the
      // end.
      fs::create_directory_symlink(outside.path(), dir.file("link"));
    }
    EXPECT_FALSE(fs::exists(path));
    paths.insert(path);
  }
  EXPECT_EQ(paths.size(), 20u);
  EXPECT_TRUE(fs::exists(precious));
}

}  // namespace
