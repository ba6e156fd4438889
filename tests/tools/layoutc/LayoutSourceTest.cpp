// The authoring tool's sources: both forms give the same file, every common key of every node map is written, the
// text keys of labels, titles and edit boxes are there, and bad sources are refused with the line named.
#include "layout_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/core/file_utils.h"
#include "framework/save/DataCoder.h"
#include "support/file_utils_scope.h"
#include "support/temp_dir.h"

namespace {

using layout_source::Kind;

// Authors the source and parses the result. EXPECT is used because ASSERT works only in functions
// returning void, so a refused source fails the test but still returns a document. Parse copies
// the strings, so the document outlives the local json.
rapidjson::Document authored(const std::string& source, Kind kind = Kind::Layer) {
  std::string json;
  std::string error;
  EXPECT_TRUE(layout_source::author(source, kind, json, error)) << error;
  rapidjson::Document document;
  document.Parse(json.c_str());
  return document;
}

// Whether every leaf below value is a string and no array is left.
bool allLeavesAreText(const rapidjson::Value& value) {
  if (value.IsString()) return true;
  // Numbers, flags, nulls and arrays all end here and fail. An empty object passes, as the loop
  // below finds nothing wrong in it.
  if (!value.IsObject()) return false;
  for (const auto& m : value.GetObject()) {
    if (!allLeavesAreText(m.value)) return false;
  }
  return true;
}

// Two more spaces of indent make a child, so the Sprite belongs to bt_ok. "Type:ToT" gives both
// type keys and "-" an empty name. ET and EFS go into EX and B_WRAP into User without a prefix;
// the prefixes "EX." and "User." name the map outright, and S_UA stays on the node.
const char* const kCompact = R"(layer set_9 Tag=9
# comment lines and blank lines are skipped

Node w_demo X=640 Y=320.5
  VerinLabel al_title ET="Hello \"you\"" EFS=32 B_WRAP=0
  SpriteButton:SpriteButtonZooming bt_ok FN=button.png ET=OK EX.S={"P":"hero","L":[{"T":0,"R":true}]}
    Sprite - FN=dot.png User.C4_X=FF S_UA=extra
  EditBox l_edit
Node w_next
)";

// The same layer with mixed value types: 640 is a number, "32" a text and B_WRAP a flag, where the
// compact form has 0. All have to end up as the same texts.
const char* const kJson = R"({"Name": "set_9", "Tag": 9, "CHD": [
  {"Type": "Node", "Name": "w_demo", "X": 640, "Y": 320.5, "CHD": [
    {"Type": "VerinLabel", "Name": "al_title", "EX": {"ET": "Hello \"you\"", "EFS": "32"}, "User": {"B_WRAP": false}},
    {"Type": "SpriteButton", "ToT": "SpriteButtonZooming", "Name": "bt_ok", "FN": "button.png",
     "EX": {"ET": "OK", "S": {"P": "hero", "L": [{"T": 0, "R": true}]}}, "CHD": [
       {"Type": "Sprite", "Name": "", "FN": "dot.png", "User": {"C4_X": "FF"}, "S_UA": "extra"}]},
    {"Type": "EditBox", "Name": "l_edit"}]},
  {"Type": "Node", "Name": "w_next"}]})";

TEST(LayoutSourceTest, BothFormsGiveTheSameFileWithEveryKeyWritten) {
  const rapidjson::Document compact = authored(kCompact);
  // RapidJSON compares objects without regard to member order, so the two forms may write their
  // keys in different orders, but each key and value must match.
  EXPECT_EQ(compact, authored(kJson));
  ASSERT_TRUE(allLeavesAreText(compact));
  EXPECT_STREQ(compact["Tag"].GetString(), "9");
  // Child lists are written as objects keyed by position, so the first child is reached with the
  // text "0", not with a number.
  const rapidjson::Value& demo = compact["CHD"]["0"];
  EXPECT_STREQ(demo["Y"].GetString(), "320.5");
  // w_demo gives only X and Y, so nearly all of these keys can only come from the defaults.
  for (const char* key : {"Name", "Type", "ToT", "Tag", "X",  "Y",  "AX",  "AY", "Z",  "SW", "SH",   "OP", "AG", "ZX",
                          "ZY",   "CR",   "CG",  "CB",  "VB", "OE", "ISP", "PN", "TN", "FN", "User", "EX", "CHD"}) {
    EXPECT_TRUE(demo.HasMember(key)) << key;
  }
  EXPECT_STREQ(demo["OP"].GetString(), "255");
  EXPECT_STREQ(demo["ZX"].GetString(), "1");
  EXPECT_STREQ(demo["VB"].GetString(), "1");
  // The layer's Tag of 9 is not handed down; a node that gives none gets -1.
  EXPECT_STREQ(demo["Tag"].GetString(), "-1");

  const rapidjson::Value& label = demo["CHD"]["0"];
  EXPECT_STREQ(label["EX"]["ET"].GetString(), "Hello \"you\"");
  EXPECT_STREQ(label["EX"]["EFS"].GetString(), "32") << "a given text key is kept";
  // Defaults differ by type: the label gets cfont_l.ttf, the button further down cfont_b.ttf,
  // though neither names a font.
  EXPECT_STREQ(label["EX"]["EFP"].GetString(), "fonts/cfont_l.ttf");
  EXPECT_STREQ(label["EX"]["ETC"].GetString(), "FFFFFFFF");
  EXPECT_STREQ(label["EX"]["ETH"].GetString(), "L");
  EXPECT_STREQ(label["User"]["B_WRAP"].GetString(), "0");
  const rapidjson::Value& button = demo["CHD"]["1"];
  // Neither form gives ISP; the tool fills it in.
  EXPECT_STREQ(button["ISP"].GetString(), "1") << "a frame name";
  EXPECT_STREQ(button["ToT"].GetString(), "SpriteButtonZooming");
  EXPECT_STREQ(button["EX"]["EFP"].GetString(), "fonts/cfont_b.ttf");
  EXPECT_STREQ(button["EX"]["ETV"].GetString(), "C");
  // The source's L, [{"T":0,"R":true}], becomes {"0":{"T":"0","R":"1"}}.
  EXPECT_STREQ(button["EX"]["S"]["L"]["0"]["R"].GetString(), "1") << "lists become objects, flags text";
  const rapidjson::Value& dot = button["CHD"]["0"];
  EXPECT_STREQ(dot["Name"].GetString(), "");
  EXPECT_STREQ(dot["S_UA"].GetString(), "extra") << "the user arguments stay on the node map";
  EXPECT_STREQ(dot["User"]["C4_X"].GetString(), "FF");
  EXPECT_STREQ(demo["CHD"]["2"]["EX"]["ETV"].GetString(), "C") << "edit boxes get the text keys too";
  // The text keys are filled in around the text, but no empty ET is made up for a box that gives
  // none.
  EXPECT_FALSE(demo["CHD"]["2"]["EX"].HasMember("ET"));
  // Counts w_demo and w_next alone; deeper nodes sit in their parent's own CHD.
  EXPECT_EQ(compact["CHD"].MemberCount(), 2u);
  // A layer without a size gets no SW, unlike a node, which has the key written in any case.
  EXPECT_FALSE(compact.HasMember("SW"));
}

