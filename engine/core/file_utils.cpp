/*
 * Turns resource names into full paths and reads, writes, lists and removes files through POSIX
 * calls and std::filesystem. A relative name is tried under each search path in order, and hits
 * are remembered until the paths change or the cache is purged. Reads go through that lookup,
 * while writes use the path they are given. The text and plist variants are thin layers over one
 * binary read and one binary write. Helpers whose names end in Locked expect the caller to hold
 * m_mutex, which is not recursive.
 */
#include "engine/core/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/plist.h"

namespace brio {

namespace fs = std::filesystem;

namespace {

const char* const kTag = "FileUtils";

std::string withTrailingSlash(std::string path) {
  // An empty path becomes "/". One that already ends with "/" is unchanged, so applying this twice
  // is harmless.
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string currentDirectory() {
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  // The error_code overload avoids an exception when the current directory cannot be determined,
  // for example because it was deleted; "/" then keeps the result absolute.
  return withTrailingSlash(ec ? std::string("/") : cwd.string());
}

bool isRegularFile(const std::string& path) {
  struct stat info;
  // stat follows symbolic links, so a link to a regular file counts as one. A path that is missing
  // or cannot be examined answers false.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// $XDG_DATA_HOME/kri/ when that is an absolute path, else ~/.local/share/kri/, else a folder under /tmp.
std::string defaultWritablePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty or relative value is passed over because the result must be absolute. Both /data and
  // /data/ give /data/kri/.
  if (xdg != nullptr && xdg[0] == '/') return withTrailingSlash(xdg) + "kri/";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return withTrailingSlash(home) + ".local/share/kri/";
  // The user id gives each user a different folder name under the shared /tmp.
  return "/tmp/kri-" + std::to_string(::getuid()) + "/";
}

bool writeAll(int fd, const unsigned char* bytes, std::size_t size) {
  // write may take fewer bytes than asked, so the loop moves past what was taken: of 10 bytes with
  // 4 written, 6 remain. A size of 0 succeeds without a call.
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    // A signal interrupted the call before any byte was written, so the same range is tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Name of a fresh temporary file beside target, unique within this process and across processes.
std::string temporaryNameBeside(const std::string& target) {
  // Atomic because writers on several threads come here without a lock. In process 42, the first
  // name made for /a/b is /a/b.tmp-42-0.
  static std::atomic<unsigned> counter{0};
  return target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

FileUtils& FileUtils::getInstance() {
  // Initialisation of a function-local static is thread-safe, so simultaneous first calls still
  // build one instance.
  static FileUtils instance;
  return instance;
}

FileUtils::FileUtils() : m_resourceRoot(currentDirectory()) {}

// --- Search paths -------------------------------------------------------------------------------------------

std::string FileUtils::resolveLocked(const std::string& path) const {
  if (isAbsolutePath(path)) return withTrailingSlash(path);
  return withTrailingSlash(m_resourceRoot + path);
}

std::vector<std::string> FileUtils::resolvedSearchPathsLocked() const {
  std::vector<std::string> resolved;
  for (const std::string& path : m_searchPaths) {
    std::string full = resolveLocked(path);
    // Compares resolved forms: with root /app/, the entries data/ and /app/data/ are the same
    // folder, and the earlier position wins.
    if (std::find(resolved.begin(), resolved.end(), full) == resolved.end()) resolved.push_back(std::move(full));
  }
  if (std::find(resolved.begin(), resolved.end(), m_resourceRoot) == resolved.end()) {
    resolved.push_back(m_resourceRoot);
  }
  return resolved;
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return resolvedSearchPathsLocked();
}

std::vector<std::string> FileUtils::getOriginalSearchPaths() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_searchPaths;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_searchPaths.clear();
  // Stored unresolved, so that relative entries follow a later change of the resource root.
  for (const std::string& path : paths) m_searchPaths.push_back(withTrailingSlash(path));
  m_fullPathCache.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const std::string full = resolveLocked(path);
  // An entry already present keeps its position, even when front is true.
  const bool present = std::any_of(m_searchPaths.begin(), m_searchPaths.end(),
                                   [&](const std::string& existing) { return resolveLocked(existing) == full; });
  if (present) return;
  const std::string entry = withTrailingSlash(path);
  if (front) {
    m_searchPaths.insert(m_searchPaths.begin(), entry);
  } else {
    m_searchPaths.push_back(entry);
  }
  m_fullPathCache.clear();
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A relative root is joined to the process's current directory at this moment, not to the
  // previous root.
  m_resourceRoot = isAbsolutePath(path) ? withTrailingSlash(path) : withTrailingSlash(currentDirectory() + path);
  m_fullPathCache.clear();
}

std::string FileUtils::getDefaultResourceRootPath() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_resourceRoot;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
  if (filename.empty()) return std::string();
  if (isAbsolutePath(filename)) return filename;
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto cached = m_fullPathCache.find(filename);
  // A hit is returned without looking at the disk, so a file deleted since then still resolves
  // until the cache is cleared.
  if (cached != m_fullPathCache.end()) return cached->second;
  for (const std::string& searchPath : resolvedSearchPathsLocked()) {
    std::string candidate = searchPath + filename;
    if (isRegularFile(candidate)) {
      m_fullPathCache.emplace(filename, candidate);
      return candidate;
    }
  }
  // Misses are not cached, so a file created later is found on the next call without a purge.
  return std::string();
}

void FileUtils::purgeCachedEntries() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_fullPathCache.clear();
}

// --- Writable folder ----------------------------------------------------------------------------------------

std::string FileUtils::getWritablePath() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Empty means unset: the default is worked out and its folder created once, and later calls
  // return the stored string. If creation fails, the path is still kept and returned.
  if (m_writablePath.empty()) {
    m_writablePath = defaultWritablePath();
    std::error_code ec;
    fs::create_directories(m_writablePath, ec);
    if (ec) log(LogLevel::Warn, kTag, "cannot create writable folder %s", m_writablePath.c_str());
  }
  return m_writablePath;
}

std::string FileUtils::getDefaultWritablePath() { return defaultWritablePath(); }

void FileUtils::setWritablePath(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_writablePath = path.empty() ? std::string() : withTrailingSlash(path);
}

// --- Queries ------------------------------------------------------------------------------------------------

bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool FileUtils::isFileExist(const std::string& filename) const {
  // Absolute names need this direct test because fullPathForFilename returns them without checking
  // the disk.
  if (isAbsolutePath(filename)) return isRegularFile(filename);
  return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
  if (dirPath.empty()) return false;
  if (isAbsolutePath(dirPath)) return isDirectory(dirPath);
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto paths = resolvedSearchPathsLocked();
  // Asks the disk on each call, since the path cache holds only files.
  return std::any_of(paths.begin(), paths.end(), [&](const std::string& p) { return isDirectory(p + dirPath); });
}

std::int64_t FileUtils::getFileSize(const std::string& filename) const {
  const std::string full = fullPathForFilename(filename);
  struct stat info;
  // An absolute name comes back unchecked and a cached one may be out of date, so existence and
  // file type are tested here.
  if (full.empty() || ::stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
  std::vector<std::string> entries;
  std::error_code ec;
  fs::directory_iterator it(dirPath, ec);
  const std::string base = withTrailingSlash(dirPath);
  // Errors arrive in ec instead of as exceptions; a folder that cannot be opened skips the loop
  // and gives an empty list.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string path = base + it->path().filename().string();
    if (it->is_directory(ec)) path += '/';
    entries.push_back(std::move(path));
  }
  // Directory iteration order is unspecified, so sorting makes the result repeatable.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// --- Reads --------------------------------------------------------------------------------------------------

Data FileUtils::getDataFromFile(const std::string& filename) const {
  const std::string full = fullPathForFilename(filename);
  // Keeps out folders, which fopen can open for reading on Linux, and pipes, where the read could
  // block.
  if (full.empty() || !isRegularFile(full)) return Data();
  std::FILE* file = std::fopen(full.c_str(), "rb");
  if (file == nullptr) return Data();
  std::string bytes;
  char buffer[64 * 1024];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.append(buffer, got);
  // fread returns 0 both at the end and on an error. ferror tells them apart, and must be asked
  // before fclose, so that a partial read is not returned as the whole file.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    log(LogLevel::Warn, kTag, "read error in %s", full.c_str());
    return Data();
  }
  return Data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
  return getDataFromFile(filename).toString();
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
  const std::string text = getStringFromFile(filename);
  // Missing and empty files both give an empty map without reaching the parser.
  return text.empty() ? ValueMap() : plist::parseValueMap(text);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
  const std::string text = getStringFromFile(filename);
  return text.empty() ? ValueVector() : plist::parseValueVector(text);
}

// --- Writes -------------------------------------------------------------------------------------------------

bool FileUtils::writeDataToFile(const void* bytes, std::size_t size, const std::string& fullPath) const {
  // A null pointer is accepted with size 0, which produces an empty file. A trailing "/" names a
  // folder and is refused before the disk is touched.
  if (fullPath.empty() || fullPath.back() == '/' || (bytes == nullptr && size > 0)) return false;
  // Being in the target's folder keeps both names on one file system, which rename needs to
  // replace the target in one step.
  const std::string temporary = temporaryNameBeside(fullPath);
  // O_EXCL makes the call fail if the name is taken, so no existing file is overwritten; O_CLOEXEC
  // closes the descriptor when the process runs exec.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    log(LogLevel::Warn, kTag, "cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
    return false;
  }
  // No fsync: the rename already protects against a killed process, and a sync per save would cost frames.
  const bool written = writeAll(fd, static_cast<const unsigned char*>(bytes), size);
  // close can report a delayed write error, so its result counts as part of the write.
  const bool closed = ::close(fd) == 0;
  // The tests run left to right, so the rename is reached only after a complete write and a good
  // close; otherwise the target keeps its old content.
  if (!written || !closed || std::rename(temporary.c_str(), fullPath.c_str()) != 0) {
    log(LogLevel::Warn, kTag, "cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) const {
  return writeDataToFile(data.getBytes(), data.getSize(), fullPath);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
  return writeDataToFile(text.data(), text.size(), fullPath);
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const {
  return writeStringToFile(plist::writeValueMap(map), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vector, const std::string& fullPath) const {
  return writeStringToFile(plist::writeValueVector(vector), fullPath);
}

// --- Files and folders --------------------------------------------------------------------------------------

bool FileUtils::createDirectory(const std::string& dirPath) const {
  if (dirPath.empty()) return false;
  std::error_code ec;
  fs::create_directories(dirPath, ec);
  // The answer comes from the disk, not from ec: a folder that already existed gives true, a
  // regular file of that name gives false.
  return isDirectory(dirPath);
}

bool FileUtils::removeFile(const std::string& fullPath) const {
  std::error_code ec;
  // Does not follow links, so a link to a folder is treated as a link and can be removed, leaving
  // the folder in place.
  const fs::file_status status = fs::symlink_status(fullPath, ec);
  if (ec || fs::is_directory(status)) return false;
  return fs::remove(fullPath, ec) && !ec;
}

bool FileUtils::removeDirectory(const std::string& dirPath) const {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(dirPath, ec);
  // Refuses a missing path, a plain file and a symbolic link, even one that points to a folder.
  if (ec || !fs::is_directory(status)) return false;
  fs::remove_all(dirPath, ec);
  // Looks at the path again, so true means that nothing of that name remains.
  return !ec && !fs::exists(fs::symlink_status(dirPath, ec));
}

bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) const {
  if (oldFullPath.empty() || newFullPath.empty()) return false;
  // rename cannot move between file systems; such a move returns false and leaves the source where
  // it was.
  return std::rename(oldFullPath.c_str(), newFullPath.c_str()) == 0;
}

}  // namespace brio
