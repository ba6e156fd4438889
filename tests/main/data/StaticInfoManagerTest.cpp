/*
 * Checks that StaticInfoManager loads the game tables in a fixed order and that a table it cannot
 * parse does not keep later ones from loading. The order is not asked for directly but read back
 * from the error lines captured during a reload. A second test covers the effect lookups when the
 * row or the animation is absent.
 */
#include "main/data/StaticInfoManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTablesFixture.h"
#include "main/data/EffectStaticInfo.h"
#include "main/data/RoleStaticInfo.h"
#include "main/data/SkillStaticInfo.h"
#include "support/log_capture.h"

namespace {

// The fourteen tables in the order the game loads them.
const std::vector<std::string> kTables = {
    "table_kri_gamesetting.json", "table_kri_effect.json",   "table_kri_skill.json",      "table_kri_bullet.json",
    "table_kri_role.json",        "table_kri_stage.json",    "table_kri_treasure.json",   "table_kri_recharge.json",
    "table_kri_item.json",        "table_kri_capture.json",  "table_kri_mixformula.json", "table_kri_mixresult.json",
    "table_kri_giftBox.json",     "table_kri_function.json",
};

using StaticInfoManagerTest = GameTablesFixture;

TEST_F(StaticInfoManagerTest, TablesLoadInTheirFixedOrderAndABrokenOneStopsNoOther) {
  // Every table broken: each is reported once, in loading order.
  for (const std::string& table : kTables) writeTable(table, "{ broken " + table);
  // Comparing this whole list with kTables checks the order and also that no table is reported
  // twice or left out.
  std::vector<std::string> reported;
  {
    const kri_test::LogCapture log;
    StaticInfoManager::getInstance()->reloadAllStaticInfos();
    for (const std::string& line : log.lines()) {
      const std::size_t at = line.find("table/");
      // Skips the six characters of "table/" and takes the text up to the next space, which leaves
      // the bare file name.
      if (at != std::string::npos) reported.push_back(line.substr(at + 6, line.find(' ', at) - at - 6));
    }
  }
  EXPECT_EQ(reported, kTables);

  // One broken table among good ones: the others load, and the skill group map follows the skill table.
  writeTable("table_kri_effect.json", R"({"1": {"id": "1", "res": "fx"}})");
  // The JSON key differs from the id cell here, and the role below is found as 1001 although its
  // key is 1: rows are indexed by their id cell. The tables not rewritten still hold the broken
  // text from above.
  writeTable("table_kri_skill.json", R"({"1": {"id": "1011", "groupId": "101", "level": "1"}})");
  writeTable("table_kri_role.json", R"({"1": {"id": "1001", "skillLib1": "101|1|1|100"}})");
  StaticInfoManager::getInstance()->reloadAllStaticInfos();
  EXPECT_NE(EffectStaticInfo::getStaticInfoByID(1), nullptr);
  EXPECT_NE(SkillStaticInfo::getSkillByGroupIdAndLevel(101, 1), nullptr);
  EXPECT_NE(RoleStaticInfo::getStaticInfoByID(1001), nullptr);
}

TEST_F(StaticInfoManagerTest, EffectAnimationsOfAbsentRowsOrNamesAreNone) {
  writeTable("table_kri_effect.json", R"({"1": {"id": "1", "effectType": "1", "res": "fx_no_such_animation"}})");
  ASSERT_TRUE(EffectStaticInfo::reloadStaticInfos());
  EXPECT_EQ(EffectStaticInfo::getStaticInfoByID(1)->effectType, 1);
  // Id 1 has a row whose animation name does not exist, and id 2 has no row at all. Both must end
  // in a null pointer.
  for (int id : {1, 2}) {
    EXPECT_EQ(EffectStaticInfo::getFrameAnim(id), nullptr) << id;
    EXPECT_EQ(EffectStaticInfo::getFrameAction(id), nullptr) << id;
    EXPECT_EQ(EffectStaticInfo::getFrameLoopAction(id), nullptr) << id;
  }
}

}  // namespace