TEST(LayoutSourceTest, ProjectsInBothForms) {
  // The "use" names are gathered into CHD in their order, even with a resource node between them:
  // set_1 is "0" and set_2 is "1". The node goes into Res, with the indented one as its child.
  const rapidjson::Document compact = authored("project\nuse set_1\nSprite a_res FN=x.png\n  Node child\nuse set_2\n",
                                               Kind::Project);
  EXPECT_EQ(compact, authored(R"({"Res": [{"Type": "Sprite", "Name": "a_res", "FN": "x.png",
                                  "CHD": [{"Type": "Node", "Name": "child"}]}], "CHD": ["set_1", "set_2"]})",
                              Kind::Project));
  EXPECT_STREQ(compact["CHD"]["1"].GetString(), "set_2");
  EXPECT_STREQ(compact["Res"]["0"]["CHD"]["0"]["Name"].GetString(), "child");
}

TEST(LayoutSourceTest, BadSourcesAreRefusedWithTheirLine) {
  struct Case {
    const char* source;
    const char* error;
  };
  const std::vector<Case> cases{
      {"Node a\n", "line 1: the first line is \"layer <name> ...\""},
      {"layer x\n  Node a\n\tNode b\n", "line 3: indent with spaces"},
      {"layer x\nNode\n", "line 2: a node line is"},
      {"layer x\nNode a stray\n", "line 2: \"stray\" is not key=value"},
      {"layer x\nNode a T=\"open\n", "line 2: a quoted text is not closed"},
      {"layer x\nNode a EX.S={\"P\":\n", "line 2: a JSON value is not closed"},
      {"layer x\nNode a EX.S={\"P\" 1}\n", "line 2: the value of EX.S is no JSON"},
      {"layer x SW=10\n", "give the layer both SW and SH"},
      {"", "no \"layer\" or \"project\" line"},
      {R"({"Name": "x", "CHD": [{"Name": "a", "User": "text"}]})", "node \"a\": \"User\" is not an object"},
      {R"({"Name": "x", "CHD": [3]})", "a node is not an object"},
      {R"({"CHD": []})", "the layer has no \"Name\""},
      {R"({"Name": "x", )", "not JSON"},
  };
  for (const Case& c : cases) {
    // Fresh strings for each case, so a message left by an earlier one cannot satisfy the check.
    std::string json;
    std::string error;
    EXPECT_FALSE(layout_source::author(c.source, Kind::Layer, json, error)) << c.source;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.source << " gave: " << error;
  }
  std::string json;
  std::string error;
  // Projects are checked for refusal only, not for the wording: a "use" without a name, and a
  // number where a layer name belongs.
  EXPECT_FALSE(layout_source::author("project\nuse\n", Kind::Project, json, error));
  EXPECT_FALSE(layout_source::author(R"({"CHD": [1]})", Kind::Project, json, error));
}

TEST(LayoutSourceTest, TheFileIsCodedAsResourcesAre) {
  const kri_test::FileUtilsScope files;
  const kri_test::TempDir dir{"kri-layoutc"};
  brio::FileUtils::getInstance().setWritablePath(dir.makeFolder("save"));
  std::string error;
  const std::string path = dir.folder() + "set_9.aet";
  ASSERT_TRUE(layout_source::writeLayoutFile(kCompact, Kind::Layer, path, error)) << error;
  rapidjson::Document read;
  // Read back with the program's own decoder, so the tool's coding and the game's have to agree; a
  // change to one alone fails here.
  ASSERT_TRUE(DataCoder::getInstance()->readJsonDocFromEncodeFile(path, read, true, true));
  EXPECT_EQ(read, authored(kCompact));
  // The folder "none" is not created in the temporary folder, so the file cannot be opened and the
  // writer has to report it.
  EXPECT_FALSE(layout_source::writeLayoutFile(kCompact, Kind::Layer, dir.folder() + "none/x.aet", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
