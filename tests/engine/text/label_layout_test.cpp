// Label layout without looking at pixels: text decoding, wrapping, content size, alignment of letters, right to
// left, fonts and the atlas cache.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/file_bytes.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "text_fixture.h"

namespace brio::test {
namespace {

using LabelLayoutTest = TextRenderTest;

Label* makeLabel(const std::string& text, float size = 20.f, const std::string& font = kDejaVuSans) {
  Label* label = Label::createWithTTF(text, font, size);
  EXPECT_NE(label, nullptr);
  return label;
}

TEST_F(LabelLayoutTest, InvalidUtf8IsReplacedCharacterByCharacter) {
  struct Case {
    const char* bytes;
    int length;
  };
  const Case cases[] = {
      {"abc", 3},
      {"\xE2\x82\xAC", 1},      // euro sign, three bytes
      {"\xF0\x9F\x98\x80", 1},  // four bytes
      {"\xFF", 1},              // never a lead byte
      {"a\xC3", 2},             // truncated at the end
      {"\xC3(", 2},             // lead byte without continuation
      {"\xC0\xAF", 2},          // overlong form of "/"
      {"\xED\xA0\x80", 3},      // UTF-16 surrogate
      {"\xF4\x90\x80\x80", 4},  // beyond U+10FFFF
      {"\x80\x80x", 3},         // stray continuation bytes
  };
  for (const Case& c : cases) {
    Label* label = makeLabel(c.bytes);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringLength(), c.length) << c.bytes;
    EXPECT_EQ(label->getString(), c.bytes);
    EXPECT_EQ(label->getStringNumLines(), 1);
    EXPECT_GT(label->getContentSize().width, 0.f) << "replacement characters take room";
  }
}

TEST_F(LabelLayoutTest, ContentSizeFollowsTextSpacingAndBox) {
  Label* label = makeLabel("Hello");
  ASSERT_NE(label, nullptr);
  const Size plain = label->getContentSize();
  EXPECT_GT(plain.width, 30.f);
  EXPECT_FLOAT_EQ(plain.height, label->getLineHeight());

  label->setAdditionalKerning(3.f);
  EXPECT_NEAR(label->getContentSize().width, plain.width + 4 * 3.f, 0.01f) << "between the five letters";
  label->setAdditionalKerning(0.f);

  label->setString("Hello\nworld\n!");
  EXPECT_EQ(label->getStringNumLines(), 3);
  EXPECT_FLOAT_EQ(label->getContentSize().height, 3 * label->getLineHeight());
  label->setLineSpacing(5.f);
  EXPECT_FLOAT_EQ(label->getContentSize().height, 3 * label->getLineHeight() + 2 * 5.f);
  label->setLineHeight(40.f);
  EXPECT_FLOAT_EQ(label->getLineHeight(), 40.f);
  EXPECT_FLOAT_EQ(label->getContentSize().height, 3 * 40.f + 2 * 5.f);
  label->setLineHeight(0.f);
  EXPECT_FLOAT_EQ(label->getLineHeight(), plain.height) << "back to the font's own";

  label->setDimensions(200.f, 90.f);
  EXPECT_EQ(label->getContentSize(), Size(200.f, 90.f));
  label->enableOutline(Color4B(255, 0, 0, 255), 3);
  EXPECT_EQ(label->getContentSize(), Size(200.f, 90.f)) << "a box does not grow with the outline";
  label->setDimensions(0.f, 0.f);
  label->setLineSpacing(0.f);
  label->setString("Hello");
  EXPECT_NEAR(label->getContentSize().width, plain.width + 6.f, 0.01f) << "outline on both sides";
  EXPECT_NEAR(label->getContentSize().height, plain.height + 6.f, 0.01f);

  label->setString("");
  EXPECT_EQ(label->getStringNumLines(), 0);
  EXPECT_EQ(label->getContentSize(), Size(0.f, 0.f));
}

TEST_F(LabelLayoutTest, WrappingBreaksAtSpacesOrAnywhere) {
  struct Case {
    const char* text;
    float maxWidth;
    bool breakWithoutSpace;
    int lines;
  };
  // DejaVu Sans Mono at 20: every character advances 12 points.
  const Case cases[] = {
      {"aaa bbb ccc", 0.f, false, 1},    // no width: no wrapping
      {"aaa bbb ccc", 90.f, false, 2},   // "aaa bbb" fits in 84
      {"aaa bbb ccc", 50.f, false, 3},   // one word a line
      {"aaa bbbbbb", 90.f, false, 2},    // the long word moves down whole
      {"aaa bbbbbb", 90.f, true, 2},     // "aaa bbb" / "bbb"
      {"aaaaaaaaaaaa", 50.f, false, 3},  // a word wider than the line is cut at the edge
      {"aaaaaaaaaaaa", 50.f, true, 3},   // four characters a line
      {"aa   bb", 40.f, false, 2},       // spaces at the break take no room
      {"a\n\nb", 0.f, false, 3},         // the empty line between two breaks counts
      {"x", 5.f, false, 1},              // at least one character a line
  };
  for (const Case& c : cases) {
    Label* label = makeLabel(c.text, 20.f, kDejaVuMono);
    ASSERT_NE(label, nullptr);
    label->setLineBreakWithoutSpace(c.breakWithoutSpace);
    label->setMaxLineWidth(c.maxWidth);
    EXPECT_EQ(label->getStringNumLines(), c.lines) << c.text << " at " << c.maxWidth;
    EXPECT_FLOAT_EQ(label->getContentSize().height, float(c.lines) * label->getLineHeight()) << c.text;
    if (c.maxWidth > 12.f) {
      EXPECT_LE(label->getContentSize().width, c.maxWidth) << c.text;
    }
  }

  Label* label = makeLabel("aaa bbbbbb", 20.f, kDejaVuMono);
  label->setMaxLineWidth(90.f);
  label->setLineBreakWithoutSpace(true);
  EXPECT_LT(label->getLetterRect(7).getMinY(), label->getLetterRect(0).getMinY()) << "the fourth 'b' goes down";
  EXPECT_FLOAT_EQ(label->getLetterRect(6).getMinY(), label->getLetterRect(0).getMinY());
}

TEST_F(LabelLayoutTest, BoxWidthWrapsAndAlignsLines) {
  Label* label = makeLabel("aa bb", 20.f, kDejaVuMono);
  ASSERT_NE(label, nullptr);
  label->setDimensions(40.f, 0.f);
  EXPECT_EQ(label->getStringNumLines(), 2);
  EXPECT_FLOAT_EQ(label->getContentSize().width, 40.f);

  const float leftX = label->getLetterRect(0).getMinX();
  struct Case {
    TextHAlignment alignment;
    float shift;  // of the 24-point line "aa" in the 40-point box
  };
  for (const Case& c : {Case{TextHAlignment::Center, 8.f}, Case{TextHAlignment::Right, 16.f}}) {
    label->setHorizontalAlignment(c.alignment);
    EXPECT_NEAR(label->getLetterRect(0).getMinX() - leftX, c.shift, 0.01f) << int(c.alignment);
  }

  label->setDimensions(40.f, 100.f);
  float previousTop = 1e9f;
  for (TextVAlignment v : {TextVAlignment::Top, TextVAlignment::Center, TextVAlignment::Bottom}) {
    label->setVerticalAlignment(v);
    const float top = label->getLetterRect(0).getMaxY();
    EXPECT_LT(top, previousTop) << "top, centre, bottom move the text down";
    EXPECT_LE(top, 100.f);
    EXPECT_GE(label->getLetterRect(3).getMinY(), -6.f) << "descent of the lower line stays near the box";
    previousTop = top;
  }
}

TEST_F(LabelLayoutTest, RightToLeftReversesRunsAndAlignment) {
  Label::setRightToLeft(true);
  // Two Hebrew letters, a space, then a Latin word: read from the right, the Latin word ends up at the left and
  // keeps its own letter order.
  Label* label = makeLabel("\xD7\x90\xD7\x91 ab", 20.f);
  ASSERT_NE(label, nullptr);
  const Rect alef = label->getLetterRect(0);
  const Rect bet = label->getLetterRect(1);
  const Rect a = label->getLetterRect(3);
  const Rect b = label->getLetterRect(4);
  EXPECT_GT(alef.getMinX(), bet.getMinX()) << "first letter is the rightmost";
  EXPECT_GT(bet.getMinX(), b.getMinX());
  EXPECT_LT(a.getMinX(), b.getMinX()) << "a left-to-right run keeps its order";

  label->setDimensions(200.f, 0.f);
  EXPECT_GT(alef.getMaxX(), 0.f);
  EXPECT_GT(label->getLetterRect(0).getMaxX(), 180.f) << "left alignment starts at the right";
  label->setHorizontalAlignment(TextHAlignment::Right);
  EXPECT_LT(label->getLetterRect(3).getMinX(), 20.f) << "right alignment starts at the left";

  Label::setRightToLeft(false);
  label->setHorizontalAlignment(TextHAlignment::Left);
  EXPECT_LT(label->getLetterRect(0).getMinX(), label->getLetterRect(1).getMinX());
  EXPECT_LT(label->getLetterRect(0).getMinX(), 20.f);
}

TEST_F(LabelLayoutTest, FontsFallBackOnlyForSystemFonts) {
  EXPECT_EQ(Label::createWithTTF("x", "fonts/no_such_font.ttf", 20.f), nullptr);
  EXPECT_EQ(Label::createWithTTF("x", kDejaVuSans, 0.f), nullptr);
  EXPECT_EQ(Label::createWithTTF("x", KRI_SOURCE_DIR "/CMakeLists.txt", 20.f), nullptr) << "not a font";

  Label* system = Label::createWithSystemFont("x", "Arial", 20.f);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->getTTFConfig().fontFilePath, kDejaVuSans);
  Label* bold = Label::createWithSystemFont("x", "Helvetica-Bold", 20.f);
  ASSERT_NE(bold, nullptr);
  EXPECT_NE(bold->getTTFConfig().fontFilePath.find("Bold"), std::string::npos);
  Label* file = Label::createWithSystemFont("x", kDejaVuMono, 20.f);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getTTFConfig().fontFilePath, kDejaVuMono);

  Label* plain = Label::create();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getString(), "");
  EXPECT_EQ(plain->getStringNumLines(), 0);

  // A failed font change keeps the label as it was.
  Label* label = makeLabel("abc");
  const Size before = label->getContentSize();
  EXPECT_FALSE(label->setTTFConfig(TTFConfig("fonts/missing.ttf", 30.f)));
  EXPECT_EQ(label->getTTFConfig().fontFilePath, kDejaVuSans);
  EXPECT_EQ(label->getContentSize(), before);
}

