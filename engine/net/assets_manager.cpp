/*
 * Brings a set of asset files up to a newer version and installs them in a storage folder.
 * update() fetches the version file, if the local manifest names one, then the full remote
 * manifest, and queues the files whose MD5 differs into a temporary folder. Each asset id moves
 * from m_pending to m_done or m_failed; once none is pending, finishAssetIfLast() installs the lot
 * or reports failure. m_state decides which downloader results are acted on. Progress and results
 * go out as events, and listeners may call back into the manager or release it.
 */
#include "engine/net/assets_manager.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace brio {
namespace {

constexpr const char* kTag = "AssetsManager";
constexpr const char* kCachedManifestName = "project.manifest";
constexpr const char* kDownloadFolderName = ".download/";

using Code = EventAssetsManager::EventCode;

struct DigestDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen() never reaches
// fclose().
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Lower-case hexadecimal MD5 of the file's bytes; "" when it cannot be read.
std::string fileMd5(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  std::unique_ptr<EVP_MD_CTX, DigestDeleter> context(EVP_MD_CTX_new());
  if (!file || !context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return "";
  unsigned char buffer[64 * 1024];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof(buffer), file.get())) > 0) {
    if (EVP_DigestUpdate(context.get(), buffer, read) != 1) return "";
  }
  // fread() returns 0 both at the end and on an error; without this test a partly read file would
  // get a digest.
  if (std::ferror(file.get())) return "";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return "";
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0x3a becomes "3" and then "a". The case matters, since
    // onFileDownloaded() compares the text exactly.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

