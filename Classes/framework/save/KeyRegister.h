// The save store's key register behind DataCoder: the keys that have a record, in memory and in one file (the
// deep-coded text "/key/key/.../"), and the rule of which keys may have a record file at all. A register file
// that exists but cannot be read (e.g. no file descriptor left) leaves the keys partial: it is read again at the
// next lookup or write, and never rewritten from the partial set.
#pragma once

#include <mutex>
#include <string>
#include <unordered_set>

class KeyRegister {
 public:
  // The register's own key (its file is this key's file name).
  static constexpr const char* kRegisterKey = "CHECKD";

  // False for keys that have no file of their own: empty, holding "/", ".." or a zero byte, or coding to the
  // register, a temporary file or one of the uncoded files sharing the folder. Pure; any thread.
  static bool hasOwnFile(const std::string& key);

  // --- Any thread: each call holds m_mutex -----------------------------------------------------------------
  // Forgets the keys and reads the register file at path (again after 100 ms when it cannot be read).
  void reload(const std::string& path);
  bool contains(const std::string& key) const;
  // Whether key is in the set and the register file holds it: false for a key whose adding write failed, until a
  // later write of the file succeeds.
  bool isWritten(const std::string& key) const;
  std::unordered_set<std::string> all() const;
  // Adds add and removes remove (each when not empty), or forgets every key (clearAll), then rewrites the file
  // (removes it when no key is left). False (logged) when the file could not be read before or written twice.
  bool write(const std::string& add, const std::string& remove, bool clearAll);

 private:
  // Adds the file's keys to m_keys (m_mutex held). False, with m_unread set, when the file exists but cannot be
  // read.
  bool mergeFileLocked() const;
  // Reads the file again when an earlier read failed (m_mutex held).
  void catchUpLocked() const;
  bool rewriteFileLocked() const;

  // Guards every member below, and the register file.
  mutable std::mutex m_mutex;
  std::string m_path;
  mutable std::unordered_set<std::string> m_keys;
  // The last read of the file failed: m_keys may lack keys, and rewriting is refused until a read succeeds.
  mutable bool m_unread = false;
  // Keys of m_keys added by a write that failed: the file does not hold them yet.
  std::unordered_set<std::string> m_unwritten;
};
