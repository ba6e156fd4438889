/*
 * Writes small stage tables as JSON text, reloads StageStaticInfo from them and compares what its
 * lookups return with values worked out by hand. The loaded rows are static state shared by the
 * lookups, so a test has to write its table and reload before it asks for a row. Two tests go
 * through loadStages, which makes rows with just an id and a team. The tests about cells write
 * their JSON directly, because they need the packed columns.
 */
#include "main/data/StageStaticInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "GameTablesFixture.h"
#include "support/log_capture.h"

namespace {

class StageStaticInfoTest : public GameTablesFixture {
 protected:
  // Stage rows 1 to n (except the ids in missing), each of team teams[id - 1] when given, else team 1.
  void loadStages(int n, const std::vector<int>& teams = {}, const std::set<int>& missing = {}) const {
    std::string json = "{";
    for (int id = 1; id <= n; ++id) {
      if (missing.count(id)) continue;
      const int team = id <= int(teams.size()) ? teams[std::size_t(id - 1)] : 1;
      // A length above 1 means a row already follows the opening brace, so the comma stays right
      // even when the first ids are missing.
      json += (json.size() > 1 ? ", \"" : "\"") + std::to_string(id) + "\": {\"id\": \"" + std::to_string(id) +
              "\", \"team\": \"" + std::to_string(team) + "\"}";
    }
    writeTable("table_kri_stage.json", json + "}");
    ASSERT_TRUE(StageStaticInfo::reloadStaticInfos());
  }
  // Dereferences the result unchecked, so the loaded table must have at least one row.
  static int rowOf(int stage) { return StageStaticInfo::getStageInfoByStage(stage)->id; }
};

TEST_F(StageStaticInfoTest, EndlessStagesCycleThroughTheSecondHalf) {
  struct Case {
    int rows;
    int stage;
    int row;
  };
  // Past the table, the rows follow rows / 2 + (stage - rows) % (rows / 2 + 1) in integer
  // arithmetic. With 7 rows, stage 11 gives 3 + 4 % 4 = 3 and stage 12 gives 3 + 5 % 4 = 4. With
  // one row the formula gives 0, which is no row, so the first one answers.
  const Case cases[] = {
      {100, 1, 1},
      {100, 100, 100},
      {100, 101, 51},
      {100, 150, 100},
      {100, 151, 50},
      {100, 152, 51},
      {7, 8, 4},
      {7, 11, 3},
      {7, 12, 4},
      {1, 5, 1},
      {2, 3, 2},
      {2, 4, 1},
      {100, 0, 1},
      {100, -3, 1},  // no such row: the first
      {100, 2147483647, 50 + int((2147483647LL - 100) % 51)},
  };
  for (const Case& c : cases) {
    loadStages(c.rows);
    EXPECT_EQ(rowOf(c.stage), c.row) << c.rows << " rows, stage " << c.stage;
  }
  loadStages(10, {}, {3});
  EXPECT_EQ(rowOf(3), 1) << "a stage whose row is missing inside the table gives the first row";

  writeTable("table_kri_stage.json", "{}");
  ASSERT_TRUE(StageStaticInfo::reloadStaticInfos());
  EXPECT_EQ(StageStaticInfo::getStageInfoByStage(1), nullptr) << "an empty table has no row to give";
}

TEST_F(StageStaticInfoTest, WavesCountTheStagesOfTheTeamBefore) {
  loadStages(8, {1, 1, 1, 1, 1, 2, 2, 1});
  // Stage 8 is back in team 1 but counts 1, not 6: the count covers the unbroken run of the same
  // team that ends at the stage.
  const int expected[] = {1, 2, 3, 4, 5, 1, 2, 1};
  for (int stage = 1; stage <= 8; ++stage) {
    EXPECT_EQ(StageStaticInfo::getStaticInfoByID(stage)->getWaves(), expected[stage - 1]) << stage;
  }
}

TEST_F(StageStaticInfoTest, CellsAndUnits) {
  // Times are in milliseconds and become seconds, while HP, DP and the treasure rate are in
  // ten-thousandths, so 12500 becomes 1.25. In a pair such as attackHP the second piece is the
  // boss's. The repeated 6001 collapses in the set, whereas 2001|3 expands to three list entries.
  writeTable("table_kri_stage.json", R"({"1": {"id": "1", "team": "2", "res": "bg_forest", "music": "music_1",
    "timeInterval": "2000|1500", "defenseMonsters": "6001|6002|6001", "defenseHP": "12500",
    "attackMonsters": "2001|3;2002|1", "bossShow": "6023|20000", "attackHP": "10000|40000",
    "attackDP": "15000|20000", "treasure": "2000|15000", "changeTime": "45700", "night": "1"}})");
  ASSERT_TRUE(StageStaticInfo::reloadStaticInfos());
  const StageStaticInfo& s = *StageStaticInfo::getStaticInfoByID(1);
  EXPECT_EQ(s.team, 2);
  EXPECT_EQ(s.res, "bg_forest");
  EXPECT_FLOAT_EQ(s.timeIntervalDefense, 2.f);
  EXPECT_FLOAT_EQ(s.timeIntervalAttack, 1.5f);
  EXPECT_EQ(s.defenseMonsters, (std::set<int>{6001, 6002}));
  EXPECT_FLOAT_EQ(s.defenseHP, 1.25f);
  EXPECT_EQ(s.attackMonsterList, (std::vector<int>{2001, 2001, 2001, 2002}));
  EXPECT_EQ(s.bossId, 6023);
  EXPECT_FLOAT_EQ(s.bossTime, 20.f);
  EXPECT_FLOAT_EQ(s.attackHP, 1.f);
  EXPECT_FLOAT_EQ(s.bossHP, 4.f);
  EXPECT_FLOAT_EQ(s.bossDP, 2.f);
  EXPECT_FLOAT_EQ(s.treasureRate, 0.2f);
  EXPECT_FLOAT_EQ(s.treasureTime, 15.f);
  EXPECT_FLOAT_EQ(s.changeTime, 45.7f);
  EXPECT_TRUE(s.night);
}

TEST_F(StageStaticInfoTest, AttackMonsterCountsAreBounded) {
  // The count of -4 adds nothing, so 2002 takes indexes 0 and 1, and 2003 fills the list from
  // index 2 up to the limit. The cut is logged once.
  writeTable("table_kri_stage.json", R"({"1": {"id": "1", "attackMonsters": "2001|-4;2002|2;2003|2000000000"}})");
  const kri_test::LogCapture log;
  ASSERT_TRUE(StageStaticInfo::reloadStaticInfos());
  const std::vector<int>& list = StageStaticInfo::getStaticInfoByID(1)->attackMonsterList;
  ASSERT_EQ(list.size(), StageStaticInfo::kMaxAttackMonsters);
  EXPECT_EQ(list[0], 2002);
  EXPECT_EQ(list[2], 2003);
  EXPECT_EQ(log.count({"StageStaticInfo.cpp"}), 1);
}

}  // namespace
