/*
 * Loads bullet rows from a small table and a template layer written by the test, then checks the
 * finished rows. Some values come straight from the table's cells, others from the parts of the
 * template that the row's "res" cell names: collision shapes, rotation flags and the critical
 * scales. Both inputs are put in place before the reload, because the rows are read from them
 * there. The first row has every part, and the other three cover what a row falls back to when
 * parts are missing or odd.
 */
#include "main/data/BulletStaticInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "GameTablesFixture.h"
#include "main/battle/CollideShape.h"

namespace {

const char* const kTemplates = R"({"Name": "set_2", "CHD": {
  "0": {"Name": "b_arrow", "CHD": {
    "0": {"Name": "g", "ZX": "0.5"}, "1": {"Name": "t"},
    "2": {"Name": "a", "FN": "box", "X": "0", "Y": "0", "SW": "40", "SH": "10"},
    "3": {"Name": "c", "FN": "circle", "SW": "30"},
    "4": {"Name": "gz", "EX": {"ET": "turn:N"}}, "5": {"Name": "tz", "EX": {"ET": "turn:Y"}},
    "6": {"Name": "cz", "EX": {"ET": "critical_2"}}}},
  "1": {"Name": "b_plain", "CHD": {"0": {"Name": "g"}, "1": {"Name": "cz", "EX": {"ET": "critical_"}}}},
  "2": {"Name": "b_zero", "CHD": {"0": {"Name": "g", "ZX": "0"}, "1": {"Name": "cz", "EX": {"ET": "critical_3"}}}}
}})";

using BulletStaticInfoTest = GameTablesFixture;

TEST_F(BulletStaticInfoTest, CellsAndTemplateParts) {
  addLayer("set_2", kTemplates);
  writeTable("table_kri_bullet.json", R"({
    "1": {"id": "1", "res": "b_arrow", "moveMode": "2", "speed": "800", "aliveDuration": "2000", "hitEffect": "3",
          "shootSfx": "sound_arrow", "dieSfx": "-", "boomID": "10"},
    "2": {"id": "2", "res": "b_plain"},
    "3": {"id": "3", "res": "b_zero"},
    "4": {"id": "4", "res": "-"}
  })");
  ASSERT_TRUE(BulletStaticInfo::reloadStaticInfos());
  const BulletStaticInfo& arrow = *BulletStaticInfo::getStaticInfoByID(1);
  EXPECT_EQ(arrow.moveMode, 2);
  // The table holds thousandths of a second: 2000 becomes 2.
  EXPECT_FLOAT_EQ(arrow.aliveDuration, 2.f);
  EXPECT_EQ(arrow.hitEffect, 3);
  EXPECT_EQ(arrow.shootSfx, "sound_arrow");
  // A cell of "-" stands for no value and is read as an empty text.
  EXPECT_EQ(arrow.dieSfx, "");
  EXPECT_EQ(arrow.boomID, 10);
  EXPECT_FALSE(arrow.tailMap.hasError());
  ASSERT_NE(arrow.collideShape, nullptr);
  // The box part becomes a polygon with four corners, the circle part a shape of kind 1.
  EXPECT_EQ(arrow.collideShape->getLocalVertices().size(), 4u);
  ASSERT_NE(arrow.changedCollideShape, nullptr);
  EXPECT_EQ(arrow.changedCollideShape->getKind(), 1);
  EXPECT_FALSE(arrow.rotateWithMove) << "the N of \"gz\"";
  EXPECT_TRUE(arrow.rotateHitAnim) << "the Y of \"tz\"";
  EXPECT_FLOAT_EQ(arrow.changedScale, 2.f);
  // The 2 of "critical_2" is divided by the image's scale: 2 / 0.5 = 4.
  EXPECT_FLOAT_EQ(arrow.changedHitScale, 4.f) << "over the image's ZX 0.5";

  struct Case {
    int id;
    bool rotateWithMove, rotateHitAnim;
    float changedScale, changedHitScale;
  };
  const Case cases[] = {
      {2, true, false, 1.f, 1.f},   // a nine-character text is no scale; no ZX counts as 1
      {3, true, false, 3.f, 3.f},   // a ZX of 0 counts as 1: never a division by zero
      {4, false, false, 0.f, 0.f},  // no template
  };
  for (const Case& c : cases) {
    const BulletStaticInfo& row = *BulletStaticInfo::getStaticInfoByID(c.id);
    EXPECT_EQ(row.rotateWithMove, c.rotateWithMove) << c.id;
    EXPECT_EQ(row.rotateHitAnim, c.rotateHitAnim) << c.id;
    EXPECT_FLOAT_EQ(row.changedScale, c.changedScale) << c.id;
    EXPECT_FLOAT_EQ(row.changedHitScale, c.changedHitScale) << c.id;
    // None of these templates has a box part, and row 4 has no template at all, so the shape stays
    // null and code using it must check.
    EXPECT_EQ(row.collideShape, nullptr) << c.id;
  }
}

}  // namespace
