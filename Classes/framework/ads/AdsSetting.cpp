/*
 * Fills the settings from one table row and splits the extra arguments text into key-value pairs,
 * replacing the earlier pairs each time.
 */
#include "framework/ads/AdsSetting.h"

#include <vector>

#include "framework/save/DataCoder.h"
#include "framework/tables/VerinValueMap.h"

void AdsSetting::loadWithRow(const VerinValueMap& row) {
  appID = row.at("appID").asString();
  mainServer = row.at("mainServer").asString();
  secondServer = row.at("secondServer").asString();
  versionNeed = row.at("versionNeed").asInt();
  version = row.at("version").asInt();
  controlVersion = row.at("controlVersion").asInt();
  refreshAdsSettingWithExtraArgsStr(row.at("extraArgs").asString());
}

void AdsSetting::refreshAdsSettingWithExtraArgsStr(const std::string& text) {
  extraArgs.clear();
  if (text.find(':') == std::string::npos) return;
  std::vector<std::string> lines;
  // Both line ends become one separator, so "a:1\r\nb:x:y" gives a = "1" and b = "x:y".
  DataCoder::cutStringByFlag(DataCoder::replaceString(text, "\r", "\n", -1, false), lines, '\n');
  for (const std::string& line : lines) {
    const std::size_t colon = line.find(':');
    // emplace leaves an existing key alone, which keeps its first value.
    if (colon != std::string::npos) extraArgs.emplace(line.substr(0, colon), line.substr(colon + 1));
  }
}