// Percent-encodes every byte of a relative file name except unreserved characters and "/".
std::string encodePath(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned, because a negative char would give a negative index into kHex. A space
  // becomes "%20", and a two-byte UTF-8 letter becomes two escapes.
  for (unsigned char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Keeps the final slash: "ui/a.png" gives "ui/". With no slash, npos + 1 wraps to 0 and the result
// is empty.
std::string parentFolder(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

std::string resolveStoragePath(const std::string& storagePath) {
  if (storagePath.empty()) return "";
  std::string path = FileUtils::isAbsolutePath(storagePath) ? storagePath
                                                            : FileUtils::getInstance().getWritablePath() + storagePath;
  // Names are appended to this path without a separator, so it has to end in a slash. An empty
  // path was returned unchanged above, for init() to refuse.
  if (path.back() != '/') path += '/';
  return path;
}

}  // namespace

AssetsManager* AssetsManager::create(const std::string& manifestPath, const std::string& storagePath,
                                     const DownloaderHints& hints) {
  auto* manager = new AssetsManager(manifestPath, storagePath, hints);
  if (!manager->init()) {
    // A manager that failed init() has not been autoreleased yet, so it is deleted directly.
    delete manager;
    return nullptr;
  }
  manager->autorelease();
  return manager;
}

AssetsManager::AssetsManager(const std::string& manifestPath, const std::string& storagePath,
                             const DownloaderHints& hints)
    : m_manifestPath(manifestPath),
      m_storagePath(resolveStoragePath(storagePath)),
      m_downloader(std::make_unique<Downloader>(hints)) {
  static unsigned nextId = 0;
  // The counter gives each manager its own event name, so listeners of one do not receive the
  // events of another.
  m_eventName = "__brio_assets_manager_" + std::to_string(++nextId);
}

AssetsManager::~AssetsManager() = default;

bool AssetsManager::init() {
  // The empty path and the root are refused because destroyDownloadedVersion() removes this whole
  // folder.
  if (m_storagePath.empty() || m_storagePath == "/" || !FileUtils::getInstance().createDirectory(m_storagePath)) {
    log(LogLevel::Error, kTag, "cannot use the storage folder \"%s\"", m_storagePath.c_str());
    return false;
  }
  // The callbacks hold a plain this. A counted reference would form a cycle, as the manager owns
  // the downloader that stores them, and neither would be freed.
  m_downloader->onDataTaskSuccess = [this](const std::string&, const std::string& data) { onDataDownloaded(data); };
  m_downloader->onFileTaskSuccess = [this](const std::string& id, const std::string& path) {
    onFileDownloaded(id, path);
  };
  m_downloader->onTaskError = [this](const std::string& id, int code, const std::string& message) {
    onDownloadError(id, code, message);
  };
  // A manifest that cannot be loaded does not fail creation; update() reports it as
  // ErrorNoLocalManifest.
  loadLocalManifest();
  return true;
}

// The given manifest, or the downloaded version's when that one is not older.
void AssetsManager::loadLocalManifest() {
  const FileUtils& files = FileUtils::getInstance();
  std::string error;
  if (!m_packagedManifest.parse(files.getStringFromFile(m_manifestPath), Manifest::Kind::Full, &error)) {
    log(LogLevel::Warn, kTag, "local manifest \"%s\" not loaded: %s", m_manifestPath.c_str(), error.c_str());
  }
  // The packaged manifest is kept separately so that destroyDownloadedVersion() can return to it.
  m_localManifest = m_packagedManifest;
  const std::string cachedPath = m_storagePath + kCachedManifestName;
  if (!m_packagedManifest.isLoaded() || !files.isFileExist(cachedPath)) return;
  Manifest cached;
  if (!cached.parse(files.getStringFromFile(cachedPath), Manifest::Kind::Full, &error)) {
    log(LogLevel::Warn, kTag, "downloaded manifest ignored: %s", error.c_str());
  } else if (Manifest::compareVersions(cached.getVersion(), m_packagedManifest.getVersion()) < 0) {
    log(LogLevel::Info, kTag, "downloaded version %s is older than %s, ignored", cached.getVersion().c_str(),
        m_packagedManifest.getVersion().c_str());
  } else {
    m_localManifest = std::move(cached);
  }
}

void AssetsManager::update() {
  if (m_state == State::DownloadingVersion || m_state == State::DownloadingManifest || m_state == State::Updating) {
    log(LogLevel::Warn, kTag, "update already running");
    return;
  }
  // Holds a reference until return, since a listener may release the last outside one during
  // dispatch(). The other entry points that dispatch do the same.
  RefPtr<AssetsManager> keep(this);
  if (!m_localManifest.isLoaded()) {
    dispatch(Code::ErrorNoLocalManifest, "", "cannot load the local manifest");
    return;
  }
  m_remoteManifest.clear();
  m_toUpdate.clear();
  m_pending.clear();
  m_done.clear();
  m_failed.clear();
  // A new update starts from nothing, so files left by an earlier attempt are dropped. Only
  // downloadFailedAssets() builds on them.
  FileUtils::getInstance().removeDirectory(m_storagePath + kDownloadFolderName);
  const std::string& versionUrl = m_localManifest.getRemoteVersionUrl();
  if (versionUrl.empty()) {
    fetchManifest();
    return;
  }
  m_state = State::DownloadingVersion;
  m_downloader->createDownloadDataTask(versionUrl, "version");
}

void AssetsManager::fetchManifest() {
  const std::string& url = m_localManifest.getRemoteManifestUrl();
  if (url.empty()) {
    m_state = State::Idle;
    dispatch(Code::ErrorDownloadManifest, "", "the local manifest has no remoteManifestUrl");
    return;
  }
  m_state = State::DownloadingManifest;
  m_downloader->createDownloadDataTask(url, "manifest");
}

void AssetsManager::onDataDownloaded(const std::string& data) {
  RefPtr<AssetsManager> keep(this);
  // The state, not the task's identifier, tells which document this is. Data that arrives in
  // another state is ignored.
  if (m_state == State::DownloadingVersion) {
    onVersionFile(data);
  } else if (m_state == State::DownloadingManifest) {
    onRemoteManifest(data);
  }
}

void AssetsManager::onVersionFile(const std::string& text) {
  Manifest version;
  std::string error;
  if (!version.parse(text, Manifest::Kind::VersionOnly, &error)) {
    m_state = State::Idle;
    dispatch(Code::ErrorParseManifest, "", "version file: " + error);
    return;
  }
  // Only a strictly newer version goes on to the full manifest; an equal or older one ends as up
  // to date.
  if (Manifest::compareVersions(version.getVersion(), m_localManifest.getVersion()) > 0) {
    fetchManifest();
    return;
  }
  m_remoteManifest = std::move(version);
  m_state = State::UpToDate;
  dispatch(Code::AlreadyUpToDate);
}

void AssetsManager::onRemoteManifest(const std::string& text) {
  std::string error;
  if (!m_remoteManifest.parse(text, Manifest::Kind::Full, &error)) {
    m_state = State::Idle;
    dispatch(Code::ErrorParseManifest, "", "remote manifest: " + error);
    return;
  }
  // Compared again because the version file is optional, and the manifest may carry a different
  // version than that file announced.
  if (Manifest::compareVersions(m_remoteManifest.getVersion(), m_localManifest.getVersion()) <= 0) {
    m_state = State::UpToDate;
    dispatch(Code::AlreadyUpToDate);
    return;
  }
  m_state = State::Updating;
  const auto& localAssets = m_localManifest.getAssets();
  for (const auto& [name, asset] : m_remoteManifest.getAssets()) {
    const auto local = localAssets.find(name);
    // Takes new and changed names. With local a:1, b:2 and remote a:1, b:3, c:4 the result is b
    // and c. Only the manifests are compared; installed files are not hashed.
    if (local == localAssets.end() || local->second.md5 != asset.md5) m_toUpdate.insert(name);
  }
  dispatch(Code::NewVersionFound);
  // A listener may have changed the state during the event. An empty set is passed on too:
  // startAssetDownloads() then goes straight to installing the new manifest.
  if (m_state == State::Updating) startAssetDownloads(m_toUpdate);
}

void AssetsManager::downloadFailedAssets() {
  if (m_state != State::UpdateFailed || m_failed.empty()) return;
  RefPtr<AssetsManager> keep(this);
  std::set<std::string> retry;
  // The swap empties m_failed, so the end of this round is judged by its own failures. Assets
  // already in m_done stay there and are not fetched again.
  retry.swap(m_failed);
  m_state = State::Updating;
  startAssetDownloads(std::move(retry));
}

void AssetsManager::startAssetDownloads(std::set<std::string> assetIds) {
  std::set<std::string> refused;
  for (const std::string& id : assetIds) {
    // The name comes from the remote manifest and becomes part of a local path, so it is checked
    // before any folder or file is created.
    if (!Manifest::isSafeAssetName(id)) {
      refused.insert(id);
      continue;
    }
    const std::string tempPath = tempPathFor(id);
    FileUtils::getInstance().createDirectory(parentFolder(tempPath));
    // Registered before the task is created, because results for ids that are not pending are
    // ignored.
    m_pending.insert(id);
    m_downloader->createDownloadFileTask(assetUrl(id), tempPath, id);
  }
  // Refusals are reported after the loop, when the other ids are already pending, so listeners are
  // not told of them halfway through the queueing.
  for (const std::string& id : refused) {
    log(LogLevel::Error, kTag, "asset name \"%s\" leaves the storage folder, refused", id.c_str());
    failAsset(id, "asset name leaves the storage folder");
  }
  // Needed when nothing was queued, as with an empty set or one whose names were all refused; no
  // download result would arrive to finish the update.
  finishAssetIfLast();
}

void AssetsManager::onFileDownloaded(const std::string& assetId, const std::string& path) {
  if (m_state != State::Updating || m_pending.count(assetId) == 0) return;
  RefPtr<AssetsManager> keep(this);
  const auto asset = m_remoteManifest.getAssets().find(assetId);
  if (asset == m_remoteManifest.getAssets().end() || fileMd5(path) != asset->second.md5) {
    // Removed at once, so a file with wrong contents cannot be moved into the storage folder.
    FileUtils::getInstance().removeFile(path);
    failAsset(assetId, "MD5 mismatch");
  } else {
    // The sets change before the events go out, so the progress sent below already counts this
    // asset.
    m_pending.erase(assetId);
    m_done.insert(assetId);
    dispatch(Code::AssetUpdated, assetId);
    dispatchProgress();
  }
  finishAssetIfLast();
}

void AssetsManager::onDownloadError(const std::string& identifier, int errorCode, const std::string& message) {
  RefPtr<AssetsManager> keep(this);
  if (m_state == State::DownloadingVersion || m_state == State::DownloadingManifest) {
    // Back to Idle, so update() can be called again, even by a listener of this event.
    m_state = State::Idle;
    dispatch(Code::ErrorDownloadManifest, "", message);
  } else if (m_state == State::Updating && m_pending.count(identifier) != 0) {
    failAsset(identifier, message);
    finishAssetIfLast();
  }
}

// Does not check for the end itself; the callers do that, since startAssetDownloads() may fail
// several assets in a row.
void AssetsManager::failAsset(const std::string& assetId, const std::string& message) {
  m_pending.erase(assetId);
  m_failed.insert(assetId);
  dispatch(Code::ErrorUpdating, assetId, message);
  dispatchProgress();
}

void AssetsManager::finishAssetIfLast() {
  // The state test makes further calls harmless: after a commit or a failure the state is no
  // longer Updating, so the outcome is reported once.
  if (m_state != State::Updating || !m_pending.empty()) return;
  if (m_failed.empty()) {
    commitUpdate();
    return;
  }
  m_state = State::UpdateFailed;
  dispatch(Code::UpdateFailed, "", std::to_string(m_failed.size()) + " assets failed");
}

// Every asset is in and verified: move them over the old ones, keep the new manifest, search the folder first.
void AssetsManager::commitUpdate() {
  FileUtils& files = FileUtils::getInstance();
  std::string error;
  // The manifest is written after the files. If the process stops in between, the old manifest is
  // still on disk, and the next update finds the same differences again.
  if (!moveDownloadedAssets(error) ||
      !files.writeStringToFile(m_remoteManifest.getText(), m_storagePath + kCachedManifestName)) {
    m_state = State::UpdateFailed;
    dispatch(Code::UpdateFailed, "", error.empty() ? "cannot write the manifest" : error);
    return;
  }
  // Only on success: after a failed move, the files not yet moved are still needed here for the
  // retry.
  files.removeDirectory(m_storagePath + kDownloadFolderName);
  m_localManifest = m_remoteManifest;
  files.addSearchPath(m_storagePath, true);
  files.purgeCachedEntries();
  // Set before the event, so a listener may start another update() at once.
  m_state = State::Finished;
  dispatch(Code::UpdateFinished);
}

// A file that cannot be moved goes back to the failed ones, so downloadFailedAssets() fetches it again.
bool AssetsManager::moveDownloadedAssets(std::string& error) {
  FileUtils& files = FileUtils::getInstance();
  // Ids leave m_done as their files move. With a, b and c done and b failing, a is installed, b
  // goes to m_failed and c waits; after b is fetched again, the next commit moves b and c.
  for (auto it = m_done.begin(); it != m_done.end();) {
    const std::string target = m_storagePath + *it;
    if (!files.createDirectory(parentFolder(target)) || !files.renameFile(tempPathFor(*it), target)) {
      error = "cannot move " + *it + " into the storage folder";
      // Copied before erase(), which destroys the string the iterator refers to.
      m_failed.insert(*it);
      it = m_done.erase(it);
      return false;
    }
    it = m_done.erase(it);
  }
  return true;
}

bool AssetsManager::destroyDownloadedVersion() {
  if (m_state == State::DownloadingVersion || m_state == State::DownloadingManifest || m_state == State::Updating) {
    log(LogLevel::Warn, kTag, "cannot destroy the downloaded version while an update runs");
    return false;
  }
  FileUtils& files = FileUtils::getInstance();
  // The folder is created again, empty, because init() made it only once and later downloads are
  // stored inside it.
  const bool removed = files.removeDirectory(m_storagePath) && files.createDirectory(m_storagePath);
  files.purgeCachedEntries();
  // Happens even when the removal failed; the return value tells only whether the folder was
  // emptied and made again.
  m_localManifest = m_packagedManifest;
  m_remoteManifest.clear();
  m_toUpdate.clear();
  m_done.clear();
  m_failed.clear();
  m_state = State::Idle;
  return removed;
}

std::string AssetsManager::tempPathFor(const std::string& assetId) const {
  // Lies inside the storage folder, so installing an asset is a rename within one folder tree.
  return m_storagePath + kDownloadFolderName + assetId;
}

std::string AssetsManager::assetUrl(const std::string& assetId) const {
  std::string base = m_remoteManifest.getPackageUrl();
  // Adds the slash only if it is missing: a base ending in "pkg" and the asset "ui/a b.png" give
  // "pkg/ui/a%20b.png".
  if (!base.empty() && base.back() != '/') base += '/';
  return base + encodePath(assetId);
}

void AssetsManager::dispatch(Code code, const std::string& assetId, const std::string& message) {
  // The event is a local object, so a listener must not keep its address after the call.
  EventAssetsManager event(m_eventName, this, code);
  event.setAssetId(assetId);
  event.setMessage(message);
  Director::getInstance().getEventDispatcher()->dispatchEvent(&event);
}

void AssetsManager::dispatchProgress() {
  const auto& assets = m_remoteManifest.getAssets();
  std::int64_t totalBytes = 0;
  std::int64_t doneBytes = 0;
  for (const std::string& id : m_toUpdate) {
    // at() finds each id because m_toUpdate is filled from this same manifest.
    const std::int64_t size = assets.at(id).size;
    totalBytes += size;
    if (m_done.count(id) != 0) doneBytes += size;
  }
  // With files of 300 and 100 bytes and only the first one done, this is 50 by file and 75 by
  // bytes. Failed assets are not counted as done. If the sizes add up to 0, the share by file
  // serves for both.
  const float byFile = m_toUpdate.empty() ? 100.f : 100.f * m_done.size() / m_toUpdate.size();
  const float byBytes = totalBytes > 0 ? 100.f * static_cast<float>(doneBytes) / static_cast<float>(totalBytes)
                                       : byFile;
  EventAssetsManager event(m_eventName, this, Code::UpdateProgression);
  event.setPercent(byBytes, byFile);
  Director::getInstance().getEventDispatcher()->dispatchEvent(&event);
}

}  // namespace brio
