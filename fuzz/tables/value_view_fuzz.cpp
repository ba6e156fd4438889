// The value view over what a coded table or layout holds: the input parsed as JSON (the data coder's reader), the
// view walked member by member with every getter, then the same tree copied into engine values and walked again
// through the view; every text leaf also goes through the table-cell readers.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "framework/save/DataCoder.h"
#include "framework/tables/StaticInfo.h"
#include "framework/tables/VerinValueMap.h"

namespace {

constexpr int kMaxDepth = 64;

void readCell(const VerinValueMap& leaf) {
  const std::string text = leaf.asString();
  std::vector<int> ints;
  std::set<int> set;
  StaticInfo::loadStringInfoToIntVector(text, &ints);
  StaticInfo::loadStringInfoToIntSet(text, &set);
  std::vector<brio::Value> values;
  StaticInfo::loadSingleGroupData(leaf, &values);
  StaticInfo::loadMultiGroupData(leaf, [](int, const std::vector<brio::Value>& group) {
    for (const brio::Value& v : group) v.asInt();
  });
  StaticInfo::loadStringsInfoToGroup(text, [](const std::string&) {});
  StaticInfo::loadStringsInfoToSubGroup(text, [](const std::string&) {});
  int a = 0;
  int b = 0;
  float f = 0;
  StaticInfo::loadStringsInfoToInt(text, &a, &b);
  StaticInfo::loadStringsInfoToFloat(text, &f);
  StaticInfo::getColorFromHexString(text);
}

void walk(const VerinValueMap& view, int depth) {
  view.asInt();
  view.asBool();
  view.asFloat();
  view.asDouble();
  view.asLongLong();
  view.getFrontValue();
  if (depth >= kMaxDepth) return;
  if (view.isMap()) {
    view.forEach([depth](const std::string& key, const VerinValueMap& value) { walk(value, depth + 1); });
    view["id"].asString();
  } else if (view.isVector()) {
    view.forVectorEach([depth](int, const VerinValueMap& value) { walk(value, depth + 1); });
    view[view.getMemberCount()].asString();
  } else {
    readCell(view);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rapidjson::Document doc;
  if (!DataCoder::getJsonDocFromString(std::string(reinterpret_cast<const char*>(data), size), doc)) return 0;
  const VerinValueMap view(doc);
  walk(view, 0);
  brio::ValueMap copy;
  if (!view.copyMapToValueMap(copy)) return 0;
  brio::Value engineValue(copy);
  walk(VerinValueMap(static_cast<const brio::Value&>(engineValue)), 0);
  return 0;
}
