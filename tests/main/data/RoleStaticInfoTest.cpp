/*
 * Runs role rows written as JSON through the table loader and checks what each row makes of them:
 * scaled cells, parts taken from its layer template, and skill libraries with their weighted
 * draws. loadRoles writes the table and reloads it, and role then fetches a row by its number in
 * the list. Template parts and collide shapes are already fields of the row once loading ends, so
 * layers, texts and the shape maker have to be set up before loadRoles is called.
 */
#include "main/data/RoleStaticInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameTablesFixture.h"
#include "engine/core/random.h"
#include "main/battle/CollideShape.h"
#include "support/log_capture.h"

namespace {

// A layer with role templates: "a_role_full" has every child the role table reads; the others lack some.
const char* const kTemplates = R"({"Name": "set_1", "Tag": "1", "CHD": {
  "0": {"Name": "a_role_full", "CHD": {
    "0": {"Name": "body", "CHD": {"0": {"Name": "g", "ZX": "0.5", "FN": "skel_apple"}}},
    "1": {"Name": "a", "FN": "circle", "X": "0", "Y": "40", "SW": "60"},
    "2": {"Name": "s", "X": "30", "Y": "50"},
    "3": {"Name": "h", "X": "0", "Y": "120"},
    "4": {"Name": "i", "X": "-10", "Y": "140"},
    "5": {"Name": "ef", "X": "5", "Y": "6"},
    "6": {"Name": "qy", "EX": {"A": {"A": {"attack": {"CH": {"seq": {"CH": {"0": {"D": "0.35"}}}}}}}}},
    "7": {"Name": "tb", "EX": {"ET": "scale:xx_1.5"}}}},
  "1": {"Name": "a_role_bare", "CHD": {"0": {"Name": "g"}}},
  "2": {"Name": "a_role_nine", "CHD": {"0": {"Name": "tb", "EX": {"ET": "123456789"}}}},
  "3": {"Name": "a_role_ten", "CHD": {"0": {"Name": "tb", "EX": {"ET": "abcdefghi2"}}}}
}})";

class RoleStaticInfoTest : public GameTablesFixture {
 protected:
  // Loads role rows given as the bodies of JSON objects, under ids 1, 2, ...
  void loadRoles(const std::vector<std::string>& rows) const {
    std::string json = "{";
    // The outer key and the id are both i + 1, so the first body "res": "x" becomes {"1": {"id":
    // "1", "res": "x"}}. An empty body adds no comma, which keeps the JSON valid.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      json += (i ? ", \"" : "\"") + std::to_string(i + 1) + "\": {\"id\": \"" + std::to_string(i + 1) + "\"" +
              (rows[i].empty() ? "" : ", ") + rows[i] + "}";
    }
    writeTable("table_kri_role.json", json + "}");
    // A failure here ends only this helper; the calling test continues.
    ASSERT_TRUE(RoleStaticInfo::reloadStaticInfos());
  }
  // The pointer is used unchecked, so the id must belong to a row that was loaded.
  static const RoleStaticInfo& role(int id) { return *RoleStaticInfo::getStaticInfoByID(id); }
};

