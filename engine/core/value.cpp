#include "engine/core/value.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/log.h"

namespace brio {

namespace {

const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

// Floating value to int without undefined behaviour: truncates toward zero and clamps; NaN gives 0.
template <typename Int>
Int clampToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  if (v >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(v);
}

// Leading integer of a text, as strtoll reads it (leading blanks, sign), clamped to Int; 0 when none.
template <typename Int>
Int leadingInteger(const std::string& text) {
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<Int>(std::clamp<long long>(v, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
}

// Leading number of a text, as strtod reads it; 0 when none.
double leadingNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

template <typename Float>
std::string shortestText(Float v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), v);
  return std::string(buffer, result.ptr);
}

}  // namespace

const Value Value::kNull;

Value::Value() = default;
Value::Value(int v) { *this = v; }
Value::Value(unsigned int v) { *this = v; }
Value::Value(float v) { *this = v; }
Value::Value(double v) { *this = v; }
Value::Value(bool v) { *this = v; }
Value::Value(const char* v) { *this = v; }
Value::Value(std::string v) { *this = std::move(v); }
Value::Value(ValueVector v) { *this = std::move(v); }
Value::Value(ValueMap v) { *this = std::move(v); }
Value::Value(ValueMapIntKey v) { *this = std::move(v); }

Value::Value(const Value& other) { copyFrom(other); }
Value::Value(Value&& other) noexcept { moveFrom(other); }
Value::~Value() = default;

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    // Copy first: other may live inside this value's own container.
    Value copy(other);
    moveFrom(copy);
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    Value taken;
    taken.moveFrom(other);
    moveFrom(taken);
  }
  return *this;
}

Value& Value::operator=(int v) {
  reset(Type::Int);
  m_scalar.intVal = v;
  return *this;
}

Value& Value::operator=(unsigned int v) {
  reset(Type::UnsignedInt);
  m_scalar.unsignedVal = v;
  return *this;
}

Value& Value::operator=(float v) {
  reset(Type::Float);
  m_scalar.floatVal = v;
  return *this;
}

Value& Value::operator=(double v) {
  reset(Type::Double);
  m_scalar.doubleVal = v;
  return *this;
}

Value& Value::operator=(bool v) {
  reset(Type::Bool);
  m_scalar.boolVal = v;
  return *this;
}

Value& Value::operator=(const char* v) { return *this = std::string(v ? v : ""); }

Value& Value::operator=(std::string v) {
  auto text = std::make_unique<std::string>(std::move(v));
  reset(Type::String);
  m_string = std::move(text);
  return *this;
}

Value& Value::operator=(ValueVector v) {
  auto vector = std::make_unique<ValueVector>(std::move(v));
  reset(Type::Vector);
  m_vector = std::move(vector);
  return *this;
}

Value& Value::operator=(ValueMap v) {
  auto map = std::make_unique<ValueMap>(std::move(v));
  reset(Type::Map);
  m_map = std::move(map);
  return *this;
}

Value& Value::operator=(ValueMapIntKey v) {
  auto map = std::make_unique<ValueMapIntKey>(std::move(v));
  reset(Type::IntKeyMap);
  m_intKeyMap = std::move(map);
  return *this;
}

void Value::clear() { reset(Type::None); }

void Value::reset(Type type) {
  m_string.reset();
  m_vector.reset();
  m_map.reset();
  m_intKeyMap.reset();
  m_scalar = Scalar{};
  m_type = type;
}

void Value::copyFrom(const Value& other) {
  m_type = other.m_type;
  m_scalar = other.m_scalar;
  if (other.m_string) m_string = std::make_unique<std::string>(*other.m_string);
  if (other.m_vector) m_vector = std::make_unique<ValueVector>(*other.m_vector);
  if (other.m_map) m_map = std::make_unique<ValueMap>(*other.m_map);
  if (other.m_intKeyMap) m_intKeyMap = std::make_unique<ValueMapIntKey>(*other.m_intKeyMap);
}

void Value::moveFrom(Value& other) noexcept {
  m_type = other.m_type;
  m_scalar = other.m_scalar;
  m_string = std::move(other.m_string);
  m_vector = std::move(other.m_vector);
  m_map = std::move(other.m_map);
  m_intKeyMap = std::move(other.m_intKeyMap);
  other.m_type = Type::None;
  other.m_scalar = Scalar{};
}

int Value::asInt() const {
  switch (m_type) {
    case Type::Int: return m_scalar.intVal;
    case Type::UnsignedInt: return static_cast<int>(m_scalar.unsignedVal);
    case Type::Float: return clampToInt<int>(m_scalar.floatVal);
    case Type::Double: return clampToInt<int>(m_scalar.doubleVal);
    case Type::Bool: return m_scalar.boolVal ? 1 : 0;
    case Type::String: return leadingInteger<int>(*m_string);
    default: return 0;
  }
}

