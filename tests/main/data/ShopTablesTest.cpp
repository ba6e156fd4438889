// The shop's tables: treasure boxes with their libraries and fixed rewards, diamond offers, props and functions.
#include <gtest/gtest.h>

#include <map>

#include "GameTablesFixture.h"
#include "engine/core/random.h"
#include "main/data/ItemStaticInfo.h"
#include "main/data/OpenFuntionStaticInfo.h"
#include "main/data/RechargeStaticInfo.h"
#include "main/data/TreasureStaticInfo.h"

namespace {

using ShopTablesTest = GameTablesFixture;

TEST_F(ShopTablesTest, TreasureBoxes) {
  writeText("treasure_name_1", "Wooden box");
  // Entries are separated by ";" and their parts by "|". A library entry is an id and a weight; a
  // special treasure is a count, three item ids and a role id, where an item id of 0 means none.
  writeTable("table_kri_treasure.json", R"({"1": {"id": "1", "name": "treasure_name_1", "res": "box_wood",
    "itemLibrary1": "1001|60;1002|40", "itemLibrary2": "-", "itemLibrary3": "1003|0;1004|5",
    "roleLibrary": "2002|50;2003|30", "treasurePrice": "1|0|14400000",
    "specialTreasure": "0|1001|0|0|2003;5|1003|0|1004|2007;0|1002|0|0|2002"}})");
  ASSERT_TRUE(TreasureStaticInfo::reloadStaticInfos());
  const TreasureStaticInfo& box = *TreasureStaticInfo::getStaticInfoByID(1);
  EXPECT_EQ(box.name, "Wooden box");
  EXPECT_EQ(box.priceKind, 1);
  // The third part of the price is in milliseconds: 14400000 gives 14400 seconds.
  EXPECT_FLOAT_EQ(box.priceCD, 14400.f);
  ASSERT_EQ(box.roleLibrary.size(), 2u);
  EXPECT_EQ(box.roleLibrary[1].id, 2003);
  EXPECT_EQ(box.roleLibrary[1].weight, 30);

  const SpecialTreasure* first = box.getSpecialTreasure(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->items, (std::vector<int>{1001}));
  // The groups for count 0 name the roles 2003 and 2002; the later one does not replace the
  // earlier.
  EXPECT_EQ(first->roleId, 2003) << "of two groups of one count the first stays";
  // The group is 1003, 0, 1004: the zero in the middle is skipped and the item after it is kept.
  EXPECT_EQ(box.getSpecialTreasure(5)->items, (std::vector<int>{1003, 1004}));
  // The count has to match exactly. 1 lies between 0 and 5 and gets null, not the nearest group.
  EXPECT_EQ(box.getSpecialTreasure(1), nullptr);

  // The "-" library gives nothing; the others one entry each, never one of weight 0.
  brio::randomEngine().seed(11);
  std::map<int, int> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::vector<const TreasureLibrary*> drawn = box.itemLibs.getRandomTreasures();
    // Three libraries but two results: an empty one leaves no gap, so drawn[1] belongs to library
    // 3.
    ASSERT_EQ(drawn.size(), 2u);
    ++seen[drawn[0]->id];
    EXPECT_EQ(drawn[1]->id, 1004);
  }
  // The spread of such a count is about 22 (the root of 2000 x 0.6 x 0.4), so 90 allows roughly
  // four times that.
  EXPECT_NEAR(seen[1001], 1200, 90) << "drawn by weight, 60 of 100";
  EXPECT_NEAR(seen[1002], 800, 90);
}

TEST_F(ShopTablesTest, DiamondOffersPropsAndFunctions) {
  writeTable("table_kri_recharge.json", R"({
    "1": {"id": "1", "rechargeType": "1", "rewardDiam": "20", "rechargeLimit": "3|14400000"},
    "2": {"id": "2", "rechargeType": "2", "rechargePrice": "0.99", "rewardDiam": "100", "additional": "5000",
          "rechargeLimit": "-"}})");
  writeTable("table_kri_item.json", R"({"1003": {"id": "1003", "sortCount": "3", "res": "item_1003",
    "itemSkillId": "8140", "itemPrice": "50", "openCondition": "1|5"}})");
  writeTable("table_kri_function.json", R"({"1": {"id": "1", "functionType": "4", "openLimit": "2|7"}})");
  ASSERT_TRUE(RechargeStaticInfo::reloadStaticInfos());
  ASSERT_TRUE(ItemStaticInfo::reloadStaticInfos());
  ASSERT_TRUE(OpenFuntionStaticInfo::reloadStaticInfos());
  const RechargeStaticInfo& video = *RechargeStaticInfo::getStaticInfoByID(1);
  // The limit cell is a count and a time in milliseconds; a "-" in its place gives the count 0, as
  // offer 2 shows.
  EXPECT_EQ(video.limitCount, 3);
  EXPECT_FLOAT_EQ(video.limitTime, 14400.f);
  const RechargeStaticInfo& store = *RechargeStaticInfo::getStaticInfoByID(2);
  // The price is read as a plain decimal, while the extra share below is in ten-thousandths: 5000
  // gives 0.5.
  EXPECT_FLOAT_EQ(store.rechargePrice, 0.99f);
  EXPECT_FLOAT_EQ(store.additional, 0.5f);
  EXPECT_EQ(store.limitCount, 0);
  const ItemStaticInfo& item = *ItemStaticInfo::getStaticInfoByID(1003);
  EXPECT_EQ(item.itemSkillId, 8140);
  // The condition "1|5" splits into a kind and the stage it asks for.
  EXPECT_EQ(item.openKind, 1);
  EXPECT_EQ(item.openStage, 5);
  const OpenFuntionStaticInfo& function = *OpenFuntionStaticInfo::getStaticInfoByID(1);
  EXPECT_EQ(function.functionType, 4);
  // The second part of "2|7"; the first is the kind of limit.
  EXPECT_EQ(function.openLimitValue, 7);
}

}  // namespace
