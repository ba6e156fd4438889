// The framework's one-time initialisation before the first scene, and the checks that put the resource and
// language folders into the engine's search paths. Static operations only; engine thread.
#pragma once

class GameUtils;

class VerinGlobalSetting {
 public:
  // Seeds the 48-bit generator with the time, marks PVR images premultiplied, adds the resource and language
  // search paths (and gives the platform services the resource check, TableSearchPath), puts the current
  // language's folder first, then creates SDKManager, EventTracker and GameUtils in this order. Returns the
  // GameUtils singleton.
  static GameUtils* gameInit();

  // Adds "res" at the end of the search paths unless a path the program added holds a folder named res.
  static void checkToAddSearchPath();
  // Adds "res/lang_res" at the end unless a path the program added holds a folder named lang_res.
  static void checkToAddLanguagePath();
  // Puts the current language's resource folder (under "res/lang_res", marked by "lang_exist") first in the
  // search paths and switches every label to right-to-left lines exactly when the language is "ar".
  static void defaultInitLanguagePathAndLangSearchPath();

  // True when one of the search paths the program added, wrapped in "/" on both sides, holds "/<folder>/".
  static bool hasSearchPathFolder(const char* folder);

  VerinGlobalSetting() = delete;
};
