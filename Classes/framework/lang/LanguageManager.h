// The game's language: chosen once from the device's language, the text of a text id in that language
// ("text/<language>/<id>.atx" through the search paths), and the language's own resource folder put first in the
// search paths so that localised files replace the default ones.
//
// Threads: engine thread only.
#pragma once

#include <string>
#include <vector>

class LanguageManager {
 public:
  // The singleton; the first call creates it and picks the language from SDKManager's system language.
  static LanguageManager* getInstance();

  // Current language code; "" is the base language (texts straight under "text/").
  const std::string& getNowUseLanuage() const { return m_nowUseLanguage; }
  const std::string& getSystemLanuage() const { return m_systemLanguage; }
  // "text/" + code + "/", or "text/" for the base language.
  const std::string& getNowUseTextDir() const { return m_nowUseTextDir; }

  // Re-reads the device's language code.
  void refreshSystemLanuage();
  // refreshSystemLanuage(), then setLanguageSmartly with it.
  void refreshNowUseLanuageBySystemLanuage();
  // Uses the code as given.
  void setLanguage(const std::string& code);
  // Uses the code when "text/<code>" exists, else the part before its first "_" when that folder exists, else the
  // base language.
  void setLanguageSmartly(std::string code);

  // The whole text file of the id in the current language; "" when there is none.
  std::string getStringByTextID(const std::string& id) const;
  // The folder that holds file for the current language: "lang_<code>/" + folder when that file exists, else
  // "lang/" + folder when the shared fallback exists, else folder. The result is a buffer of this manager, valid
  // until the next call.
  const std::string& getLanguageResource(const std::string& folder, const std::string& file);
  // getLanguageResource for each folder, in order, as copies.
  std::vector<std::string> getLanguageResources(const std::vector<std::string>& folders, const std::string& file);

  // Puts the current language's resource folder (basePath + "/lang_<code>", recognised by its marker file) at the
  // front of the search paths, after removing the one put there before; nothing when it is there already, the
  // language is the base language, or the folder has no marker.
  void checkToInsertNowLanguagePathToSearchPathTop(std::string basePath, const std::string& marker);
  // Removes every search path holding the folder inserted above and forgets it.
  void clearNowLanguagePathSearchPath();
  // The language folder this manager put into the search paths (full path); "" when none.
  const std::string& getNowLanguageSearchPath() const { return m_nowLanguageSearchPath; }

  LanguageManager(const LanguageManager&) = delete;
  LanguageManager& operator=(const LanguageManager&) = delete;

 private:
  LanguageManager();
  // Picks the language and installs the data coder's text lookup (DataCoder::getStringByTextID answers through
  // getStringByTextID from then on).
  void _init();

  std::string m_nowUseLanguage;
  std::string m_nowUseTextDir;
  std::string m_systemLanguage;
  std::string m_pathBuffer;  // paths are built here; getLanguageResource returns it
  std::string m_nowLanguageSearchPath;
};
