// The framework's per-app settings, read from the coded table "table/table_game_settings.json" (first member of
// the root object): the game's name, its store ids, the game server's base URL and two key-value lists. Creating
// it hands the server URL to HttpSender.
//
// Threads: engine thread only.
#pragma once

#include <string>
#include <unordered_map>

class GameSettings {
 public:
  static constexpr const char* kTablePath = "table/table_game_settings.json";

  // The singleton; the first call adds the resource search path, reads the table and sets HttpSender's server URL
  // (possibly "").
  static GameSettings* getInstance();

  // Empties every field and reads the table again; a table that cannot be read, parsed, or has no member leaves
  // every field empty.
  void reloadStaticInfos();

  const std::string& getGameName() const { return m_gameName; }
  const std::string& getAndroidID() const { return m_androidID; }
  const std::string& getIosID() const { return m_iosID; }
  // "" when the cell holds "-".
  const std::string& getServerUrl() const { return m_serverUrl; }
  // The value of the key; the game name for a key that is not in the list.
  const std::string& getIosKeyValue(const std::string& key) const;
  const std::string& getGameKeyValue(const std::string& key) const;

  // Key-value text: one pair per line (line feeds or carriage returns); the key is the text before the first
  // ":", the value the rest with every ":" dropped; a line without ":" is a key with an empty value; empty keys
  // are skipped; of repeated keys the first wins. Empty text or "-" gives an empty map.
  static std::unordered_map<std::string, std::string> parseKeyValues(const std::string& text);

  GameSettings(const GameSettings&) = delete;
  GameSettings& operator=(const GameSettings&) = delete;

 private:
  GameSettings() = default;
  void clear();

  std::string m_gameName;
  std::string m_androidID;
  std::string m_iosID;
  std::unordered_map<std::string, std::string> m_iosKeyValues;
  std::unordered_map<std::string, std::string> m_gameKeyValues;
  std::string m_serverUrl;
};
