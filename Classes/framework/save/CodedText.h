// The coded-file helpers behind DataCoder: a character coder applied to a whole text, deep coding (the coder
// applied 1 to 6 times by position), the resource form of deep coding, the byte coder over a whole buffer, and
// the split of a text into its lines. Pure; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CodedText {
 public:
  // One of SubstitutionCoder's character coders.
  using CharCoder = char (*)(char);

  // Every character through coder once.
  static std::string eachChar(const std::string& text, CharCoder coder);
  // Passes of deep coding at a position (from 0): i % 6 == 0: 1, % 5: 2, % 4: 3, % 3: 4, even: 5, odd: 6.
  static int deepPassCount(std::size_t position);
  static char deepChar(char c, std::size_t position, CharCoder coder);
  // Every character deep-coded at its index.
  static std::string deep(const std::string& text, CharCoder coder);
  // The resource form with the text coder: a line feed is kept and takes no position.
  static std::string resource(const std::string& text, bool encode);
  // Every byte through the byte coder.
  static std::string bytes(const std::string& bytes, bool encode);
  // The non-empty pieces between line feeds and carriage returns, in order (lines emptied first).
  static void splitLines(const std::string& text, std::vector<std::string>& lines);
};
