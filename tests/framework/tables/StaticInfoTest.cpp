#include "framework/tables/StaticInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "../SaveFolderFixture.h"
#include "framework/save/CodedText.h"
#include "framework/tables/DynamicInfo.h"
#include "framework/tables/SelfStaticInfo.h"

namespace {

TEST(StaticInfoCells, ListCellsSplitByTheListRule) {
  struct Case {
    const char* text;
    std::vector<int> values;
  };
  const Case cases[] = {
      {"3|4;5", {3, 4}}, {"7;8", {7, 8}}, {"7", {7}}, {"-", {}}, {"", {}}, {"|1||2|", {1, 2}}, {"x;2", {0, 2}},
  };
  for (const Case& c : cases) {
    std::vector<int> out{99};
    EXPECT_EQ(StaticInfo::loadStringInfoToIntVector(c.text, &out), !c.values.empty()) << c.text;
    EXPECT_EQ(out, c.values) << c.text;
  }
  std::set<int> set;
  StaticInfo::loadStringInfoToIntSet("2;1;2", &set);
  EXPECT_EQ(set, (std::set<int>{1, 2}));
  std::vector<std::int16_t> shorts;
  EXPECT_TRUE(StaticInfo::loadStringInfoToShortVector("70000|1", &shorts));
  EXPECT_EQ(shorts, (std::vector<std::int16_t>{std::int16_t(70000), 1}));
}

TEST(StaticInfoCells, GroupsAndPieces) {
  rapidjson::Document doc;
  doc.Parse(R"({"multi":"1|2;3","dash":"-","single":"a|b","empty":""})");
  const VerinValueMap row(doc);
  std::vector<std::vector<std::string>> groups;
  EXPECT_TRUE(StaticInfo::loadMultiGroupData(row["multi"], [&](int index, const std::vector<brio::Value>& values) {
    EXPECT_EQ(index, int(groups.size()));
    groups.emplace_back();
    for (const auto& v : values) groups.back().push_back(v.asString());
  }));
  EXPECT_EQ(groups, (std::vector<std::vector<std::string>>{{"1", "2"}, {"3"}}));
  EXPECT_FALSE(StaticInfo::loadMultiGroupData(row["dash"], [](int, const std::vector<brio::Value>&) { FAIL(); }));

  std::vector<brio::Value> values{brio::Value("earlier")};
  EXPECT_FALSE(StaticInfo::loadSingleGroupData(row["dash"], &values));
  EXPECT_FALSE(StaticInfo::loadSingleGroupData(row["empty"], &values));
  EXPECT_EQ(values.size(), 1u);
  EXPECT_TRUE(StaticInfo::loadSingleGroupData(row["single"], &values));
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[1].asString(), "b");

  std::vector<std::string> pieces;
  EXPECT_TRUE(StaticInfo::loadStringsInfoToGroup("a|b;c", [&](const std::string& p) { pieces.push_back(p); }));
  EXPECT_EQ(pieces, (std::vector<std::string>{"a|b", "c"}));
  pieces.clear();
  EXPECT_TRUE(StaticInfo::loadStringsInfoToSubGroup("a|b;c", [&](const std::string& p) { pieces.push_back(p); }));
  EXPECT_EQ(pieces, (std::vector<std::string>{"a", "b;c"}));
  EXPECT_FALSE(StaticInfo::loadStringsInfoToGroup("-", [](const std::string&) {}));

  // A callback that is not set is skipped; the cell is still read.
  EXPECT_TRUE(StaticInfo::loadMultiGroupData(row["multi"], StaticInfo::GroupFn()));
  EXPECT_TRUE(StaticInfo::loadStringsInfoToGroup("a;b", StaticInfo::PieceFn()));
  EXPECT_TRUE(StaticInfo::loadStringsInfoToSubGroup("a|b", StaticInfo::PieceFn()));
}

TEST(StaticInfoCells, TypedMultiValueReadersRefuseShortCells) {
  int a = -1, b = -1, c = -1;
  EXPECT_TRUE(StaticInfo::loadStringsInfoToInt("4|5|6", &a, &b, &c));
  EXPECT_EQ(a + b + c, 15);
  a = b = c = -1;
  EXPECT_FALSE(StaticInfo::loadStringsInfoToInt("4|5", &a, &b, &c));
  EXPECT_EQ(a, -1) << "nothing stored";
  EXPECT_FALSE(StaticInfo::loadStringsInfoToInt("-", &a));
  float f = 0;
  std::int16_t s = 0;
  EXPECT_TRUE(StaticInfo::loadStringsInfoToFloat("2.9;1", &f));
  EXPECT_EQ(f, 2.f) << "integer part only";
  EXPECT_TRUE(StaticInfo::loadStringsInfoToShort("12", &s));
  EXPECT_EQ(s, 12);
}