TEST_F(RoleStaticInfoTest, CellsUnitsAndDerivedValues) {
  writeText("role_name_1", "Apple");
  loadRoles({R"("name": "role_name_1", "icon": "icon_apple", "res": "-", "phyle": "2", "hpBase": "150",
    "hpCoefficient": "1.1", "atkMode": "1|3|3", "maxLevel": "100", "monsterType": "1", "rareLevel": "2",
    "atkInterval": "1200", "moveSpeed": "60", "dpCrit": "500", "critDamage": "15000", "atkRange": "300|450",
    "bulletID": "2", "roleSound": "a|b|c|d", "goldDrop": "1|50", "diamondDrop": "1|3", "capture": "1;2;2")",
             R"("rareLevel": "0", "name": "role_name_none", "atkMode": "40|0")", R"("rareLevel": "2147483647")"});
  const RoleStaticInfo& r = role(1);
  EXPECT_EQ(r.name, "Apple") << "the text of the text id";
  // A cell of "-" stands for no value and gives an empty text.
  EXPECT_EQ(r.res, "");
  EXPECT_EQ(r.phyle, 2);
  EXPECT_EQ(r.hpBase, 150);
  EXPECT_FLOAT_EQ(r.hpCoefficient, 1.1f);
  // Each number in the cell sets one bit: 1 and 3 give binary 1010. The repeated 3 changes
  // nothing, so the bits are combined and not added up.
  EXPECT_EQ(r.atkMode, 0b1010u);
  EXPECT_EQ(r.monsterType, 1);
  // The factor is 0.5 + (rareLevel + 1) x 0.5, so level 2 gives 2 and level 0 gives 1.
  EXPECT_FLOAT_EQ(r.rareFactor, 2.f);
  // Milliseconds become seconds here, while the chances and rates below are ten-thousandths: 500
  // gives 0.05 and 15000 gives 1.5.
  EXPECT_FLOAT_EQ(r.atkInterval, 1.2f);
  EXPECT_FLOAT_EQ(r.dpCrit, 0.05f);
  EXPECT_FLOAT_EQ(r.critDamage, 1.5f);
  // One cell carries both sides: the first number is for heroes, the second for enemies.
  EXPECT_FLOAT_EQ(r.atkRangeHero, 300.f);
  EXPECT_FLOAT_EQ(r.atkRangeEnemy, 450.f);
  EXPECT_EQ(r.roleSound.sounds[3], "d");
  EXPECT_EQ(r.goldDropMode, 1);
  EXPECT_EQ(r.goldDropAmount, 50);
  EXPECT_EQ(r.diamondDropMax, 3);
  EXPECT_EQ(r.capture, (std::set<int>{1, 2}));

  const RoleStaticInfo& plain = role(2);
  EXPECT_EQ(plain.name, "") << "a text id without text";
  EXPECT_FLOAT_EQ(plain.rareFactor, 1.f);
  // The cell is "40|0": bit 0 is set and 40 is skipped, because shifting a 32-bit value that far
  // is undefined in C++.
  EXPECT_EQ(plain.atkMode, 1u) << "a value beyond the mask's 32 bits is left out";
  // The + 1 must not be done in int, where 2147483647 + 1 would overflow.
  EXPECT_FLOAT_EQ(role(3).rareFactor, 0.5f + 2147483648.f * 0.5f) << "no overflow at the int limit";
}

