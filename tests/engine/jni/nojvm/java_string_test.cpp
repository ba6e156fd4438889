#include "engine/jni/java_string.h"

#include <gtest/gtest.h>

namespace {

using namespace brio::jni;

TEST(JniJavaString, ValidTextSurvivesTheRoundTrip) {
  const std::string texts[] = {"",
                               "ascii",
                               "\xC3\xA9",
                               "\xE4\xB8\xAD",
                               "\xEF\xBF\xBF",
                               "\xF0\x9F\x98\x80",
                               "\xF4\x8F\xBF\xBF",
                               std::string("a\0b", 3)};
  for (const std::string& text : texts) EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(text)), text);
  EXPECT_EQ(utf8ToUtf16("\xF0\x9F\x98\x80"), std::u16string(u"\xD83D\xDE00"));
  EXPECT_EQ(utf8ToUtf16(std::string("\0", 1)), std::u16string(1, u'\0'));  // one unit, not modified UTF-8's C0 80
}

TEST(JniJavaString, MalformedUtf8BecomesReplacementCharacters) {
  const struct {
    const char* name;
    std::string input;
    std::u16string expected;
  } cases[] = {
      {"stray continuation", "a\x80z", u"a\uFFFDz"},    {"invalid lead", "\xFF", u"\uFFFD"},
      {"truncated at end", "ok\xE4\xB8", u"ok\uFFFD"},  {"broken by ASCII", "\xE4\xB8z", u"\uFFFDz"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD"},        {"overlong NUL", "\xC0\x80", u"\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"}, {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8ToUtf16(c.input), c.expected) << c.name;
}

TEST(JniJavaString, LoneSurrogatesBecomeQuestionMarks) {
  EXPECT_EQ(utf16ToUtf8(u"a\xD83Dz"), "a?z");
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, u'\xDE00')), "?");
  EXPECT_EQ(utf16ToUtf8(u"\xDE00\xD83D"), "??");  // a low half before a high half pairs with nothing
}

}  // namespace
