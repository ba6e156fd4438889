// The rows of the game service's two tables: one leaderboard with its best score, one achievement with its unlock
// rule and state. Plain values owned by GameService's maps; engine thread.
#pragma once

#include <cstdint>
#include <string>

// How checkValueToUnlockAchievement compares a value with the achievement's needValue.
enum GameServiceNeedCompare : std::int32_t {
  GameServiceNeedCompare_AtLeast = 0,  // value >= needValue
  GameServiceNeedCompare_AtMost = 1,   // value <= needValue
  GameServiceNeedCompare_Above = 2,    // value > needValue
  GameServiceNeedCompare_Below = 3,    // value < needValue
  GameServiceNeedCompare_Equal = 4,    // value == needValue
};

struct GameServiceLeaderboardsInfo {
  std::string name;            // the table member name, the map key
  bool sort = false;           // true: a lower score is better; false: a higher one
  std::string androidID;       // the leaderboard's id on the platform service
  std::string iosID;           // kept from the table
  std::int32_t type = 0;       // kept from the table
  std::int64_t bestScore = 0;  // 0: no best score yet
};

struct GameServiceAchievementsInfo {
  std::string name;       // the table member name, the map key
  float needValue = 0.f;  // 0: unlocked by any value
  std::int32_t needCompare = GameServiceNeedCompare_AtLeast;
  std::string androidID;  // the achievement's id on the platform service
  std::string iosID;      // kept from the table
  std::int32_t type = 0;  // kept from the table
  bool unlocked = false;
};
