// The game's global constants (one row of "table/table_kri_gamesetting.json"): starting resources, the first fairy
// choice, offline-reward limits, the enemy limit, hero positions and the prices and limits of the rewarded-video
// offers. Durations are held in seconds. Engine thread.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/types.h"
#include "main/data/GameStaticInfo.h"

class GameSettingStaticInfo : public GameStaticInfo<GameSettingStaticInfo> {
 public:
  static constexpr const char* m_infoFilePath = "table/table_kri_gamesetting.json";

  // The level range of the escape skill given to a capture enemy, for a range of stages.
  struct EscapeLevel {
    int firstStage = 0;
    int lastStage = 0;
    int lowestLevel = 0;
    int highestLevel = 0;
  };

  // The settings row: the last row read. Never null: before the first row is read, and after a reload that reads
  // none, it is an all-zero row of its own.
  static const GameSettingStaticInfo* m_gameSettings;

  // Points m_gameSettings at the all-zero row, then reloads the table.
  static bool reloadStaticInfos();

  void _setByItemDataWithoutSetID(const VerinValueMap& row) override;

  std::vector<int> initElements;  // fairy role ids of the first fairy choice: left, then right
  std::vector<int> initRoles;     // starting roles at the first play
  int initRoleLibsNum = 0;        // role bag capacity at the first play, and when the saved one is 0
  int initGold = 0;
  int initDiamond = 0;
  std::vector<std::pair<int, int>> initItems;  // [item id, count] put into the bag at the first play
  float attCD = 0.f;
  float offlineRewardMin = 0.f;  // an offline reward needs a longer time away than this
  float offlineRewardMax = 0.f;  // the time away credited is held at this
  int enemiesCountLimit = 0;
  int mixRequirement = 0;                // lowest level at which a role may be fused
  std::vector<brio::Vec2> rolePosition;  // battle position of team slot n at entry n - 1, design points
  std::vector<int> multipleFairy;        // entry 0: the stage at which the second fairy is offered
  std::vector<EscapeLevel> escapeLv;
  int adsCDCount = 0;     // rewarded videos of the cool-down cutting window before it shows a timer
  int adsCDPeriod = 0;    // whole seconds after which a use comes back
  int adsCatchCount = 0;  // the same two for the capture window
  int adsCatchPeriod = 0;
  int adsMana0 = 0;
  int adsManaPrice = 0;  // diamond price of double gold
  int adsManaStage = 0;  // stage at which double gold unlocks
};
