// Variant value: none, a number, a bool, a text, or a container of values (vector, text-keyed map, int-keyed map).
// Values own their content and copy deeply; moves are cheap. Not thread-safe: one thread at a time per value.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace brio {

class Value;

using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

class Value {
 public:
  enum class Type { None, Int, UnsignedInt, Float, Double, Bool, String, Vector, Map, IntKeyMap };

  // The shared none value; what lookups answer when nothing is found.
  static const Value kNull;

  Value();
  explicit Value(int v);
  explicit Value(unsigned int v);
  explicit Value(float v);
  explicit Value(double v);
  explicit Value(bool v);
  explicit Value(const char* v);  // null pointer gives the empty text
  explicit Value(std::string v);
  explicit Value(ValueVector v);
  explicit Value(ValueMap v);
  explicit Value(ValueMapIntKey v);

  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  // Assigning a plain value replaces the content and the kind.
  Value& operator=(int v);
  Value& operator=(unsigned int v);
  Value& operator=(float v);
  Value& operator=(double v);
  Value& operator=(bool v);
  Value& operator=(const char* v);
  Value& operator=(std::string v);
  Value& operator=(ValueVector v);
  Value& operator=(ValueMap v);
  Value& operator=(ValueMapIntKey v);

  Type getType() const { return m_type; }
  bool isNull() const { return m_type == Type::None; }
  // Back to none, freeing any content.
  void clear();

  // Scalar conversions; never fail. Numbers convert between kinds (floating values truncate toward zero); a bool
  // is 1 or 0; a text is read for its leading number ("12abc" -> 12, "abc" -> 0, " 7" -> 7); containers and none
  // give 0. Floating values and texts out of range clamp to the limits; Int <-> UnsignedInt keep the bit pattern.
  int asInt() const;
  unsigned int asUnsignedInt() const;
  float asFloat() const;
  double asDouble() const;
  // Numbers: != 0. Text: "true" or "yes" (any case), or a leading number != 0 ("1", "2.5"); anything else false.
  bool asBool() const;
  // Text form: integers in decimal, floating values in their shortest exact form ("1.5", "0.1"), bools as
  // "true"/"false", a text as itself; none and containers give "".
  std::string asString() const;

  // Container access. The const forms answer an empty container shared by all values when this is another kind.
  // The non-const forms first turn a value of another kind into an empty container of the asked kind (dropping
  // the old content; a non-none value is logged as a failed check), then give a reference valid until this value
  // is next assigned, cleared or destroyed.
  const ValueVector& asValueVector() const;
  ValueVector& asValueVector();
  const ValueMap& asValueMap() const;
  ValueMap& asValueMap();
  const ValueMapIntKey& asIntKeyMap() const;
  ValueMapIntKey& asIntKeyMap();

  // Multi-line readable dump of the whole tree (for logs and test failures). Map entries are sorted by key.
  std::string getDescription() const;

  // Same kind and equal content, containers compared deeply (maps regardless of order). Int 1 != Float 1.
  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

 private:
  void reset(Type type);
  void copyFrom(const Value& other);
  void moveFrom(Value& other) noexcept;
  void describe(std::string& out, int indent) const;

  Type m_type = Type::None;
  union Scalar {
    int intVal;
    unsigned int unsignedVal;
    float floatVal;
    double doubleVal;
    bool boolVal;
  } m_scalar{};
  // Exactly one of these is set, for the kinds String, Vector, Map and IntKeyMap.
  std::unique_ptr<std::string> m_string;
  std::unique_ptr<ValueVector> m_vector;
  std::unique_ptr<ValueMap> m_map;
  std::unique_ptr<ValueMapIntKey> m_intKeyMap;
};

}  // namespace brio
