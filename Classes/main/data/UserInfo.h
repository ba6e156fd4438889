// The player's data: the persisted values (UserValues, which own the roles and fairies), the layout layer group
// that every window, and the role and bullet tables, take their node maps from, and the watched-opening-story flag.
// Engine thread.
#pragma once

#include <functional>

#include "editor/layout/EditorJsonMapGroup.h"
#include "main/data/UserValues.h"

class DataCoder;

class UserInfo {
 public:
  static constexpr const char* kKeyWatchedOpenStory = "_UI_WOS";

  // Receives the player values once they are made: the reward pieces keep them to credit what they carry.
  using ValuesHandOff = std::function<void(UserValues* values)>;

  // The singleton, made on first use (it loads the watched-story flag, initialises the values and hands them on);
  // lives until the program ends.
  static UserInfo* getInstance();
  // Installed by the interface before or after the singleton is made; an installed hand-off is called at once
  // when the values exist already.
  static void setValuesHandOff(ValuesHandOff handOff);

  // Loads every player value (the loading scene, once).
  void reloadUserInfo() { m_values.reloadAllUserValues(); }
  UserValues& getUserValues() { return m_values; }

  // Empties the layout layer group, then adds the layers "set_%d" 1 to 4, "verin_%d" 5 to 9, "quorel_%d" 10 to 19,
  // "bexta_%d" 20 to 29 and "dravone_%d" 30 to 34, in that order (a layer file that is missing adds nothing).
  void reloadEditorJsonMapGroup();
  EditorJsonMapGroup& getEditorJsonMapGroup() { return m_group; }

  bool isWatchedOpenStory() const { return m_watchedOpenStory; }
  // Sets the flag and saves it.
  void breakWatchedOpenStory();

  UserInfo(const UserInfo&) = delete;
  UserInfo& operator=(const UserInfo&) = delete;

 private:
  UserInfo();

  static ValuesHandOff& handOff();

  UserValues m_values;
  EditorJsonMapGroup m_group;
  DataCoder* m_coder = nullptr;
  bool m_watchedOpenStory = false;
};
