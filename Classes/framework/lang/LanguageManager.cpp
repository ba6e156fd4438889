/*
 * Turns a language code into the places where texts and localised files are read from.
 * Construction asks SDKManager for the device's code, settles on a language with a text folder or
 * on the base language, and then hands DataCoder a text lookup that calls back into the singleton.
 * The text folder follows each language change by itself, but the search paths do not:
 * checkToInsertNowLanguagePathToSearchPathTop has to be called again after one.
 */
#include "framework/lang/LanguageManager.h"

#include <algorithm>

#include "engine/core/file_utils.h"
#include "framework/platform/SDKManager.h"
#include "framework/save/DataCoder.h"

namespace {

constexpr const char* kTextRoot = "text/";

}  // namespace

LanguageManager* LanguageManager::getInstance() {
  static LanguageManager instance;
  return &instance;
}

LanguageManager::LanguageManager() : m_nowUseTextDir(kTextRoot) { _init(); }

void LanguageManager::_init() {
  m_pathBuffer.reserve(256);
  refreshNowUseLanuageBySystemLanuage();
  // The lookup must not run before the constructor has returned: it calls getInstance, and
  // re-entering the initialisation of a static is undefined.
  DataCoder::getInstance()->setTextLookup(
      [](const std::string& id) { return LanguageManager::getInstance()->getStringByTextID(id); });
}

void LanguageManager::refreshSystemLanuage() { m_systemLanguage = SDKManager::getInstance()->getSystemLanguage(); }

void LanguageManager::refreshNowUseLanuageBySystemLanuage() {
  refreshSystemLanuage();
  setLanguageSmartly(m_systemLanguage);
}

void LanguageManager::setLanguage(const std::string& code) {
  m_nowUseLanguage = code;
  m_nowUseTextDir = code.empty() ? std::string(kTextRoot) : kTextRoot + code + "/";
}

void LanguageManager::setLanguageSmartly(std::string code) {
  const brio::FileUtils& files = brio::FileUtils::getInstance();
  if (code.empty() || files.isDirectoryExist(kTextRoot + code)) {
    setLanguage(code);
    return;
  }
  // With no folder for zh_TW, the code is cut to zh and checked again; a code without an
  // underscore ends at the base language.
  const std::size_t cut = code.find('_');
  if (cut != std::string::npos) code.erase(cut);
  setLanguage(!code.empty() && files.isDirectoryExist(kTextRoot + code) ? code : std::string());
}

std::string LanguageManager::getStringByTextID(const std::string& id) const {
  // An empty id would otherwise ask for a file named just ".atx".
  if (id.empty()) return std::string();
  return brio::FileUtils::getInstance().getStringFromFile(m_nowUseTextDir + id + ".atx");
}

const std::string& LanguageManager::getLanguageResource(const std::string& folder, const std::string& file) {
  const brio::FileUtils& files = brio::FileUtils::getInstance();
  if (!m_nowUseLanguage.empty()) {
    m_pathBuffer = "lang_" + m_nowUseLanguage + "/" + folder;
    // The file name is joined in a temporary, so the buffer still holds only the folder when it is
    // returned. Nothing is put between the two, so folder has to end with its own slash.
    if (files.isFileExist(m_pathBuffer + file)) return m_pathBuffer;
  }
  m_pathBuffer = "lang/" + folder;
  if (files.isFileExist(m_pathBuffer + file)) return m_pathBuffer;
  // The last choice is returned without checking that the file exists there.
  m_pathBuffer = folder;
  return m_pathBuffer;
}

std::vector<std::string> LanguageManager::getLanguageResources(const std::vector<std::string>& folders,
                                                               const std::string& file) {
  std::vector<std::string> found;
  found.reserve(folders.size());
  for (const std::string& folder : folders) found.push_back(getLanguageResource(folder, file));
  return found;
}

void LanguageManager::checkToInsertNowLanguagePathToSearchPathTop(std::string basePath, const std::string& marker) {
  brio::FileUtils& files = brio::FileUtils::getInstance();
  const std::string sub = m_nowUseLanguage.empty() ? std::string() : "lang_" + m_nowUseLanguage;
  if (!basePath.empty() && (basePath.back() == '/' || basePath.back() == '\\')) basePath.pop_back();
  if (!sub.empty() && !m_nowLanguageSearchPath.empty() &&
      m_nowLanguageSearchPath.find(basePath + "/" + sub) != std::string::npos) {
    const std::vector<std::string> paths = files.getSearchPaths();
    const bool present = std::any_of(paths.begin(), paths.end(), [this](const std::string& path) {
      return path.find(m_nowLanguageSearchPath) != std::string::npos;
    });
    if (present) return;
  }
  // Runs even when nothing replaces the old folder: after a switch to the base language, or when
  // the marker is not found, the previous language's files no longer take precedence.
  clearNowLanguagePathSearchPath();
  if (sub.empty()) return;
  m_pathBuffer = basePath + "/" + sub + "/" + marker;
  const std::string resolved = files.fullPathForFilename(m_pathBuffer);
  if (resolved.empty()) return;
  // The resolved path ends with "/" + marker; what comes before is the language folder.
  if (resolved.size() <= marker.size() + 1) return;
  // With marker m.txt, /app/res/lang_de/m.txt is cut to /app/res/lang_de.
  m_nowLanguageSearchPath = resolved.substr(0, resolved.size() - marker.size() - 1);
  files.addSearchPath(m_nowLanguageSearchPath, true);
  files.purgeCachedEntries();
}

void LanguageManager::clearNowLanguagePathSearchPath() {
  // An empty string is found in every path, so without this return the filter below would remove
  // all of them.
  if (m_nowLanguageSearchPath.empty()) return;
  brio::FileUtils& files = brio::FileUtils::getInstance();
  std::vector<std::string> paths = files.getOriginalSearchPaths();
  paths.erase(std::remove_if(
                  paths.begin(), paths.end(),
                  [this](const std::string& path) { return path.find(m_nowLanguageSearchPath) != std::string::npos; }),
              paths.end());
  files.setSearchPaths(paths);
  files.purgeCachedEntries();
  // Cleared last, because the filter above compares against it.
  m_nowLanguageSearchPath.clear();
}
