// Internal to the skeleton reader (skeleton_json*.cpp): typed reads of JSON members that keep the first error.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/core/types.h"

namespace brio {

using JsonValue = rapidjson::Value;

// Every read answers true on success; on failure it answers false and keeps the message of the first failure. A
// missing (or null) member gives the fallback; a member of the wrong kind is an error.
class JsonFields {
 public:
  bool fail(const std::string& message);
  // Puts where the error happened in front of the kept message; answers false.
  bool within(const std::string& context);
  const std::string& message() const { return m_message; }

  bool number(const JsonValue& obj, const char* key, float fallback, float* out);
  bool integer(const JsonValue& obj, const char* key, int fallback, int* out);
  bool text(const JsonValue& obj, const char* key, const std::string& fallback, std::string* out);
  bool flag(const JsonValue& obj, const char* key, bool fallback, bool* out);
  // "RRGGBBAA" or "RRGGBB" (alpha 1); *out is left as it is when the member is missing.
  bool color(const JsonValue& obj, const char* key, Color4F* out);
  // The member when it is present and of the given kind; null when absent (*ok true) or of another kind (*ok false).
  const JsonValue* member(const JsonValue& obj, const char* key, bool wantArray, bool* ok);
  // A list of numbers, each multiplied by `multiplier`; `what` names the list in errors.
  bool floats(const JsonValue& array, float multiplier, std::vector<float>* out, const char* what);
  // Indices of a list of names of one kind ("bone", "IK constraint", ...) through `find`, which answers -1 for an
  // unknown name; `owner` names the list's owner in errors.
  template <class Find>
  bool indices(const JsonValue& list, Find find, const std::string& owner, const char* kind, std::vector<int>* out) {
    if (!list.IsArray()) return fail(owner + " has no list of " + kind + "s");
    for (const JsonValue& name : list.GetArray()) {
      const int index = name.IsString() ? find(std::string(name.GetString(), name.GetStringLength())) : -1;
      if (index < 0) return fail(owner + " names an unknown " + kind);
      out->push_back(index);
    }
    return true;
  }

 private:
  std::string m_message;
};

// The member name of an object entry as text.
template <class Member>
std::string nameOf(const Member& entry) {
  return std::string(entry.name.GetString(), entry.name.GetStringLength());
}

}  // namespace brio
