/*
 * Keeps each secret in its own file, named after the entry, inside one private folder. Names are
 * checked before a path is built from them, and they cannot contain a slash. Writes go to a
 * temporary file that is renamed over the entry, and the folder is then synced so that the change
 * of name reaches the disk too. One mutex covers the file work of put, get and remove.
 */
#include "engine/core/credential_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace brio {
namespace {

constexpr const char* kTag = "CredentialStore";
// '~' is not a name character, so no entry can share a path with another entry's temporary file.
constexpr const char* kTempSuffix = ".~tmp";
constexpr std::size_t kMaxNameLength = 64;
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

bool isNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

// write may accept only part of the bytes or be interrupted by a signal, so this loops from where
// the last call stopped.
bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

bool readAll(int fd, std::string& out) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    out.append(buffer, static_cast<std::size_t>(got));
  }
}

// Best effort: a failure here is not reported, and put still returns true.
void syncFolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool refuse(const std::string& name) {
  log(LogLevel::Warn, kTag, "refused an entry name of %zu bytes", name.size());
  return false;
}

}  // namespace

CredentialStore& CredentialStore::getInstance() {
  static CredentialStore store;
  return store;
}

bool CredentialStore::isUsableName(const std::string& name) {
  // Ruling out a leading dot also rules out "." and "..".
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
  for (const char c : name) {
    if (!isNameChar(c)) return false;
  }
  return true;
}

std::string CredentialStore::folder() { return FileUtils::getInstance().getWritablePath() + kFolderName + "/"; }

bool CredentialStore::prepareFolder(const std::string& path) {
  if (::mkdir(path.c_str(), kFolderMode) != 0 && errno != EEXIST) return false;
  struct stat info;
  // A folder that already exists is accepted only if it belongs to the effective user.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
  return (info.st_mode & 0777) == kFolderMode || ::chmod(path.c_str(), kFolderMode) == 0;
}

// The temporary file is made owner-only before a byte is written, and fsynced before the rename: a secret is
// written rarely, and a lost token would sign the player out.
bool CredentialStore::writeOwnerOnly(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + kTempSuffix;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kFileMode);
  if (fd < 0) return false;
  // The mode given to open counts only when the file is created; fchmod also narrows a leftover
  // temporary file.
  const bool written = ::fchmod(fd, kFileMode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
  // close can report a late write error, so its result is checked before the rename.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool CredentialStore::put(const std::string& name, const std::string& secret) {
  if (!isUsableName(name)) return refuse(name);
  // Must come before the lock: remove takes the same non-recursive mutex.
  if (secret.empty()) return remove(name);
  const std::lock_guard<std::mutex> lock(m_mutex);
  const std::string where = folder();
  if (!prepareFolder(where) || !writeOwnerOnly(where + name, secret)) {
    log(LogLevel::Warn, kTag, "cannot store the entry %s: %s", name.c_str(), std::strerror(errno));
    return false;
  }
  syncFolder(where);
  return true;
}

std::string CredentialStore::get(const std::string& name) const {
  if (!isUsableName(name)) {
    refuse(name);
    return std::string();
  }
  const std::lock_guard<std::mutex> lock(m_mutex);
  const int fd = ::open((folder() + name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::string();
  std::string secret;
  const bool read = readAll(fd, secret);
  ::close(fd);
  // A partly read secret is dropped, not returned.
  return read ? secret : std::string();
}

bool CredentialStore::remove(const std::string& name) {
  if (!isUsableName(name)) return refuse(name);
  const std::lock_guard<std::mutex> lock(m_mutex);
  const std::string where = folder();
  // An entry that was never there counts as removed.
  const bool gone = ::unlink((where + name).c_str()) == 0 || errno == ENOENT;
  if (gone) syncFolder(where);
  return gone;
}

}  // namespace brio
