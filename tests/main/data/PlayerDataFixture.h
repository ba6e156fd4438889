// The player's data on a fresh save folder per test: the save store points at it, the role, skill and shop tables
// are emptied for the test to fill row by row, the game settings give a bag of 10, the shared generator is seeded,
// and every value is loaded as on a fresh install. restart() loads everything again from the store, as the next
// run would. UcRecorder keeps the "_Uc" records sent while it lives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_custom.h"
#include "engine/core/file_utils.h"
#include "engine/core/random.h"
#include "framework/save/DataCoder.h"
#include "main/data/GameSettingStaticInfo.h"
#include "main/data/ItemStaticInfo.h"
#include "main/data/RechargeStaticInfo.h"
#include "main/data/RoleStaticInfo.h"
#include "main/data/SkillStaticInfo.h"
#include "main/data/TreasureStaticInfo.h"
#include "main/data/UserInfo.h"
#include "support/file_utils_scope.h"
#include "support/temp_dir.h"

// One "_Uc" record as sent: the type and occurrence as ints, and the role it carried, if any.
struct UcRecord {
  int type;
  int occur;
  RoleStoringInfo::Shared role;
  bool operator==(const UcRecord& o) const { return type == o.type && occur == o.occur && role == o.role; }
};

inline std::ostream& operator<<(std::ostream& out, const UcRecord& r) {
  return out << "(" << r.type << ", " << r.occur << (r.role ? ", role " + std::to_string(r.role->uuid) : "") << ")";
}

class UcRecorder {
 public:
  UcRecorder() {
    m_listener = dispatcher()->addCustomEventListener(UserValueChangeEvent::kEventName, [this](brio::EventCustom* e) {
      const auto* record = static_cast<const UserValueChangeEvent*>(e->getUserData());
      const auto* role = static_cast<const RoleStoringInfo::Shared*>(record->data);
      records.push_back({int(record->type), int(record->occur), role != nullptr ? *role : nullptr});
    });
  }
  ~UcRecorder() { dispatcher()->removeEventListener(m_listener); }
  UcRecorder(const UcRecorder&) = delete;
  UcRecorder& operator=(const UcRecorder&) = delete;

  std::vector<UcRecord> records;

 private:
  static brio::EventDispatcher* dispatcher() { return brio::Director::getInstance().getEventDispatcher(); }
  brio::EventListenerCustom* m_listener = nullptr;
};

class PlayerDataFixture : public testing::Test {
 protected:
  void SetUp() override {
    brio::FileUtils::getInstance().setWritablePath(m_dir.folder());
    DataCoder::getInstance()->reloadUserData();
    clearTables();
    m_savedSettings = GameSettingStaticInfo::m_gameSettings;
    m_settings.initRoleLibsNum = 10;
    GameSettingStaticInfo::m_gameSettings = &m_settings;
    brio::randomEngine().seed(7);
    restart();
  }

  void TearDown() override {
    GameSettingStaticInfo::m_gameSettings = m_savedSettings;
    clearTables();
  }

  static void clearTables() {
    RoleStaticInfo::m_infos.clear();
    SkillStaticInfo::m_infos.clear();
    SkillStaticInfo::reloadGroupToLevelSkillMap();
    RechargeStaticInfo::m_infos.clear();
    ItemStaticInfo::m_infos.clear();
    TreasureStaticInfo::m_infos.clear();
  }

  static UserValues& values() { return UserInfo::getInstance()->getUserValues(); }
  static RolePackage& package() { return values().getRolePackage(); }
  static DataCoder* coder() { return DataCoder::getInstance(); }
  static void restart() { UserInfo::getInstance()->reloadUserInfo(); }

  // A role row with the fields the player's records read; the others stay zero.
  static RoleStaticInfo& addRoleRow(int id, int maxLevel = 50, int phyle = 0, int rareLevel = 0) {
    RoleStaticInfo& row = RoleStaticInfo::m_infos[id];
    row.id = id;
    row.name = "role" + std::to_string(id);
    row.maxLevel = maxLevel;
    row.phyle = static_cast<std::int8_t>(phyle);
    row.rareLevel = rareLevel;
    row.rareFactor = 0.5f + (float(rareLevel) + 1.f) * 0.5f;
    row.hpBase = 100;
    row.hpCoefficient = 1.f;
    row.dpBase = 10;
    row.dpCoefficient = 1.f;
    return row;
  }

  // A skill row of a group and level; the group map is rebuilt.
  static const SkillStaticInfo* addSkillRow(int id, int group, int level) {
    SkillStaticInfo& row = SkillStaticInfo::m_infos[id];
    row.id = id;
    row.groupId = group;
    row.level = level;
    SkillStaticInfo::reloadGroupToLevelSkillMap();
    return &row;
  }

  // A role record of the row (which must exist), not first owned.
  static RoleStoringInfo::Shared makeRole(int roleId) {
    return RoleStoringInfo::createWithStaticInfo(&RoleStaticInfo::m_infos.at(roleId), false, false);
  }

  std::string fileOf(const std::string& key) const {
    return coder()->getUserDataPath() + DataCoder::encodeFileName(key);
  }

 private:
  const kri_test::FileUtilsScope m_files;  // goes after the folder
  const kri_test::TempDir m_dir{"kri-player"};
  GameSettingStaticInfo m_settings;
  const GameSettingStaticInfo* m_savedSettings = nullptr;
};
