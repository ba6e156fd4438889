// JSON behind DataCoder: the text of an engine map (texts escaped, nested maps as objects, vectors as arrays,
// other scalars as their quoted engine text, bools as "1" and "0", int-keyed maps as objects), and the engine map
// of a parsed JSON object (integers as ints, other numbers as doubles; of repeated names the first wins), and the
// nesting check of a JSON text before it is parsed. Pure; any thread.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include <rapidjson/fwd.h>

#include "engine/core/value.h"

class JsonText {
 public:
  // Deepest nesting of arrays and objects a JSON text of the program may have: every reader of a document walks it
  // recursively.
  static constexpr int kMaxDepth = 256;

  // Offset of the first '[' or '{' (outside strings) that opens a level beyond maxDepth; npos when there is none.
  static std::size_t findTooDeep(const std::string& text, int maxDepth = kMaxDepth);
  static void writeMap(std::ostream& out, const brio::ValueMap& map);
  static void writeValue(std::ostream& out, const brio::Value& value);
  // The text quoted, with '"', '\' and control characters escaped.
  static void writeString(std::ostream& out, const std::string& text);
  // False, target untouched, when node is not an object.
  static bool toValueMap(const rapidjson::Value& node, brio::ValueMap& target);
  static brio::Value toValue(const rapidjson::Value& node);

 private:
  static void writeVector(std::ostream& out, const brio::ValueVector& vector);
  static void writeIntKeyMap(std::ostream& out, const brio::ValueMapIntKey& map);
  static void writeChar(std::ostream& out, char c);
  static brio::Value scalarOf(const rapidjson::Value& node);
};
