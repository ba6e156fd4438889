// Shared set-up of the ads tests: a resource folder for the packaged ads tables and a save folder, both fresh per
// test, the table rows written from small records, and the controller reloaded from them. The test thread acts as
// the engine thread. Used by the tests here and by the Java-side tests in java/.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/value.h"
#include "engine/net/http_client.h"
#include "framework/ads/AdsGroupController.h"
#include "framework/save/DataCoder.h"
#include "support/file_utils_scope.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace ads_test {

// One queue row of "ads/ads_group.json".
struct QueueRow {
  QueueRow(int id, std::string order, int type = 1, int subQueue = 1, int subTimeout = 0)
      : id(id), order(std::move(order)), type(type), subQueue(subQueue), subTimeout(subTimeout) {}

  int id;
  std::string order;
  int type;
  int subQueue;
  int subTimeout;
  bool initLoad = false;
  bool loadMethod = false;
  bool closeLoad = false;
  bool showLoad = false;
  int duration = 0;
};

// One unit row of "ads/ads_units.json"; its name is "u<id>" and an empty placement id stands for "p<id>".
struct UnitRow {
  UnitRow(int id, std::string placementID = "", int type = 1, int platform = 2, bool prior = false,
          bool isAutoLoad = false, bool invisibleMode = false, int noFillWait = 0, int limitMinutes = 0)
      : id(id),
        placementID(std::move(placementID)),
        type(type),
        platform(platform),
        prior(prior),
        isAutoLoad(isAutoLoad),
        invisibleMode(invisibleMode),
        noFillWait(noFillWait),
        limitMinutes(limitMinutes) {}

  int id;
  std::string placementID;
  int type;
  int platform;
  bool prior;
  bool isAutoLoad;
  bool invisibleMode;
  int noFillWait;
  int limitMinutes;
  std::string appID = "app";
};

inline brio::ValueMap queueCells(const QueueRow& row) {
  brio::ValueMap cells;
  cells["id"] = brio::Value(row.id);
  cells["type"] = brio::Value(row.type);
  cells["subQueue"] = brio::Value(row.subQueue);
  cells["subTimeout"] = brio::Value(row.subTimeout);
  cells["initLoad"] = brio::Value(row.initLoad);
  cells["loadMethod"] = brio::Value(row.loadMethod);
  cells["closeLoad"] = brio::Value(row.closeLoad);
  cells["showLoad"] = brio::Value(row.showLoad);
  cells["duration"] = brio::Value(row.duration);
  cells["order"] = brio::Value(row.order);
  return cells;
}

inline brio::ValueMap unitCells(const UnitRow& row) {
  brio::ValueMap cells;
  cells["id"] = brio::Value(row.id);
  cells["name"] = brio::Value("u" + std::to_string(row.id));
  cells["placementID"] = brio::Value(row.placementID.empty() ? "p" + std::to_string(row.id) : row.placementID);
  cells["type"] = brio::Value(row.type);
  cells["platform"] = brio::Value(row.platform);
  cells["prior"] = brio::Value(row.prior);
  cells["isAutoLoad"] = brio::Value(row.isAutoLoad);
  cells["invisibleMode"] = brio::Value(row.invisibleMode);
  cells["noFillWait"] = brio::Value(row.noFillWait);
  cells["limitMinutes"] = brio::Value(row.limitMinutes);
  cells["appID"] = brio::Value(row.appID);
  return cells;
}

class AdsFixture : public testing::Test {
 protected:
  void SetUp() override {
    brio::FileUtils& files = brio::FileUtils::getInstance();
    files.setSearchPaths({m_resources.folder()});
    files.setWritablePath(m_save.folder());
    DataCoder::getInstance()->reloadUserData();
  }

  void TearDown() override {
    AdsGroupController::destroyInstance();
    brio::HttpClient::destroyInstance();
    brio::Director::resetForTests();
  }

  static AdsGroupController* ads() { return AdsGroupController::getInstance(); }

  // Writes a packaged table (under "ads/") as it stands.
  void writeTable(const char* path, const std::string& json) const {
    m_resources.write(path, json);
    brio::FileUtils::getInstance().purgeCachedEntries();
  }
  void writeSettings(const std::string& mainServer = "", const std::string& secondServer = "", int version = 3,
                     const std::string& extraArgs = "") const {
    brio::ValueMap cells;
    cells["appID"] = brio::Value("12");
    cells["mainServer"] = brio::Value(mainServer);
    cells["secondServer"] = brio::Value(secondServer);
    cells["version"] = brio::Value(version);
    cells["versionNeed"] = brio::Value(1);
    cells["controlVersion"] = brio::Value(4);
    cells["extraArgs"] = brio::Value(extraArgs);
    brio::ValueMap root;
    root["setting"] = brio::Value(std::move(cells));
    writeTable(AdsGroupController::kSettingTable, DataCoder::writeValueMapToJsonString(root));
  }
  void writeScenes(const std::vector<std::pair<std::string, int>>& scenes) const {
    writeRows(AdsGroupController::kSceneTable, scenes, [](const std::pair<std::string, int>& scene) {
      brio::ValueMap cells;
      cells["id"] = brio::Value(scene.first);
      cells["queueID"] = brio::Value(scene.second);
      return cells;
    });
  }
  void writeQueues(const std::vector<QueueRow>& rows) const {
    writeRows(AdsGroupController::kGroupTable, rows, queueCells);
  }
  void writeUnits(const std::vector<UnitRow>& rows) const {
    writeRows(AdsGroupController::kUnitsTable, rows, unitCells);
  }
  // A table of one member per row, in order.
  template <typename Row, typename Cells>
  void writeRows(const char* table, const std::vector<Row>& rows, Cells cellsOf) const {
    brio::ValueMap root;
    int member = 0;
    for (const Row& row : rows) root[std::to_string(++member)] = brio::Value(cellsOf(row));
    writeTable(table, DataCoder::writeValueMapToJsonString(root));
  }
  // Settings, one scene "S" on queue 1, the queue and its units; then the reload.
  AdsQueue* loadQueue(const QueueRow& queue, const std::vector<UnitRow>& units) const {
    writeSettings();
    writeScenes({{"S", queue.id}});
    writeQueues({queue});
    writeUnits(units);
    ads()->reloadStaticInfos();
    return ads()->getQueue(queue.id);
  }

  // The unit of row id in the queue that owns its first clone.
  static AdsUnit* unit(int rowID, int clone = 0) { return ads()->getAdsUnit(rowID * 100 + clone); }

  const kri_test::FileUtilsScope m_files;  // goes after the folders
  const kri_test::TempDir m_resources{"kri-ads-res"};
  const kri_test::TempDir m_save{"kri-ads-save"};
};

}  // namespace ads_test
