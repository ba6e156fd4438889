/*
 * Checks the property list reader and writer in both directions: text to Value trees, trees to
 * text and back, and the exact layout of written text. Bad input must give an empty result
 * together with a logged warning, while good input must stay silent, so the fixture's log capture
 * is checked next to the parsed values. The last test covers readNumber, which turns a single
 * Value into a double.
 */
#include "engine/core/plist.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/log_capture.h"

namespace {

using brio::Value;
using brio::ValueMap;
using brio::ValueVector;
namespace plist = brio::plist;

// Collects warnings so that tests can check that malformed input is reported.
class PlistTest : public ::testing::Test {
 protected:
  kri_test::LogCapture warnings;
};

// Besides the plain kinds, the sample holds the spots where a reader slips: entities and character
// references, a CDATA section with markup inside, blanks around a number, data split over lines, a
// self-closed string and an integer too large for 32 bits.
const char* const kSpriteSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
    <!-- written by a packing tool -->
    <dict>
        <key>frames</key>
        <dict>
            <key>hero_01.png</key>
            <dict>
                <key>frame</key>
                <string>{{2,2},{64,32}}</string>
                <key>rotated</key>
                <false/>
            </dict>
        </dict>
        <key>metadata</key>
        <dict>
            <key>format</key>
            <integer>2</integer>
            <key>scale</key>
            <real> 0.5 </real>
            <key>textureFileName</key>
            <string>hero&amp;co &lt;1&gt; &#x41;&#66;</string>
            <key>created</key>
            <date>2026-01-02T03:04:05Z</date>
            <key>thumb</key>
            <data>
                Zm9v
                YmFy
            </data>
            <key>note</key>
            <string><![CDATA[a <raw> & text]]></string>
            <key>empty</key>
            <string/>
            <key>list</key>
            <array><true/><integer>-7</integer><integer>5000000000</integer></array>
        </dict>
    </dict>
</plist>
)";

TEST_F(PlistTest, ReadsASpriteSheetWithEveryElementKind) {
  const ValueMap root = plist::parseValueMap(kSpriteSheet);
  EXPECT_TRUE(warnings.empty());
  const ValueMap& frame = root.at("frames").asValueMap().at("hero_01.png").asValueMap();
  EXPECT_EQ(frame.at("frame").asString(), "{{2,2},{64,32}}");
  EXPECT_EQ(frame.at("rotated"), Value(false));

  const ValueMap& meta = root.at("metadata").asValueMap();
  EXPECT_EQ(meta.at("format"), Value(2));
  EXPECT_EQ(meta.at("scale"), Value(0.5));
  // Named entities and both forms of character reference are resolved: &#x41; is hexadecimal 65,
  // "A", and &#66; is decimal, "B".
  EXPECT_EQ(meta.at("textureFileName").asString(), "hero&co <1> AB");
  // Dates have no Value kind of their own and arrive as their text. Data likewise stays encoded:
  // only the white space between its lines is dropped.
  EXPECT_EQ(meta.at("created").asString(), "2026-01-02T03:04:05Z");
  EXPECT_EQ(meta.at("thumb").asString(), "Zm9vYmFy");
  EXPECT_EQ(meta.at("note").asString(), "a <raw> & text");
  EXPECT_EQ(meta.at("empty"), Value(""));
  // -7 fits an int and stays one; 5000000000 is beyond the 32-bit maximum of 2147483647, so it is
  // delivered as a double instead of being cut.
  EXPECT_EQ(meta.at("list"), Value(ValueVector{Value(true), Value(-7), Value(5000000000.0)}));
}

