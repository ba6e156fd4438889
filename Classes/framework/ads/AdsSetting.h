// The ads settings: the app's id at the ads server, the two ads servers, the version triple of the tables in use
// and the free key-value arguments the Java side reads. A plain value; the controller says which thread uses it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

class VerinValueMap;

struct AdsSetting {
  std::string appID;         // sent with the ads-order request
  std::string mainServer;    // base URL of the first ads server
  std::string secondServer;  // base URL of the server tried when the first fails
  std::int32_t versionNeed = 0;
  std::int32_t version = 0;  // version of the tables in use
  std::int32_t controlVersion = 0;
  bool useServerCopies = false;  // the scene, queue and unit tables come from the saved server copies
  std::unordered_map<std::string, std::string> extraArgs;

  // Takes the cells of the settings table's row (a missing cell reads "" or 0).
  void loadWithRow(const VerinValueMap& row);

  // Replaces extraArgs with the key-value lines of text: lines split at carriage returns and line feeds, a key and
  // its value at the first ":" (the value may be empty or hold more ":"); a key keeps its first value; lines without
  // ":" are ignored, and a text without any ":" leaves the map empty.
  void refreshAdsSettingWithExtraArgsStr(const std::string& text);
};
