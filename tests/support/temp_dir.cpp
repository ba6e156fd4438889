/*
 * Makes a folder with a new random name under the system's temporary folder and deletes its whole
 * tree in the destructor. Making it throws on failure, since no test can go on without its folder.
 * Failures after that, in makeFolder or in the removal, are added to the running test instead, and
 * the code carries on.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

#include "support/file_bytes.h"

namespace kri_test {
namespace {

namespace fs = std::filesystem;

// Names tried before giving up; another process taking each of them in turn is not a case worth more.
constexpr int kAttempts = 32;

fs::path systemTempFolder() {
  std::error_code error;
  // This also reports an error when the folder is missing or is no directory, so a bad $TMPDIR is
  // told here by name.
  const fs::path folder = fs::temp_directory_path(error);
  if (error) {
    const char* variable = std::getenv("TMPDIR");
    const std::string named = variable != nullptr ? std::string("$TMPDIR ") + variable : std::string("/tmp");
    throw std::runtime_error("the system temporary folder " + named + " cannot be used: " + error.message());
  }
  // Made absolute so that a relative $TMPDIR still names the same folder after a change of working
  // directory.
  return fs::absolute(folder);
}

std::string uniqueName(const std::string& prefix, std::mt19937_64& random) {
  static const char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name = prefix + "-" + std::to_string(::getpid()) + "-";
  // sizeof counts the closing NUL, hence the - 1: 36 letters, and 36^8 (about 2.8 trillion)
  // endings for one prefix and process.
  for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof(kLetters) - 1)];
  return name;
}

// Makes a new folder (create_directory makes it or finds the name taken, never both) readable by its owner only.
std::string makeUniqueFolder(const std::string& prefix) {
  const fs::path parent = systemTempFolder();
  std::mt19937_64 random(std::random_device{}());
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const fs::path candidate = parent / uniqueName(prefix, random);
    std::error_code error;
    // False without an error means a folder of that name is already there: the loop tries another
    // name. A real error ends the search at once.
    if (fs::create_directory(candidate, error)) {
      fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, error);
      return candidate.string();
    }
    if (error) {
      throw std::runtime_error("cannot make a temporary folder " + candidate.string() + ": " + error.message());
    }
  }
  throw std::runtime_error("cannot make a temporary folder under " + parent.string() + ": every name tried is taken");
}

}  // namespace

TempDir::TempDir(const std::string& prefix) : m_path(makeUniqueFolder(prefix)) {}

TempDir::~TempDir() {
  std::error_code error;
  // The error_code form keeps the destructor from throwing. A folder the test has already removed
  // itself is no error.
  fs::remove_all(m_path, error);
  if (error) ADD_FAILURE() << "cannot remove the temporary folder " << m_path << ": " << error.message();
}

std::string TempDir::write(const std::string& relative, const std::string& bytes) const {
  const std::string full = file(relative);
  writeFile(full, bytes);
  return full;
}

std::string TempDir::makeFolder(const std::string& relative) const {
  const std::string full = file(relative);
  std::error_code error;
  // Folders that exist already are no error, so calling this twice is fine.
  fs::create_directories(full, error);
  if (error) ADD_FAILURE() << "cannot make the folder " << full << ": " << error.message();
  return full + "/";
}

}  // namespace kri_test
