// One owned role: a new record from its row (skills drawn from the libraries, first-own rule), its level formulas,
// and its saved record, which reads back exactly.
#include "main/data/RoleStoringInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "PlayerDataFixture.h"

namespace {

// The tests work on one role row, 11, with two skill libraries and a highest level of 40. The
// skill rows are made to match, so that a skill id tells both its group and its level.
class RoleStoringInfoTest : public PlayerDataFixture {
 protected:
  void SetUp() override {
    PlayerDataFixture::SetUp();
    RoleStaticInfo& row = addRoleRow(11, 40);
    row.hpCorrection = 5;
    row.dpCoefficient = 2.f;
    row.dpCorrection = 1;
    // Library 1: group 7 at levels 2 to 4 (the first entry), or group 8 at 1 to 1. Library 2: group 9, 1 to 3.
    row.skillLibs.libs[0] = {{1, 7, 2, 4}, {3, 8, 1, 1}};
    row.skillLibs.libs[1] = {{1, 9, 1, 3}};
    // Ids are group x 100 + level, so 703 is group 7 at level 3. Levels outside the libraries'
    // ranges exist too, so a draw that ignores its range shows up as a wrong id such as 701.
    for (int level = 1; level <= 4; ++level) {
      addSkillRow(700 + level, 7, level);
      addSkillRow(800 + level, 8, level);
      addSkillRow(900 + level, 9, level);
    }
  }

  static std::vector<int> skillIdsOf(const RoleStoringInfo& role) {
    std::vector<int> ids;
    for (const SkillStaticInfo* skill : role.skills) ids.push_back(skill->id);
    return ids;
  }

