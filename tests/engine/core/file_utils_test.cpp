/*
 * Runs FileUtils against real files: search path order, the lookup cache, reading, writing,
 * renaming, folder handling, property lists and concurrent lookups. The tests share the one
 * FileUtils instance, so the fixture points its resource root at a temp folder and resets the
 * search paths before each test. Files are mostly created by absolute path under that root and
 * then asked for by relative name, which sends the request through the search paths and the cache.
 */
#include "engine/core/file_utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "support/file_utils_scope.h"
#include "support/temp_dir.h"

namespace {

using brio::Data;
using brio::FileUtils;
using brio::Value;
using brio::ValueMap;

// Each test works in a fresh temp folder, which is also the resource root, and leaves the shared instance as it
// found it (the writable path back to its default). The folder is removed by the code under test.
class FileUtilsTest : public ::testing::Test {
 protected:
  // The root is set before the search paths because relative entries resolve against it. With an
  // empty list, relative names are still found under the root.
  void SetUp() override {
    fu.setDefaultResourceRootPath(root);
    fu.setSearchPaths({});
  }

  // removeDirectory answers false for a folder that does not exist, so a test that removes the
  // root itself fails here.
  void TearDown() override { EXPECT_TRUE(fu.removeDirectory(root)); }

  // Creates the parent folder first, since writing into a missing folder fails. For
  // "lang/en/title.png" that is root + "lang/en"; for a bare name it is the root without its
  // trailing slash. A failed ASSERT leaves only this helper, and the calling test goes on.
  void write(const std::string& relative, const std::string& text) {
    const std::string path = root + relative;
    ASSERT_TRUE(fu.createDirectory(path.substr(0, path.rfind('/'))));
    ASSERT_TRUE(fu.writeStringToFile(text, path));
  }

  FileUtils& fu = FileUtils::getInstance();
  // Declared before dir, so it is destroyed after dir, and after TearDown has run with the test's
  // settings.
  kri_test::FileUtilsScope savedSettings;
  kri_test::TempDir dir{"kri-file-utils"};
  // Must stay below dir: members are initialised in declaration order, and this one is read from
  // dir.
  const std::string root = dir.folder();
};

TEST_F(FileUtilsTest, RelativeSearchPathsResolveAgainstTheRootWhichStaysLast) {
  // Shows three kinds of entry: relative ones get the root in front, an absolute one stays where
  // it points, and a missing trailing slash is added. The root was not listed, so it is appended.
  fu.setSearchPaths({"res", "/abs/folder", "lang/"});
  EXPECT_EQ(fu.getSearchPaths(), (std::vector<std::string>{root + "res/", "/abs/folder/", root + "lang/", root}));
  // The true flag puts the new entry first. "res/" on the next line resolves to the same folder as
  // the earlier "res", so it adds nothing.
  fu.addSearchPath("front", true);
  fu.addSearchPath("res/");  // already present
  EXPECT_EQ(fu.getSearchPaths(),
            (std::vector<std::string>{root + "front/", root + "res/", "/abs/folder/", root + "lang/", root}));
  // A list that names the root keeps it at that position and gets no second copy at the end, so
  // here files in the root win over those in res.
  fu.setSearchPaths({root, "res"});
  EXPECT_EQ(fu.getSearchPaths(), (std::vector<std::string>{root, root + "res/"}));
}

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheFileWins) {
  write("lang/en/title.png", "english");
  write("res/title.png", "default");
  write("res/only_default.png", "default only");
  write("at_root.txt", "root");
  fu.setSearchPaths({"lang/en", "res"});

  EXPECT_EQ(fu.fullPathForFilename("title.png"), root + "lang/en/title.png");
  EXPECT_EQ(fu.getStringFromFile("title.png"), "english");
  EXPECT_EQ(fu.getStringFromFile("only_default.png"), "default only");
  EXPECT_EQ(fu.getStringFromFile("at_root.txt"), "root");
  EXPECT_EQ(fu.fullPathForFilename("missing.png"), "");
  EXPECT_EQ(fu.fullPathForFilename(""), "");
  // An absolute path comes back unchanged even though no such file exists, so a non-empty answer
  // does not prove existence.
  EXPECT_EQ(fu.fullPathForFilename("/no/such/abs.png"), "/no/such/abs.png");
  // A folder of that name is not a file.
  EXPECT_EQ(fu.fullPathForFilename("lang"), "");
}