TEST(StaticInfoCells, ColoursAndForcedAssign) {
  EXPECT_EQ(StaticInfo::getColorFromHexString("ff0000"), brio::Color3B(255, 0, 0));
  EXPECT_EQ(StaticInfo::getColorFromHexString("00FF7f"), brio::Color3B(0, 255, 127));
  EXPECT_EQ(StaticInfo::getColorFromHexString("fff"), brio::Color3B(255, 255, 255));
  int field = 0;
  StaticInfo::_forcedAssign_asInt(field, brio::Value("42px"));
  EXPECT_EQ(field, 42);
  std::string text;
  StaticInfo::_forcedAssign_asString(text, brio::Value(3));
  EXPECT_EQ(text, "3");
}

struct RoleRow : SelfStaticInfo {
  std::string name;
  void _setByItemDataWithoutSetID(const VerinValueMap& row) override { name = row["name"].asString(); }
};

struct OtherRow : StaticInfo {};

class StaticInfoTables : public SaveFolderFixture {
 protected:
  void SetUp() override {
    SaveFolderFixture::SetUp();
    brio::FileUtils::getInstance().setSearchPaths({m_dir.folder()});
    kri_test::writeFile(m_dir.makeFolder("table") + "table_role.json",
                        CodedText::resource("{\n\"r1\":{\"id\":\"5\",\"name\":\"first\"},\n"
                                            "\"r2\":{\"id\":\"6\",\"name\":\"second\"},\n"
                                            "\"r3\":{\"id\":\"5\",\"name\":\"dup\"},\n"
                                            "\"r4\":{\"id\":\"9\",\"name\":\"last\"}\n}\n",
                                            true));
  }
};

TEST_F(StaticInfoTables, ReaderKeepsFirstRowOfAnId) {
  std::map<int, std::unique_ptr<RoleRow>> rows;
  ASSERT_TRUE(StaticInfo::loadBaseInfo("table/table_role.json", [&](const VerinValueMap& row) {
    const int id = row["id"].asInt();
    if (rows.count(id)) return;
    auto info = std::make_unique<RoleRow>();
    info->id = id;
    info->_setByItemDataWithoutSetID(row);
    rows.emplace(id, std::move(info));
  }));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.at(5)->name, "first");
  EXPECT_FALSE(StaticInfo::loadBaseInfo("table/table_none.json", [](const VerinValueMap&) {}));

  DynamicInfo<RoleRow> record;
  record.initWithStaticInfo(rows.at(6).get());
  EXPECT_EQ(record.getID(), 6);
  EXPECT_EQ(record.getStaticInfo()->name, "second");
  OtherRow other;
  other.id = 3;
  record.initWithStaticInfo(&other);
  EXPECT_EQ(record.getStaticInfo(), nullptr) << "a row of another type is not bound";
  std::unique_ptr<StaticInfo> owned = std::make_unique<RoleRow>();  // deleted through the base
}

TEST_F(StaticInfoTables, OneRowAndGroupLoops) {
  std::string name;
  EXPECT_EQ(StaticInfo::loadOneBaseInfoByID("table/table_role.json", "r2",
                                            [&](const VerinValueMap& row) { name = row["name"].asString(); }),
            "5");
  EXPECT_EQ(name, "second");
  EXPECT_EQ(StaticInfo::loadOneBaseInfoByID("table/table_role.json", "r4", [](const VerinValueMap&) {}), "");
  EXPECT_EQ(StaticInfo::loadOneBaseInfoByID("table/table_role.json", "zz", [](const VerinValueMap&) { FAIL(); }), "");

  std::vector<std::string> seen;
  const auto collect = [&](const VerinValueMap& row) { seen.push_back(row["name"].asString()); };
  const auto below9 = [](const VerinValueMap& row) { return row["id"].asInt() < 9; };
  const auto every = [](const VerinValueMap&) { return true; };
  EXPECT_EQ(StaticInfo::loadGroupBaseInfos("table/table_role.json", "r2", below9, collect), "9");
  EXPECT_EQ(seen, (std::vector<std::string>{"second", "dup"}));
  seen.clear();
  EXPECT_EQ(StaticInfo::loadGroupBaseInfos("table/table_role.json", "", every, collect), "");
  EXPECT_EQ(seen.size(), 4u);
  seen.clear();
  EXPECT_EQ(StaticInfo::loadGroupBaseInfos("table/table_role.json", "absent", below9, collect), "");
  EXPECT_TRUE(seen.empty());
}

}  // namespace
