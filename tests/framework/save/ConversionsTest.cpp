/*
 * Pins how DataCoder turns numbers and colours into text and back, changes letter case, and cuts,
 * replaces and formats strings. The number-to-text calls return a pointer into one shared buffer,
 * so a result is checked before the next call overwrites it. Odd input is held to a fixed answer
 * instead of an error: null or non-numeric text, overflow, short colour codes, empty patterns and
 * too few arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/save/DataCoder.h"

namespace {

TEST(Conversions, NumbersToTextShareOneBuffer) {
  DataCoder* coder = DataCoder::getInstance();
  const char* first = coder->fastConvertIntToString(-7);
  EXPECT_STREQ(first, "-7");
  const char* second = coder->fastConvertFloatToString(1.5f, 2);
  // The same address comes back, so from here on first reads "1.50" too; a caller that needs both
  // texts must copy the first.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(second, "1.50");
  // Digits are rounded here, not cut: 3.14159 with three decimals gives 3.142.
  EXPECT_STREQ(coder->fastConvertFloatToString(2.125f, 1), "2.1");
  EXPECT_STREQ(coder->fastConvertFloatToString(3.14159f, 3), "3.142");
  // This takes 31 digits, the point and two decimals, 34 characters, which the buffer must hold.
  EXPECT_STREQ(coder->fastConvertFloatToString(1e30f, 2), "1000000015047466219876688855040.00");
}

TEST(Conversions, TextToNumbers) {
  EXPECT_EQ(DataCoder::fastConvertStringToInt("  -42x"), -42);
  EXPECT_EQ(DataCoder::fastConvertStringToInt("x1"), 0);
  EXPECT_EQ(DataCoder::fastConvertStringToInt(nullptr), 0);
  EXPECT_EQ(DataCoder::fastConvertStringToInt("99999999999"), 2147483647);
  // Reading cuts where writing rounds: two decimals of 2.71828 give 2.71, not 2.72. A count of -1
  // keeps them all.
  EXPECT_FLOAT_EQ(DataCoder::fastConvertStringToFloat("2.71828", 2), 2.71f);
  EXPECT_FLOAT_EQ(DataCoder::fastConvertStringToFloat("2.71828", -1), 2.71828f);
  EXPECT_FLOAT_EQ(DataCoder::fastConvertStringToFloat("abc", -1), 0.f);
  // A text longer than the cut buffer: converted from its first 64 characters, nothing overrun.
  const std::string longText = std::string(70, '1') + ".5";
  EXPECT_GT(DataCoder::fastConvertStringToFloat(longText.c_str(), 3), 1e30f);
  EXPECT_FLOAT_EQ(DataCoder::fastConvertStringToFloat((std::string(60, '0') + "1.25").c_str(), 1), 1.2f);
}

TEST(Conversions, Colours) {
  DataCoder* coder = DataCoder::getInstance();
  struct Case {
    const char* text;
    brio::Color4B colour;
  };
  // Digits are read in pairs and a missing pair counts as 0, alpha included: "AbCd" is 0xab = 171
  // and 0xcd = 205, then two zeros.
  const Case cases[] = {
      {"ff8000", {255, 128, 0, 0}}, {"ff8000ff", {255, 128, 0, 255}}, {"f", {0, 0, 0, 0}}, {"AbCd", {171, 205, 0, 0}}};
  for (const Case& c : cases) {
    const brio::Color4B got = DataCoder::fastConvertStringToColor4B(c.text);
    EXPECT_TRUE(got.r == c.colour.r && got.g == c.colour.g && got.b == c.colour.b && got.a == c.colour.a) << c.text;
  }
  EXPECT_STREQ(coder->fastConvertColor3BToString(brio::Color3B(255, 8, 0)), "ff0800");
  EXPECT_STREQ(coder->fastConvertColor4BToString(brio::Color4B(1, 2, 3, 171)), "010203ab");
  EXPECT_EQ(DataCoder::fastConvertStringToColor3B("0a0b0c"), brio::Color3B(10, 11, 12));
}

TEST(Conversions, CaseAndCutting) {
  EXPECT_EQ(DataCoder::toUpperCase("abZ9_\xc3\xa9"), "ABZ9_\xc3\xa9");
  EXPECT_EQ(DataCoder::toLowerCase("ABz9"), "abz9");
  std::vector<std::string> pieces{"stale"};
  // The old content is dropped, and leading, doubled or trailing flags yield no empty pieces.
  DataCoder::cutStringByFlag(";a;;b;", pieces, ';');
  EXPECT_EQ(pieces, (std::vector<std::string>{"a", "b"}));
  std::unordered_set<std::string> set;
  DataCoder::cutStringByFlag("/x/y/x/", set, '/');
  EXPECT_EQ(set, (std::unordered_set<std::string>{"x", "y"}));
}

TEST(Conversions, ReplaceString) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    int count;
    bool fromEnd;
    const char* expected;
  };
  const Case cases[] = {
      {"a,b,c", ",", ";", -1, false, "a;b;c"},
      {"a,b,c", ",", ";", 1, true, "a,b;c"},
      {"a,b,c", ",", ";", 1, false, "a;b,c"},
      {"a,b,c", ",", ";", 0, false, "a,b,c"},
      {"a,b,c", "", ";", -1, false, "a,b,c"},
      {"aaab", "aab", "X", -1, false, "aaab"},  // a partial match restarts only at the mismatch
      {"aab", "ab", "X", -1, false, "aX"},
      {"pskill_01", "pskill_", "pskill_s", -1, false, "pskill_s01"},
      {"xyxyxy", "xy", "Z", 2, true, "xyZZ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataCoder::replaceString(c.text, c.pattern, c.replacement, c.count, c.fromEnd), c.expected)
        << c.text << " " << c.pattern;
  }
}

TEST(Conversions, FormatString) {
  EXPECT_EQ(DataCoder::formatString("%d-%s-%f", 5, "x", 1.5), "5-x-1.5");
  // An unknown specifier and a doubled percent sign are copied as they stand, while a lone one at
  // the end is dropped.
  EXPECT_EQ(DataCoder::formatString("100%% %q end%"), "100%% %q end");
  EXPECT_EQ(DataCoder::formatString("%d %d", 1), "1 ");
  EXPECT_EQ(DataCoder::formatString("%s", std::string("text")), "text");
}

}  // namespace
