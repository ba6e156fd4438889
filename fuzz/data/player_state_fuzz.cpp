// The player's saved state as the next start reads it: the input is cut at each 0x1e byte into the records of the
// player's keys, in the order of kKeys (binary records: number holders, the big numbers, the integer lists and the
// maps; text records: the role and fairy value maps). The harness writes each through the save store, loads every
// value, then uses what loaded: the sorts, a role added and put in the team, the fusion formulas, the badges and a
// save of every role, whose records must load again.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../ui/scratch_folder.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "framework/save/DataCoder.h"
#include "framework/save/DataIO.h"
#include "main/data/CalcFormulaRelated.h"
#include "main/data/GameSettingStaticInfo.h"
#include "main/data/RedPointManager.h"
#include "main/data/UserInfo.h"

namespace {

struct Key {
  const char* name;
  bool text;  // a text record (the value maps); else a binary record
};
constexpr Key kKeys[] = {
    {"_UV_GO", false},  {"_UV_DI", false},   {"_EUV_ST", false}, {"_UV_MPS", false}, {"_ERP_MR", false},
    {"_ERP_TU", false}, {"_RP_RS", false},   {"_RP_RU", false},  {"_RP_FR", false},  {"_RP_FI", false},
    {"_RP_EOR", false}, {"_RP_FF", false},   {"_UV_KP", false},  {"_I_B", false},    {"_T_C", false},
    {"_S_B", false},    {"_F_P", false},     {"_R_1", true},     {"_R_2", true},     {"_R_3", true},
    {"_F_1001", true},  {"_EUV_RBE", false},
};

// Role rows 1 to 3 and the two fairies, and a few skills, so that saved records name rows that exist.
void makeTables() {
  for (int id : {1, 2, 3, 1001, 1002}) {
    RoleStaticInfo& row = RoleStaticInfo::m_infos[id];
    row.id = id;
    row.maxLevel = 50;
    row.hpBase = 100;
    row.dpBase = 10;
    row.hpCoefficient = row.dpCoefficient = 1.f;
    row.rareFactor = 1.f;
    row.skillLibs.libs[0] = {{1, 7, 1, 3}};
  }
  for (int level = 1; level <= 10; ++level) {
    SkillStaticInfo& skill = SkillStaticInfo::m_infos[700 + level];
    skill.id = 700 + level;
    skill.groupId = 7;
    skill.level = level;
  }
  SkillStaticInfo::reloadGroupToLevelSkillMap();
}

bool setUp() {
  brio::setLogLevel(brio::LogLevel::Error);
  const std::string& folder = ui_fuzz::scratchFolder("player");
  if (folder.empty()) return false;
  brio::FileUtils::getInstance().setWritablePath(folder);
  DataCoder::getInstance()->reloadUserData();
  makeTables();
  return true;
}

std::vector<std::string> piecesOf(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0x1e) {
      pieces.emplace_back();
    } else {
      pieces.back() += static_cast<char>(data[i]);
    }
  }
  return pieces;
}

void writeRecords(const std::vector<std::string>& pieces) {
  DataCoder* coder = DataCoder::getInstance();
  coder->removeAllKeys();
  for (std::size_t i = 0; i < pieces.size() && i < sizeof kKeys / sizeof kKeys[0]; ++i) {
    if (kKeys[i].text) {
      coder->saveValue(kKeys[i].name, pieces[i]);
    } else {
      DataIO record;
      record.copyFrom(pieces[i].data(), static_cast<std::uint32_t>(pieces[i].size()));
      coder->setUserFileDefault(kKeys[i].name, record);
    }
  }
}

void useWhatLoaded(UserValues& values) {
  RolePackage& package = values.getRolePackage();
  for (int type = -1; type <= 5; ++type) {
    for (std::int8_t reversed : {0, 1}) {
      package.getAllRolesBySort({static_cast<RoleSortMaterial>(type), reversed});
    }
  }
  for (const auto& slot : package.getFightingRoles()) {
    if (slot.second->fightingPos != slot.first) __builtin_trap();
  }
  const RoleStoringInfo::Shared added = RoleStoringInfo::createWithStaticInfo(&RoleStaticInfo::m_infos[2], true, false);
  const std::map<int, RoleStoringInfo::Shared> before = package.getRoles();
  if (package.addRole(added) && before.count(added->uuid) != 0) __builtin_trap();  // a held uuid given again
  package.setRoleFighting(added, 2);
  if (package.getRolesCount() >= 2) {
    const auto a = package.getRoles().begin()->second;
    const auto b = package.getRoles().rbegin()->second;
    CalcFormulaRelated::getMixBaseHP(a, b, added);
    CalcFormulaRelated::getMixMaxLV(a, b, added);
    CalcFormulaRelated::checkMixRoleSkill(a, b, added, nullptr);
    CalcFormulaRelated::getRoleSellDiam(a);
  }
  RedPointManager::getInstance()->checkRoleBagRed();
  RedPointManager::getInstance()->checkFairyLvRed();
  values.gainGolds(values.getGolds());
  for (const auto& role : package.getRoles()) package.saveRole(role.second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = setUp();
  if (!ready) return 0;
  writeRecords(piecesOf(data, size));
  UserInfo* info = UserInfo::getInstance();
  info->reloadUserInfo();
  useWhatLoaded(info->getUserValues());
  const int saved = info->getUserValues().getRolePackage().getRolesCount();
  info->reloadUserInfo();
  if (info->getUserValues().getRolePackage().getRolesCount() != saved) __builtin_trap();
  return 0;
}
