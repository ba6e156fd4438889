// The event record an AssetsManager dispatches on the engine thread, as a custom event named after the manager.
#pragma once

#include <string>

#include "engine/core/event.h"

namespace brio {

class AssetsManager;

class EventAssetsManager : public EventCustom {
 public:
  // The codes are fixed numbers that callers may store or compare as ints.
  enum class EventCode {
    ErrorNoLocalManifest = 0,
    ErrorDownloadManifest = 1,
    ErrorParseManifest = 2,
    NewVersionFound = 3,
    AlreadyUpToDate = 4,
    UpdateProgression = 5,  // getPercent(), getPercentByFile()
    AssetUpdated = 6,       // getAssetId()
    ErrorUpdating = 7,      // getAssetId(), getMessage()
    UpdateFinished = 8,
    UpdateFailed = 9,       // getMessage(); AssetsManager::getFailedCount()
    ErrorDecompress = 10,   // never sent: assets are stored as downloaded, nothing is unpacked
  };

  EventAssetsManager(const std::string& eventName, AssetsManager* manager, EventCode code)
      : EventCustom(eventName), manager_(manager), code_(code) {}

  // The manager that sent the event (not retained; alive during the dispatch).
  AssetsManager* getAssetsManager() const { return manager_; }
  EventCode getEventCode() const { return code_; }
  // Error text of codes 1, 2, 7 and 9; "" otherwise.
  const std::string& getMessage() const { return message_; }
  // The asset's file name (as in the manifest) for codes 6 and 7; "" otherwise.
  const std::string& getAssetId() const { return assetId_; }
  // 0 to 100: share of the bytes (by the manifest's sizes) and of the files of this update that are in.
  float getPercent() const { return percent_; }
  float getPercentByFile() const { return percentByFile_; }

  void setMessage(std::string message) { message_ = std::move(message); }
  void setAssetId(std::string assetId) { assetId_ = std::move(assetId); }
  void setPercent(float percent, float percentByFile) {
    percent_ = percent;
    percentByFile_ = percentByFile;
  }

 private:
  AssetsManager* manager_;
  EventCode code_;
  std::string message_;
  std::string assetId_;
  float percent_ = 0.f;
  float percentByFile_ = 0.f;
};

}  // namespace brio