TEST_F(RoleStaticInfoTest, TemplateParts) {
  addLayer("set_1", kTemplates);
  loadRoles({R"("res": "a_role_full")", R"("res": "a_role_bare")", R"("res": "a_role_nine")", R"("res": "a_role_ten")",
             R"("res": "a_role_missing")"});
  const RoleStaticInfo& full = role(1);
  EXPECT_FALSE(full.resMap.hasError());
  // The node with the picture lies inside "body", so the search has to go below the direct
  // children.
  EXPECT_EQ(full.imageMap["FN"].asString(), "skel_apple") << "found below another child";
  ASSERT_NE(full.collideShape, nullptr);
  EXPECT_EQ(full.collideShape->getKind(), 1);
  // The template gives the circle's width as 60; the radius is half of it.
  EXPECT_FLOAT_EQ(full.collideShape->getRadius(), 30.f);
  EXPECT_FLOAT_EQ(full.shootPos.x, 30.f);
  EXPECT_FLOAT_EQ(full.hpBarPos.y, 120.f);
  EXPECT_FLOAT_EQ(full.statusPos.x, -10.f);
  EXPECT_FLOAT_EQ(full.deathEffectPos.y, 6.f);
  // Taken from the "D" of frame 0 in the "attack" animation of the "qy" child.
  EXPECT_FLOAT_EQ(full.attackDelay, 0.35f);
  // The scale is read from the tenth character on: "scale:xx_" fills nine, which leaves "1.5".
  EXPECT_FLOAT_EQ(full.effectScale, 1.5f);
  // The summon scale is the effect scale divided by 0.6: 1.5 / 0.6 = 2.5.
  EXPECT_FLOAT_EQ(full.summonEffectScale, 2.5f);

  // The defaults inside a found template, and the scale texts: shorter than ten characters is no scale.
  struct Case {
    int id;
    float attackDelay, effectScale, summonEffectScale;
  };
  // Row 2 has no "tb" child and row 3 has a text of just nine characters, so both keep scale 1.
  // Row 4 has nine characters and then "2", giving 2. None of them has an attack animation, hence
  // the delay of 0.2.
  const Case cases[] = {{2, 0.2f, 1.f, 1.f}, {3, 0.2f, 1.f, 1.f}, {4, 0.2f, 2.f, 2.f / 0.6f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(role(c.id).attackDelay, c.attackDelay) << c.id;
    EXPECT_FLOAT_EQ(role(c.id).effectScale, c.effectScale) << c.id;
    EXPECT_FLOAT_EQ(role(c.id).summonEffectScale, c.summonEffectScale) << c.id;
    EXPECT_EQ(role(c.id).collideShape, nullptr) << c.id;
  }
  // No template: every part empty or zero.
  const RoleStaticInfo& missing = role(5);
  EXPECT_TRUE(missing.resMap.hasError());
  EXPECT_TRUE(missing.imageMap.hasError());
  EXPECT_EQ(missing.collideShape, nullptr);
  // The defaults 0.2 and 1 belong to a template that was found; without one the values stay 0.
  EXPECT_EQ(missing.attackDelay, 0.f);
  EXPECT_EQ(missing.effectScale, 0.f);
}

TEST_F(RoleStaticInfoTest, WithoutAShapeMakerTheRowKeepsNoShape) {
  addLayer("set_1", kTemplates);
  // Has to precede loadRoles, since the shape is made while the row loads.
  StaticInfoManager::getInstance()->setCollideShapeMaker(nullptr);
  const kri_test::LogCapture log;
  loadRoles({R"("res": "a_role_full")"});
  EXPECT_EQ(role(1).collideShape, nullptr);
  // The missing shape does not stop the reading of the template's other parts.
  EXPECT_FLOAT_EQ(role(1).effectScale, 1.5f);
  EXPECT_EQ(log.count({"StaticInfoManager.cpp function:makeCollideShape"}), 1);
}

TEST_F(RoleStaticInfoTest, SkillLibrariesAndTheirDraws) {
  // A cell entry is group, lowest level, highest level and weight, with the weight last. The
  // RoleSkillLib initialisers in the other role tests put the weight first.
  loadRoles({R"("skillLib1": "101|1|3|0", "skillLib2": "7|1|1|0;8|2|4|5", "skillLib3": "0|0|0|10",
    "skillLib4": "9|1|1;10|1|2|1")"});
  const RoleSkillLibs& libs = role(1).skillLibs;
  ASSERT_EQ(libs.libs[1].size(), 2u);
  // Entry 0, group 7 with weight 0, stays in the library although it can never be drawn.
  EXPECT_EQ(libs.libs[1][1].groupId, 8);
  EXPECT_EQ(libs.libs[1][1].lowestLevel, 2);
  EXPECT_EQ(libs.libs[1][1].highestLevel, 4);
  EXPECT_EQ(libs.libs[1][1].weight, 5);
  ASSERT_EQ(libs.libs[3].size(), 1u) << "the short group is skipped";

  // A fixed seed makes the run repeatable. The expected groups do not depend on it, as each
  // library has at most one entry with a weight above 0.
  brio::randomEngine().seed(7);
  for (int i = 0; i < 50; ++i) {
    // Library 1 sums to 0: nothing unless the first entry is owned at once; library 3 draws group 0: no skill.
    const std::vector<const RoleSkillLib*> drawn = libs.getRandomSkills(false);
    // Libraries that give nothing are left out of the result, so an index here is not a library
    // number: drawn[1] comes from library 4.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->groupId, 8);
    EXPECT_EQ(drawn[1]->groupId, 10);
  }
  // With true, the first entry of library 1 is taken at once, which adds 101 in front of the two
  // drawn groups.
  const std::vector<const RoleSkillLib*> owned = libs.getRandomSkills(true);
  ASSERT_EQ(owned.size(), 3u);
  EXPECT_EQ(owned[0]->groupId, 101) << "taken without a draw, whatever its weight";
}

}  // namespace
