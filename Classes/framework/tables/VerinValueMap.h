// Non-owning view of one node of a parsed JSON document (rapidjson DOM) or of an engine variant value, with typed
// getters, lookup by key or index, iteration and, for engine values, insertion. The viewed tree must outlive the
// view; a view of an engine vector element is invalidated when that vector grows. One thread at a time per tree.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <rapidjson/fwd.h>

#include "engine/core/value.h"

// Kind of a view.
enum VerinValueMapType : std::int8_t {
  VerinValueMapType_None = 0,
  VerinValueMapType_Json = 1,
  VerinValueMapType_Value = 2,
};

class VerinValueMap {
 public:
  using MapFn = std::function<void(const std::string& key, const VerinValueMap& value)>;
  using MapBreakFn = std::function<bool(const std::string& key, const VerinValueMap& value)>;
  using VectorFn = std::function<void(int index, const VerinValueMap& value)>;
  using VectorBreakFn = std::function<bool(int index, const VerinValueMap& value)>;

  VerinValueMap() = default;
  VerinValueMap(const rapidjson::Value& json);  // NOLINT: views convert implicitly, as readers expect
  VerinValueMap(brio::Value& value);            // NOLINT: writable engine view
  VerinValueMap(const brio::Value& value);      // NOLINT: read-only engine view (insertions do nothing)

  void setJsonValue(const rapidjson::Value* json);
  void setValue(brio::Value* value);
  void setValue(const brio::Value* value);
  VerinValueMap& operator=(const rapidjson::Value& json);
  VerinValueMap& operator=(brio::Value& value);
  VerinValueMap& operator=(const brio::Value& value);
  // Back to the empty view.
  void clear();

  // The viewed node as the one tree or the other; null when the view is of the other kind or empty.
  const rapidjson::Value* getJsonValue() const;
  const brio::Value* getValue() const;
  VerinValueMapType getValueType() const { return m_type; }
  // True for the empty view (no node); every getter then answers 0, false or "".
  bool hasError() const { return m_node == nullptr || m_type == VerinValueMapType_None; }

  // Typed getters. JSON: a number of the getter's own kind is taken as is, a text is converted (leading number; 0
  // when none), a number of another kind converts by value, a JSON bool is 1 or 0, anything else 0 (or "").
  // Engine values use the engine's own conversions.
  int asInt() const;
  bool asBool() const;  // asInt() != 0
  float asFloat() const;
  double asDouble() const;
  long long asLongLong() const;
  std::string asString() const;  // JSON null, objects and arrays give ""

  bool isMap() const;
  bool isVector() const;
  // Members of a map or elements of a vector; 0 otherwise.
  int getMemberCount() const;
  // First member's value of a map (document or map order) or element 0 of a vector; empty view otherwise.
  VerinValueMap getFrontValue() const;

  // Clear out, then point it at element index of this vector; returns out.
  VerinValueMap& findIndexToMap(int index, VerinValueMap& out) const;
  VerinValueMap operator[](int index) const;
  VerinValueMap at(int index) const;
  // Clear out, then point it at the value of member key of this map (JSON: the first such member); returns out.
  VerinValueMap& findKeyToMap(const std::string& key, VerinValueMap& out) const;
  VerinValueMap operator[](const std::string& key) const;
  VerinValueMap operator[](const char* key) const;
  VerinValueMap at(const std::string& key) const;

  // Iterations: the number of calls made (the breaking forms stop after the first call answering false, counting
  // it); -1 when this is not a map (or vector). The value view passed in is reused between calls.
  int forEach(const MapFn& fn) const;
  int forEachWithBreak(const MapBreakFn& fn) const;
  int forVectorEach(const VectorFn& fn) const;
  int forVectorEachWithBreak(const VectorBreakFn& fn) const;

  // Replaces the whole content of target with this map (JSON objects through DataCoder::convertJsonMapToValueMap);
  // false, target untouched, when this is not a map.
  bool copyMapToValueMap(brio::ValueMap& target) const;
  // When this is a writable engine map and other is a map of either tree, copies other into this map.
  bool copyMapFromDataMapWhenThisIsValueMap(const VerinValueMap& other) const;
  // Writable engine vector: appends a copy; view of the new element (empty view otherwise).
  VerinValueMap pushBack(const brio::Value& value) const;
  // Writable engine map: map[key] = copy of value; view of the stored value (empty view otherwise).
  VerinValueMap put(const std::string& key, const brio::Value& value) const;
  // put() of a new, empty engine map.
  VerinValueMap putMap(const std::string& key) const;
  // mode 0: insert or overwrite; 1: overwrite only an existing key; 2: insert only a missing key. View of the
  // stored value; the empty view when nothing was stored or mode is unknown.
  VerinValueMap emplaceKeyValueForValueMap(const std::string& key, const brio::Value& value, int mode) const;

 private:
  const rapidjson::Value* json() const;
  const brio::Value* engine() const;
  brio::Value* writableEngine(brio::Value::Type type) const;

  const void* m_node = nullptr;
  VerinValueMapType m_type = VerinValueMapType_None;
  bool m_writable = false;
};
