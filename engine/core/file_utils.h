// File access: search paths for packaged resources, the writable folder, whole-file reads and writes, folders.
// Paths are plain strings with "/" separators. Nothing here runs a shell or expands patterns: names are used as
// given, joined to a search path.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/data.h"
#include "engine/core/value.h"

namespace brio {

// Threads: every member may be called from any thread. m_mutex guards the search paths, the resolved-path cache,
// the resource root and the writable path; file reads and writes take no lock (two writers of one file race as
// they would on the file system, but each write replaces the file whole).
class FileUtils {
 public:
  // The process-wide instance, created on first use; lives until the process ends.
  static FileUtils& getInstance();

  // --- Search paths -------------------------------------------------------------------------------------------
  // Resolved search paths in lookup order, each absolute and ending with "/". The resource root is always the
  // last entry when it was not given explicitly.
  std::vector<std::string> getSearchPaths() const;
  // The search paths as the program gave them (relative entries unresolved), each ending with "/"; the resource
  // root appears only when it was given. For checks of what the program itself added.
  std::vector<std::string> getOriginalSearchPaths() const;
  // Replaces the list. Relative entries are resolved against the resource root; a trailing "/" is added. Clears
  // the cache of resolved names.
  void setSearchPaths(const std::vector<std::string>& paths);
  // Adds one path at the end (or the front); an entry already in the list is not added twice. Clears the cache.
  void addSearchPath(const std::string& path, bool front = false);
  // Folder that relative search paths are resolved against; absolute, ends with "/". Default: the current
  // directory when the instance was created. Setting it re-resolves the relative search paths and clears the cache.
  void setDefaultResourceRootPath(const std::string& path);
  std::string getDefaultResourceRootPath() const;

  // Full path of a resource: an absolute name is returned as is (existing or not); otherwise the first search
  // path under which a regular file of that name exists. "" when not found or name is empty. Results are cached.
  std::string fullPathForFilename(const std::string& filename) const;
  // Forgets every cached result of fullPathForFilename (call after files appear or disappear under search paths).
  void purgeCachedEntries();

  // --- Writable folder ----------------------------------------------------------------------------------------
  // Folder for files the program writes (save data); absolute, ends with "/". Default on desktop:
  // $XDG_DATA_HOME/kri/ or ~/.local/share/kri/ (created on first call). Tests point it at a temp folder.
  std::string getWritablePath() const;
  // Uses path (a "/" is added when missing) as the writable folder; it is not created here. "" restores the
  // default.
  void setWritablePath(const std::string& path);
  // The default writable folder (see getWritablePath), neither created nor set.
  static std::string getDefaultWritablePath();

  // --- Queries ------------------------------------------------------------------------------------------------
  static bool isAbsolutePath(const std::string& path);
  // A regular file: absolute names are checked directly, relative ones through the search paths.
  bool isFileExist(const std::string& filename) const;
  // A folder: absolute names are checked directly, relative ones under each search path.
  bool isDirectoryExist(const std::string& dirPath) const;
  // Size in bytes of the file (through the search paths for a relative name); -1 when missing or not a file.
  std::int64_t getFileSize(const std::string& filename) const;
  // Entries of a folder (absolute path), sorted by name, as full paths; folders end with "/". "." and ".." are
  // left out. Empty when the folder cannot be read.
  std::vector<std::string> listFiles(const std::string& dirPath) const;

  // --- Reads (relative names go through the search paths) -----------------------------------------------------
  // The whole file; a null Data when missing or unreadable (no log: callers decide whether a miss matters).
  Data getDataFromFile(const std::string& filename) const;
  // The whole file as text; "" when missing.
  std::string getStringFromFile(const std::string& filename) const;
  // An XML property list whose root is a dict (or an array); empty when missing or malformed (malformed is logged).
  ValueMap getValueMapFromFile(const std::string& filename) const;
  ValueVector getValueVectorFromFile(const std::string& filename) const;

  // --- Writes (paths are used as given; write under getWritablePath()) ----------------------------------------
  // Replace the whole file: the bytes go to a temporary file beside it that is then renamed over it, so a process
  // killed mid-write leaves the old content. The folder must exist. False on any failure (logged).
  bool writeDataToFile(const Data& data, const std::string& fullPath) const;
  bool writeDataToFile(const void* bytes, std::size_t size, const std::string& fullPath) const;
  bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
  // The map or vector as an XML property list.
  bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const;
  bool writeValueVectorToFile(const ValueVector& vector, const std::string& fullPath) const;

  // --- Files and folders --------------------------------------------------------------------------------------
  // Creates the folder and any missing parents; true when it exists afterwards.
  bool createDirectory(const std::string& dirPath) const;
  // Removes one file (not a folder); true when it was removed.
  bool removeFile(const std::string& fullPath) const;
  // Removes the folder with everything in it (symbolic links are removed, never followed); true when it is gone.
  bool removeDirectory(const std::string& dirPath) const;
  // Renames (moves) a file, replacing an existing target; true on success.
  bool renameFile(const std::string& oldFullPath, const std::string& newFullPath) const;

  FileUtils(const FileUtils&) = delete;
  FileUtils& operator=(const FileUtils&) = delete;

 private:
  FileUtils();
  std::vector<std::string> resolvedSearchPathsLocked() const;
  std::string resolveLocked(const std::string& path) const;

  mutable std::mutex m_mutex;
  // All guarded by m_mutex.
  std::vector<std::string> m_searchPaths;  // as given, each ending with "/"
  std::string m_resourceRoot;              // absolute, ends with "/"
  mutable std::string m_writablePath;      // absolute, ends with "/"; "" until first asked or set
  mutable std::unordered_map<std::string, std::string> m_fullPathCache;
};

}  // namespace brio
