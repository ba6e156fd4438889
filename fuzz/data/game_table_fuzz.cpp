// One game table file as the game loads it: the first byte picks one of the fourteen tables, the rest is its JSON
// text, written in the packaged (coded) form and read back by that table's reader; then the game's look-ups run on
// the rows.
#include <cstdint>
#include <string>

#include "../fuzz_support.h"
#include "game_tables.h"

namespace {

struct Table {
  const char* path;
  bool (*reload)();
};
const Table kTables[] = {
    {GameSettingStaticInfo::m_infoFilePath, &GameSettingStaticInfo::reloadStaticInfos},
    {EffectStaticInfo::m_infoFilePath, &EffectStaticInfo::reloadStaticInfos},
    {SkillStaticInfo::m_infoFilePath, &SkillStaticInfo::reloadStaticInfos},
    {BulletStaticInfo::m_infoFilePath, &BulletStaticInfo::reloadStaticInfos},
    {RoleStaticInfo::m_infoFilePath, &RoleStaticInfo::reloadStaticInfos},
    {StageStaticInfo::m_infoFilePath, &StageStaticInfo::reloadStaticInfos},
    {TreasureStaticInfo::m_infoFilePath, &TreasureStaticInfo::reloadStaticInfos},
    {RechargeStaticInfo::m_infoFilePath, &RechargeStaticInfo::reloadStaticInfos},
    {ItemStaticInfo::m_infoFilePath, &ItemStaticInfo::reloadStaticInfos},
    {CaptureStaticInfo::m_infoFilePath, &CaptureStaticInfo::reloadStaticInfos},
    {MixFormulaStaticInfo::m_infoFilePath, &MixFormulaStaticInfo::reloadStaticInfos},
    {MixResultStaticInfo::m_infoFilePath, &MixResultStaticInfo::reloadStaticInfos},
    {GiftBoxStaticInfo::m_infoFilePath, &GiftBoxStaticInfo::reloadStaticInfos},
    {OpenFuntionStaticInfo::m_infoFilePath, &OpenFuntionStaticInfo::reloadStaticInfos},
};
constexpr std::size_t kTableCount = sizeof kTables / sizeof kTables[0];

// The scratch folder as the one resource folder, with its "table/" folder and the template layer.
const std::string& resourceFolder() {
  static const std::string folder = [] {
    const std::string& scratch = kri_fuzz::scratchFolder();
    brio::FileUtils::getInstance().createDirectory(scratch + "table");
    brio::FileUtils::getInstance().setSearchPaths({scratch});
    kri_fuzz::useTemplates(scratch);
    return scratch;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static_cast<void>(kri_fuzz::kQuietLog);  // used, so that it is set before the first line is logged
  if (size == 0) return 0;
  const Table& table = kTables[data[0] % kTableCount];
  kri_fuzz::writeResource(resourceFolder() + table.path, kri_fuzz::textOf(data + 1, size - 1));
  table.reload();
  kri_fuzz::useRows();
  return 0;
}
