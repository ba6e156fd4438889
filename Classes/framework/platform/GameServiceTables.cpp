/*
 * Turns the two coded JSON tables into maps keyed by row name, and holds the rules that compare a
 * score or a value with a row. Both loads go through one template, which empties the map and then
 * hands the parsed root to the matching reader. The readers only add rows, so called directly they
 * keep what the map already holds.
 */
#include "framework/platform/GameServiceTables.h"

#include <rapidjson/document.h>

#include "framework/save/DataCoder.h"
#include "framework/tables/VerinValueMap.h"

namespace {

// Empties rows, then reads the coded table at path into it with read(root, rows).
template <typename Rows>
void loadTable(const char* path, Rows& rows, void (*read)(const VerinValueMap&, Rows&)) {
  // This also drops the bestScore or unlocked state held in the rows, so saved state has to be
  // applied again after a load.
  rows.clear();
  rapidjson::Document doc;
  // The VerinValueMap is a temporary that lives until read returns; the rows hold their own
  // strings and numbers.
  if (DataCoder::getInstance()->readJsonDocFromEncodeFile(path, doc, true, true)) read(VerinValueMap(doc), rows);
}

// A needCompare cell: 0 to 4 stay, any other value is 0.
std::int32_t needCompareOf(int cell) {
  return cell >= GameServiceNeedCompare_AtLeast && cell <= GameServiceNeedCompare_Equal
             ? cell
             : GameServiceNeedCompare_AtLeast;
}

}  // namespace

void GameServiceTables::loadLeaderboards(Leaderboards& rows) { loadTable(kLeaderboardsPath, rows, &readLeaderboards); }

void GameServiceTables::loadAchievements(Achievements& rows) { loadTable(kAchievementsPath, rows, &readAchievements); }

void GameServiceTables::readLeaderboards(const VerinValueMap& root, Leaderboards& rows) {
  root.forEach([&rows](const std::string& name, const VerinValueMap& row) {
    // Tested before rows[name], which inserts, so a skipped member leaves no default row behind.
    if (!row.isMap() || rows.count(name) != 0) return;
    GameServiceLeaderboardsInfo& board = rows[name];
    board.name = name;
    board.type = row["type"].asInt();
    board.sort = row["sort"].asBool();
    board.androidID = row["androidID"].asString();
    board.iosID = row["iosID"].asString();
  });
}

void GameServiceTables::readAchievements(const VerinValueMap& root, Achievements& rows) {
  root.forEach([&rows](const std::string& name, const VerinValueMap& row) {
    if (!row.isMap() || rows.count(name) != 0) return;
    GameServiceAchievementsInfo& achievement = rows[name];
    achievement.name = name;
    achievement.type = row["type"].asInt();
    achievement.androidID = row["androidID"].asString();
    achievement.iosID = row["iosID"].asString();
    achievement.needValue = row["needValue"].asFloat();
    achievement.needCompare = needCompareOf(row["needCompare"].asInt());
  });
}

bool GameServiceTables::isBetter(const GameServiceLeaderboardsInfo& board, std::int64_t score, std::int64_t other) {
  // Strict both ways, so an equal score is not better: with sort true, 90 beats 100, but 100 does
  // not beat 100.
  return board.sort ? score < other : score > other;
}

bool GameServiceTables::passes(const GameServiceAchievementsInfo& achievement, float value) {
  const float need = achievement.needValue;
  switch (achievement.needCompare) {
    case GameServiceNeedCompare_AtMost: return value <= need;
    case GameServiceNeedCompare_Above: return value > need;
    case GameServiceNeedCompare_Below: return value < need;
    case GameServiceNeedCompare_Equal: return value == need;
    // AtLeast lands here: with needValue 10, a value of 10 passes, while Above would refuse it.
    default: return value >= need;
  }
}