TEST_F(PlistTest, WrittenTextReadsBackEqual) {
  ValueMap nested;
  nested["int"] = -42;
  nested["unsigned"] = 7u;
  nested["double"] = 3.25;
  // 0.1f has no exact decimal form and is read back as a double, so it is compared as a float
  // further down instead of through Value equality.
  nested["float"] = 0.1f;
  nested["yes"] = true;
  nested["no"] = false;
  // Has characters that are markup in XML and would break the document if written raw, plus a
  // two-byte UTF-8 sequence that must pass through intact.
  nested["text"] = "<tag> & \"quotes\" 'single' \xC3\xA9";
  nested["blank"] = "";
  // The empty array sits inside a map inside an array, so an empty container has to survive at
  // depth and not turn into a missing value.
  nested["list"] = ValueVector{Value(1), Value("two"), Value(ValueMap{{"deep", Value(ValueVector{})}})};
  nested["emptyMap"] = ValueMap{};
  ValueMap root;
  root["nested"] = nested;
  root["top"] = "level";

  const ValueMap back = plist::parseValueMap(plist::writeValueMap(root));
  EXPECT_TRUE(warnings.empty());
  const ValueMap& n = back.at("nested").asValueMap();
  // Numbers come back in the plist's own kinds: integers as Int, reals as Double.
  EXPECT_EQ(n.at("int"), Value(-42));
  EXPECT_EQ(n.at("unsigned"), Value(7));
  EXPECT_EQ(n.at("double"), Value(3.25));
  EXPECT_FLOAT_EQ(n.at("float").asFloat(), 0.1f);
  EXPECT_EQ(n.at("yes"), Value(true));
  EXPECT_EQ(n.at("no"), Value(false));
  EXPECT_EQ(n.at("text"), nested["text"]);
  EXPECT_EQ(n.at("blank"), Value(""));
  EXPECT_EQ(n.at("list"), nested["list"]);
  EXPECT_EQ(n.at("emptyMap"), Value(ValueMap{}));
  EXPECT_EQ(back.at("top"), Value("level"));
}

TEST_F(PlistTest, VectorRootRoundTripsAndIntKeyMapsBecomeDicts) {
  const ValueVector list = {Value(1), Value(ValueVector{Value("a")}), Value(brio::ValueMapIntKey{{3, Value("c")}})};
  const ValueVector back = plist::parseValueVector(plist::writeValueVector(list));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0], list[0]);
  EXPECT_EQ(back[1], list[1]);
  // A dict has text keys only, so the int key 3 is written as "3" and the map comes back as a
  // ValueMap. It is therefore compared with a new value and not with list[2].
  EXPECT_EQ(back[2], Value(ValueMap{{"3", Value("c")}}));
}

TEST_F(PlistTest, WriterOutputIsStableAndReadable) {
  // The keys are given as b, a and expected as a, b, so equal maps give equal text whatever the
  // insertion order. Children of the dict are indented by one tab, while the root dict itself is
  // not.
  const std::string text = plist::writeValueMap(ValueMap{{"b", Value(1)}, {"a", Value(true)}});
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n"
            "<dict>\n"
            "\t<key>a</key>\n"
            "\t<true/>\n"
            "\t<key>b</key>\n"
            "\t<integer>1</integer>\n"
            "</dict>\n"
            "</plist>\n");
}

// An empty result alone is ambiguous, since a valid empty dict also parses to an empty map; the
// log line is what marks the failure. The integer case has twenty nines, above even the unsigned
// 64-bit maximum of 18446744073709551615, whereas 5000000000 in the sample sheet is accepted.
TEST_F(PlistTest, MalformedInputGivesEmptyResultAndALogLine) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty text", ""},
      {"not XML", "just words"},
      {"unclosed dict", "<plist><dict><key>a</key><integer>1</integer>"},
      {"mismatched end tag", "<plist><dict></array></plist>"},
      {"key without value", "<plist><dict><key>a</key></dict></plist>"},
      {"value without key", "<plist><dict><string>x</string></dict></plist>"},
      {"bad integer", "<plist><dict><key>a</key><integer>12x</integer></dict></plist>"},
      {"integer out of 64-bit range",
       "<plist><dict><key>a</key><integer>99999999999999999999</integer></dict></plist>"},
      {"bad real", "<plist><dict><key>a</key><real>one</real></dict></plist>"},
      {"unknown element", "<plist><dict><key>a</key><blob/></dict></plist>"},
      {"unknown entity", "<plist><dict><key>a</key><string>&nope;</string></dict></plist>"},
      {"bad character reference", "<plist><dict><key>a</key><string>&#xZZ;</string></dict></plist>"},
      {"two roots", "<plist><dict/><dict/></plist>"},
      {"text after root", "<plist><dict/></plist>trailing"},
      {"unterminated comment", "<plist><!-- <dict/></plist>"},
      {"unquoted attribute", "<plist version=1.0><dict/></plist>"},
      {"element inside string", "<plist><dict><key>a</key><string><b/></string></dict></plist>"},
      {"array root asked as map", "<plist><array/></plist>"},
      {"plist without a value", "<plist>text only</plist>"},
  };
  for (const auto& [label, xml] : cases) {
    SCOPED_TRACE(label);
    // Without clearing, the warning from the first case would satisfy the check for the later
    // ones.
    warnings.clear();
    EXPECT_TRUE(plist::parseValueMap(xml).empty());
    EXPECT_FALSE(warnings.empty());
  }
}

