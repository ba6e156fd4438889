/*
 * Reads one row of app settings from a coded JSON table into string fields and two lookup maps,
 * and serves them by reference. The first getInstance builds the object, fills it and passes the
 * server URL on to the HTTP layer. References handed out point into the object's own fields, so
 * they should not be kept across a reload.
 */
#include "framework/app/GameSettings.h"

#include <rapidjson/document.h>

#include "framework/app/VerinGlobalSetting.h"
#include "framework/net/HttpSender.h"
#include "framework/save/DataCoder.h"
#include "framework/tables/VerinValueMap.h"

namespace {

// Returns a reference into the map or to the fallback itself, so both must outlive the result; a
// temporary as fallback would dangle.
const std::string& valueOr(const std::unordered_map<std::string, std::string>& map, const std::string& key,
                           const std::string& fallback) {
  const auto found = map.find(key);
  return found == map.end() ? fallback : found->second;
}

}  // namespace

GameSettings* GameSettings::getInstance() {
  // The static's initialiser runs once. It works through the local pointer, because calling
  // getInstance from inside it would re-enter an initialisation still in progress.
  static GameSettings* instance = [] {
    auto* settings = new GameSettings();  // process lifetime
    VerinGlobalSetting::checkToAddSearchPath();
    settings->reloadStaticInfos();
    HttpSender::getInstance()->setServerURL(settings->m_serverUrl);
    return settings;
  }();
  return instance;
}

void GameSettings::clear() {
  m_gameName.clear();
  m_androidID.clear();
  m_iosID.clear();
  m_iosKeyValues.clear();
  m_gameKeyValues.clear();
  m_serverUrl.clear();
}

void GameSettings::reloadStaticInfos() {
  clear();
  rapidjson::Document doc;
  if (!DataCoder::getInstance()->readJsonDocFromEncodeFile(kTablePath, doc, true, true)) return;
  if (!doc.IsObject() || doc.MemberCount() == 0) return;
  const VerinValueMap row(doc.MemberBegin()->value);
  m_gameName = row["gameName"].asString();
  m_androidID = row["androidID"].asString();
  m_iosID = row["iosID"].asString();
  m_serverUrl = row["serverUrl"].asString();
  if (m_serverUrl == "-") m_serverUrl.clear();
  m_iosKeyValues = parseKeyValues(row["iosKeyValues"].asString());
  m_gameKeyValues = parseKeyValues(row["gameKeyValues"].asString());
}

const std::string& GameSettings::getIosKeyValue(const std::string& key) const {
  return valueOr(m_iosKeyValues, key, m_gameName);
}

const std::string& GameSettings::getGameKeyValue(const std::string& key) const {
  return valueOr(m_gameKeyValues, key, m_gameName);
}

std::unordered_map<std::string, std::string> GameSettings::parseKeyValues(const std::string& text) {
  std::unordered_map<std::string, std::string> pairs;
  if (text == "-") return pairs;
  std::size_t start = 0;
  // With empty text the loop runs once, finds an empty key, moves start to 1 and ends.
  while (start <= text.size()) {
    // A "\r\n" pair yields an empty line between its two characters, which the empty-key test
    // drops. For example "a:b:c\r\nk" gives a = "bc" and k = "".
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const std::size_t colon = line.find(':');
    // Without a colon, find gives npos and substr takes the whole line as the key.
    const std::string key = line.substr(0, colon);
    if (!key.empty()) {
      std::string value;
      if (colon != std::string::npos) {
        for (std::size_t i = colon + 1; i < line.size(); ++i) {
          if (line[i] != ':') value += line[i];
        }
      }
      pairs.emplace(key, value);  // the first of repeated keys wins
    }
    start = end + 1;
  }
  return pairs;
}
