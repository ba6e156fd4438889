/*
 * Reads and writes whole files in binary mode. Failures go through ADD_FAILURE, which marks the
 * running test as failed but does not end it, so the caller goes on.
 */
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kri_test {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    ADD_FAILURE() << "cannot read " << path;
    return "";
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error) {
    ADD_FAILURE() << "cannot make the folders of " << path << ": " << error.message();
    return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the check below also sees an error that appears only
  // then, such as a full disk.
  out.close();
  if (out.fail()) ADD_FAILURE() << "cannot write " << path;
}

}  // namespace kri_test