TEST_F(FileUtilsTest, CachedLookupsHoldUntilPurged) {
  write("res/a.png", "res");
  fu.setSearchPaths({"lang", "res"});
  EXPECT_EQ(fu.fullPathForFilename("a.png"), root + "res/a.png");

  write("lang/a.png", "lang");
  // The first lookup was cached, so the new file in lang stays hidden although lang is searched
  // first. Code that adds files at run time has to purge before an override is seen.
  EXPECT_EQ(fu.fullPathForFilename("a.png"), root + "res/a.png");
  fu.purgeCachedEntries();
  EXPECT_EQ(fu.fullPathForFilename("a.png"), root + "lang/a.png");

  // Changing the search paths forgets the cache as well.
  fu.setSearchPaths({"res"});
  EXPECT_EQ(fu.fullPathForFilename("a.png"), root + "res/a.png");
  fu.addSearchPath("lang", true);
  EXPECT_EQ(fu.fullPathForFilename("a.png"), root + "lang/a.png");
}

TEST_F(FileUtilsTest, WritablePathOverrideEndsWithSlash) {
  fu.setWritablePath(root + "save");
  EXPECT_EQ(fu.getWritablePath(), root + "save/");
  // A path that already ends in a slash does not get a second one.
  fu.setWritablePath(root);
  EXPECT_EQ(fu.getWritablePath(), root);
}

TEST_F(FileUtilsTest, ReadWriteRenameAndRemoveFiles) {
  const std::string path = root + "data.bin";
  // The leading 0 and the 255 catch text handling that would cut the content short or alter it.
  const unsigned char bytes[] = {0, 1, 2, 255};
  EXPECT_TRUE(fu.writeDataToFile(Data(bytes, sizeof(bytes)), path));
  EXPECT_TRUE(fu.isFileExist(path));
  EXPECT_EQ(fu.getFileSize(path), 4);
  EXPECT_EQ(fu.getDataFromFile(path), Data(bytes, sizeof(bytes)));

  // A rewrite replaces the content whole and leaves no temporary file behind.
  EXPECT_TRUE(fu.writeStringToFile("xy", path));
  EXPECT_EQ(fu.getStringFromFile(path), "xy");
  EXPECT_EQ(fu.listFiles(root), std::vector<std::string>{path});

  EXPECT_TRUE(fu.writeStringToFile("", root + "empty.txt"));
  // An empty file and a missing one both read as null Data; the size tells them apart, 0 here and
  // -1 for a missing file.
  EXPECT_EQ(fu.getFileSize(root + "empty.txt"), 0);
  EXPECT_TRUE(fu.getDataFromFile(root + "empty.txt").isNull());

  EXPECT_TRUE(fu.writeStringToFile("old", root + "target.txt"));
  // The target already holds "old", so this also checks that a rename replaces an existing file.
  EXPECT_TRUE(fu.renameFile(path, root + "target.txt"));
  EXPECT_FALSE(fu.isFileExist(path));
  EXPECT_EQ(fu.getStringFromFile(root + "target.txt"), "xy");

  EXPECT_TRUE(fu.removeFile(root + "target.txt"));
  EXPECT_FALSE(fu.isFileExist(root + "target.txt"));
  EXPECT_FALSE(fu.removeFile(root + "target.txt"));
}

TEST_F(FileUtilsTest, MissingFilesAnswerEmptyWithoutFailing) {
  const std::string missing = root + "nope/missing.txt";
  EXPECT_FALSE(fu.isFileExist(missing));
  EXPECT_FALSE(fu.isFileExist("missing.txt"));
  EXPECT_EQ(fu.getFileSize(missing), -1);
  EXPECT_EQ(fu.getFileSize(root), -1);
  EXPECT_TRUE(fu.getDataFromFile(missing).isNull());
  EXPECT_TRUE(fu.getDataFromFile(root).isNull());
  EXPECT_EQ(fu.getStringFromFile("missing.txt"), "");
  EXPECT_TRUE(fu.getValueMapFromFile("missing.plist").empty());
  EXPECT_TRUE(fu.listFiles(root + "nope").empty());
  EXPECT_FALSE(fu.renameFile(missing, root + "x"));
  // Writing into a missing folder fails without creating anything.
  EXPECT_FALSE(fu.writeStringToFile("x", missing));
  EXPECT_FALSE(fu.isDirectoryExist(root + "nope"));
  // The trailing slash leaves no file name to write to.
  EXPECT_FALSE(fu.writeStringToFile("x", root + "folder/"));
}

