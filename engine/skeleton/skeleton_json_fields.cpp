/*
 * Turns members of a parsed RapidJSON object into typed values and records why a bad one was
 * refused. A read looks up its key, checks the stored type and converts; a refusal goes through
 * fail(), whose false callers pass straight up. The message lives in the object, so readers
 * sharing one JsonFields still report the earliest error. member() returns a pointer into the
 * document, which must stay alive while that pointer is used.
 */
#include "engine/skeleton/skeleton_json_fields.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace brio {

// A later failure cannot hide the root cause, since a message already held is kept. The constant
// false lets callers write "return fail(...)".
bool JsonFields::fail(const std::string& message) {
  if (m_message.empty()) m_message = message;
  return false;
}

// Called from the inside out, the contexts read outermost first: within("b") and then within("a")
// give "a: b: message".
bool JsonFields::within(const std::string& context) {
  m_message = context + ": " + m_message;
  return false;
}

bool JsonFields::number(const JsonValue& obj, const char* key, float fallback, float* out) {
  const auto it = obj.FindMember(key);
  if (it == obj.MemberEnd() || it->value.IsNull()) {
    *out = fallback;
    return true;
  }
  if (!it->value.IsNumber()) return fail(std::string("\"") + key + "\" is not a number");
  *out = static_cast<float>(it->value.GetDouble());
  // Checked after narrowing: 1e39 is a finite double but becomes infinity as a float.
  if (!std::isfinite(*out)) return fail(std::string("\"") + key + "\" is out of range");
  return true;
}

bool JsonFields::integer(const JsonValue& obj, const char* key, int fallback, int* out) {
  const auto it = obj.FindMember(key);
  if (it == obj.MemberEnd() || it->value.IsNull()) {
    *out = fallback;
    return true;
  }
  // IsInt() also refuses 3.0, which is stored as a double, and 2147483648, which does not fit an
  // int.
  if (!it->value.IsInt()) return fail(std::string("\"") + key + "\" is not a whole number");
  *out = it->value.GetInt();
  return true;
}

bool JsonFields::text(const JsonValue& obj, const char* key, const std::string& fallback, std::string* out) {
  const auto it = obj.FindMember(key);
  if (it == obj.MemberEnd() || it->value.IsNull()) {
    *out = fallback;
    return true;
  }
  if (!it->value.IsString()) return fail(std::string("\"") + key + "\" is not a string");
  out->assign(it->value.GetString(), it->value.GetStringLength());
  return true;
}

bool JsonFields::flag(const JsonValue& obj, const char* key, bool fallback, bool* out) {
  const auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) {
    *out = fallback;
    return true;
  }
  if (!it->value.IsBool()) return fail(std::string("\"") + key + "\" is not true or false");
  *out = it->value.GetBool();
  return true;
}

bool JsonFields::color(const JsonValue& obj, const char* key, Color4F* out) {
  std::string hex;
  if (!text(obj, key, std::string(), &hex)) return false;
  if (hex.empty()) return true;
  if (hex.size() != 8 && hex.size() != 6) return fail("colour \"" + hex + "\" is not RRGGBBAA");
  float channels[4] = {1.f, 1.f, 1.f, 1.f};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    const unsigned char high = static_cast<unsigned char>(hex[2 * i]);
    const unsigned char low = static_cast<unsigned char>(hex[2 * i + 1]);
    // strtol alone would accept pairs such as "+f" or " 7", so both characters are tested first.
    if (!std::isxdigit(high) || !std::isxdigit(low)) return fail("colour \"" + hex + "\" is not hexadecimal");
    // "80" gives 128 / 255, about 0.502. With six digits the loop stops after three channels and
    // alpha keeps its 1.
    channels[i] = std::strtol(hex.substr(2 * i, 2).c_str(), nullptr, 16) / 255.f;
  }
  *out = Color4F(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

const JsonValue* JsonFields::member(const JsonValue& obj, const char* key, bool wantArray, bool* ok) {
  *ok = true;
  const auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return nullptr;
  if (wantArray ? !it->value.IsArray() : !it->value.IsObject()) {
    *ok = fail(std::string("\"") + key + (wantArray ? "\" is not a list" : "\" is not an object"));
    return nullptr;
  }
  return &it->value;
}

bool JsonFields::floats(const JsonValue& array, float multiplier, std::vector<float>* out, const char* what) {
  if (!array.IsArray()) return fail(std::string("\"") + what + "\" is not a list");
  out->reserve(array.Size());
  for (const JsonValue& v : array.GetArray()) {
    if (!v.IsNumber()) return fail(std::string("\"") + what + "\" holds a value that is not a number");
    // The multiplier is applied before the finite check, so an overflow caused by scaling is
    // caught too.
    const float f = static_cast<float>(v.GetDouble()) * multiplier;
    if (!std::isfinite(f)) return fail(std::string("\"") + what + "\" holds a value out of range");
    out->push_back(f);
  }
  return true;
}

}  // namespace brio
