// A temporary folder of one test: made fresh and empty, removed with everything in it when the object goes.
#pragma once

#include <string>

namespace kri_test {

// "<system temp folder>/<prefix>-<pid>-<random>", owner-only. The system temp folder is $TMPDIR, else /tmp.
// There is no fall-back: when the folder cannot be made, the constructor throws std::runtime_error naming the
// folder and the reason, and GoogleTest fails the test (or the fixture) with that message. Removal uses
// std::filesystem::remove_all (links inside are removed, never followed); a removal that fails is reported as a
// test failure. Not copyable; one thread at a time.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "kri");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Absolute, without a trailing "/".
  const std::string& path() const { return m_path; }
  // path() followed by "/", as the file utilities take folders (search paths, the writable folder).
  std::string folder() const { return m_path + "/"; }
  // path() + "/" + relative (nothing is made).
  std::string file(const std::string& relative) const { return folder() + relative; }
  // Writes bytes to file(relative), making its folders first; returns that path. A failure fails the test.
  std::string write(const std::string& relative, const std::string& bytes) const;
  // Makes the folder file(relative) and those above it; returns it with a trailing "/", as folder() does. A failure
  // fails the test.
  std::string makeFolder(const std::string& relative) const;

 private:
  std::string m_path;
};

}  // namespace kri_test