TEST_F(FileUtilsTest, FoldersAreCreatedWithParentsListedAndRemovedWhole) {
  EXPECT_TRUE(fu.createDirectory(root + "a/b/c"));
  EXPECT_TRUE(fu.createDirectory(root + "a/b/c"));  // already there
  EXPECT_TRUE(fu.isDirectoryExist(root + "a/b/c"));
  EXPECT_TRUE(fu.isDirectoryExist("a/b"));  // relative: through the search paths
  EXPECT_FALSE(fu.isDirectoryExist("a/x"));
  EXPECT_TRUE(fu.writeStringToFile("f", root + "a/file.txt"));
  EXPECT_FALSE(fu.isDirectoryExist(root + "a/file.txt"));
  // Fails because a/file.txt is a file, so no folder can be created below it.
  EXPECT_FALSE(fu.createDirectory(root + "a/file.txt/sub"));

  // Folders are listed with a trailing slash and files without one. The comparison also fixes the
  // order of the entries.
  EXPECT_EQ(fu.listFiles(root + "a"), (std::vector<std::string>{root + "a/b/", root + "a/file.txt"}));
  EXPECT_FALSE(fu.removeFile(root + "a/b"));              // not a file
  EXPECT_FALSE(fu.removeDirectory(root + "a/file.txt"));  // not a folder
  EXPECT_TRUE(fu.removeDirectory(root + "a/"));
  EXPECT_FALSE(fu.isDirectoryExist(root + "a"));
  EXPECT_FALSE(fu.removeDirectory(root + "a"));
}

TEST_F(FileUtilsTest, RemovingAFolderDoesNotFollowLinksOutOfIt) {
  EXPECT_TRUE(fu.createDirectory(root + "outside"));
  EXPECT_TRUE(fu.writeStringToFile("keep", root + "outside/precious.txt"));
  EXPECT_TRUE(fu.createDirectory(root + "doomed"));
  // Asserted rather than expected, because without the link the removal below would prove nothing
  // about following it.
  ASSERT_EQ(symlink((root + "outside").c_str(), (root + "doomed/link").c_str()), 0);
  EXPECT_TRUE(fu.removeDirectory(root + "doomed"));
  EXPECT_EQ(fu.getStringFromFile(root + "outside/precious.txt"), "keep");
}

TEST_F(FileUtilsTest, PropertyListFilesRoundTripThroughSearchPaths) {
  ValueMap map{{"name", Value("hero")}, {"hp", Value(30)}};
  ASSERT_TRUE(fu.createDirectory(root + "res"));
  EXPECT_TRUE(fu.writeValueMapToFile(map, root + "res/hero.plist"));
  EXPECT_TRUE(fu.writeValueVectorToFile({Value(1), Value("b")}, root + "res/list.plist"));
  fu.setSearchPaths({"res"});
  EXPECT_EQ(fu.getValueMapFromFile("hero.plist"), map);
  EXPECT_EQ(fu.getValueVectorFromFile("list.plist"), (brio::ValueVector{Value(1), Value("b")}));
  // The file is found but its root is a dict, so reading it as an array gives an empty vector.
  EXPECT_TRUE(fu.getValueVectorFromFile("hero.plist").empty());
}

TEST_F(FileUtilsTest, LookupsAndSearchPathChangesFromManyThreadsAreSafe) {
  write("res/a.png", "a");
  fu.setSearchPaths({"res"});
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      for (int i = 0; i < 300; ++i) {
        const std::string full = fu.fullPathForFilename("a.png");
        // A reader may get an empty answer or the right path while the paths change; a mixed or
        // partial string would be a failure.
        EXPECT_TRUE(full.empty() || full == root + "res/a.png");
      }
    });
  }
  for (int i = 0; i < 300; ++i) {
    // The names cycle through extra0, extra1 and extra2, so from the fourth round on the calls
    // name folders already added. No such folder exists on disk, so a.png can only be found in
    // res.
    fu.addSearchPath("extra" + std::to_string(i % 3), i % 2 == 0);
    fu.purgeCachedEntries();
  }
  // The readers capture locals by reference, so they must be joined before the test returns.
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(fu.fullPathForFilename("a.png"), root + "res/a.png");
}

}  // namespace
