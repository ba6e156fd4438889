/*
 * Flattens the two-level formula object into one sorted map, so that a lookup is a single find on
 * the ordered pair. Until reloadStaticInfos has filled the map, getMixResult answers 0.
 */
#include "main/data/MixFormulaStaticInfo.h"

#include <rapidjson/document.h>

#include "framework/save/DataCoder.h"
#include "framework/tables/VerinValueMap.h"
#include "main/data/GameTableReader.h"

namespace {

int decimalOf(const char* text) { return DataCoder::fastConvertStringToInt(text); }

}  // namespace

std::map<MixVec2, int> MixFormulaStaticInfo::m_infos;

bool MixFormulaStaticInfo::reloadStaticInfos() {
  m_infos.clear();
  rapidjson::Document doc;
  if (!GameTableReader::readTable(m_infoFilePath, doc)) return false;
  for (auto first = doc.MemberBegin(); first != doc.MemberEnd(); ++first) {
    if (!first->value.IsObject()) continue;
    const int x = decimalOf(first->name.GetString());
    for (auto second = first->value.MemberBegin(); second != first->value.MemberEnd(); ++second) {
      if (second->name.GetString()[0] == 'i' || second->value.IsObject() || second->value.IsArray()) continue;
      // Under "12", a member "15" with the text "7" becomes {12, 15} -> 7; emplace leaves an
      // earlier entry for the same pair untouched.
      m_infos.emplace(MixVec2{x, decimalOf(second->name.GetString())}, VerinValueMap(second->value).asInt());
    }
  }
  return true;
}

int MixFormulaStaticInfo::getMixResult(const MixVec2& pair) {
  const auto found = m_infos.find(pair);
  return found == m_infos.end() ? 0 : found->second;
}
