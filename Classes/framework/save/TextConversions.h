// Text rules behind DataCoder's conversions: hexadecimal digits, the pieces of a text cut at a separator, and
// replacing from the front. Pure; any thread.
#pragma once

#include <string>

class TextConversions {
 public:
  // The value of a hexadecimal digit (either case); 0 for any other character.
  static int hexDigit(char c);
  // sink(piece) for every non-empty piece between separators, in order.
  template <typename Sink>
  static void forEachPiece(const std::string& text, char separator, Sink sink) {
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find(separator, start);
      if (end == std::string::npos) end = text.size();
      if (end > start) sink(text.substr(start, end - start));
      start = end + 1;
    }
  }
  // Replaces pattern (not empty) from the front, at most count times when count > 0. The scan is one pass: a
  // partial match that breaks is copied as it is and the scan goes on at the breaking character.
  static std::string replaceForward(const std::string& text, const std::string& pattern, const std::string& replacement,
                                    int count);
};
