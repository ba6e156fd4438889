// The player's data. This first form holds the layout layer group that every window, and the role and bullet
// tables, take their node maps from; the player's values come with the player-data singleton's full form.
// Engine thread.
#pragma once

#include "editor/layout/EditorJsonMapGroup.h"

class UserInfo {
 public:
  // The singleton, made on first use; lives until the program ends.
  static UserInfo* getInstance();

  // Empties the layout layer group, then adds the layers "set_%d" 1 to 4, "verin_%d" 5 to 9, "quorel_%d" 10 to 19,
  // "bexta_%d" 20 to 29 and "dravone_%d" 30 to 34, in that order (a layer file that is missing adds nothing).
  void reloadEditorJsonMapGroup();
  EditorJsonMapGroup& getEditorJsonMapGroup() { return m_group; }

  UserInfo(const UserInfo&) = delete;
  UserInfo& operator=(const UserInfo&) = delete;

 private:
  UserInfo() = default;

  EditorJsonMapGroup m_group;
};
