/*
 * Applies a character or byte coder across a text without changing its length. Deep coding repeats
 * the coder by position, and since the pass count depends on the position alone, the inverse coder
 * undoes it. deep and resource count positions differently once a text holds line feeds, so such a
 * text must be read in the form it was written in.
 */
#include "framework/save/CodedText.h"

#include <cstdint>

#include "framework/save/SubstitutionCoder.h"

std::string CodedText::eachChar(const std::string& text, CharCoder coder) {
  std::string out(text);
  for (char& c : out) c = coder(c);
  return out;
}

int CodedText::deepPassCount(std::size_t position) {
  // The order of the tests matters: position 12 divides by 6, 4 and 3 but gets 1 pass, and 20 gets
  // 2, not 3.
  if (position % 6 == 0) return 1;
  if (position % 5 == 0) return 2;
  if (position % 4 == 0) return 3;
  if (position % 3 == 0) return 4;
  return position % 2 == 0 ? 5 : 6;
}

char CodedText::deepChar(char c, std::size_t position, CharCoder coder) {
  for (int n = deepPassCount(position); n > 0; --n) c = coder(c);
  return c;
}

std::string CodedText::deep(const std::string& text, CharCoder coder) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = deepChar(out[i], i, coder);
  return out;
}

std::string CodedText::resource(const std::string& text, bool encode) {
  const CharCoder coder = encode ? SubstitutionCoder::encodeText : SubstitutionCoder::decodeText;
  std::string out(text);
  std::size_t position = 0;
  for (char& c : out) {
    // In "ab\ncd" the c takes position 2 here; deep would give it 3.
    if (c != '\n') c = deepChar(c, position++, coder);
  }
  return out;
}

std::string CodedText::bytes(const std::string& bytes, bool encode) {
  std::string out(bytes);
  for (char& c : out) {
    const auto b = static_cast<std::uint8_t>(c);
    c = static_cast<char>(encode ? SubstitutionCoder::encodeByte(b) : SubstitutionCoder::decodeByte(b));
  }
  return out;
}

void CodedText::splitLines(const std::string& text, std::vector<std::string>& lines) {
  lines.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\n\r", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}
