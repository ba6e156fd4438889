/*
 * Checks how the game settings row is turned from text cells into typed fields. Each test writes a
 * coded table into the fixture's temporary folder, calls reloadStaticInfos() and then reads the
 * static m_gameSettings pointer. In grouped cells a bar separates the numbers of one group and a
 * semicolon separates the groups, while durations are given in milliseconds. The cases are a full
 * row, two rows, text that does not parse, and cells that are a dash or absent.
 */
#include "main/data/GameSettingStaticInfo.h"

#include <gtest/gtest.h>

#include "GameTablesFixture.h"

namespace {

using GameSettingStaticInfoTest = GameTablesFixture;

TEST_F(GameSettingStaticInfoTest, CellsAndUnits) {
  writeTable("table_kri_gamesetting.json", R"({"s": {"id": "1", "initElements": "1001|1002", "initRoles": "2001;2002",
    "initRoleLibsNum": "20", "initGold": "100", "initDiamond": "50", "initItems": "1001|1;1002|3", "attCD": "500",
    "offilneReward": "60000|7200000", "enemiesCountLimit": "30", "mixRequirement": "10",
    "rolePosition": "330|210;220|310.5", "multipleFairy": "8", "escapeLv": "1|10|1|2;11|30|2|4",
    "adsCD": "3|600000", "adsCatch": "2|1500", "adsMana": "0|20|5"}})");
  ASSERT_TRUE(GameSettingStaticInfo::reloadStaticInfos());
  const GameSettingStaticInfo& s = *GameSettingStaticInfo::m_gameSettings;
  EXPECT_EQ(s.initElements, (std::vector<int>{1001, 1002}));
  EXPECT_EQ(s.initRoles, (std::vector<int>{2001, 2002}));
  EXPECT_EQ(s.initRoleLibsNum, 20);
  EXPECT_EQ(s.initGold, 100);
  EXPECT_EQ(s.initDiamond, 50);
  EXPECT_EQ(s.initItems, (std::vector<std::pair<int, int>>{{1001, 1}, {1002, 3}}));
  EXPECT_FLOAT_EQ(s.attCD, 0.5f);
  EXPECT_FLOAT_EQ(s.offlineRewardMin, 60.f);  // minutes and hours of milliseconds, in seconds
  EXPECT_FLOAT_EQ(s.offlineRewardMax, 7200.f);
  EXPECT_EQ(s.enemiesCountLimit, 30);
  EXPECT_EQ(s.mixRequirement, 10);
  ASSERT_EQ(s.rolePosition.size(), 2u);
  // The second group, "220|310.5", keeps its fraction, so positions are read as floats and not as
  // ints.
  EXPECT_FLOAT_EQ(s.rolePosition[1].y, 310.5f);
  EXPECT_EQ(s.multipleFairy, (std::vector<int>{8}));
  ASSERT_EQ(s.escapeLv.size(), 2u);
  EXPECT_EQ(s.escapeLv[1].firstStage, 11);
  EXPECT_EQ(s.escapeLv[1].highestLevel, 4);
  EXPECT_EQ(s.adsCDCount, 3);
  // 600000 ms / 1000 = 600 s, while the count before the bar is taken as it stands.
  EXPECT_EQ(s.adsCDPeriod, 600);
  EXPECT_EQ(s.adsCatchPeriod, 1) << "whole seconds, by integer division";
  // In "0|20|5" the price is the second number and the stage the third.
  EXPECT_EQ(s.adsManaPrice, 20);
  EXPECT_EQ(s.adsManaStage, 5);
}

TEST_F(GameSettingStaticInfoTest, TheLastRowReadIsTheSettingsAndThereIsAlwaysOne) {
  writeTable("table_kri_gamesetting.json", R"({"a": {"id": "1", "initGold": "1"}, "b": {"id": "2", "initGold": "2"}})");
  ASSERT_TRUE(GameSettingStaticInfo::reloadStaticInfos());
  EXPECT_EQ(GameSettingStaticInfo::m_gameSettings->initGold, 2);
  // The pointer aims at the row inside the table and not at a copy, so the addresses are equal.
  EXPECT_EQ(GameSettingStaticInfo::m_gameSettings, GameSettingStaticInfo::getStaticInfoByID(2));

  // Loaded over the good table above, so the old gold of 2 would show if the failed load kept the
  // earlier row.
  writeTable("table_kri_gamesetting.json", "{ broken");
  EXPECT_FALSE(GameSettingStaticInfo::reloadStaticInfos());
  // Even after a failed load the pointer is set, to a row of zeros and empty lists.
  ASSERT_NE(GameSettingStaticInfo::m_gameSettings, nullptr);
  EXPECT_EQ(GameSettingStaticInfo::m_gameSettings->initGold, 0);
  EXPECT_TRUE(GameSettingStaticInfo::m_gameSettings->rolePosition.empty());
}

TEST_F(GameSettingStaticInfoTest, DashAndMissingCellsAreEmpty) {
  writeTable("table_kri_gamesetting.json",
             R"({"s": {"id": "1", "initElements": "-", "adsCD": "-", "initItems": "-"}})");
  ASSERT_TRUE(GameSettingStaticInfo::reloadStaticInfos());
  const GameSettingStaticInfo& s = *GameSettingStaticInfo::m_gameSettings;
  EXPECT_TRUE(s.initElements.empty());
  EXPECT_TRUE(s.initItems.empty());
  EXPECT_EQ(s.adsCDCount, 0);
  EXPECT_EQ(s.adsCDPeriod, 0);
  EXPECT_TRUE(s.escapeLv.empty());
  EXPECT_EQ(s.enemiesCountLimit, 0);
}

}  // namespace
