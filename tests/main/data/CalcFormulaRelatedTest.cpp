// The economy formulas as tables of cases, and a fusion of two owned roles into a new one through the fusion
// formulas and the package.
#include "main/data/CalcFormulaRelated.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerDataFixture.h"

namespace {

using CalcFormulaRelatedTest = PlayerDataFixture;

TEST_F(CalcFormulaRelatedTest, KillGold) {
  const struct {
    int stage;
    // The expected sums follow 0.7 x stage x stage + 10 with the fraction cut off: stage 2 gives
    // 12.8, so 12. 46340 is the largest stage whose square still fits in a signed 32-bit int.
    long long gold;
  } cases[] = {{0, 10}, {1, 10}, {2, 12}, {10, 80}, {100, 7010}, {1000, 700010}, {46340, 1503176930}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    EXPECT_EQ(CalcFormulaRelated::getEnemyDieRewardGold(c.stage), SmartBigNum(c.gold));
    EXPECT_EQ(CalcFormulaRelated::getTouchToGold(c.stage), c.gold);
  }
}

TEST_F(CalcFormulaRelatedTest, LevelUpPrices) {
  const struct {
    int level;
    long long role;
    // From level 10 up the role prices are the cube of the level plus 10, as in 10 x 10 x 10 + 10
    // = 1010. The low levels here cost 10 a level instead, with level 0 priced like level 1. The
    // second price is 2.5 times the first throughout.
    long long fairy;
  } cases[] = {{0, 10, 25},
               {1, 10, 25},
               {3, 30, 75},
               {10, 1010, 2525},
               {100, 1000010, 2500025},
               {1000, 1000000010LL, 2500000025LL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(CalcFormulaRelated::getRoleLvUpGolds(c.level), SmartBigNum(c.role));
    EXPECT_EQ(CalcFormulaRelated::getElementLvUpGolds(c.level), SmartBigNum(c.fairy));
  }
}

TEST_F(CalcFormulaRelatedTest, OfflineGoldAndFixedPrices) {
  const struct {
    int stage;
    int minutes;
    // Each sum is stage x stage x minutes: 20 x 20 x 90 = 36000. The last case goes past 32 bits,
    // so the product has to be formed in a wider type.
    long long gold;
  } cases[] = {{20, 90, 36000}, {1, 0, 0}, {1, 1, 1}, {3000, 1440, 12960000000LL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stage) + " x " + std::to_string(c.minutes));
    EXPECT_EQ(CalcFormulaRelated::getOfflineRewardGold(c.stage, c.minutes), SmartBigNum(c.gold));
  }
  EXPECT_EQ(CalcFormulaRelated::getCutSkillCDDiamond(), 10);
  EXPECT_EQ(CalcFormulaRelated::getCutBattleCDDiamond(), 50);
  EXPECT_EQ(CalcFormulaRelated::getOfflineReward3TimesDiamond(), 10);
  EXPECT_EQ(CalcFormulaRelated::getMixRoleGrowth(2, 3), 5);
}

TEST_F(CalcFormulaRelatedTest, SoldRoleDiamonds) {
  const struct {
    int rareLevel;  // rarity factor 0.5 + (rareLevel + 1) x 0.5
    int growth;
    int level;
    // The four sums fit factor x growth x level / 10, rounded up, plus 1. For the first the factor
    // is 1.5, so 1.5 x 2 x 10 / 10 + 1 = 4; for the second 0.1 rounds up to 1 and gives 2; at
    // level 0 just the 1 remains.
    long long diamonds;
  } cases[] = {{1, 2, 10, 4}, {0, 1, 1, 2}, {4, 3, 50, 46}, {1, 1, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rareLevel);
    // Row 11 is written anew for each case, before makeRole builds a role from it.
    addRoleRow(11, 100, 0, c.rareLevel);
    const auto role = makeRole(11);
    role->growth.set(c.growth);
    role->setLevel(c.level);
    EXPECT_EQ(CalcFormulaRelated::getRoleSellDiam(role), SmartBigNum(c.diamonds));
  }
}

TEST_F(CalcFormulaRelatedTest, CaptureRateIsHeldWithinItsBounds) {
  EXPECT_FLOAT_EQ(CalcFormulaRelated::getCaptureRate(30, 1, 10), 0.95f) << "30 / 30 held";
  // Half of the same 30, so 0.5 lies between the bounds of 0.05 and 0.95 and comes through
  // unchanged.
  EXPECT_FLOAT_EQ(CalcFormulaRelated::getCaptureRate(15, 1, 10), 0.5f);
  EXPECT_FLOAT_EQ(CalcFormulaRelated::getCaptureRate(1, 10, 0), 0.05f);
  EXPECT_FLOAT_EQ(CalcFormulaRelated::getCaptureRate(1, 0, 0), 0.95f) << "nothing to divide by";
}

// Prepares two parent rows, 11 and 12, a child row, 20, and three skill groups with ten levels
// each. A skill id is the group times 100 plus the level, so 706 is level 6 of group 7 and the
// cases can be read from their ids.
class FusionTest : public PlayerDataFixture {
 protected:
  void SetUp() override {
    PlayerDataFixture::SetUp();
    addRoleRow(11, 40);
    addRoleRow(12, 40);
    addRoleRow(20, 40);
    for (int level = 1; level <= 10; ++level) {
      addSkillRow(700 + level, 7, level);
      addSkillRow(800 + level, 8, level);
      addSkillRow(900 + level, 9, level);
    }
  }

