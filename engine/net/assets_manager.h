// Manifest-based asset updater: compares the local manifest with the remote one, downloads the changed files into
// a storage folder, checks each file's MD5, and makes the storage folder the first search path once all are in
// (FileUtils::addSearchPath at the front: a folder already in the search paths keeps its place).
//
// Storage folder layout: "project.manifest" (the manifest of the downloaded version), the downloaded files under
// their manifest names, and ".download/" (files fetched but not yet moved in; removed by each new update()).
// At creation a "project.manifest" already in the storage folder replaces the given local manifest when its
// version is not older (it is the version downloaded on an earlier run); an older one is ignored.
//
// Events (EventAssetsManager, see its codes) are dispatched synchronously on the engine thread through the
// Director's event dispatcher under getEventName(); listen with EventListenerAssetsManager. A listener may call
// update(), downloadFailedAssets() or release the manager from inside an event.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>

#include "engine/core/ref.h"
#include "engine/net/downloader.h"
#include "engine/net/event_assets_manager.h"
#include "engine/net/manifest.h"

namespace brio {

// Engine thread only (downloads run on its downloader's worker and are reported back on the engine thread).
class AssetsManager : public Ref {
 public:
  enum class State {
    Idle,                 // created, or after destroyDownloadedVersion()
    DownloadingVersion,   // fetching the remote version file
    DownloadingManifest,  // fetching the remote manifest
    UpToDate,
    Updating,      // downloading assets
    UpdateFailed,  // some assets failed; downloadFailedAssets() retries them
    Finished,
  };

  // manifestPath: the local manifest (a resource name or an absolute path). storagePath: the folder for downloads,
  // absolute or relative to the writable path; created when missing. Autoreleased; nullptr when storagePath is
  // empty or the folder cannot be created. A local manifest that is missing or malformed leaves
  // getLocalManifest() unloaded (update() then reports ErrorNoLocalManifest).
  static AssetsManager* create(const std::string& manifestPath, const std::string& storagePath,
                               const DownloaderHints& hints = DownloaderHints());
  ~AssetsManager() override;

  const Manifest* getLocalManifest() const { return &m_localManifest; }
  // Unloaded until a remote manifest (or version file) has been downloaded and parsed.
  const Manifest* getRemoteManifest() const { return &m_remoteManifest; }
  // Absolute, ends with "/".
  const std::string& getStoragePath() const { return m_storagePath; }
  // The custom event name of this manager's events (unique per manager).
  const std::string& getEventName() const { return m_eventName; }
  State getState() const { return m_state; }

  // Checks the remote version and downloads what changed. Ignored (logged) while a check or download runs.
  void update();
  // In UpdateFailed: downloads the failed assets again; otherwise does nothing.
  void downloadFailedAssets();
  // Assets of the current update that failed and are waiting for a retry.
  std::size_t getFailedCount() const { return m_failed.size(); }

  // Removes everything in the storage folder and returns to the manifest given at creation. Refused (false) while
  // a check or download runs.
  bool destroyDownloadedVersion();

 private:
  AssetsManager(const std::string& manifestPath, const std::string& storagePath, const DownloaderHints& hints);
  bool init();
  void loadLocalManifest();

  void onDataDownloaded(const std::string& data);
  void onFileDownloaded(const std::string& assetId, const std::string& path);
  void onDownloadError(const std::string& identifier, int errorCode, const std::string& message);

  void fetchManifest();
  void onVersionFile(const std::string& text);
  void onRemoteManifest(const std::string& text);
  void startAssetDownloads(std::set<std::string> assetIds);
  void failAsset(const std::string& assetId, const std::string& message);
  void finishAssetIfLast();
  void commitUpdate();
  bool moveDownloadedAssets(std::string& error);

  std::string tempPathFor(const std::string& assetId) const;
  std::string assetUrl(const std::string& assetId) const;
  void dispatch(EventAssetsManager::EventCode code, const std::string& assetId = "", const std::string& message = "");
  void dispatchProgress();

  std::string m_manifestPath;
  std::string m_storagePath;
  std::string m_eventName;
  Manifest m_packagedManifest;  // as given at creation
  Manifest m_localManifest;     // the version in use: packaged or downloaded
  Manifest m_remoteManifest;
  std::unique_ptr<Downloader> m_downloader;
  State m_state = State::Idle;

  // The assets of the update under way.
  std::set<std::string> m_toUpdate;  // every asset of this update
  std::set<std::string> m_pending;   // being downloaded
  std::set<std::string> m_done;      // downloaded and verified, waiting in ".download/"
  std::set<std::string> m_failed;
};

}  // namespace brio
