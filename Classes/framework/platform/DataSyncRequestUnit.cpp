/*
 * Converts a request record to its value-map JSON and fills one from a parsed map; both sides use
 * the same three member names, so they must change together.
 */
#include "framework/platform/DataSyncRequestUnit.h"

#include "engine/core/value.h"
#include "framework/save/DataCoder.h"
#include "framework/tables/VerinValueMap.h"

std::string DataSyncRequestUnit::exportToJsonString() const {
  const brio::ValueMap map{
      {"t", brio::Value(std::to_string(t))}, {"i", brio::Value(std::to_string(i))}, {"d", brio::Value(d)}};
  return DataCoder::writeValueMapToJsonString(map);
}

void DataSyncRequestUnit::importFromVerinValueMap(const VerinValueMap& map) {
  t = map["t"].asInt();
  i = map["i"].asInt();
  d = map["d"].asString();
}
