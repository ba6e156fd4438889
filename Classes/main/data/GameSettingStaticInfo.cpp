/*
 * Fills the single settings row and publishes it through m_gameSettings, so readers need neither
 * an id nor a null check. The pointer starts at an all-zero row, goes back there at each reload
 * and moves to a table row once that row has been filled.
 */
#include "main/data/GameSettingStaticInfo.h"

#include "main/data/GameCells.h"

namespace {
// Lives outside the table's map, so clearing the map cannot invalidate it.
const GameSettingStaticInfo kNoSettings;
}

const GameSettingStaticInfo* GameSettingStaticInfo::m_gameSettings = &kNoSettings;

bool GameSettingStaticInfo::reloadStaticInfos() {
  // Must precede the base reload, which clears the map and destroys the row the pointer may still
  // refer to.
  m_gameSettings = &kNoSettings;
  return GameStaticInfo::reloadStaticInfos();
}

void GameSettingStaticInfo::_setByItemDataWithoutSetID(const VerinValueMap& row) {
  StaticInfo::loadStringInfoToIntVector(GameCells::text(row["initElements"]), &initElements);
  StaticInfo::loadStringInfoToIntVector(GameCells::text(row["initRoles"]), &initRoles);
  initRoleLibsNum = row["initRoleLibsNum"].asInt();
  initGold = row["initGold"].asInt();
  initDiamond = row["initDiamond"].asInt();
  // The group callbacks append, so the list is emptied first; a repeated id reads into the same
  // row and would otherwise add its entries to the old ones.
  initItems.clear();
  GameCells::forEachGroup(row["initItems"], 2,
                          [&](const GameCells::Values& g) { initItems.emplace_back(g[0].asInt(), g[1].asInt()); });
  attCD = GameCells::seconds(row["attCD"]);
  GameCells::readFloats(row["offilneReward"],
                        {{&offlineRewardMin, GameCells::kMilliseconds}, {&offlineRewardMax, GameCells::kMilliseconds}});
  enemiesCountLimit = row["enemiesCountLimit"].asInt();
  mixRequirement = row["mixRequirement"].asInt();
  rolePosition.clear();
  GameCells::forEachGroup(row["rolePosition"], 2, [&](const GameCells::Values& g) {
    rolePosition.emplace_back(g[0].asFloat(), g[1].asFloat());
  });
  StaticInfo::loadStringInfoToIntVector(GameCells::text(row["multipleFairy"]), &multipleFairy);
  escapeLv.clear();
  GameCells::forEachGroup(row["escapeLv"], 4, [&](const GameCells::Values& g) {
    escapeLv.push_back({g[0].asInt(), g[1].asInt(), g[2].asInt(), g[3].asInt()});
  });
  // The periods are authored in milliseconds and kept in whole seconds.
  GameCells::readInts(row["adsCD"], {&adsCDCount, &adsCDPeriod});
  // Integer division drops the remainder: 90500 ms becomes 90 s.
  adsCDPeriod /= 1000;
  GameCells::readInts(row["adsCatch"], {&adsCatchCount, &adsCatchPeriod});
  adsCatchPeriod /= 1000;
  GameCells::readInts(row["adsMana"], {&adsMana0, &adsManaPrice, &adsManaStage});
  // The row sits in a std::map, whose elements keep their address when others are inserted, so the
  // pointer holds until the next clear.
  m_gameSettings = this;
}
