// Readers of the game tables' cells, over the framework's cell syntax ("-" empty; a one-group cell splits its
// values at "|", or at ";" when it holds no "|"; a multi-group cell splits groups at ";" and values at "|"; empty
// pieces are skipped) and the tables' units (durations authored in milliseconds, rates in units of 1/10000).
//
// A group with fewer values than its reader needs is logged as a failed check ("<file> function:<function>
// line:<line>" of the reader that asked) and skipped; the rest of the row is read as usual. Engine thread.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/value.h"
#include "framework/tables/VerinValueMap.h"

class GameCells {
 public:
  using Values = std::vector<brio::Value>;
  using GroupFn = std::function<void(const Values& values)>;
  // Divisors of the authored units: milliseconds to seconds, units of 1/10000 to fractions.
  static constexpr float kMilliseconds = 1000.f;
  static constexpr float kRate = 10000.f;
  // Where value n of a group goes: a float field and the divisor of its unit.
  struct FloatField {
    float* field;
    float divisor = 1.f;
  };

  // The cell's text; "" for "-".
  static std::string text(const VerinValueMap& cell);
  // The text of the cell's text id in the current language; "" for an empty cell, "-" or an id without text.
  static std::string localisedText(const VerinValueMap& cell);
  // A duration authored in milliseconds, in seconds.
  static float seconds(const VerinValueMap& cell) { return cell.asFloat() / 1000.f; }
  static float seconds(const brio::Value& value) { return value.asFloat() / 1000.f; }
  // A rate authored in units of 1/10000, as a fraction.
  static float rate(const VerinValueMap& cell) { return cell.asFloat() / 10000.f; }
  static float rate(const brio::Value& value) { return value.asFloat() / 10000.f; }

  // The values of a one-group cell: true, out filled, when it holds at least need values. An empty cell or "-"
  // answers false quietly; a shorter group is logged at the caller's site. out is emptied first.
  static bool readGroup(const VerinValueMap& cell, std::size_t need, Values& out, const char* file = __builtin_FILE(),
                        const char* function = __builtin_FUNCTION(), int line = __builtin_LINE());
  // Value n of a one-group cell into field n, as float over its divisor, or as int. Every field is 0 unless the
  // cell holds at least as many values as fields (a shorter group is logged at the caller's site).
  static void readFloats(const VerinValueMap& cell, std::initializer_list<FloatField> fields,
                         const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                         int line = __builtin_LINE());
  static void readInts(const VerinValueMap& cell, std::initializer_list<int*> fields,
                       const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                       int line = __builtin_LINE());
  // A one-group cell of an int and a float over its divisor; both 0 unless the cell holds two values.
  static void readIntAndFloat(const VerinValueMap& cell, int& first, FloatField second,
                              const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                              int line = __builtin_LINE());
  // fn with the values of every group of a multi-group cell that holds at least need values, in order; shorter
  // groups are logged at the caller's site and skipped.
  static void forEachGroup(const VerinValueMap& cell, std::size_t need, const GroupFn& fn,
                           const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                           int line = __builtin_LINE());

  GameCells() = delete;
};
