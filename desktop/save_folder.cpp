/*
 * Settles where saves go: the option or the engine's default is made into a folder, tried with a
 * real write, and handed to the engine whatever the result. An empty string means success all the
 * way up, so each failure returns its reason as text.
 */
#include "save_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/file_utils.h"
#include "host_options.h"

namespace kri {

namespace {

std::string probeWrite(const std::string& folder) {
  // back() needs a non-empty folder, which prepareSaveFolder has checked.
  std::string name = folder + (folder.back() == '/' ? "" : "/") + ".kri-probe-XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return std::string("cannot write in it (") + std::strerror(errno) + ")";
  const bool written = ::write(fd, "k", 1) == 1;
  // Kept now because close() and unlink() may overwrite errno before the message is built.
  const int writeError = errno;
  ::close(fd);
  ::unlink(name.c_str());
  return written ? std::string() : std::string("cannot write in it (") + std::strerror(writeError) + ")";
}

}  // namespace

std::string prepareSaveFolder(const std::string& folder) {
  if (folder.empty()) return "no folder given";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot make it (" + ec.message() + ")";
  if (!std::filesystem::is_directory(folder, ec)) return "it is not a folder";
  return probeWrite(folder);
}

std::string useSaveFolder(const std::string& option) {
  const std::string folder = option.empty() ? brio::FileUtils::getDefaultWritablePath() : commandLinePath(option);
  const std::string problem = prepareSaveFolder(folder);
  brio::FileUtils::getInstance().setWritablePath(folder);
  return problem.empty() ? problem : "saves will not be kept: the save folder " + folder + ": " + problem;
}

}  // namespace kri
