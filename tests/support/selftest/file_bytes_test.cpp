// Whole-file reads and writes keep every byte, and a file that is not there fails the test instead of reading empty.
#include "support/file_bytes.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace {

TEST(FileBytesTest, WritesMakeTheFoldersAndReplaceTheFileAndReadsKeepEveryByte) {
  const kri_test::TempDir dir("kri-selftest");
  const std::string path = dir.file("a/b/record.bin");
  const std::string bytes("\0\xff\r\n\x1a tail", 9);
  kri_test::writeFile(path, bytes);
  EXPECT_EQ(kri_test::readFile(path), bytes);
  kri_test::writeFile(path, "x");
  EXPECT_EQ(kri_test::readFile(path), "x") << "a shorter write leaves nothing of the longer file";
  kri_test::writeFile(path, "");
  EXPECT_EQ(kri_test::readFile(path), "");
  EXPECT_EQ(dir.makeFolder("c/d"), dir.file("c/d") + "/");
  EXPECT_EQ(dir.write("c/d/e.txt", "e"), dir.file("c/d/e.txt"));
}

// The statements of EXPECT_NONFATAL_FAILURE may not name locals: the folder and paths are reached through these.
const kri_test::TempDir* gDir = nullptr;
std::string gMissing;
std::string gUnderAFile;

TEST(FileBytesTest, AFileThatCannotBeReadOrWrittenFailsTheTestNamingIt) {
  const kri_test::TempDir dir("kri-selftest");
  gDir = &dir;
  gMissing = dir.file("missing.bin");
  gUnderAFile = dir.write("plain", "x") + "/inside.bin";
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(kri_test::readFile(gMissing), ""), "cannot read " + gMissing);
  EXPECT_NONFATAL_FAILURE(kri_test::writeFile(gUnderAFile, "y"), "cannot make the folders of " + gUnderAFile);
  EXPECT_NONFATAL_FAILURE(gDir->makeFolder("plain/sub"), "cannot make the folder");
}

}  // namespace