TEST_F(PlistTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  std::string xml = "<plist>";
  // The arrays are never closed, so the text is malformed as well as deep. A reader that recursed
  // once per level without a limit could overflow the stack before it noticed the missing end
  // tags.
  for (int i = 0; i < 100000; ++i) xml += "<array>";
  EXPECT_TRUE(plist::parseValueVector(xml).empty());
  EXPECT_FALSE(warnings.empty());

  std::string fine = "<plist>";
  for (int i = 0; i < 100; ++i) fine += "<array>";
  for (int i = 0; i < 100; ++i) fine += "</array>";
  fine += "</plist>";
  // The outermost array holds exactly one element, the next array; a refused document would give
  // size 0. Nesting of 100 levels must therefore stay within the limit.
  EXPECT_EQ(plist::parseValueVector(fine).size(), 1u);
}

TEST_F(PlistTest, ByteOrderMarkBareDictRootAndAttributesAreAccepted) {
  // The three texts cover a UTF-8 byte order mark, a dict without the plist wrapper and with
  // attributes in either quote style, and white space and a comment around the root.
  const std::vector<std::string> accepted = {
      "\xEF\xBB\xBF<?xml version=\"1.0\"?><plist><dict><key>k</key><string>v</string></dict></plist>",
      "<dict a='1' b=\"2\"><key>k</key><string>v</string></dict>",
      "<plist>\n<dict>\n<key>k</key>\n<string>v</string>\n</dict>\n</plist>\n<!-- trailing comment -->\n",
  };
  for (const std::string& xml : accepted) {
    SCOPED_TRACE(xml);
    const ValueMap root = plist::parseValueMap(xml);
    // Asserted because root.at below would throw if the key were missing.
    ASSERT_EQ(root.count("k"), 1u);
    EXPECT_EQ(root.at("k"), Value("v"));
  }
  EXPECT_TRUE(warnings.empty());
}

TEST(PlistNumberTest, NumbersAndDecimalTextsReadAsNumbersAndNothingElseDoes) {
  // The number field counts only when read is true; the rows that must be refused carry 0.0 as a
  // filler.
  struct Case {
    const char* name;
    Value value;
    bool read;
    double number;
  };
  const Case cases[] = {
      {"int", Value(-3), true, -3.0},
      {"unsigned", Value(7u), true, 7.0},
      {"float", Value(0.5f), true, 0.5},
      {"double", Value(2.25), true, 2.25},
      {"bool", Value(true), true, 1.0},
      {"decimal text", Value("1.5"), true, 1.5},
      {"text with blanks and exponent", Value(" -2e2 "), true, -200.0},
      {"zero text", Value("0"), true, 0.0},
      {"words", Value("forever"), false, 0.0},
      {"number then words", Value("12abc"), false, 0.0},
      {"empty text", Value(""), false, 0.0},
      {"not finite text", Value("inf"), false, 0.0},
      {"not finite real", Value(std::numeric_limits<double>::infinity()), false, 0.0},
      {"none", Value(), false, 0.0},
      {"container", Value(ValueVector{Value(1)}), false, 0.0},
  };
  for (const Case& c : cases) {
    // 42 matches none of the expected numbers, so a call that reports success without storing a
    // result is caught, even for the text "0".
    double number = 42.0;
    EXPECT_EQ(plist::readNumber(c.value, &number), c.read) << c.name;
    if (c.read) {
      EXPECT_DOUBLE_EQ(number, c.number) << c.name;
    }
  }
}

}  // namespace
