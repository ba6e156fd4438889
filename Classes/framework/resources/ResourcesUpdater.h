// A scene node that drives the engine's manifest-based asset updater. The packaged manifest stays coded on disk and
// is decoded into a temporary plain file for the engine; the storage folder lies under the save folder; a failed
// update retries its failed files a set number of times; the engine's events become three callbacks (error,
// progress, success); the storage folder can be put first in the file search paths.
//
// The engine's updater checks each downloaded file against the remote manifest's MD5 before anything is replaced,
// and refuses file names that would leave the storage folder.
//
// Files in the storage folder: "local_updater.tmp" (the packaged manifest, plain, while an update is prepared or
// runs), "project.manifest" (plain, the downloaded version's manifest while the engine works with it) and
// <manifest file name> + ".remote" (the downloaded version's manifest, kept coded between runs).
#pragma once

#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/net/assets_manager.h"
#include "engine/net/event_listener_assets_manager.h"

// Engine thread only.
class ResourcesUpdater : public brio::Node {
 public:
  // Event codes as the engine's updater reports them.
  using ErrorCallback = std::function<void(int code, const std::string& message)>;
  // Percent of the bytes and of the files of this update that are in, 0 to 100.
  using ProgressCallback = std::function<void(float percent, float percentByFile)>;
  using SuccessCallback = std::function<void(bool alreadyUpToDate)>;

  // create("main_updater_encode.manifest", "").
  static ResourcesUpdater* create();
  // Autoreleased; nullptr on failure. manifest: the packaged, coded manifest (a resource name or a full path);
  // storageSubPath: a folder under <save folder>/resupdate/ ("" for that folder itself).
  static ResourcesUpdater* create(const std::string& manifest, const std::string& storageSubPath);
  // Removes the listener and releases the engine's updater.
  ~ResourcesUpdater() override;
  using brio::Node::init;
  virtual bool init(const std::string& manifest, std::string storageSubPath);

  // Decodes the manifests again and makes a new engine updater on them; the retries start over.
  void reset();
  // Checks the remote version and downloads what changed; onError(0, ...) when the local manifest did not load.
  void startUpdate();
  // When the last update failed on some files: downloads them again and returns true; otherwise false.
  bool tryToResumeUpdateFromError();

  // How often a failed update retries its failed files (1 after init); the rest counts down on each retry.
  void setOnErrorTotalRetryCount(int count) { m_errorTotalRetryCount = count; }
  int getOnErrorTotalRetryCount() const { return m_errorTotalRetryCount; }
  int getOnErrorRestRetryCount() const { return m_errorRestRetryCount; }
  void resetOnErrorRestRetryCount() { m_errorRestRetryCount = m_errorTotalRetryCount; }

  // The version of the manifest in use ("" when none loaded).
  std::string getLocalVersion() const;
  // The storage folder, absolute, ending with "/".
  const std::string& getUpdatePath() const { return m_updatePath; }
  // The engine's updater (owned by this node), or nullptr when it could not be made.
  brio::AssetsManager* getAssetsManager() const { return m_assetsManager.get(); }

  // Deletes the downloaded version (files and kept manifest) and goes back to the packaged manifest.
  void deleteLocalVersion();
  // Puts the storage folder first in the search paths unless a search path already holds it.
  void addUpdatePathToSearchPath() const;
  // Removes every search path that holds "resupdate".
  static void cleanAllUpdatePathsInSearchPaths();

  void setOnErrorCallback(ErrorCallback callback) { m_onErrorCallback = std::move(callback); }
  void setOnProgressCallback(ProgressCallback callback) { m_onProgressCallback = std::move(callback); }
  // Called in the frame after the update ended (the node must be running for it to fire).
  void setOnSuccessCallback(SuccessCallback callback) { m_onSuccessCallback = std::move(callback); }

  virtual void onError(int code, const std::string& message);
  virtual void onProgress(float percent, float percentByFile);
  // Schedules the success callback once, for the next frame, under the key "DelaySuccess".
  virtual void onSuccess(bool alreadyUpToDate);

 protected:
  virtual void _onAssetsManagerEvent(brio::EventAssetsManager* event);

 private:
  void _decodeManifestToUserData() const;
  void _encodeManifestToUserData() const;
  void removeListener();
  void removeStorageFile(const char* name) const;
  void onUpdateFailed(const std::string& message);
  void onRunEnded(int code, const std::string& message);
  std::string remoteManifestPath() const { return m_updatePath + m_manifestFileName + ".remote"; }

  brio::RefPtr<brio::AssetsManager> m_assetsManager;
  brio::RefPtr<brio::EventListenerAssetsManager> m_updaterListener;  // also registered with the event dispatcher
  ErrorCallback m_onErrorCallback;
  ProgressCallback m_onProgressCallback;
  SuccessCallback m_onSuccessCallback;
  std::string m_manifestFullPath;
  std::string m_updatePath;
  std::string m_manifestFileName;
  int m_errorTotalRetryCount = 1;
  int m_errorRestRetryCount = 1;
};
