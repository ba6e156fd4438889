/*
 * Drives the engine's AssetsManager to bring downloaded resources up to date and reports progress,
 * success or failure through callbacks. Manifests are kept encoded, while the engine reads plain
 * files, so reset decodes them into the update folder before creating the manager, and the end of
 * a run removes plain copies again. startUpdate registers one listener and starts the run; after
 * that, control arrives through _onAssetsManagerEvent. Failed assets are retried while the retry
 * count lasts, and only then does the error callback run.
 */
#include "framework/resources/ResourcesUpdater.h"

#include <algorithm>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "framework/save/DataCoder.h"

namespace {

constexpr const char* kTag = "ResourcesUpdater";
constexpr const char* kDefaultManifest = "main_updater_encode.manifest";
// Also the text cleanAllUpdatePathsInSearchPaths looks for, so changing it changes which search
// paths are removed.
constexpr const char* kUpdateFolder = "resupdate";
constexpr const char* kLocalManifestName = "local_updater.tmp";
// Plain manifest of the downloaded version: written by reset from the encoded copy, and encoded
// and deleted when an update finishes.
constexpr const char* kProjectManifestName = "project.manifest";
constexpr const char* kDelaySuccessKey = "DelaySuccess";
constexpr int kListenerPriority = 1;

using Code = brio::EventAssetsManager::EventCode;

// Gives a folder part that can be joined directly: "a" and "a\" both become "a/", "a/" stays, and
// an empty path stays empty so that no second slash follows the update folder.
std::string normalisedSubPath(std::string subPath) {
  if (subPath.empty()) return subPath;
  if (subPath.back() == '\\') subPath.pop_back();
  if (subPath.empty() || subPath.back() != '/') subPath += '/';
  return subPath;
}

std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

brio::EventDispatcher* dispatcher() { return brio::Director::getInstance().getEventDispatcher(); }

}  // namespace

ResourcesUpdater* ResourcesUpdater::create() { return create(kDefaultManifest, ""); }

ResourcesUpdater* ResourcesUpdater::create(const std::string& manifest, const std::string& storageSubPath) {
  return brio::createAutoreleased<ResourcesUpdater>(manifest, storageSubPath);
}

// The listener's lambda holds a plain `this`, so it must leave the dispatcher before the node is
// gone.
ResourcesUpdater::~ResourcesUpdater() { removeListener(); }

bool ResourcesUpdater::init(const std::string& manifest, std::string storageSubPath) {
  if (!Node::init()) return false;
  // One retry per run: the first failed update is resumed, the second is reported.
  m_errorTotalRetryCount = m_errorRestRetryCount = 1;
  m_updatePath = DataCoder::getInstance()->getUserDataPath() + kUpdateFolder + "/" +
                 normalisedSubPath(std::move(storageSubPath));
  m_manifestFullPath = brio::FileUtils::getInstance().fullPathForFilename(manifest);
  m_manifestFileName = fileNameOf(m_manifestFullPath);
  // Must come last, since reset uses the update path and manifest names set above.
  reset();
  return true;
}

void ResourcesUpdater::removeListener() {
  if (m_updaterListener && dispatcher()->hasEventListener(m_updaterListener.get())) {
    dispatcher()->removeEventListener(m_updaterListener.get());
  }
  // Clearing the pointer makes the next startUpdate register a new listener.
  m_updaterListener.reset();
}

// The order matters: the plain manifests must exist before the manager is created from them, and
// the old listener is bound to the manager being replaced.
void ResourcesUpdater::reset() {
  _decodeManifestToUserData();
  removeListener();
  m_assetsManager = brio::AssetsManager::create(m_updatePath + kLocalManifestName, m_updatePath);
  resetOnErrorRestRetryCount();
}

