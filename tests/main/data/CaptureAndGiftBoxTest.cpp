// The capture and gift-box tables: conditions, ranges and times.
#include <gtest/gtest.h>

#include "GameTablesFixture.h"
#include "engine/core/random.h"
#include "main/data/CaptureStaticInfo.h"
#include "main/data/GiftBoxStaticInfo.h"

namespace {

using CaptureAndGiftBoxTest = GameTablesFixture;

TEST_F(CaptureAndGiftBoxTest, CaptureRowsAndTheirRanges) {
  writeTable("table_kri_capture.json", R"({"r": {"id": "20071", "triggerOdds": "3000", "internalTime": "20000",
    "stageLvRange": "3|99", "goldSumRange": "0|0", "rolesNumRange": "1", "phyleNumRange": "2|3|20",
    "fightPhyleRange": "2|1", "fightPhyle": "2001|2002", "killPhyleRange": "-", "killSum": "50|999999"}})");
  ASSERT_TRUE(CaptureStaticInfo::reloadStaticInfos());
  const CaptureStaticInfo& c = *CaptureStaticInfo::getStaticInfoByID(20071);
  // The role's id is the row's id without its last digit.
  EXPECT_EQ(c.getRoleId(), 2007);
  // Odds are written in ten-thousandths, 3000 giving 0.3, and times in thousandths of a second.
  EXPECT_FLOAT_EQ(c.triggerOdds, 0.3f);
  EXPECT_FLOAT_EQ(c.internalTime, 20.f);
  EXPECT_TRUE(c.stageLvRange.isSet());
  EXPECT_FALSE(c.stageLvRange.holds(2));
  EXPECT_TRUE(c.stageLvRange.holds(3));
  // Both ends belong to the range: 3 and 99 hold, 2 and 100 do not.
  EXPECT_TRUE(c.stageLvRange.holds(99));
  EXPECT_FALSE(c.stageLvRange.holds(100));
  EXPECT_FALSE(c.goldSumRange.isSet()) << "0|0 is no condition";
  // A range that is not set holds for any value, so an absent condition never blocks a capture.
  EXPECT_TRUE(c.goldSumRange.holds(123456789));
  EXPECT_FALSE(c.rolesNumRange.isSet()) << "a short range is skipped";
  // Here the first of three numbers is the phyle and the other two are the bounds, so "2|3|20"
  // runs from 3 to 20.
  EXPECT_EQ(c.phyleNumRange.phyle, 2);
  EXPECT_EQ(c.phyleNumRange.highest, 20);
  EXPECT_EQ(c.fightPhyleRange.lowest, 2);
  EXPECT_EQ(c.fightPhyle, (std::vector<int>{2001, 2002}));
  // A cell of "-" leaves the phyle at 0.
  EXPECT_EQ(c.killPhyleRange.phyle, 0);
  EXPECT_TRUE(c.killSum.holds(50));
}

TEST_F(CaptureAndGiftBoxTest, GiftBoxTriggersAndTimes) {
  writeTable("table_kri_giftBox.json", R"({
    "a": {"id": "1", "note": "gold", "rewardDes": "gift_reward_1", "res": "gift_gold", "skillID": "8120|8121",
          "adsMode": "2", "trigger": "1|5|20;2|0|0;4|0|0", "nextTime": "60000|180500", "disappear": "15000"},
    "b": {"id": "2", "nextTime": "9000|3000", "trigger": "1|5"},
    "c": {"id": "3", "nextTime": "-"}
  })");
  ASSERT_TRUE(GiftBoxStaticInfo::reloadStaticInfos());
  const GiftBoxStaticInfo& box = *GiftBoxStaticInfo::getStaticInfoByID(1);
  EXPECT_EQ(box.boxId, 1);
  EXPECT_EQ(box.res, "gift_gold");
  EXPECT_EQ(box.skillID, (std::vector<int>{8120, 8121}));
  EXPECT_EQ(box.adsMode, 2);
  // Thousandths of a second are cut to whole seconds: 180500 becomes 180, not 181.
  EXPECT_EQ(box.nextTime, (std::vector<int>{60, 180}));
  EXPECT_FLOAT_EQ(box.disappear, 15.f);
  // Groups are parted by semicolons and the numbers within a group by bars.
  ASSERT_EQ(box.trigger.size(), 3u);
  const s_giftBoxTrigger& stages = box.trigger[0];
  EXPECT_FLOAT_EQ(stages.minValue, 5.f);
  EXPECT_FLOAT_EQ(stages.maxValue, 20.f);
  struct Case {
    int stage;
    bool online;
    // One answer for each trigger of box 1. The first goes by the stage alone, from 5 to 20 with
    // both ends included; the second holds when online, whatever the stage; the third holds in all
    // four cases.
    bool holds[3];
  };
  const Case cases[] = {{4, true, {false, true, true}},
                        {5, false, {true, false, true}},
                        {20, true, {true, true, true}},
                        {21, true, {false, true, true}}};
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(box.trigger[i].holds(c.stage, c.online), c.holds[i]) << c.stage << " " << i;
  }
  EXPECT_TRUE(GiftBoxStaticInfo::getStaticInfoByID(2)->trigger.empty()) << "a short trigger group is skipped";

  brio::randomEngine().seed(3);
  // Drawn many times because a single draw could fall within the bounds by luck; the seed keeps
  // the run repeatable.
  for (int i = 0; i < 100; ++i) {
    const int wait = box.drawNextTime();
    EXPECT_GE(wait, 60);
    EXPECT_LE(wait, 180);
    // Row 2 has its bounds the wrong way round, 9000 before 3000, and the draw must still land
    // between 3 and 9.
    const int reversed = GiftBoxStaticInfo::getStaticInfoByID(2)->drawNextTime();
    EXPECT_GE(reversed, 3);
    EXPECT_LE(reversed, 9);
  }
  // Without any times there is nothing to draw from, and the wait is 0.
  EXPECT_EQ(GiftBoxStaticInfo::getStaticInfoByID(3)->drawNextTime(), 0);
}

}  // namespace
