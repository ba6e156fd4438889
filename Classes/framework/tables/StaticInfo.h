// Base of every table row (its integer "id") and the static functions that turn cell text into numbers, lists,
// sets, groups and colours. Cell syntax: "-" alone is empty; a list splits at "|" when the text holds one, else
// at ";"; a multi-group cell splits groups at ";" and values at "|"; empty pieces are skipped; list values are
// read as ints (leading integer part, 0 when none). Tables are read on the engine thread.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <rapidjson/fwd.h>

#include "engine/core/types.h"
#include "engine/core/value.h"
#include "framework/tables/VerinValueMap.h"

class StaticInfo {
 public:
  using RowFn = std::function<void(const VerinValueMap& row)>;
  using GroupFn = std::function<void(int groupIndex, const std::vector<brio::Value>& values)>;
  using PieceFn = std::function<void(const std::string& piece)>;

  virtual ~StaticInfo() = default;
  // Does nothing here; rows that read themselves from a JSON node override it.
  virtual void loadWithJsonMap(const rapidjson::Value& row) {}

  int getID() const { return id; }

  // The row's "id"; set by the table reader.
  int id = 0;

  // --- Row loops over a coded resource table (rows in document order) -----------------------------------------
  // False when the table cannot be read or parsed.
  static bool loadBaseInfo(const std::string& path, const RowFn& fn);
  // Calls fn with the member named memberName; the "id" text of the member after it ("" when there is none, the
  // member is absent or the table unreadable).
  static std::string loadOneBaseInfoByID(const std::string& path, const std::string& memberName, const RowFn& fn);
  // From the member startName (the first when empty; nowhere when absent) calls fn with each row while
  // predicate(row) holds; the "id" text of the first row that fails it, or "".
  static std::string loadGroupBaseInfos(const std::string& path, const std::string& startName,
                                        const std::function<bool(const VerinValueMap& row)>& predicate,
                                        const RowFn& fn);

  // --- Cell functions -----------------------------------------------------------------------------------------
  // Empties out, then appends every value of the list cell; true when at least one value was read.
  static bool loadStringInfoToIntVector(const std::string& text, std::vector<int>* out);
  static bool loadStringInfoToShortVector(const std::string& text, std::vector<std::int16_t>* out);
  static bool loadStringInfoToIntSet(const std::string& text, std::set<int>* out);
  static bool loadStringInfoToShortSet(const std::string& text, std::set<std::int16_t>* out);
  static bool loadStringInfoToIntVector(const std::string& text, std::vector<int>& out) {
    return loadStringInfoToIntVector(text, &out);
  }
  static bool loadStringInfoToIntSet(const std::string& text, std::set<int>& out) {
    return loadStringInfoToIntSet(text, &out);
  }
  // Empty text or "-": false, out unchanged. Otherwise out holds every piece of the list cell as a text; true.
  static bool loadSingleGroupData(const VerinValueMap& cell, std::vector<brio::Value>* out);
  // Empty text or "-": false. Otherwise fn(group index from 0, its values as texts) per group; true.
  static bool loadMultiGroupData(const VerinValueMap& cell, const GroupFn& fn);
  // "-": false. Otherwise fn with every piece split at ";" (Group) or by the list rule (SubGroup); true when at
  // least one piece.
  static bool loadStringsInfoToGroup(const std::string& text, const PieceFn& fn);
  static bool loadStringsInfoToSubGroup(const std::string& text, const PieceFn& fn);
  // Value n of the list cell into the n-th pointer. False, nothing stored, when the cell is "-" or holds fewer
  // values than pointers given. Float outputs still take each value's integer part.
  template <typename... Out>
  static bool loadStringsInfoToInt(const std::string& text, Out*... out) {
    static_assert((std::is_same<Out, int>::value && ...), "int outputs");
    return _storeValues(text, {out...});
  }
  template <typename... Out>
  static bool loadStringsInfoToShort(const std::string& text, Out*... out) {
    static_assert((std::is_same<Out, std::int16_t>::value && ...), "16-bit outputs");
    return _storeValues(text, {out...});
  }
  template <typename... Out>
  static bool loadStringsInfoToFloat(const std::string& text, Out*... out) {
    static_assert((std::is_same<Out, float>::value && ...), "float outputs");
    return _storeValues(text, {out...});
  }
  // Exactly six hexadecimal digits: that colour; anything else white.
  static brio::Color3B getColorFromHexString(const std::string& text);

  template <typename T>
  static void _forcedAssign_asInt(T& field, const brio::Value& v) {
    field = static_cast<T>(v.asInt());
  }
  static void _forcedAssign_asString(std::string& field, const brio::Value& v) { field = v.asString(); }

  // The pieces of a list cell (none for "-").
  static std::vector<std::string> _splitListCell(const std::string& text);

 private:
  template <typename T>
  static bool _storeValues(const std::string& text, std::initializer_list<T*> out) {
    const std::vector<std::string> pieces = _splitListCell(text);
    if (pieces.empty() || pieces.size() < out.size()) return false;
    std::size_t i = 0;
    for (T* target : out) {
      const int v = brio::Value(pieces[i++]).asInt();
      if (target != nullptr) *target = static_cast<T>(v);
    }
    return true;
  }
};
