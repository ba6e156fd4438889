// The fusion tables: the formula of an ordered pair of parents, and the weighted roles of a result.
#include <gtest/gtest.h>

#include "GameTablesFixture.h"
#include "main/data/MixFormulaStaticInfo.h"
#include "main/data/MixResultStaticInfo.h"

namespace {

using MixTablesTest = GameTablesFixture;

TEST_F(MixTablesTest, FormulasAreKeyedByOrderedPairs) {
  writeTable("table_kri_mixformula.json", R"({
    "2001": {"id": "2001", "2002": "7", "2003": "8", "2002": "9", "ignored": "5"},
    "2003": {"2001": 4, "2005": {"not": "a result"}},
    "2004": "no member object"
  })");
  ASSERT_TRUE(MixFormulaStaticInfo::reloadStaticInfos());
  struct Case {
    int x, y, result;
  };
  const Case cases[] = {
      {2001, 2002, 7},                                                  // of two entries for one pair the first stays
      {2002, 2001, 0},                                                  // (b, a) is another pair
      {2001, 2003, 8}, {2003, 2001, 4}, {2003, 2005, 0}, {2001, 0, 0},  // "id" and "ignored" begin with i
      {2004, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MixFormulaStaticInfo::getMixResult(c.x, c.y), c.result) << c.x << "," << c.y;
  EXPECT_EQ(MixFormulaStaticInfo::m_infos.size(), 3u);
  EXPECT_EQ(MixFormulaStaticInfo::getMixResult(MixVec2{2001, 2002}), 7);

  writeTable("table_kri_mixformula.json", "{\"2001\": ");
  EXPECT_FALSE(MixFormulaStaticInfo::reloadStaticInfos());
  EXPECT_TRUE(MixFormulaStaticInfo::m_infos.empty());
  writeTable("table_kri_mixformula.json", "{}");
  EXPECT_TRUE(MixFormulaStaticInfo::reloadStaticInfos());
}

TEST_F(MixTablesTest, ResultsListWeightedRoles) {
  writeTable("table_kri_mixresult.json", R"({"1": {"id": "1", "mixresultGroup": "2013|70;2007|30;2002"},
    "2": {"id": "2", "mixresultGroup": "-"}})");
  ASSERT_TRUE(MixResultStaticInfo::reloadStaticInfos());
  const std::vector<MixResultRole>& roles = MixResultStaticInfo::getStaticInfoByID(1)->mixresultGroup;
  ASSERT_EQ(roles.size(), 2u);
  EXPECT_EQ(roles[0].roleId, 2013);
  EXPECT_EQ(roles[0].weight, 70);
  EXPECT_TRUE(MixResultStaticInfo::getStaticInfoByID(2)->mixresultGroup.empty());
}

}  // namespace
