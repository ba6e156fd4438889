// Reading the text leaves of a layout node map: every leaf is a JSON string, numbers and flags written as text.
// A key noted "when present" is applied only when has() holds; an absent key reads 0, false, "" or no colour.
#pragma once

#include <string>

#include "engine/core/types.h"
#include "framework/tables/VerinValueMap.h"

class EditorMapKeys {
 public:
  static bool has(const VerinValueMap& map, const char* key) { return !map[key].hasError(); }
  static std::string text(const VerinValueMap& map, const char* key) { return map[key].asString(); }
  // The leading decimal integer of the text (0 when none).
  static int toInt(const VerinValueMap& map, const char* key);
  // The leading number of the text, no decimal cut (0 when none).
  static float toFloat(const VerinValueMap& map, const char* key);
  // toInt() != 0.
  static bool flag(const VerinValueMap& map, const char* key) { return toInt(map, key) != 0; }
  // Eight hex digits, red, green, blue, alpha (six give alpha 0).
  static brio::Color4B colour(const VerinValueMap& map, const char* key);
  // The low 8 bits of toInt().
  static unsigned char byte(const VerinValueMap& map, const char* key) {
    return static_cast<unsigned char>(toInt(map, key) & 0xff);
  }
};
