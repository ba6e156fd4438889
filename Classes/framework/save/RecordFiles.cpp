#include "framework/save/RecordFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/file_utils.h"

namespace {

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

bool RecordFiles::replace(const std::string& target, const std::string& bytes, bool syncFolder) {
  const std::string temp = target + kTempSuffix;
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (!finishTemp(file, temp, target, ok)) return false;
  if (syncFolder) syncFolderOf(target);
  return true;
}

bool RecordFiles::finishTemp(std::FILE* file, const std::string& temp, const std::string& target, bool ok) {
  ok = ok && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

void RecordFiles::syncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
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