// The packaged manifest, and the kept manifest of a downloaded version, as the plain files the engine reads.
void ResourcesUpdater::_decodeManifestToUserData() const {
  const brio::FileUtils& files = brio::FileUtils::getInstance();
  const DataCoder* coder = DataCoder::getInstance();
  files.createDirectory(m_updatePath);
  std::string text;
  coder->readStringFromEncodeFile(m_manifestFullPath, text, true);
  files.writeStringToFile(text, m_updatePath + kLocalManifestName);
  const std::string remote = remoteManifestPath();
  // Without a kept manifest no version was stored by an earlier finished update, and the packaged
  // manifest alone is written.
  if (!files.isFileExist(remote)) return;
  // The plain-path reader, the exact inverse of writeStringToEncodeFile: a manifest with line breaks comes back as
  // it was downloaded.
  coder->readStringFromEncodeFile(remote, text, false);
  files.writeStringToFile(text, m_updatePath + kProjectManifestName);
}

void ResourcesUpdater::_encodeManifestToUserData() const {
  const brio::FileUtils& files = brio::FileUtils::getInstance();
  const std::string project = m_updatePath + kProjectManifestName;
  // The plain file is read and encoded before it is deleted, as it is the source of the kept copy
  // that the next reset decodes.
  DataCoder::getInstance()->writeStringToEncodeFile(remoteManifestPath(), files.getStringFromFile(project));
  files.removeFile(project);
}

void ResourcesUpdater::removeStorageFile(const char* name) const {
  brio::FileUtils::getInstance().removeFile(m_updatePath + name);
}

void ResourcesUpdater::startUpdate() {
  if (!m_assetsManager || !m_assetsManager->getLocalManifest()->isLoaded()) {
    // Reported directly within this call with code 0, so the error callback must be set before
    // startUpdate.
    onError(0, "Can't load local manifest");
    return;
  }
  // The listener survives from run to run; registering it again would deliver each event twice.
  if (!m_updaterListener) {
    m_updaterListener = brio::EventListenerAssetsManager::create(
        m_assetsManager.get(), [this](brio::EventAssetsManager* event) { _onAssetsManagerEvent(event); });
    dispatcher()->addEventListenerWithFixedPriority(m_updaterListener.get(), kListenerPriority);
  }
  brio::logInfo(kTag, "Resources Updater: Start Update From Version %s", getLocalVersion().c_str());
  m_assetsManager->update();
}

// Resumes only the assets that failed, and only when the manager is in its failed state with at
// least one such asset; false tells the caller that no further events will follow from a retry.
bool ResourcesUpdater::tryToResumeUpdateFromError() {
  if (!m_assetsManager || m_assetsManager->getState() != brio::AssetsManager::State::UpdateFailed ||
      m_assetsManager->getFailedCount() == 0) {
    return false;
  }
  m_assetsManager->downloadFailedAssets();
  return true;
}

std::string ResourcesUpdater::getLocalVersion() const {
  return m_assetsManager ? m_assetsManager->getLocalManifest()->getVersion() : std::string();
}

void ResourcesUpdater::deleteLocalVersion() {
  // The encoded manifest has to go before reset, which would otherwise decode it and bring back
  // the deleted version's manifest.
  brio::FileUtils::getInstance().removeFile(remoteManifestPath());
  if (m_assetsManager) m_assetsManager->destroyDownloadedVersion();
  reset();
}

void ResourcesUpdater::addUpdatePathToSearchPath() const {
  brio::FileUtils& files = brio::FileUtils::getInstance();
  const std::vector<std::string> paths = files.getSearchPaths();
  // Matches the update path anywhere within an entry, so repeated calls do not add it twice.
  const bool present = std::any_of(paths.begin(), paths.end(), [this](const std::string& path) {
    return path.find(m_updatePath) != std::string::npos;
  });
  if (!present) files.addSearchPath(m_updatePath, true);
}

// Matches the folder name alone, so it drops the paths of every updater, whatever its storage
// sub-path. The search paths are left as they are when none matches.
void ResourcesUpdater::cleanAllUpdatePathsInSearchPaths() {
  brio::FileUtils& files = brio::FileUtils::getInstance();
  std::vector<std::string> paths = files.getOriginalSearchPaths();
  const auto updatePaths = std::remove_if(paths.begin(), paths.end(), [](const std::string& path) {
    return path.find(kUpdateFolder) != std::string::npos;
  });
  if (updatePaths == paths.end()) return;
  paths.erase(updatePaths, paths.end());
  files.setSearchPaths(paths);
}

void ResourcesUpdater::onError(int code, const std::string& message) {
  if (m_onErrorCallback) m_onErrorCallback(code, message);
}

