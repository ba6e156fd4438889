/*
 * Loads skill rows and checks three things worked out from them: the trigger and effect bits, the
 * values scaled by the kind in front of them, and the lookup by group and level. The first two are
 * table-driven: each case is a few cells that loadSkill turns into a table with a single row,
 * loaded anew for that case. The group lookup is a second step, built from the loaded rows by a
 * call of its own.
 */
#include "main/data/SkillStaticInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "GameTablesFixture.h"

namespace {

// Short names keep the case table below to one line for most cases.
constexpr std::uint32_t kManual = SkillTriggerType_Manual, kEnter = SkillTriggerType_Enter,
                        kAttack = SkillTriggerType_Attack, kHurt = SkillTriggerType_Hurt, kKill = SkillTriggerType_Kill,
                        kOtherAlive = SkillTriggerType_OtherAlive, kTime = SkillTriggerType_Time,
                        kExit = SkillTriggerType_Exit, kGlobal = SkillTriggerType_Global;

// Each call of loadSkill replaces the whole table, so a returned row is to be read before the next
// call.
class SkillStaticInfoTest : public GameTablesFixture {
 protected:
  // Loads one skill row from its cells (the body of a JSON object) and returns it.
  const SkillStaticInfo& loadSkill(const std::string& cells) const {
    // The outer key "r" differs from the id, because rows are found by their "id" cell. The comma
    // after the id means that cells must not be empty.
    writeTable("table_kri_skill.json", R"({"r": {"id": "1", )" + cells + "}}");
    EXPECT_TRUE(SkillStaticInfo::reloadStaticInfos());
    return *SkillStaticInfo::getStaticInfoByID(1);
  }
};

TEST_F(SkillStaticInfoTest, DerivedTriggerAndEffectBits) {
  // Bits depend on combinations of cells. Trigger 7 counts as an attack trigger with target scope
  // 2 but gives nothing with scope 1. Skill time 1 with skill type 2 gives enter, time, exit and
  // global, yet only global once item gift 11 is present.
  struct Case {
    const char* cells;
    std::uint32_t triggers;
    // The kind matters here too: skill time 1 gives a status that stacks, while 3 gives a status
    // with a dynamic change.
    std::uint32_t effects;
  };
  using E = SkillEffectFlag;
  // clang-format off
  const Case cases[] = {
      {R"("skillType": "2", "skillTime": "1|5000")", kEnter | kTime | kExit | kGlobal,
       E::SkillEffectFlag_GiveStatus | E::SkillEffectFlag_Stacking},
      {R"("skillType": "1", "damage": "1|15000")", kManual, E::SkillEffectFlag_DirectDamage},
      {R"("treatment": "2|500")", 0, E::SkillEffectFlag_DynamicChange},
      {R"("treatment": "0|500")", 0, E::SkillEffectFlag_DirectTreatment},
      {R"("triggerType": "2|0")", kAttack, 0},
      {R"("triggerType": "3|0")", kHurt, 0},
      {R"("triggerType": "5|4000")", kTime, E::SkillEffectFlag_OnTime},
      {R"("triggerType": "7|0", "targetScope": "2")", kAttack, 0},
      {R"("triggerType": "7|0", "targetScope": "1")", 0, 0},
      {R"("triggerType": "10|0")", kOtherAlive, 0},
      {R"("triggerType": "11|0")", kKill, 0},
      {R"("gainRoleAttribute": "1|1000;4|500")", kEnter | kExit, E::SkillEffectFlag_ChangeValue},
      {R"("specialEffect": "6|100")", kEnter | kExit, E::SkillEffectFlag_ChangeValue},
      {R"("buffImmune": "3|4")", kEnter | kExit, E::SkillEffectFlag_ImmuneChange},
      {R"("bulletSkill": "1|2")", 0, E::SkillEffectFlag_BulletEffect},
      {R"("specialEffect": "16|0")", 0, E::SkillEffectFlag_BulletEffect},
      {R"("specialEffect": "7|100")", 0, E::SkillEffectFlag_NaturlDamage},
      {R"("skillTime": "3|4")", kEnter | kTime | kExit, E::SkillEffectFlag_GiveStatus | E::SkillEffectFlag_DynamicChange},
      {R"("specialEffect": "19|0")", 0, E::SkillEffectFlag_Capture},
      {R"("groupId": "107")", 0, E::SkillEffectFlag_IceWall},
      {R"("specialEffect": "18|5000")", kEnter | kExit, E::SkillEffectFlag_SelfBoom},
      {R"("specialEffect": "9|100")", kTime, E::SkillEffectFlag_DynamicChange},
      {R"("invokeEffect": "6001|5000|10000|2")", kTime, E::SkillEffectFlag_Summon},
      {R"("specialEffect": "12|2")", kEnter | kExit, E::SkillEffectFlag_Split},
      {R"("itemGift": "6|0|0")", 0, E::SkillEffectFlag_SpecialItem},
      {R"("itemGift": "11|3000|5000", "skillTime": "1|1000", "skillType": "2")", kGlobal, E::SkillEffectFlag_SpecialItem},
      {R"("level": "1")", 0, 0},  // no "specialEffect": kind 20, so no bullet effect
  };
  // clang-format on
  for (const Case& c : cases) {
    const SkillStaticInfo& row = loadSkill(c.cells);
    // The masks are compared whole, so a bit too many fails just like a missing one. The cells are
    // printed to identify the case.
    EXPECT_EQ(row.triggerMask, c.triggers) << c.cells;
    EXPECT_EQ(row.effectMask, c.effects) << c.cells;
  }
}

TEST_F(SkillStaticInfoTest, ValuesAreConvertedByKind) {
  struct Case {
    const char* cells;
    // A pointer to a member lets one table check different float fields of the row.
    float SkillStaticInfo::*field;
    float expected;
  };
  // The number before "|" decides the unit of the one after it. Damage kind 1 turns 15000 into the
  // factor 1.5, while kind 0 keeps 120 as points. For special effects, 2500 is 0.25 with kind 3
  // but 2.5 with kind 15. Trigger kinds 4 and 5 are in milliseconds, and kind 2 is left unscaled.
  const Case cases[] = {
      {R"("cd": "30000")", &SkillStaticInfo::cd, 30.f},
      {R"("triggerOdds": "2500")", &SkillStaticInfo::triggerOdds, 0.25f},
      {R"("triggerType": "4|1500")", &SkillStaticInfo::triggerValue, 1.5f},
      {R"("triggerType": "5|1500")", &SkillStaticInfo::triggerValue, 1.5f},
      {R"("triggerType": "8|3")", &SkillStaticInfo::triggerValue, 8.f},  // 2 to the power of the value
      {R"("triggerType": "2|1500")", &SkillStaticInfo::triggerValue, 1500.f},
      {R"("skillTime": "1|5000")", &SkillStaticInfo::skillTimeValue, 5.f},
      {R"("skillTime": "2|5")", &SkillStaticInfo::skillTimeValue, 1e9f},  // for ever
      {R"("skillTime": "3|4")", &SkillStaticInfo::skillTimeValue, 4.f},
      {R"("damage": "1|15000")", &SkillStaticInfo::damageValue, 1.5f},
      {R"("damage": "0|120")", &SkillStaticInfo::damageValue, 120.f},
      {R"("treatment": "2|500")", &SkillStaticInfo::treatmentValue, 0.05f},
      {R"("invokeEffect": "6001|5000|10000|2")", &SkillStaticInfo::invokeRate, 0.5f},
      {R"("invokeEffect": "6001|5000|10000|2")", &SkillStaticInfo::invokeTime, 10.f},
      {R"("specialEffect": "3|2500")", &SkillStaticInfo::specialValue, 0.25f},
      {R"("specialEffect": "15|2500")", &SkillStaticInfo::specialValue, 2.5f},
      {R"("specialEffect": "12|2")", &SkillStaticInfo::specialValue, 2.f},
      {R"("itemGift": "3|7|20000")", &SkillStaticInfo::itemGiftValue1, 7.f},
      {R"("itemGift": "3|7|20000")", &SkillStaticInfo::itemGiftValue2, 2.f},
      {R"("itemGift": "11|3000|5000")", &SkillStaticInfo::itemGiftValue1, 0.3f},
      {R"("itemGift": "11|3000|5000")", &SkillStaticInfo::itemGiftValue2, 0.5f},
      {R"("itemGift": "7|5|20")", &SkillStaticInfo::itemGiftValue2, 20.f},
      {R"("bulletSkill": "-")", &SkillStaticInfo::bulletSkillValue, 1.f},
  };
  // The row is loaded afresh for each case, so nothing carries over from the one before.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(loadSkill(c.cells).*c.field, c.expected) << c.cells;

  const SkillStaticInfo& defaults = loadSkill(R"("skillType": "1")");
  // Missing cells do not all become 0: an absent trigger is kind 12 and an absent special effect
  // kind 20, while the bullet skill does start at 0.
  EXPECT_EQ(defaults.triggerKind, 12);
  EXPECT_EQ(defaults.specialKind, 20);
  EXPECT_EQ(defaults.bulletSkillKind, 0);
  const SkillStaticInfo& gains = loadSkill(R"("gainRoleAttribute": "1|1000;4|-500", "buffImmune": "3|4")");
  ASSERT_EQ(gains.gainRoleAttribute.size(), 2u);
  EXPECT_EQ(gains.gainRoleAttribute[1].attribute, 4);
  // The sign is kept: -500 ten-thousandths give -0.05, a loss.
  EXPECT_FLOAT_EQ(gains.gainRoleAttribute[1].value, -0.05f);
  EXPECT_EQ(gains.buffImmune, (std::vector<int>{3, 4}));
}

TEST_F(SkillStaticInfoTest, GroupMapKeepsTheLowerIdOfALevel) {
  // Rows 1012 and 1099 both claim level 2 of group 101, and level 2 is listed before level 1, so
  // the map must neither replace an entry nor rely on the levels coming in order.
  writeTable("table_kri_skill.json", R"({
    "a": {"id": "1012", "groupId": "101", "level": "2"},
    "b": {"id": "1011", "groupId": "101", "level": "1"},
    "c": {"id": "1099", "groupId": "101", "level": "2", "icon": "late"},
    "d": {"id": "2011", "groupId": "201", "level": "1"}
  })");
  ASSERT_TRUE(SkillStaticInfo::reloadStaticInfos());
  // Has to follow the reload, because the map is built from the rows then in the table.
  SkillStaticInfo::reloadGroupToLevelSkillMap();
  const SkillStaticInfo::LevelMap* levels = SkillStaticInfo::getSkillsByGroupId(101);
  ASSERT_NE(levels, nullptr);
  // Two levels for three rows of the group: 1099 is left out of the map.
  EXPECT_EQ(levels->size(), 2u);
  EXPECT_EQ(SkillStaticInfo::getSkillByGroupIdAndLevel(101, 2)->id, 1012);
  EXPECT_EQ(SkillStaticInfo::getSkillByGroupIdAndLevel(101, 1)->id, 1011);
  // An unknown level, an unknown group and a group without any rows all give null, so callers have
  // to check before using the result.
  EXPECT_EQ(SkillStaticInfo::getSkillByGroupIdAndLevel(101, 3), nullptr);
  EXPECT_EQ(SkillStaticInfo::getSkillByGroupIdAndLevel(102, 1), nullptr);
  EXPECT_EQ(SkillStaticInfo::getSkillsByGroupId(999), nullptr);
}

}  // namespace