  static RoleStoringInfo::Shared roleWith(int roleId, std::vector<int> skillIds) {
    const auto role = makeRole(roleId);
    // Whatever skills makeRole gave are dropped, so the role has exactly those listed. The ids are
    // turned into pointers to table rows, which must exist by then.
    role->skills.clear();
    for (int id : skillIds) role->skills.push_back(SkillStaticInfo::getStaticInfoByID(id));
    return role;
  }

  static std::vector<int> skillIdsOf(const RoleStoringInfo& role) {
    std::vector<int> ids;
    for (const SkillStaticInfo* skill : role.skills) ids.push_back(skill->id);
    return ids;
  }
};

TEST_F(FusionTest, TheChildsSkillFromItsParents) {
  const struct {
    const char* name;
    std::vector<int> a, b, r;
    // The skills in their order, a joined one at the end. In the first case 6 + 7 = 13 is held to
    // 10; in the second 1 + 1 = 2 does not beat the child's 3. A group found in the second parent
    // alone raises nothing.
    std::vector<int> after;
    // Tells of a raised level; a skill that merely joins the child leaves it false.
    bool changed;
  } cases[] = {
      {"both parents raise it, at most 10", {706}, {707}, {702}, {710}, true},
      {"both parents, summed not higher", {701}, {701}, {703}, {703}, false},
      {"the first parent alone, higher", {705, 801}, {901}, {702}, {705}, true},
      {"the first parent alone, not higher", {702}, {}, {703}, {703}, false},
      {"the first parent lacks the group: one of its skills joins", {801}, {705}, {702}, {702, 801}, false},
      {"the drawn skill's group is held already: nothing joins", {901}, {}, {702, 903}, {702, 903}, false},
      {"a parent without skills", {}, {705}, {702}, {702}, false},
      {"a child without skills", {705}, {706}, {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = roleWith(20, c.r);
    // Starts as the opposite of what is expected, so the check passes only if the function writes
    // the flag in either outcome.
    bool changed = !c.changed;
    CalcFormulaRelated::checkMixRoleSkill(roleWith(11, c.a), roleWith(12, c.b), r, &changed);
    EXPECT_EQ(skillIdsOf(*r), c.after);
    EXPECT_EQ(changed, c.changed);
  }
}

TEST_F(FusionTest, ASummedLevelWithoutARowLeavesTheSkill) {
  SkillStaticInfo::m_infos.erase(710);
  // The lookup from group and level to a skill is rebuilt after the erase, so that it no longer
  // knows level 10 of group 7, which is where 6 + 7 leads.
  SkillStaticInfo::reloadGroupToLevelSkillMap();
  const auto r = roleWith(20, {702});
  bool changed = true;
  CalcFormulaRelated::checkMixRoleSkill(roleWith(11, {706}), roleWith(12, {707}), r, &changed);
  EXPECT_EQ(skillIdsOf(*r), std::vector<int>{702});
  EXPECT_FALSE(changed);
}

TEST_F(FusionTest, TwoOwnedRolesFuseIntoANewOne) {
  const auto a = roleWith(11, {706});
  const auto b = roleWith(12, {707});
  ASSERT_TRUE(package().addRole(a));
  ASSERT_TRUE(package().addRole(b));
  // The levels are set before the formulas run, because they weigh the parents by their level.
  a->setLevel(30);
  b->setLevel(50);
  const auto r = roleWith(20, {702});
  // The fusion page's order: base DP, initial DP, base HP, initial HP, level cap, skill.
  r->dpBase = CalcFormulaRelated::getMixBaseDP(a, b, r);
  r->initialDP = CalcFormulaRelated::getMixInitialDP(a, b, r);
  r->hpBase = CalcFormulaRelated::getMixBaseHP(a, b, r);
  r->initialHP = CalcFormulaRelated::getMixInitialHP(a, b, r);
  r->maxLv.set(CalcFormulaRelated::getMixMaxLV(a, b, r));
  // A null flag is allowed for a caller that does not want to know whether the skill was raised.
  CalcFormulaRelated::checkMixRoleSkill(a, b, r, nullptr);
  // The level comes last, after the new bases and cap, so that formulaHP is worked out from them:
  // 110 for level 1 plus the initial 4000.
  r->setLevel(1);
  // Parents' hit points 100 x 30 + 0 and 100 x 50; attack 10 x 15 and 10 x 25 (coefficients 1).
  EXPECT_EQ(r->dpBase, 10) << "(400 + 15000) / 15000 x 10, truncated";
  // Half of the parents' joint 400 attack; likewise the 4000 below is half of their 8000 hit
  // points.
  EXPECT_EQ(r->initialDP, 200);
  EXPECT_EQ(r->hpBase, 110) << "(8000 + 75000) / 75000 x 100";
  EXPECT_EQ(r->initialHP, 4000);
  EXPECT_EQ(r->maxLv.get(), 60) << "(30 + 50) / 4 + 40";
  EXPECT_EQ(skillIdsOf(*r), std::vector<int>{710});
  EXPECT_EQ(r->formulaHP, 110 + 4000);

  package().removeRole(a);
  package().removeRole(b);
  ASSERT_TRUE(package().addRole(r));
  // The parents took 1 and 2, and removing them does not free their numbers. The fighting place,
  // however, is free again.
  EXPECT_EQ(r->uuid, 3);
  EXPECT_EQ(r->fightingPos, 1);
  // Reads the package back from storage, to show that the fused values are saved with the role and
  // not taken again from row 20.
  restart();
  ASSERT_EQ(package().getRolesCount(), 1);
  const auto loaded = package().getRoles().at(3);
  EXPECT_EQ(loaded->maxLv.get(), 60);
  EXPECT_EQ(loaded->hpBase, 110);
  EXPECT_EQ(skillIdsOf(*loaded), std::vector<int>{710});
}

TEST_F(FusionTest, TheLevelCapIsNeverBelowTheRowsCap) {
  const auto a = makeRole(11);
  const auto b = makeRole(12);
  const auto r = makeRole(20);
  r->maxLv.set(5);
  a->setLevel(2);
  b->setLevel(3);
  // (2 + 3) / 4 + 5 = 6.25 is below the row's cap of 40, so the cap wins. With 39 the sum is
  // 40.25, which truncates to the same 40.
  EXPECT_EQ(CalcFormulaRelated::getMixMaxLV(a, b, r), 40);
  r->maxLv.set(39);
  EXPECT_EQ(CalcFormulaRelated::getMixMaxLV(a, b, r), 40) << "1.25 + 39 truncated";
}

}  // namespace
