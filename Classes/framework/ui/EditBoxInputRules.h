// The rules of the typed edit box's input modes: which typed characters a mode takes, how it writes the text when
// input ends, and what its stepping keys make of the text. Pure apart from the data coder's conversions, whose
// scratch buffer makes them engine-thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/key_code.h"

// The numbering is the one layout files store: never renumber. A value above Byte (or below Any) takes no character
// and leaves the text as it is.
enum class EditBoxInputMode : std::int8_t {
  Any = 0,              // every character; unchanged
  SignedInteger = 1,    // digits, '-'; the integer read, written back
  UnsignedInteger = 2,  // digits; the integer read, written back
  SignedDecimal = 3,    // digits, '-', '.'; the number read, written with 2 decimals
  UnsignedDecimal = 4,  // digits, '.'; the number read, written with 2 decimals
  RgbColour = 5,        // hexadecimal digits; read as red, green, blue and written back (6 digits)
  RgbaColour = 6,       // hexadecimal digits; read as red, green, blue, alpha and written back (8 digits)
  Identifier = 7,       // digits, ASCII letters, '-', '_'; unchanged
  Boolean = 8,          // digits; "1" when the integer read is not 0, else "0"
  Byte = 9              // digits; the integer read, held to 0..255
};

class EditBoxInputRules {
 public:
  // One typed byte of a one-byte (ASCII) character.
  static bool accepts(EditBoxInputMode mode, char c);
  // The text as the mode writes it when input ends; an empty text gives the mode's zero.
  static std::string normalise(EditBoxInputMode mode, const std::string& text);
  // What a stepping key (page up / down, end, the four arrows) makes of the text, an empty text counting as 0; no
  // value for any other key. Page up / down add / take 0.01 ("%.2f"), left / right 0.1 ("%.1f"), up / down 1 to
  // the integer read ("%d", held at the int limits), end truncates to an integer ("%d").
  static std::optional<std::string> step(brio::KeyCode key, const std::string& text);

  // The UTF-8 characters of a text, each whole (a stray continuation byte stays with the character before it).
  static std::vector<std::string> characters(const std::string& text);
  // Where the last character of a text begins (0 for an empty text).
  static std::size_t lastCharacterStart(const std::string& text);
};