  // Saves the record under key, then reads it back through the store as the package does.
  RoleStoringInfo::Shared saveAndLoad(const RoleStoringInfo& role) const {
    brio::ValueMap map;
    role.exportToValueMap(map);
    coder()->saveValueMap("_R_test", map);
    rapidjson::Document doc;
    // The status is checked as well, so that a record that failed to save is not mistaken for one
    // that failed to parse.
    EXPECT_EQ(coder()->loadJsonDoc("_R_test", doc), UserFileKeyStatus_Saved);
    return RoleStoringInfo::createWithDataMap(VerinValueMap(doc));
  }
};

TEST_F(RoleStoringInfoTest, ANewRecordTakesItsRowAndStartsAtLevelOne) {
  const auto role = makeRole(11);
  EXPECT_EQ(role->getStaticID(), 11);
  EXPECT_EQ(role->nickname, "role11");
  EXPECT_TRUE(role->newRole);
  EXPECT_EQ(role->uuid, 0);
  EXPECT_EQ(role->growth.get(), 1);
  EXPECT_EQ(role->nowLv.get(), 1);
  EXPECT_EQ(role->maxLv.get(), 40);
  EXPECT_EQ(role->formulaHP, 105) << "100 x 1 x 1^3 + 5";
  EXPECT_EQ(role->formulaDP, 21) << "10 x 1 x 0.5 x 2^2 + 1";
  // Libraries 3 and 4 are empty and add nothing. The skills keep the order of the libraries, which
  // is why index 1 is group 9.
  ASSERT_EQ(role->skills.size(), 2u);
  EXPECT_EQ(role->skills[1]->groupId, 9);
}

TEST_F(RoleStoringInfoTest, AFirstOwnedRoleGetsItsFirstEntryAtItsHighestLevel) {
  RoleStaticInfo* row = &RoleStaticInfo::m_infos.at(11);
  // Group 7 is the first entry and goes up to level 4, so 704 is certain although group 8 has
  // three times its weight.
  EXPECT_EQ(RoleStoringInfo::createWithStaticInfo(row, true, false)->skills.front()->id, 704) << "never owned";
  package().addRole(makeRole(11));
  std::set<int> drawnFirst;
  // Group 7 has weight 1 of 4, so about 15 of the 60 draws fall to it and must cover the levels 2,
  // 3 and 4. A much smaller count could miss one of them.
  for (int i = 0; i < 60; ++i) {
    const auto role = RoleStoringInfo::createWithStaticInfo(row, true, false);
    drawnFirst.insert(role->skills.front()->id);
    for (const SkillStaticInfo* skill : role->skills) EXPECT_NE(skill->groupId, 0);
  }
  // 701 must be absent because the range starts at 2, and 801 is the only id of group 8 because
  // its range is 1 to 1.
  EXPECT_EQ(drawnFirst, (std::set<int>{702, 703, 704, 801})) << "owned before: drawn by weight and level range";
  // The last argument applies the first-owned rule even to an id that was owned before.
  EXPECT_EQ(RoleStoringInfo::createWithStaticInfo(row, true, true)->skills.front()->id, 704) << "forced";
}

TEST_F(RoleStoringInfoTest, LevelsFollowTheRowsCoefficientsAndStopAtTheCap) {
  RoleStaticInfo& row = RoleStaticInfo::m_infos.at(11);
  row.hpCoefficient = 1.5f;
  const auto role = makeRole(11);
  // Set before setLevel, which works the formula values out again and includes this extra.
  role->initialHP = 1000;
  role->setLevel(10);
  EXPECT_EQ(role->formulaHP, 3375 + 5 + 1000) << "100 x 10 x 1.5^3 + 5 + the extra";
  // 10 x 10 x 0.5 x 2^2 = 200, plus 1. The level multiplies the base but not the correction, which
  // is added once.
  EXPECT_EQ(role->formulaDP, 10 * 20 + 1);
  role->setLevel(39);
  // The first call goes from 39 to 40; the second finds the cap and changes nothing.
  role->levelUp();
  role->levelUp();
  EXPECT_EQ(role->nowLv.get(), 40);
  EXPECT_TRUE(role->isReachMaxLevel());
  // A copy for the comparison below: level zero clears the DP but leaves the HP as it was.
  const SmartBigNum hp = role->formulaHP;
  role->setLevelZero();
  EXPECT_EQ(role->nowLv.get(), 0);
  EXPECT_TRUE(role->formulaDP.isZero());
  EXPECT_EQ(role->formulaHP, hp);
}

TEST_F(RoleStoringInfoTest, TheSavedRecordReadsBackExactly) {
  // Texts that could break the saved form: quotes, backslashes, control characters, a nickname
  // that is JSON itself, characters beyond ASCII, and the separators used in table cells.
  const char* const nicknames[] = {
      "",       "Apple \"the Brave\"", "back\\slash / and \"\"", "line\nbreak\ttab", "{\"id\": 99}",
      "名字 ✓", "'single' ; | _"};
  for (const char* nickname : nicknames) {
    for (const bool isNew : {false, true}) {
      SCOPED_TRACE(std::string(nickname) + (isNew ? " new" : " seen"));
      const auto role = makeRole(11);
      role->uuid = 12;
      role->nickname = nickname;
      role->newRole = isNew;
      role->growth.set(3);
      // The row says 40, so a 55 after loading can only come from the record.
      role->maxLv.set(55);
      role->initialHP = SmartBigNum(987654321LL);
      // Follows the other values so that the formulas include them; those results are then
      // compared after loading.
      role->setLevel(17);
      // A third skill that the two filled libraries would not give, so the loaded list must come
      // from the record and not from a new draw.
      role->skills.push_back(SkillStaticInfo::getStaticInfoByID(801));
      const auto loaded = saveAndLoad(*role);
      ASSERT_NE(loaded, nullptr);
      EXPECT_EQ(loaded->getStaticID(), 11);
      EXPECT_EQ(loaded->uuid, 12);
      EXPECT_EQ(loaded->nickname, nickname);
      EXPECT_EQ(loaded->newRole, isNew);
      EXPECT_EQ(loaded->growth.get(), 3);
      EXPECT_EQ(loaded->nowLv.get(), 17);
      EXPECT_EQ(loaded->maxLv.get(), 55);
      EXPECT_EQ(loaded->hpBase, role->hpBase);
      EXPECT_EQ(loaded->initialHP, role->initialHP);
      EXPECT_EQ(loaded->formulaHP, role->formulaHP);
      EXPECT_EQ(loaded->dpBase, role->dpBase);
      EXPECT_EQ(loaded->initialDP, role->initialDP);
      EXPECT_EQ(loaded->formulaDP, role->formulaDP);
      EXPECT_EQ(skillIdsOf(*loaded), skillIdsOf(*role));
    }
  }
}

TEST_F(RoleStoringInfoTest, ARecordOfAMissingRowGivesNoRole) {
  const auto role = makeRole(11);
  brio::ValueMap map;
  role->exportToValueMap(map);
  // The record is complete except that no role row has this id, so the id alone causes the null
  // result.
  map["id"] = 12;
  EXPECT_EQ(RoleStoringInfo::createWithDataMap(VerinValueMap(brio::Value(map))), nullptr);
  // An empty map has no id at all and is refused in the same way, without a crash.
  EXPECT_EQ(RoleStoringInfo::createWithDataMap(VerinValueMap()), nullptr);
}

}  // namespace
