// The ads tables' readers as the ads start runs them: the input holds the settings, scene, queue and unit tables,
// separated by zero bytes (a missing part is a missing file). They are written into a resource folder and read by
// AdsGroupController::reloadStaticInfos(); then every queue is searched for ready units in all window limits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ads_fuzz_folders.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "framework/ads/AdsGroupController.h"
#include "framework/save/DataCoder.h"

namespace {

const std::string& resources() {
  static const std::string folder = [] {
    brio::setLogLevel(brio::LogLevel::Error);
    const std::string made = ads_fuzz::makeFolder("kri-ads-tables-fuzz");
    brio::FileUtils& files = brio::FileUtils::getInstance();
    files.createDirectory(made + "ads");
    files.setSearchPaths({made});
    files.setWritablePath(ads_fuzz::makeFolder("kri-ads-tables-save"));
    DataCoder::getInstance()->reloadUserData();
    return made;
  }();
  return folder;
}

void writeTable(const char* table, const std::string& text, bool present) {
  const brio::FileUtils& files = brio::FileUtils::getInstance();
  const std::string path = resources() + table;
  if (present) {
    files.writeStringToFile(text, path);
  } else {
    files.removeFile(path);
  }
}

void searchEveryQueue(AdsGroupController* ads) {
  for (auto& entry : ads->getTables().units()) {
    ads->_onPlacementReady(entry.second.placementID, true);
  }
  for (const auto& entry : ads->getTables().queues()) {
    const AdsQueue& queue = entry.second;
    for (int windows = 0; windows <= queue.getSubQueueCount() + 1; ++windows) {
      queue.getReadyUnit(windows, true);
      queue.getReadyUnit(windows, false);
    }
    queue.getLoadingProgress(nullptr, nullptr, nullptr);
  }
  ads->getInitUnits();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* tables[] = {AdsGroupController::kSettingTable, AdsGroupController::kSceneTable,
                          AdsGroupController::kGroupTable, AdsGroupController::kUnitsTable};
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  for (const char* table : tables) {
    const bool present = start <= input.size();
    const std::size_t end = present ? std::min(input.find('\0', start), input.size()) : start;
    writeTable(table, present ? input.substr(start, end - start) : std::string(), present);
    start = end + 1;
  }
  brio::FileUtils::getInstance().purgeCachedEntries();
  AdsGroupController* ads = AdsGroupController::getInstance();
  ads->reloadStaticInfos();
  searchEveryQueue(ads);
  return 0;
}
