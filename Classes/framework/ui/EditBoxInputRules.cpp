/*
 * Decides which characters an edit box takes, rewrites text to the form of its mode, steps numbers
 * by key and splits text into UTF-8 characters. accepts judges one character without its position,
 * so a text such as "1-2" can pass it in signed integer mode; normalise then reads the whole text
 * as a value and writes that value back.
 */
#include "framework/ui/EditBoxInputRules.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/value.h"
#include "framework/save/DataCoder.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexLetter(char c) { return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// A UTF-8 byte after the first of its character has the form 10xxxxxx, and the mask keeps just
// those top two bits.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

int intOf(const std::string& text) { return DataCoder::fastConvertStringToInt(text.c_str()); }

std::string intText(int value) { return DataCoder::getInstance()->fastConvertIntToString(value); }

std::string decimalText(double value, int decimals) {
  return DataCoder::getInstance()->fastConvertFloatToString(float(value), decimals);
}

int heldToInt(double value) {
  // Not-a-number is handled first, since casting it to int is undefined. Otherwise the fraction is
  // cut and the range held: -2.7 gives -2, and 3e9 gives 2147483647.
  if (std::isnan(value)) return 0;
  return int(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

float floatOf(const std::string& text) { return brio::Value(text).asFloat(); }

std::string addToInteger(const std::string& text, int by) {
  // The sum is taken in 64 bits so that one more than the largest int is held at the limit instead
  // of overflowing.
  const long long sum = static_cast<long long>(brio::Value(text).asInt()) + by;
  return intText(int(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

}  // namespace

bool EditBoxInputRules::accepts(EditBoxInputMode mode, char c) {
  switch (mode) {
    case EditBoxInputMode::Any: return true;
    case EditBoxInputMode::SignedInteger: return isDigit(c) || c == '-';
    case EditBoxInputMode::UnsignedInteger:
    case EditBoxInputMode::Boolean:
    case EditBoxInputMode::Byte: return isDigit(c);
    case EditBoxInputMode::SignedDecimal: return isDigit(c) || c == '-' || c == '.';
    case EditBoxInputMode::UnsignedDecimal: return isDigit(c) || c == '.';
    case EditBoxInputMode::RgbColour:
    case EditBoxInputMode::RgbaColour: return isDigit(c) || isHexLetter(c);
    case EditBoxInputMode::Identifier: return isDigit(c) || isLetter(c) || c == '-' || c == '_';
  }
  return false;
}

std::string EditBoxInputRules::normalise(EditBoxInputMode mode, const std::string& text) {
  DataCoder* coder = DataCoder::getInstance();
  switch (mode) {
    case EditBoxInputMode::SignedInteger:
    case EditBoxInputMode::UnsignedInteger: return intText(intOf(text));
    case EditBoxInputMode::SignedDecimal:
    case EditBoxInputMode::UnsignedDecimal:
      return decimalText(DataCoder::fastConvertStringToFloat(text.c_str(), -1), 2);
    case EditBoxInputMode::RgbColour:
      return coder->fastConvertColor3BToString(DataCoder::fastConvertStringToColor3B(text));
    case EditBoxInputMode::RgbaColour:
      return coder->fastConvertColor4BToString(DataCoder::fastConvertStringToColor4B(text));
    case EditBoxInputMode::Boolean: return intOf(text) != 0 ? "1" : "0";
    // Held to the range of one byte: 300 becomes 255.
    case EditBoxInputMode::Byte: return intText(std::clamp(intOf(text), 0, 255));
    default: return text;
  }
}

std::optional<std::string> EditBoxInputRules::step(brio::KeyCode key, const std::string& text) {
  // An empty text counts as 0, so the up arrow turns it into 1.
  const std::string value = text.empty() ? std::string("0") : text;
  switch (key) {
    case brio::KeyCode::KEY_PG_UP: return decimalText(double(floatOf(value)) + 0.01, 2);
    case brio::KeyCode::KEY_PG_DOWN: return decimalText(double(floatOf(value)) - 0.01, 2);
    case brio::KeyCode::KEY_END: return intText(heldToInt(floatOf(value)));
    case brio::KeyCode::KEY_LEFT_ARROW: return decimalText(double(floatOf(value)) - 0.1, 1);
    case brio::KeyCode::KEY_RIGHT_ARROW: return decimalText(double(floatOf(value)) + 0.1, 1);
    case brio::KeyCode::KEY_UP_ARROW: return addToInteger(value, 1);
    case brio::KeyCode::KEY_DOWN_ARROW: return addToInteger(value, -1);
    default: return std::nullopt;
  }
}

std::vector<std::string> EditBoxInputRules::characters(const std::string& text) {
  std::vector<std::string> out;
  for (const char c : text) {
    // The empty check lets a text that starts with a continuation byte open an entry, since back()
    // needs one.
    if (out.empty() || !isContinuationByte(c)) out.emplace_back();
    out.back() += c;
  }
  return out;
}

// Steps back over continuation bytes to the first byte of the last character. In "aé", three bytes
// long, it passes index 2 and stops at 1; an empty text gives 0.
std::size_t EditBoxInputRules::lastCharacterStart(const std::string& text) {
  std::size_t start = text.size();
  while (start > 0) {
    --start;
    if (!isContinuationByte(text[start])) break;
  }
  return start;
}
