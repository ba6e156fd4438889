// The platform's protected storage of small secrets (access tokens), kept apart from the save data. A phone keeps
// them in its keystore; on the desktop each secret is one file of the owner-only folder kFolderName under the
// writable folder (mode 0700), written owner-only (0600) and replaced whole through a temporary file, so that no
// other user of the machine can read it and a crash leaves the old secret or the new one. Secrets are never logged.
#pragma once

#include <mutex>
#include <string>

namespace brio {

// Threads: every member may be called from any thread; m_mutex keeps the reads and writes of the folder apart.
class CredentialStore {
 public:
  static constexpr const char* kFolderName = "credentials";

  // The process-wide instance; lives until the process ends.
  static CredentialStore& getInstance();

  // A name is 1 to 64 of A-Z, a-z, 0-9, '_', '-' and '.', not starting with '.'; any other is refused (logged).
  static bool isUsableName(const std::string& name);

  // Stores secret under name, replacing any earlier one; an empty secret removes the entry. False (logged, without
  // the secret) when the name is refused or the entry cannot be written; the earlier secret then stays.
  bool put(const std::string& name, const std::string& secret);
  // The secret stored under name; "" when there is none or the name is refused.
  std::string get(const std::string& name) const;
  // Removes the entry; true when none is left.
  bool remove(const std::string& name);
  // The folder of the entries (the writable folder's kFolderName, ending with "/"), as it is now.
  static std::string folder();

  CredentialStore(const CredentialStore&) = delete;
  CredentialStore& operator=(const CredentialStore&) = delete;

 private:
  CredentialStore() = default;
  // Creates the folder when missing and makes it owner-only; false when that fails.
  static bool prepareFolder(const std::string& path);
  static bool writeOwnerOnly(const std::string& path, const std::string& bytes);

  mutable std::mutex m_mutex;
};

}  // namespace brio