unsigned int Value::asUnsignedInt() const {
  switch (m_type) {
    case Type::Int: return static_cast<unsigned int>(m_scalar.intVal);
    case Type::UnsignedInt: return m_scalar.unsignedVal;
    case Type::Float: return clampToInt<unsigned int>(m_scalar.floatVal);
    case Type::Double: return clampToInt<unsigned int>(m_scalar.doubleVal);
    case Type::Bool: return m_scalar.boolVal ? 1u : 0u;
    case Type::String: return leadingInteger<unsigned int>(*m_string);
    default: return 0u;
  }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
  switch (m_type) {
    case Type::Int: return m_scalar.intVal;
    case Type::UnsignedInt: return m_scalar.unsignedVal;
    case Type::Float: return m_scalar.floatVal;
    case Type::Double: return m_scalar.doubleVal;
    case Type::Bool: return m_scalar.boolVal ? 1.0 : 0.0;
    case Type::String: return leadingNumber(*m_string);
    default: return 0.0;
  }
}

bool Value::asBool() const {
  switch (m_type) {
    case Type::Int: return m_scalar.intVal != 0;
    case Type::UnsignedInt: return m_scalar.unsignedVal != 0;
    case Type::Float: return m_scalar.floatVal != 0.f;
    case Type::Double: return m_scalar.doubleVal != 0.0;
    case Type::Bool: return m_scalar.boolVal;
    case Type::String:
      return strcasecmp(m_string->c_str(), "true") == 0 || strcasecmp(m_string->c_str(), "yes") == 0 ||
             leadingNumber(*m_string) != 0.0;
    default: return false;
  }
}

std::string Value::asString() const {
  switch (m_type) {
    case Type::Int: return std::to_string(m_scalar.intVal);
    case Type::UnsignedInt: return std::to_string(m_scalar.unsignedVal);
    case Type::Float: return shortestText(m_scalar.floatVal);
    case Type::Double: return shortestText(m_scalar.doubleVal);
    case Type::Bool: return m_scalar.boolVal ? "true" : "false";
    case Type::String: return *m_string;
    default: return std::string();
  }
}

const ValueVector& Value::asValueVector() const { return m_vector ? *m_vector : kEmptyVector; }

ValueVector& Value::asValueVector() {
  if (m_type != Type::Vector) {
    BRIO_CHECK(m_type == Type::None);
    *this = ValueVector();
  }
  return *m_vector;
}

const ValueMap& Value::asValueMap() const { return m_map ? *m_map : kEmptyMap; }

ValueMap& Value::asValueMap() {
  if (m_type != Type::Map) {
    BRIO_CHECK(m_type == Type::None);
    *this = ValueMap();
  }
  return *m_map;
}

const ValueMapIntKey& Value::asIntKeyMap() const { return m_intKeyMap ? *m_intKeyMap : kEmptyIntKeyMap; }

ValueMapIntKey& Value::asIntKeyMap() {
  if (m_type != Type::IntKeyMap) {
    BRIO_CHECK(m_type == Type::None);
    *this = ValueMapIntKey();
  }
  return *m_intKeyMap;
}

bool Value::operator==(const Value& other) const {
  if (m_type != other.m_type) return false;
  switch (m_type) {
    case Type::None: return true;
    case Type::Int: return m_scalar.intVal == other.m_scalar.intVal;
    case Type::UnsignedInt: return m_scalar.unsignedVal == other.m_scalar.unsignedVal;
    case Type::Float: return m_scalar.floatVal == other.m_scalar.floatVal;
    case Type::Double: return m_scalar.doubleVal == other.m_scalar.doubleVal;
    case Type::Bool: return m_scalar.boolVal == other.m_scalar.boolVal;
    case Type::String: return *m_string == *other.m_string;
    case Type::Vector: return *m_vector == *other.m_vector;
    case Type::Map: return *m_map == *other.m_map;
    case Type::IntKeyMap: return *m_intKeyMap == *other.m_intKeyMap;
  }
  return false;
}

std::string Value::getDescription() const {
  std::string out;
  describe(out, 0);
  out += '\n';
  return out;
}

void Value::describe(std::string& out, int indent) const {
  const std::string pad(static_cast<std::size_t>(indent + 1) * 2, ' ');
  const std::string closePad(static_cast<std::size_t>(indent) * 2, ' ');
  switch (m_type) {
    case Type::None: out += "null"; return;
    case Type::String: out += '"' + *m_string + '"'; return;
    case Type::Vector:
      out += "[\n";
      for (const Value& item : *m_vector) {
        out += pad;
        item.describe(out, indent + 1);
        out += '\n';
      }
      out += closePad + "]";
      return;
    case Type::Map: {
      std::vector<const ValueMap::value_type*> entries;
      for (const auto& entry : *m_map) entries.push_back(&entry);
      std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
      out += "{\n";
      for (const auto* entry : entries) {
        out += pad + entry->first + ": ";
        entry->second.describe(out, indent + 1);
        out += '\n';
      }
      out += closePad + "}";
      return;
    }
    case Type::IntKeyMap: {
      std::vector<const ValueMapIntKey::value_type*> entries;
      for (const auto& entry : *m_intKeyMap) entries.push_back(&entry);
      std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
      out += "{\n";
      for (const auto* entry : entries) {
        out += pad + std::to_string(entry->first) + ": ";
        entry->second.describe(out, indent + 1);
        out += '\n';
      }
      out += closePad + "}";
      return;
    }
    default: out += asString(); return;
  }
}

}  // namespace brio
