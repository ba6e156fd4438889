// The readers of the game service's coded tables "table/table_leaderboards.json" and
// "table/table_achievements.json" (one root member per row, its name the row's name, its value an object of cells),
// and the two comparisons of their rows. Stateless; engine thread.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "framework/platform/GameServiceInfo.h"

class VerinValueMap;

class GameServiceTables {
 public:
  static constexpr const char* kLeaderboardsPath = "table/table_leaderboards.json";
  static constexpr const char* kAchievementsPath = "table/table_achievements.json";
  using Leaderboards = std::unordered_map<std::string, GameServiceLeaderboardsInfo>;
  using Achievements = std::unordered_map<std::string, GameServiceAchievementsInfo>;

  // Empty the map, then read the coded table into it; a missing, unparsable or non-map root leaves it empty.
  static void loadLeaderboards(Leaderboards& rows);
  static void loadAchievements(Achievements& rows);
  // Add the rows of a parsed root: members whose value is an object; of two members of one name the first stays.
  static void readLeaderboards(const VerinValueMap& root, Leaderboards& rows);
  static void readAchievements(const VerinValueMap& root, Achievements& rows);

  // Whether score is better than other on the board (sort true: lower; false: higher).
  static bool isBetter(const GameServiceLeaderboardsInfo& board, std::int64_t score, std::int64_t other);
  // Whether value passes the achievement's needCompare against its needValue.
  static bool passes(const GameServiceAchievementsInfo& achievement, float value);

  GameServiceTables() = delete;
};