void ResourcesUpdater::onProgress(float percent, float percentByFile) {
  if (m_onProgressCallback) m_onProgressCallback(percent, percentByFile);
}

void ResourcesUpdater::onSuccess(bool alreadyUpToDate) {
  if (!m_onSuccessCallback) return;
  // Success is delivered through the scheduler, outside the manager's event handling, whereas
  // errors and progress are reported at once. The lambda holds its own copy of the callback, so
  // replacing the member afterwards does not affect a pending call.
  scheduleOnce([callback = m_onSuccessCallback, alreadyUpToDate](float) { callback(alreadyUpToDate); }, 0.f,
               kDelaySuccessKey);
}

void ResourcesUpdater::_onAssetsManagerEvent(brio::EventAssetsManager* event) {
  // A callback may release this node's last owner.
  const brio::RefPtr<ResourcesUpdater> keepAlive(this);
  const int code = static_cast<int>(event->getEventCode());
  switch (event->getEventCode()) {
    case Code::NewVersionFound:
      brio::logInfo(kTag, "Resources Updater: New Version %s Found!",
                    m_assetsManager->getRemoteManifest()->getVersion().c_str());
      break;
    // Only the plain copies are removed; the encoded manifest stays for the next reset.
    case Code::AlreadyUpToDate:
      removeStorageFile(kProjectManifestName);
      removeStorageFile(kLocalManifestName);
      brio::logInfo(kTag, "Resources Updater: Version %s Already Up To Date!", getLocalVersion().c_str());
      onSuccess(true);
      break;
    case Code::UpdateProgression: onProgress(event->getPercent(), event->getPercentByFile()); break;
    case Code::AssetUpdated: brio::logInfo(kTag, "Resources Updater: %s Updated!", event->getAssetId().c_str()); break;
    // A single failed asset is only logged here; retrying or reporting waits for UpdateFailed,
    // which covers the whole run.
    case Code::ErrorUpdating:
      brio::log(brio::LogLevel::Warn, kTag, "Resources Updater: Error Updating %s", event->getAssetId().c_str());
      break;
    case Code::UpdateFinished:
      // Encoding comes before success is announced, so the new version's manifest is already
      // stored when the callback runs.
      _encodeManifestToUserData();
      removeStorageFile(kLocalManifestName);
      brio::logInfo(kTag, "Resources Updater: Version %s Update Finished!", getLocalVersion().c_str());
      onSuccess(false);
      break;
    case Code::UpdateFailed: onUpdateFailed(event->getMessage()); break;
    // These errors end the run without using the retry count.
    case Code::ErrorNoLocalManifest:
    case Code::ErrorDownloadManifest:
    case Code::ErrorParseManifest:
    case Code::ErrorDecompress: onRunEnded(code, event->getMessage()); break;
  }
}

void ResourcesUpdater::onUpdateFailed(const std::string& message) {
  brio::log(brio::LogLevel::Warn, kTag, "Resources Updater: Update Fail %d Files!",
            static_cast<int>(m_assetsManager->getFailedCount()));
  if (m_errorRestRetryCount >= 1) {
    // Counted down even when nothing can be resumed. With a count of 1, the first failure lowers
    // it to 0 and resumes; a second one skips this block and reaches onError.
    --m_errorRestRetryCount;
    if (tryToResumeUpdateFromError()) {
      brio::logInfo(kTag, "Resources Updater: Start Retry Update, Rest %d Count!", m_errorRestRetryCount);
      // The run goes on, so the plain local manifest is kept and no callback is told of this
      // failure.
      return;
    }
  }
  brio::log(brio::LogLevel::Error, kTag, "Resources Updater: Can't Retry But On Error!");
  removeStorageFile(kLocalManifestName);
  onError(static_cast<int>(Code::UpdateFailed), message);
}

void ResourcesUpdater::onRunEnded(int code, const std::string& message) {
  // Cleanup comes before the callback, so a callback that calls reset gets a newly written file
  // that is not deleted afterwards.
  removeStorageFile(kLocalManifestName);
  brio::log(brio::LogLevel::Error, kTag, "Resources Updater: Failed by %s", message.c_str());
  onError(code, message);
}
