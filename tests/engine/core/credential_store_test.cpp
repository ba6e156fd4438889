#include "engine/core/credential_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/core/file_utils.h"
#include "support/file_bytes.h"
#include "support/file_utils_scope.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using brio::CredentialStore;

// Each test has a fresh writable folder; the file utilities' settings come back afterwards.
class CredentialStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { brio::FileUtils::getInstance().setWritablePath(m_dir.folder()); }

  static CredentialStore& store() { return CredentialStore::getInstance(); }
  static mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
  }

  const kri_test::FileUtilsScope m_files;  // goes after the folder
  const kri_test::TempDir m_dir{"kri-credentials"};
};

TEST_F(CredentialStoreTest, SecretsAreKeptOwnerOnlyAndReplacedWhole) {
  EXPECT_EQ(store().get("token"), "");
  ASSERT_TRUE(store().put("token", "first secret"));
  ASSERT_TRUE(store().put("token", "second"));
  EXPECT_EQ(store().get("token"), "second");
  EXPECT_EQ(CredentialStore::folder(), m_dir.folder() + "credentials/");
  EXPECT_EQ(modeOf(CredentialStore::folder()), 0700u);
  EXPECT_EQ(modeOf(CredentialStore::folder() + "token"), 0600u);
  EXPECT_EQ(kri_test::readFile(CredentialStore::folder() + "token"), "second");
  for (const auto& entry : std::filesystem::directory_iterator(CredentialStore::folder())) {
    EXPECT_EQ(entry.path().filename(), "token") << "no temporary file stays";
  }

  const std::string binary("a\0b\n\xff", 5);
  ASSERT_TRUE(store().put("binary", binary));
  EXPECT_EQ(store().get("binary"), binary);

  EXPECT_TRUE(store().put("token", ""));
  EXPECT_EQ(store().get("token"), "");
  EXPECT_FALSE(std::filesystem::exists(CredentialStore::folder() + "token")) << "an empty secret removes the entry";
  EXPECT_TRUE(store().remove("token")) << "nothing left is a success";
}

TEST_F(CredentialStoreTest, AnOpenFolderIsClosedToOthersBeforeAWrite) {
  ASSERT_TRUE(std::filesystem::create_directory(CredentialStore::folder()));
  ::chmod(CredentialStore::folder().c_str(), 0755);
  ASSERT_TRUE(store().put("token", "x"));
  EXPECT_EQ(modeOf(CredentialStore::folder()), 0700u);
}

TEST_F(CredentialStoreTest, NamesThatCouldLeaveTheFolderAreRefused) {
  const std::string names[] = {
      "", ".", "..", "../x", "a/b", ".hidden", "a b", std::string(65, 'n'), std::string("a\0b", 3)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const kri_test::LogCapture log;
    EXPECT_FALSE(store().put(name, "secret"));
    EXPECT_EQ(store().get(name), "");
    EXPECT_FALSE(store().remove(name));
    EXPECT_EQ(log.count({"CredentialStore: refused an entry name"}), 3);
  }
  EXPECT_FALSE(std::filesystem::exists(CredentialStore::folder()));
  EXPECT_TRUE(CredentialStore::isUsableName("_LM_LI"));
  EXPECT_TRUE(CredentialStore::isUsableName(std::string(64, 'n')));
}

TEST_F(CredentialStoreTest, AFailedWriteKeepsTheEarlierSecretAndNeverLogsTheSecret) {
  ASSERT_TRUE(store().put("token", "kept"));
  // A folder where the temporary file goes: the write cannot start, whoever runs the test.
  ASSERT_TRUE(std::filesystem::create_directory(CredentialStore::folder() + "token.~tmp"));
  const kri_test::LogCapture log;
  EXPECT_FALSE(store().put("token", "never-logged"));
  EXPECT_EQ(store().get("token"), "kept");
  EXPECT_EQ(log.count({"CredentialStore: cannot store the entry token"}), 1);
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("never-logged"), std::string::npos) << line;
}

}  // namespace
