/*
 * Converts both ways between engine values and JSON, recursively and without shared state. Writing
 * branches in writeValue, which hands containers to the map, vector and int-key writers, and these
 * call it back for their elements. Reading branches in toValue, with toValueMap for objects and
 * scalarOf for leaves. Neither direction counts its depth, so a text should pass findTooDeep
 * before it is parsed and converted. Types do not survive a round trip: an int 5 is written as "5"
 * in quotes and reads back as a string.
 */
#include "framework/save/JsonText.h"

#include <cstdio>
#include <utility>

#include <rapidjson/document.h>

namespace {

// The escape of a character JSON names, or null.
const char* namedEscape(char c) {
  switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\b': return "\\b";
    case '\f': return "\\f";
    default: return nullptr;
  }
}

}  // namespace

void JsonText::writeMap(std::ostream& out, const brio::ValueMap& map) {
  out << '{';
  bool first = true;
  for (const auto& entry : map) {
    if (!first) out << ',';
    first = false;
    writeString(out, entry.first);
    out << ':';
    writeValue(out, entry.second);
  }
  out << '}';
}

void JsonText::writeValue(std::ostream& out, const brio::Value& value) {
  switch (value.getType()) {
    case brio::Value::Type::Map: writeMap(out, value.asValueMap()); break;
    case brio::Value::Type::Vector: writeVector(out, value.asValueVector()); break;
    case brio::Value::Type::IntKeyMap: writeIntKeyMap(out, value.asIntKeyMap()); break;
    case brio::Value::Type::Bool: out << (value.asBool() ? "\"1\"" : "\"0\""); break;
    default: writeString(out, value.asString());
  }
}

void JsonText::writeString(std::ostream& out, const std::string& text) {
  out << '"';
  for (char c : text) writeChar(out, c);
  out << '"';
}

void JsonText::writeChar(std::ostream& out, char c) {
  // Unsigned, so that UTF-8 bytes from 0x80 up, negative where char is signed, do not fall into
  // the control range below.
  const auto code = static_cast<unsigned char>(c);
  if (const char* escape = namedEscape(c)) {
    out << escape;
  } else if (code < 0x20) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
    out << buffer;
  } else {
    out << c;
  }
}

void JsonText::writeVector(std::ostream& out, const brio::ValueVector& vector) {
  out << '[';
  for (std::size_t i = 0; i < vector.size(); ++i) {
    if (i) out << ',';
    writeValue(out, vector[i]);
  }
  out << ']';
}

void JsonText::writeIntKeyMap(std::ostream& out, const brio::ValueMapIntKey& map) {
  out << '{';
  bool first = true;
  for (const auto& entry : map) {
    if (!first) out << ',';
    first = false;
    // JSON names must be strings, so the key 7 is written as "7"; digits and a sign need no
    // escaping.
    out << '"' << entry.first << "\":";
    writeValue(out, entry.second);
  }
  out << '}';
}

std::size_t JsonText::findTooDeep(const std::string& text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // An escaped quote does not end the string: in "a\"[" the bracket is still text and opens no
      // level.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Counted before the comparison, so exactly maxDepth levels pass: with maxDepth 2, [[]]
      // gives npos and [[[ gives offset 2.
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

bool JsonText::toValueMap(const rapidjson::Value& node, brio::ValueMap& target) {
  if (!node.IsObject()) return false;
  brio::ValueMap result;
  for (auto it = node.MemberBegin(); it != node.MemberEnd(); ++it) {
    std::string name(it->name.GetString(), it->name.GetStringLength());
    // Looking first skips converting the value of a repeated name: {"a":1,"a":2} gives 1.
    if (result.count(name) == 0) result.emplace(std::move(name), toValue(it->value));
  }
  // Replaces what target held; nothing is merged.
  target = std::move(result);
  return true;
}

brio::Value JsonText::toValue(const rapidjson::Value& node) {
  if (node.IsObject()) {
    brio::ValueMap map;
    toValueMap(node, map);
    return brio::Value(std::move(map));
  }
  if (!node.IsArray()) return scalarOf(node);
  brio::ValueVector vector;
  for (const auto& element : node.GetArray()) vector.push_back(toValue(element));
  return brio::Value(std::move(vector));
}

brio::Value JsonText::scalarOf(const rapidjson::Value& node) {
  // Must precede IsNumber, which is also true for ints. 3000000000 does not fit an int and becomes
  // a double.
  if (node.IsInt()) return brio::Value(node.GetInt());
  if (node.IsNumber()) return brio::Value(node.GetDouble());
  if (node.IsString()) return brio::Value(std::string(node.GetString(), node.GetStringLength()));
  if (node.IsBool()) return brio::Value(node.GetBool());
  return brio::Value();
}
