// How every game table is read: one table stands for all of them here (they share the reader).
#include <gtest/gtest.h>

#include "GameTablesFixture.h"
#include "main/data/EffectStaticInfo.h"
#include "main/data/GameSettingStaticInfo.h"
#include "support/log_capture.h"

namespace {

using GameTableReaderTest = GameTablesFixture;

// Rows are stored by the number in their "id" cell; the outer names "a" to "d" play no part in the
// lookup.
TEST_F(GameTableReaderTest, RowsGoUnderTheirIdAndARepeatedIdReadsTheLaterRowIntoTheSameRow) {
  writeTable("table_kri_effect.json", R"({
    "a": {"id": "7", "effectType": "1", "res": "fx_first"},
    "b": {"id": "3", "effectType": "2", "res": "fx_three"},
    "c": {"id": "7", "res": "fx_again"},
    "d": {"res": "fx_no_id"}
  })");
  ASSERT_TRUE(EffectStaticInfo::reloadStaticInfos());
  // Four rows give three entries: ids 7 and 3, plus 0 for the row without an id. The second row
  // with id 7 adds no entry.
  ASSERT_EQ(EffectStaticInfo::m_infos.size(), 3u);
  const EffectStaticInfo* seven = EffectStaticInfo::getStaticInfoByID(7);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->res, "fx_again");
  // The first row 7 had effectType 1. The later row has no such cell, so the value is overwritten
  // with 0 and not inherited from the earlier row.
  EXPECT_EQ(seven->effectType, 0) << "a cell the later row lacks reads as 0";
  EXPECT_EQ(EffectStaticInfo::getStaticInfoByID(0)->res, "fx_no_id");
  EXPECT_EQ(EffectStaticInfo::m_infos.begin()->first, 0) << "ordered by id";
  EXPECT_EQ(EffectStaticInfo::getStaticInfoByID(4), nullptr);

  // Loading again gives the same table.
  ASSERT_TRUE(EffectStaticInfo::reloadStaticInfos());
  EXPECT_EQ(EffectStaticInfo::m_infos.size(), 3u);
  EXPECT_EQ(EffectStaticInfo::getStaticInfoByID(7)->res, "fx_again");
}

// A missing file, an empty file and an empty object count as parsed and log nothing. Broken JSON
// and a top-level array return false and log one line each. In all five cases the rows of the
// previous load are gone.
TEST_F(GameTableReaderTest, MissingEmptyAndBrokenFiles) {
  struct Case {
    const char* text;  // null: no file
    bool parsed;
    const char* logged;  // a part of the one line logged, or null for none
  };
  const Case cases[] = {
      {nullptr, true, nullptr},
      {"{}", true, nullptr},
      {"", true, nullptr},
      {R"({"a": {"id": "1", )", false, "parse json failed: table/table_kri_effect.json"},
      {R"([{"id": "1"}])", false, "table/table_kri_effect.json holds no table object"},
  };
  for (const Case& c : cases) {
    // A good row is loaded before each case, because an empty table afterwards proves something
    // only if it held a row before.
    writeTable("table_kri_effect.json", R"({"a": {"id": "9", "res": "fx_before"}})");
    ASSERT_TRUE(EffectStaticInfo::reloadStaticInfos());
    if (c.text != nullptr) {
      writeTable("table_kri_effect.json", c.text);
    } else {
      removeTable("table_kri_effect.json");
    }
    // Starts after the good load, so the count covers just the reload under test.
    const kri_test::LogCapture log;
    EXPECT_EQ(EffectStaticInfo::reloadStaticInfos(), c.parsed) << (c.text ? c.text : "no file");
    EXPECT_TRUE(EffectStaticInfo::m_infos.empty()) << "the table is left empty";
    if (c.logged == nullptr) {
      EXPECT_TRUE(log.empty()) << log.lines().front();
    } else {
      EXPECT_EQ(log.count({c.logged}), 1) << (log.empty() ? "nothing logged" : log.lines().front());
    }
  }
}

// A group with too few numbers costs only itself: the other groups of the cell and the other cells
// of the row are still read.
TEST_F(GameTableReaderTest, ShortGroupsAreLoggedAndSkippedAndTheRowIsKept) {
  writeTable("table_kri_gamesetting.json", R"({"s": {"id": "1", "initItems": "1001|2;1002;1003|4",
    "adsMana": "1|2", "offilneReward": "60000", "initGold": "77"}})");
  const kri_test::LogCapture log;
  ASSERT_TRUE(GameSettingStaticInfo::reloadStaticInfos());
  const GameSettingStaticInfo* settings = GameSettingStaticInfo::m_gameSettings;
  // "1002" lacks its second number and is dropped, and the group after it is still read, so two of
  // the three pairs remain.
  EXPECT_EQ(settings->initItems, (std::vector<std::pair<int, int>>{{1001, 2}, {1003, 4}}));
  // "1|2" is one number short of the three this cell needs, so even the 2 in the price's place is
  // not used.
  EXPECT_EQ(settings->adsManaPrice, 0);
  EXPECT_EQ(settings->offlineRewardMin, 0.f);
  EXPECT_EQ(settings->initGold, 77);
  // One line per short group, naming the reader's source file and function.
  EXPECT_EQ(log.count({"GameSettingStaticInfo.cpp function:_setByItemDataWithoutSetID line:"}), 3)
      << ::testing::PrintToString(log.lines());
}

}  // namespace
