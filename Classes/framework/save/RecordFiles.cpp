#include "framework/save/RecordFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/file_utils.h"

namespace {

// Writes all of bytes to fd (a write may take fewer bytes, or be interrupted before it takes any).
bool writeAll(int fd, const std::string& bytes) {
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, next, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    next += n;
    left -= std::size_t(n);
  }
  return true;
}

// Flushes the data of fd to disk, with the size and blocks needed to read it back; not the times, which nothing
// reads.
bool syncData(int fd) { return ::fdatasync(fd) == 0; }

// Renames temp over target after ok steps; removes temp otherwise. True when target now holds temp's bytes.
bool renameOver(const std::string& temp, const std::string& target, bool ok) {
  ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// Appends the rest of the file to out; false on a read error.
bool appendAll(std::FILE* file, std::string& out) {
  char buffer[8192];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, n);
  return std::ferror(file) == 0;
}

}  // namespace

bool RecordFiles::read(const std::string& path, std::string& out) {
  out.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  const bool ok = appendAll(file, out);
  std::fclose(file);
  if (!ok) out.clear();
  return ok;
}

bool RecordFiles::isRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The fewest calls that keep target whole across a kill or a power cut: no stdio buffer (and its fstat), no stat
// of target (the rename replaces whatever is there), and fdatasync rather than fsync.
bool RecordFiles::replace(const std::string& target, const std::string& bytes, bool syncFolder) {
  const std::string temp = target + kTempSuffix;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes) && syncData(fd);
  ok = ::close(fd) == 0 && ok;
  if (!renameOver(temp, target, ok)) return false;
  if (syncFolder) syncFolderOf(target);
  return true;
}

bool RecordFiles::finishTemp(std::FILE* file, const std::string& temp, const std::string& target, bool ok) {
  ok = ok && std::fflush(file) == 0 && syncData(::fileno(file));
  ok = std::fclose(file) == 0 && ok;
  return renameOver(temp, target, ok);
}

void RecordFiles::syncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void RecordFiles::removeStrayTemps(const std::string& folder) {
  brio::FileUtils& files = brio::FileUtils::getInstance();
  for (const std::string& entry : files.listFiles(folder)) {
    if (endsWith(entry, kTempSuffix)) files.removeFile(entry);
  }
}

bool RecordFiles::endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
