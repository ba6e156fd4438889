/*
 * Reads two kinds of tree through one interface by keeping an untyped node pointer, a tag for its
 * kind and a writable flag, which have to change together. The getters and lookups try engine()
 * first and json() second, and fall back to an empty result when neither answers. A lookup that
 * finds nothing gives the empty view, on which further lookups also give empty views, so chained
 * lookups need no test in between. Insertions pass through writableEngine, which admits only a
 * view that began from a non-const engine value.
 */
#include "framework/tables/VerinValueMap.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include <rapidjson/document.h>

#include "framework/save/DataCoder.h"

namespace {

// Converts by cutting the fraction (-2.7 gives -2) and clamps what T cannot hold, because casting
// an out-of-range floating value to an integer is undefined. For int, 3000000000 gives 2147483647.
template <typename T, typename F>
T saturate(F v) {
  if (std::isnan(double(v))) return 0;
  // The largest long long rounds up to 2^63 as a double, so the comparison must be >= to catch
  // 2^63 itself before the cast.
  if (double(v) >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  if (double(v) <= double(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  return T(v);
}

// A JSON number or bool of any kind as a double (texts and containers excluded).
double numberOf(const rapidjson::Value& v) {
  if (v.IsBool()) return v.GetBool() ? 1.0 : 0.0;
  if (v.IsNumber()) return v.GetDouble();
  return 0.0;
}

// Reads the leading integer: "12abc" gives 12. A text without one, or with a number too large for
// long long, fails the extraction and gives 0.
long long parseLongLong(const std::string& text) {
  std::istringstream in(text);
  long long v = 0;
  if (!(in >> v)) return 0;
  return v;
}

// Tries rising precision until the text reads back as the same value: 0.25 fails with one digit
// and gives "0.25" with two. Seventeen significant digits are enough for every finite double, so
// the loop needs no further step.
std::string shortestDouble(double v) {
  char buf[40];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

}  // namespace

VerinValueMap::VerinValueMap(const rapidjson::Value& json) { setJsonValue(&json); }
VerinValueMap::VerinValueMap(brio::Value& value) { setValue(&value); }
VerinValueMap::VerinValueMap(const brio::Value& value) { setValue(&value); }

void VerinValueMap::setJsonValue(const rapidjson::Value* json) {
  m_node = json;
  m_type = json ? VerinValueMapType_Json : VerinValueMapType_None;
  m_writable = false;
}

// Overload choice decides writability: a non-const value arrives here, a const one in the overload
// below, which makes a read-only view.
void VerinValueMap::setValue(brio::Value* value) {
  m_node = value;
  m_type = value ? VerinValueMapType_Value : VerinValueMapType_None;
  m_writable = value != nullptr;
}

void VerinValueMap::setValue(const brio::Value* value) {
  m_node = value;
  m_type = value ? VerinValueMapType_Value : VerinValueMapType_None;
  m_writable = false;
}

VerinValueMap& VerinValueMap::operator=(const rapidjson::Value& json) {
  setJsonValue(&json);
  return *this;
}

// Assignment points the view at another node; it does not store into the node viewed before. Use
// put or pushBack to change a tree.
VerinValueMap& VerinValueMap::operator=(brio::Value& value) {
  setValue(&value);
  return *this;
}

VerinValueMap& VerinValueMap::operator=(const brio::Value& value) {
  setValue(&value);
  return *this;
}

void VerinValueMap::clear() {
  m_node = nullptr;
  m_type = VerinValueMapType_None;
  m_writable = false;
}

// The tag is tested before the cast because m_node has lost its type; a view of the other kind
// answers null.
const rapidjson::Value* VerinValueMap::json() const {
  return m_type == VerinValueMapType_Json ? static_cast<const rapidjson::Value*>(m_node) : nullptr;
}

const brio::Value* VerinValueMap::engine() const {
  return m_type == VerinValueMapType_Value ? static_cast<const brio::Value*>(m_node) : nullptr;
}

// Const here covers the view, not the tree, so const methods can insert through it. The const_cast
// holds because m_writable becomes true only in the non-const setValue or by copying such a view.
// The type test lets callers use asValueMap or asValueVector on the result directly.
brio::Value* VerinValueMap::writableEngine(brio::Value::Type type) const {
  if (!m_writable || m_type != VerinValueMapType_Value) return nullptr;
  // The view was made from a non-const engine value.
  auto* v = const_cast<brio::Value*>(static_cast<const brio::Value*>(m_node));
  return v->getType() == type ? v : nullptr;
}

const rapidjson::Value* VerinValueMap::getJsonValue() const { return json(); }
const brio::Value* VerinValueMap::getValue() const { return engine(); }

int VerinValueMap::asInt() const {
  if (const auto* v = engine()) return v->asInt();
  const auto* j = json();
  if (j == nullptr) return 0;
  if (j->IsInt()) return j->GetInt();
  if (j->IsString()) return DataCoder::fastConvertStringToInt(j->GetString());
  // Takes wider integers, fractions and bools: 2.9 gives 2, true gives 1, and null or a container
  // gives 0.
  return saturate<int>(numberOf(*j));
}

bool VerinValueMap::asBool() const {
  if (const auto* v = engine()) return v->asBool();
  // For JSON the fraction is cut before the test, so 0.5 is false.
  return asInt() != 0;
}

float VerinValueMap::asFloat() const {
  if (const auto* v = engine()) return v->asFloat();
  const auto* j = json();
  if (j == nullptr) return 0.f;
  if (j->IsString()) return DataCoder::fastConvertStringToFloat(j->GetString(), -1);
  return float(numberOf(*j));
}

double VerinValueMap::asDouble() const {
  if (const auto* v = engine()) return v->asDouble();
  const auto* j = json();
  if (j == nullptr) return 0.0;
  if (j->IsString()) return std::strtod(j->GetString(), nullptr);
  return numberOf(*j);
}

long long VerinValueMap::asLongLong() const {
  // Goes through the text so that a large number kept as text is not narrowed to int on the way.
  if (const auto* v = engine()) return parseLongLong(v->asString());
  const auto* j = json();
  if (j == nullptr) return 0;
  if (j->IsInt64()) return j->GetInt64();
  if (j->IsString()) return parseLongLong(j->GetString());
  // Reached only by values above the long long range, since smaller ones already passed IsInt64;
  // they clamp to the maximum.
  if (j->IsUint64()) return std::numeric_limits<long long>::max();
  return saturate<long long>(numberOf(*j));
}

std::string VerinValueMap::asString() const {
  if (const auto* v = engine()) return v->asString();
  const auto* j = json();
  if (j == nullptr) return "";
  // Passing the length keeps a text whole even when it contains a NUL character.
  if (j->IsString()) return std::string(j->GetString(), j->GetStringLength());
  if (j->IsBool()) return j->GetBool() ? "true" : "false";
  if (j->IsInt64()) return std::to_string(j->GetInt64());
  if (j->IsUint64()) return std::to_string(j->GetUint64());
  if (j->IsDouble()) return shortestDouble(j->GetDouble());
  return "";
}

bool VerinValueMap::isMap() const {
  if (const auto* v = engine()) return v->getType() == brio::Value::Type::Map;
  const auto* j = json();
  return j != nullptr && j->IsObject();
}

bool VerinValueMap::isVector() const {
  if (const auto* v = engine()) return v->getType() == brio::Value::Type::Vector;
  const auto* j = json();
  return j != nullptr && j->IsArray();
}

int VerinValueMap::getMemberCount() const {
  if (const auto* v = engine()) {
    if (v->getType() == brio::Value::Type::Map) return int(v->asValueMap().size());
    if (v->getType() == brio::Value::Type::Vector) return int(v->asValueVector().size());
    return 0;
  }
  const auto* j = json();
  if (j == nullptr) return 0;
  if (j->IsObject()) return int(j->MemberCount());
  if (j->IsArray()) return int(j->Size());
  return 0;
}

VerinValueMap VerinValueMap::getFrontValue() const {
  VerinValueMap out;
  // at(0) checks the range, so an empty vector gives the empty view.
  if (isVector()) return at(0);
  if (!isMap()) return out;
  if (const auto* j = json()) {
    if (j->MemberCount() > 0) out.setJsonValue(&j->MemberBegin()->value);
    return out;
  }
  const auto& map = engine()->asValueMap();
  if (!map.empty()) {
    // Copying this view first carries over its kind and writable flag; only the node is then
    // replaced, so a child of a writable view is writable too.
    out = *this;
    out.m_node = &map.begin()->second;
  }
  return out;
}

VerinValueMap& VerinValueMap::findIndexToMap(int index, VerinValueMap& out) const {
  // out must not be this same view: the clear would empty it before the lookup, and nothing would
  // be found.
  out.clear();
  if (index < 0 || !isVector() || index >= getMemberCount()) return out;
  if (const auto* j = json()) {
    out.setJsonValue(&(*j)[rapidjson::SizeType(index)]);
  } else {
    out = *this;
    out.m_node = &engine()->asValueVector()[std::size_t(index)];
  }
  return out;
}

VerinValueMap VerinValueMap::operator[](int index) const { return at(index); }

VerinValueMap VerinValueMap::at(int index) const {
  VerinValueMap out;
  return findIndexToMap(index, out);
}

// Scans JSON members in order, so the cost grows with the object's size; an engine map uses its
// own find. As with findIndexToMap, out must be a different view.
VerinValueMap& VerinValueMap::findKeyToMap(const std::string& key, VerinValueMap& out) const {
  out.clear();
  if (!isMap()) return out;
  if (const auto* j = json()) {
    for (auto it = j->MemberBegin(); it != j->MemberEnd(); ++it) {
      // Equal lengths are required before the bytes are compared, so a key does not match a longer
      // name that merely begins with it.
      if (it->name.GetStringLength() == key.size() &&
          key.compare(0, key.size(), it->name.GetString(), key.size()) == 0) {
        out.setJsonValue(&it->value);
        break;
      }
    }
    return out;
  }
  const auto& map = engine()->asValueMap();
  auto it = map.find(key);
  if (it != map.end()) {
    out = *this;
    out.m_node = &it->second;
  }
  return out;
}

VerinValueMap VerinValueMap::operator[](const std::string& key) const { return at(key); }
// A null key is replaced first, because std::string must not be built from a null pointer.
VerinValueMap VerinValueMap::operator[](const char* key) const { return at(std::string(key ? key : "")); }

VerinValueMap VerinValueMap::at(const std::string& key) const {
  VerinValueMap out;
  return findKeyToMap(key, out);
}

int VerinValueMap::forEach(const MapFn& fn) const {
  return forEachWithBreak([&fn](const std::string& key, const VerinValueMap& value) {
    fn(key, value);
    return true;
  });
}

// The key and the view handed to fn change with the next entry, so fn must copy what it keeps. It
// must not remove the entry it is being shown, since the loop still steps on from there.
int VerinValueMap::forEachWithBreak(const MapBreakFn& fn) const {
  if (!isMap()) return -1;
  int calls = 0;
  VerinValueMap view;
  if (const auto* j = json()) {
    std::string key;
    for (auto it = j->MemberBegin(); it != j->MemberEnd(); ++it) {
      key.assign(it->name.GetString(), it->name.GetStringLength());
      view.setJsonValue(&it->value);
      ++calls;
      if (!fn(key, view)) break;
    }
    return calls;
  }
  for (const auto& entry : engine()->asValueMap()) {
    view = *this;
    view.m_node = &entry.second;
    ++calls;
    if (!fn(entry.first, view)) break;
  }
  return calls;
}

int VerinValueMap::forVectorEach(const VectorFn& fn) const {
  return forVectorEachWithBreak([&fn](int index, const VerinValueMap& value) {
    fn(index, value);
    return true;
  });
}

int VerinValueMap::forVectorEachWithBreak(const VectorBreakFn& fn) const {
  if (!isVector()) return -1;
  // The count is fixed before the first call: elements that fn appends are not visited, and if fn
  // shortens the vector, the remaining indexes arrive with empty views.
  const int count = getMemberCount();
  int calls = 0;
  VerinValueMap view;
  for (int i = 0; i < count; ++i) {
    findIndexToMap(i, view);
    ++calls;
    if (!fn(i, view)) break;
  }
  return calls;
}

bool VerinValueMap::copyMapToValueMap(brio::ValueMap& target) const {
  if (!isMap()) return false;
  if (const auto* j = json()) return DataCoder::convertJsonMapToValueMap(*j, target);
  const brio::ValueMap& source = engine()->asValueMap();
  // target may be the very map being viewed; it then already holds the result.
  if (&source != &target) target = source;
  return true;
}

bool VerinValueMap::copyMapFromDataMapWhenThisIsValueMap(const VerinValueMap& other) const {
  brio::Value* self = writableEngine(brio::Value::Type::Map);
  if (self == nullptr || !other.isMap()) return false;
  // Copies into a separate map first, because other may view this map or a node inside it, which
  // the assignment would destroy while it was still being read.
  brio::ValueMap copy;
  other.copyMapToValueMap(copy);
  self->asValueMap() = std::move(copy);
  return true;
}

VerinValueMap VerinValueMap::pushBack(const brio::Value& value) const {
  brio::Value* self = writableEngine(brio::Value::Type::Vector);
  if (self == nullptr) return VerinValueMap();
  brio::ValueVector& vec = self->asValueVector();
  vec.push_back(value);
  // back() is non-const, so the returned view is writable and nested content can be added through
  // it until the vector grows again.
  return VerinValueMap(vec.back());
}

VerinValueMap VerinValueMap::put(const std::string& key, const brio::Value& value) const {
  return emplaceKeyValueForValueMap(key, value, 0);
}

// An existing member under key loses its old content. The returned view is writable, so
// putMap("a").put("b", v) builds a nested map.
VerinValueMap VerinValueMap::putMap(const std::string& key) const { return put(key, brio::Value(brio::ValueMap())); }

VerinValueMap VerinValueMap::emplaceKeyValueForValueMap(const std::string& key, const brio::Value& value,
                                                        int mode) const {
  brio::Value* self = writableEngine(brio::Value::Type::Map);
  if (self == nullptr || mode < 0 || mode > 2) return VerinValueMap();
  brio::ValueMap& map = self->asValueMap();
  auto it = map.find(key);
  const bool exists = it != map.end();
  // With mode 2 an existing key gives the empty view, not a view of the value already there.
  if ((mode == 1 && !exists) || (mode == 2 && exists)) return VerinValueMap();
  brio::Value copy(value);  // value may live inside this map
  if (exists) {
    // The entry stays in place and takes the new content, so views of nodes inside its former
    // content no longer hold.
    it->second = std::move(copy);
    return VerinValueMap(it->second);
  }
  return VerinValueMap(map.emplace(key, std::move(copy)).first->second);
}
