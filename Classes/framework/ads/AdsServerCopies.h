// The saved copies of the last accepted ads-server order, five files in the save folder: the version triple
// ("ads_setting.server", 12 bytes, byte-coded), the queue, unit and scene rows (plain map text) and the extra
// arguments (a coded text). The version file is written last and removed first, so a set whose writing broke off
// never counts as valid; each file is replaced whole through a temporary file.
//
// Threads: engine thread (the save store's writers).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <rapidjson/document.h>

#include "engine/core/value.h"
#include "framework/ads/AdsServerOrder.h"

class AdsServerCopies {
 public:
  static constexpr const char* kVersionFile = "ads_setting.server";
  static constexpr const char* kGroupFile = "ads_group.server";
  static constexpr const char* kUnitsFile = "ads_units.server";
  static constexpr const char* kSceneFile = "ads_scene.server";
  static constexpr const char* kArgsFile = "ads_args.server";

  // A converted order, ready to be saved.
  struct Order {
    brio::ValueMap queues;
    brio::ValueMap units;
    brio::ValueMap scenes;
    std::string args;
    AdsServerOrder::Version version;
  };

  // The copies as read back.
  struct Tables {
    rapidjson::Document queues;
    rapidjson::Document units;
    rapidjson::Document scenes;
    std::string args;
  };

  // Removes the version file, writes the four copies, then the version file; false, without a version file, when
  // a write failed.
  static bool save(const Order& order);
  // Removes the five files (a missing one is no error).
  static void _deleteServerAdsInfos();

  // The version file's numbers (a number whose bytes the file lacks reads 0); none when it is missing or empty.
  static std::optional<AdsServerOrder::Version> readVersion();
  // The four other copies; false when any of them is missing or its rows do not parse.
  static bool readTables(Tables& out);

  // The file's path in the save folder.
  static std::string pathOf(const char* file);

  static bool _saveServerAdsGroup(const brio::ValueMap& rows) { return saveRows(kGroupFile, rows); }
  static bool _saveServerAdsUnits(const brio::ValueMap& rows) { return saveRows(kUnitsFile, rows); }
  static bool _saveServerAdsScene(const brio::ValueMap& rows) { return saveRows(kSceneFile, rows); }
  static bool _saveServerAdsArgs(const std::string& text);
  static bool _saveServerAdsVersion(std::int32_t need, std::int32_t version, std::int32_t control);

 private:
  static bool saveRows(const char* file, const brio::ValueMap& rows);
  static bool readRows(const char* file, rapidjson::Document& doc);
};
