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
    UpdateFailed = 9,      // getMessage(); AssetsManager::getFailedCount()
    ErrorDecompress = 10,  // never sent: assets are stored as downloaded, nothing is unpacked
  };

  EventAssetsManager(const std::string& eventName, AssetsManager* manager, EventCode code)
      : EventCustom(eventName), m_manager(manager), m_code(code) {}

  // The manager that sent the event (not retained; alive during the dispatch).
  AssetsManager* getAssetsManager() const { return m_manager; }
  EventCode getEventCode() const { return m_code; }
  // Error text of codes 1, 2, 7 and 9; "" otherwise.
  const std::string& getMessage() const { return m_message; }
  // The asset's file name (as in the manifest) for codes 6 and 7; "" otherwise.
  const std::string& getAssetId() const { return m_assetId; }
  // 0 to 100: share of the bytes (by the manifest's sizes) and of the files of this update that are in.
  float getPercent() const { return m_percent; }
  float getPercentByFile() const { return m_percentByFile; }

  void setMessage(std::string message) { m_message = std::move(message); }
  void setAssetId(std::string assetId) { m_assetId = std::move(assetId); }
  void setPercent(float percent, float percentByFile) {
    m_percent = percent;
    m_percentByFile = percentByFile;
  }

 private:
  AssetsManager* m_manager;
  EventCode m_code;
  std::string m_message;
  std::string m_assetId;
  float m_percent = 0.f;
  float m_percentByFile = 0.f;
};

}  // namespace brio
