// Coded tables as the framework's row loops read them: the input is a table's JSON text, written in the packaged
// (coded resource) form; the whole-table loop, the look-up by member and the group loop read it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../fuzz_support.h"
#include "engine/core/file_utils.h"
#include "framework/save/DataCoder.h"
#include "framework/tables/StaticInfo.h"

namespace {

const std::string& tablePath() {
  static const std::string path = [] {
    const std::string& scratch = kri_fuzz::scratchFolder();
    brio::FileUtils::getInstance().setSearchPaths({scratch});
    return scratch + "table.json";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static_cast<void>(kri_fuzz::kQuietLog);  // used, so that it is set before the first line is logged
  kri_fuzz::writeResource(tablePath(), kri_fuzz::textOf(data, size));
  brio::FileUtils::getInstance().purgeCachedEntries();
  int rows = 0;
  StaticInfo::loadBaseInfo("table.json", [&rows](const VerinValueMap& row) { rows += row["id"].asInt() != 0; });
  StaticInfo::loadOneBaseInfoByID("table.json", "1", [](const VerinValueMap& row) { row.asString(); });
  StaticInfo::loadGroupBaseInfos(
      "table.json", "", [](const VerinValueMap& row) { return row["groupId"].asInt() == 1; },
      [](const VerinValueMap& row) { row.getMemberCount(); });
  return 0;
}
