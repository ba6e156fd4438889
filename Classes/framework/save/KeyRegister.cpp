/*
 * Holds the registered keys in memory and mirrors them to one file, which a write replaces as a
 * whole. reload sets the path and reads the file; after a failed read, lookups and writes try
 * again through mergeFileLocked before they use the set. The helpers ending in Locked must run
 * with m_mutex held and must not take it, since std::mutex is not recursive.
 */
#include "framework/save/KeyRegister.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/log.h"
#include "framework/save/CodedText.h"
#include "framework/save/RecordFiles.h"
#include "framework/save/SubstitutionCoder.h"
#include "framework/save/TextConversions.h"

namespace {

constexpr const char* kTag = "DataCoder";
// Uncoded files that share the save folder with the records.
constexpr const char* kReservedNames[] = {"wt.atm", "capturet", "graph", "resupdate", ".", ".."};
constexpr const char* kReservedSuffix = ".server";

std::string fileNameOf(const std::string& key) { return CodedText::eachChar(key, SubstitutionCoder::encodeFileName); }

bool leavesTheFolder(const std::string& key) {
  return key.find('/') != std::string::npos || key.find("..") != std::string::npos ||
         key.find('\0') != std::string::npos;
}

// Compares coded names, not keys, because a clash happens between files in the folder.
bool isSharedName(const std::string& name) {
  bool shared = name == fileNameOf(KeyRegister::kRegisterKey) ||
                RecordFiles::endsWith(name, RecordFiles::kTempSuffix) || RecordFiles::endsWith(name, kReservedSuffix);
  for (const char* reserved : kReservedNames) shared = shared || name == reserved;
  return shared;
}

}  // namespace

bool KeyRegister::hasOwnFile(const std::string& key) {
  // The slash test also protects the register text, where '/' separates keys: "a/b" would be read
  // back as a and b.
  return !key.empty() && !leavesTheFolder(key) && !isSharedName(fileNameOf(key));
}

void KeyRegister::reload(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_path = path;
  m_keys.clear();
  m_unwritten.clear();
  m_unread = false;
  // A file that does not exist counts as read, so a first start does not wait.
  if (mergeFileLocked()) return;
  // The mutex stays held here, so other callers wait too instead of seeing a partial set.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  mergeFileLocked();
}

bool KeyRegister::contains(const std::string& key) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  catchUpLocked();
  return m_keys.count(key) != 0;
}

bool KeyRegister::isWritten(const std::string& key) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  catchUpLocked();
  return m_keys.count(key) != 0 && m_unwritten.count(key) == 0;
}

std::unordered_set<std::string> KeyRegister::all() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  catchUpLocked();
  return m_keys;
}

bool KeyRegister::write(const std::string& add, const std::string& remove, bool clearAll) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A register that could not be read holds keys the set lacks: rewriting it from the set would unregister them.
  const bool complete = !m_unread || mergeFileLocked();
  // The order decides overlaps: a key passed as both add and remove ends up absent, and clearAll
  // drops add as well.
  if (!add.empty()) m_keys.insert(add);
  if (!remove.empty()) {
    m_keys.erase(remove);
    m_unwritten.erase(remove);
  }
  if (clearAll) {
    m_keys.clear();
    m_unwritten.clear();
  }
  if (complete && rewriteFileLocked()) {
    // The file now holds the whole set, including keys whose own write failed earlier.
    m_unwritten.clear();
    return true;
  }
  if (!complete) brio::log(brio::LogLevel::Error, kTag, "key register unreadable, not rewritten");
  // The key stays in m_keys, so contains finds it while isWritten answers false.
  if (!add.empty()) m_unwritten.insert(add);
  return false;
}

void KeyRegister::catchUpLocked() const {
  if (m_unread) mergeFileLocked();
}

bool KeyRegister::mergeFileLocked() const {
  std::string raw;
  m_unread = RecordFiles::isRegularFile(m_path) && !RecordFiles::read(m_path, raw);
  if (m_unread || raw.empty()) return !m_unread;
  // Inserting merges: keys added in memory while the file was unreadable are kept, and duplicates
  // collapse.
  TextConversions::forEachPiece(CodedText::deep(raw, SubstitutionCoder::decodeText), '/',
                                [this](std::string key) { m_keys.insert(std::move(key)); });
  return true;
}

bool KeyRegister::rewriteFileLocked() const {
  if (m_keys.empty()) {
    std::remove(m_path.c_str());
    RecordFiles::syncFolderOf(m_path);
    return true;
  }
  // Keys a and b give "/a/b/" or "/b/a/", as the set has no order.
  std::string text = "/";
  for (const std::string& key : m_keys) text += key + "/";
  const std::string coded = CodedText::deep(text, SubstitutionCoder::encodeText);
  if (RecordFiles::replace(m_path, coded, true)) return true;
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (RecordFiles::replace(m_path, coded, true)) return true;
  brio::log(brio::LogLevel::Error, kTag, "write key register failed!");
  return false;
}
