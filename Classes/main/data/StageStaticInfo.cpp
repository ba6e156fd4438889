/*
 * Fills a stage row from its table cells and answers two questions that need the other rows too:
 * which row a stage number uses, and how far into its team a stage is. Both answers search m_infos
 * by id, so they depend on the table being loaded. Cells that hold groups of values are read by
 * _readAttackMonsters and _readPairs.
 */
#include "main/data/StageStaticInfo.h"

#include <algorithm>

#include "engine/core/log.h"
#include "main/data/GameCells.h"

const StageStaticInfo* StageStaticInfo::getStageInfoByStage(int stage) {
  if (m_infos.empty()) return nullptr;
  const long long n = static_cast<long long>(m_infos.size());
  const long long half = n / 2;
  // With 10 rows, half is 5: stage 11 uses row 6, stage 15 row 10, stage 16 row 5 and stage 17 row
  // 6 again.
  const long long key = stage <= n ? stage : half + (stage - n) % (half + 1);
  const auto found = m_infos.find(int(key));
  return found != m_infos.end() ? &found->second : &m_infos.begin()->second;
}

int StageStaticInfo::getWaves() const {
  auto it = m_infos.find(id);
  // A row whose id is not in the table counts as wave 1; this also keeps the walk back below from
  // starting at end().
  if (it == m_infos.end()) return 1;
  int waves = 1;
  while (it != m_infos.begin() && (--it)->second.team == team) ++waves;
  return waves;
}

void StageStaticInfo::_setByItemDataWithoutSetID(const VerinValueMap& row) {
  defenselevel = row["defenselevel"].asInt();
  team = row["team"].asInt();
  res = GameCells::text(row["res"]);
  music = GameCells::text(row["music"]);
  StaticInfo::loadStringInfoToIntVector(GameCells::text(row["skill"]), &skill);
  stageType = row["stageType"].asInt();
  StaticInfo::loadStringInfoToIntSet(GameCells::text(row["defenseMonsters"]), &defenseMonsters);
  defenseHP = GameCells::rate(row["defenseHP"]);
  _readAttackMonsters(row);
  _readPairs(row);
  changeTime = GameCells::seconds(row["changeTime"]);
  night = row["night"].asBool();
}

void StageStaticInfo::_readAttackMonsters(const VerinValueMap& row) {
  attackMonsters.clear();
  attackMonsterList.clear();
  GameCells::forEachGroup(row["attackMonsters"], 2, [this](const GameCells::Values& g) {
    attackMonsters.emplace_back(g[0].asInt(), g[1].asInt());
  });
  for (const auto& [roleId, count] : attackMonsters) {
    const std::size_t room = kMaxAttackMonsters - attackMonsterList.size();
    // A negative count becomes 0 before the unsigned cast, which would otherwise turn it into a
    // huge number. Pairs (7, 2) and (9, 1) expand to 7, 7, 9.
    const std::size_t wanted = std::size_t(std::max(count, 0));
    BRIO_CHECK(wanted <= room);
    attackMonsterList.insert(attackMonsterList.end(), std::min(wanted, room), roleId);
  }
}

void StageStaticInfo::_readPairs(const VerinValueMap& row) {
  constexpr float kMs = GameCells::kMilliseconds, kRate = GameCells::kRate;
  GameCells::readFloats(row["timeInterval"], {{&timeIntervalDefense, kMs}, {&timeIntervalAttack, kMs}});
  GameCells::readIntAndFloat(row["bossShow"], bossId, {&bossTime, kMs});
  GameCells::readFloats(row["attackHP"], {{&attackHP, kRate}, {&bossHP, kRate}});
  GameCells::readFloats(row["attackDP"], {{&attackDP, kRate}, {&bossDP, kRate}});
  GameCells::readFloats(row["treasure"], {{&treasureRate, kRate}, {&treasureTime, kMs}});
}
