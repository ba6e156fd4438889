// Stage rows ("table/table_kri_stage.json", the row id is the stage number): the enemies of the defence and the
// attack phase and their strength, the boss, treasure chests, music, background and the battle button's cool-down.
// Stages are endless: past the last row the lookup cycles through the table's second half. Durations are held in
// seconds, multipliers and chances as fractions. Engine thread.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "main/data/GameStaticInfo.h"

class StageStaticInfo : public GameStaticInfo<StageStaticInfo> {
 public:
  static constexpr const char* m_infoFilePath = "table/table_kri_stage.json";
  // The most entries attackMonsterList holds; counts beyond it are cut (logged as a failed check).
  static constexpr std::size_t kMaxAttackMonsters = 10000;

  // The row of a stage: the stage's own row while stage <= n (the number of rows); past that,
  // n / 2 + ((stage - n) mod (n / 2 + 1)), so rows n / 2 + 1 to n and then n / 2 take turns. The first row when
  // that row is missing; null only for an empty table.
  static const StageStaticInfo* getStageInfoByStage(int stage);

  // The wave number of this stage within its team: 1 plus the rows right before it (in id order) of the same team.
  int getWaves() const;

  void _setByItemDataWithoutSetID(const VerinValueMap& row) override;

  int defenselevel = 0;
  int team = 0;  // theme: a change of team from one stage to the next starts a new theme
  std::string res;
  std::string music;
  std::vector<int> skill;
  int stageType = 0;
  float timeIntervalDefense = 0.f;  // seconds between two spawns in the defence phase
  float timeIntervalAttack = 0.f;   // and in the attack phase
  std::set<int> defenseMonsters;    // role ids of the defence phase
  float defenseHP = 0.f;
  std::vector<std::pair<int, int>> attackMonsters;  // [role id, count] of the attack phase
  std::vector<int> attackMonsterList;               // attackMonsters expanded in cell order
  int bossId = 0;
  float bossTime = 0.f;  // seconds before the boss shows
  float attackHP = 0.f;  // hit-point multiplier of attack-phase enemies and chests
  float bossHP = 0.f;
  float attackDP = 0.f;  // attack power multiplier of enemies (both phases) and chests
  float bossDP = 0.f;
  float treasureRate = 0.f;  // chance of a treasure chest, tried every treasureTime seconds
  float treasureTime = 0.f;
  float changeTime = 0.f;  // cool-down of the battle button to the attack phase, seconds
  bool night = false;

 private:
  void _readAttackMonsters(const VerinValueMap& row);
  void _readPairs(const VerinValueMap& row);
};