std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void putBigEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (3 - i)));
}

// The TrueType font with its glyph outlines ('glyf') moved to the end of the file and all but their first `keep`
// bytes cut off: the rest of the font is whole, so FreeType opens it and loads its later glyphs as empty.
std::string withGlyphsCutShort(const std::string& font, std::size_t keep) {
  const std::size_t tables = (static_cast<unsigned char>(font[4]) << 8) | static_cast<unsigned char>(font[5]);
  std::string out = font.substr(0, 12 + 16 * tables);
  std::string glyphs;
  std::size_t glyfEntry = 0;
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t entry = 12 + 16 * i;
    const std::string table = font.substr(bigEndian32(font, entry + 8), bigEndian32(font, entry + 12));
    if (font.compare(entry, 4, "glyf") == 0) {
      glyphs = table;
      glyfEntry = entry;
      continue;
    }
    putBigEndian32(out, entry + 8, static_cast<std::uint32_t>(out.size()));
    out += table + std::string((4 - table.size() % 4) % 4, '\0');
  }
  putBigEndian32(out, glyfEntry + 8, static_cast<std::uint32_t>(out.size()));
  return out + glyphs.substr(0, keep);
}

TEST_F(LabelLayoutTest, BrokenFontFilesSayWhichFontFailedAndWhy) {
  const std::string font = kri_test::readFile(kDejaVuMono);
  ASSERT_GT(font.size(), 100000u);
  const kri_test::TempDir temp("kri-fonts");
  struct Case {
    const char* file;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty.ttf", "", "is empty"},
      {"glyphs_cut.ttf", withGlyphsCutShort(font, 1000), "is truncated: table 'glyf' ends at byte"},
      {"half.ttf", font.substr(0, font.size() / 2), "is truncated: table '"},
      {"directory_cut.ttf", font.substr(0, 40), "is truncated: the table directory is cut short"},
      {"text.ttf", "not a font at all", "is not a font FreeType can read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = temp.write(c.file, c.bytes);
    const kri_test::LogCapture log;
    EXPECT_EQ(Label::createWithTTF("Hello", path, 20.f), nullptr);
    EXPECT_EQ(log.count({path, c.reason}), 1) << (log.lines().empty() ? "no log line" : log.lines()[0]);
  }
  const kri_test::LogCapture log;
  EXPECT_EQ(Label::createWithTTF("Hello", temp.file("absent.ttf"), 20.f), nullptr);
  EXPECT_EQ(log.count({"absent.ttf", "not found"}), 1);
  // The whole font, rewritten with its outlines last, is still a good font.
  ASSERT_NE(Label::createWithTTF("Hello", temp.write("whole.ttf", withGlyphsCutShort(font, font.size())), 20.f),
            nullptr);
}

TEST_F(LabelLayoutTest, LabelsShareAtlasesPerFontSizeAndOutline) {
  Label* a = makeLabel("abc", 20.f);
  Label* b = makeLabel("xyz", 20.f);
  Label* bigger = makeLabel("abc", 21.f);
  ASSERT_TRUE(a && b && bigger);
  EXPECT_EQ(a->getFontAtlas(), b->getFontAtlas());
  EXPECT_NE(a->getFontAtlas(), bigger->getFontAtlas());
  b->enableOutline(Color4B(0, 0, 255, 255), 2);
  EXPECT_NE(a->getFontAtlas(), b->getFontAtlas());
  EXPECT_EQ(b->getFontAtlas()->getOutlineWidth(), 2);
  b->disableEffect(LabelEffect::Outline);
  EXPECT_EQ(a->getFontAtlas(), b->getFontAtlas());
  EXPECT_EQ(FontAtlasCache::getAtlasCount(), 3);

  // Many distinct glyphs at a large size spill onto further pages instead of being lost.
  std::string many;
  for (unsigned c = 0x0400; c < 0x0500; ++c) {  // the Cyrillic block
    many += char(0xC0 | (c >> 6));
    many += char(0x80 | (c & 0x3F));
  }
  Label* cyrillic = Label::createWithTTF(many, kDejaVuSans, 90.f);
  ASSERT_NE(cyrillic, nullptr);
  EXPECT_GE(cyrillic->getFontAtlas()->getPageCount(), 2);
  for (int i = 0; i < cyrillic->getStringLength(); ++i) {
    EXPECT_GT(cyrillic->getLetterRect(i).size.width, 0.f) << i;
  }
}

}  // namespace
}  // namespace brio::test
