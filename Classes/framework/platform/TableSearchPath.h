// The check that the services of this library run before they read their tables: it puts the resource folder into
// the search paths when it is missing. The check itself belongs to the app library above (VerinGlobalSetting),
// which installs it when the framework starts; until then check() does nothing.
//
// Threads: engine thread only.
#pragma once

#include <functional>

class TableSearchPath {
 public:
  // Replaces the check; an empty function removes it.
  static void setCheck(std::function<void()> check);
  // Runs the installed check, if any.
  static void check();

  TableSearchPath() = delete;

 private:
  static std::function<void()> m_check;
};
