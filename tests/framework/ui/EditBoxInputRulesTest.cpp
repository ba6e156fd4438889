// The input modes' rules as tables: the characters each mode takes, what it writes when input ends, and the
// stepping keys.
#include "framework/ui/EditBoxInputRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Mode = EditBoxInputMode;
using brio::KeyCode;

// Every printable ASCII character.
std::string printable() {
  std::string all;
  // The loop can end because '~' is 126 and the next value, 127, still fits a signed char.
  for (char c = ' '; c <= '~'; ++c) all += c;
  return all;
}

// Tries the characters one at a time in ASCII order, so the result is sorted by code: '-' and '.'
// come before the digits, then capitals, '_' and small letters. An expected string in another
// order would fail even with the right characters.
std::string acceptedOf(Mode mode) {
  std::string accepted;
  for (const char c : printable()) {
    if (EditBoxInputRules::accepts(mode, c)) accepted += c;
  }
  return accepted;
}

// Acceptance looks at single characters, not at the text they form, so a boolean takes all ten
// digits and a signed integer takes '-' at any place. Turning such input into a proper value is
// left to normalise. The cast values 10 and -1 take nothing.
TEST(EditBoxInputRulesTest, EachModeTakesItsCharactersOnly) {
  const std::string digits = "0123456789";
  const std::string hex = "0123456789ABCDEFabcdef";
  const struct {
    Mode mode;
    std::string accepted;  // in ASCII order
  } cases[] = {
      {Mode::Any, printable()},
      {Mode::SignedInteger, "-" + digits},
      {Mode::UnsignedInteger, digits},
      {Mode::SignedDecimal, "-." + digits},
      {Mode::UnsignedDecimal, "." + digits},
      {Mode::RgbColour, hex},
      {Mode::RgbaColour, hex},
      {Mode::Identifier, "-" + digits + "ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"},
      {Mode::Boolean, digits},
      {Mode::Byte, digits},
      {static_cast<Mode>(10), ""},
      {static_cast<Mode>(-1), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(acceptedOf(c.mode), c.accepted) << "mode " << int(c.mode);
}

// Integers are read up to the first character that does not fit ("3-4" gives 3) and clamp at the
// top of their range, as bytes do at 255. Decimals are written with two places, so 2.718 becomes
// 2.72. Colours turn to lower case and are filled with zeros at the end to six or eight digits:
// "ff80" becomes "ff8000". An unknown mode leaves the text alone.
TEST(EditBoxInputRulesTest, TheEndOfInputWritesTheTextAsTheModeSays) {
  const struct {
    Mode mode;
    const char* text;
    const char* written;
  } cases[] = {
      {Mode::Any, "a b-é", "a b-é"},
      {Mode::SignedInteger, "-12", "-12"},
      {Mode::SignedInteger, "3-4", "3"},
      {Mode::SignedInteger, "99999999999", "2147483647"},
      {Mode::UnsignedInteger, "007", "7"},
      {Mode::UnsignedInteger, "", "0"},
      {Mode::SignedDecimal, "-1.5", "-1.50"},
      {Mode::SignedDecimal, "", "0.00"},
      {Mode::UnsignedDecimal, "2.718", "2.72"},
      {Mode::UnsignedDecimal, "..", "0.00"},
      {Mode::RgbColour, "FF8000", "ff8000"},
      {Mode::RgbColour, "ff80", "ff8000"},
      {Mode::RgbColour, "", "000000"},
      {Mode::RgbaColour, "ff8000", "ff800000"},
      {Mode::RgbaColour, "12345678", "12345678"},
      {Mode::Identifier, "name_1-x", "name_1-x"},
      {Mode::Boolean, "7", "1"},
      {Mode::Boolean, "000", "0"},
      {Mode::Boolean, "", "0"},
      {Mode::Byte, "300", "255"},
      {Mode::Byte, "42", "42"},
      {static_cast<Mode>(12), "left as it is", "left as it is"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditBoxInputRules::normalise(c.mode, c.text), c.written) << "mode " << int(c.mode) << " " << c.text;
  }
}

// Page keys step by 0.01, left and right by 0.1, up and down by whole numbers: up on 2.7 gives 3,
// not 3.7. End cuts towards zero, so -2.7 gives -2. Results stop at the int limits instead of
// wrapping round.
TEST(EditBoxInputRulesTest, SteppingKeysCountAnEmptyTextAsZero) {
  const struct {
    KeyCode key;
    const char* text;
    const char* stepped;
  } cases[] = {
      {KeyCode::KEY_PG_UP, "", "0.01"},
      {KeyCode::KEY_PG_UP, "1.5", "1.51"},
      {KeyCode::KEY_PG_DOWN, "", "-0.01"},
      {KeyCode::KEY_END, "2.7", "2"},
      {KeyCode::KEY_END, "-2.7", "-2"},
      {KeyCode::KEY_END, "1e30", "2147483647"},
      {KeyCode::KEY_LEFT_ARROW, "1", "0.9"},
      {KeyCode::KEY_RIGHT_ARROW, "", "0.1"},
      {KeyCode::KEY_UP_ARROW, "2.7", "3"},
      {KeyCode::KEY_DOWN_ARROW, "", "-1"},
      {KeyCode::KEY_UP_ARROW, "2147483647", "2147483647"},
      {KeyCode::KEY_DOWN_ARROW, "-2147483648", "-2147483648"},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> stepped = EditBoxInputRules::step(c.key, c.text);
    // Must be an ASSERT, since the next line dereferences the optional and an empty one has no
    // value to read.
    ASSERT_TRUE(stepped.has_value()) << int(c.key);
    EXPECT_EQ(*stepped, c.stepped) << "key " << int(c.key) << " on " << c.text;
  }
  // A key that does not step gives no value at all, which a caller can tell apart from a stepped
  // text.
  EXPECT_FALSE(EditBoxInputRules::step(KeyCode::KEY_HOME, "1").has_value());
  EXPECT_FALSE(EditBoxInputRules::step(KeyCode::KEY_A, "1").has_value());
}

TEST(EditBoxInputRulesTest, CharactersStayWholeUtf8) {
  EXPECT_EQ(EditBoxInputRules::characters("aé€😀"), (std::vector<std::string>{"a", "é", "€", "😀"}));
  // A lone continuation byte starts no valid sequence and becomes an element of its own, so no
  // input byte is lost and the 'x' after it stays separate.
  EXPECT_EQ(EditBoxInputRules::characters("\x80x"), (std::vector<std::string>{"\x80", "x"}));
  // The euro sign takes bytes 1 to 3, so the last character starts at 1; cutting the text there
  // removes it whole.
  EXPECT_EQ(EditBoxInputRules::lastCharacterStart("a€"), 1u);
  EXPECT_EQ(EditBoxInputRules::lastCharacterStart(""), 0u);
}

}  // namespace
