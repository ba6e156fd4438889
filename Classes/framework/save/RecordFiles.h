// The save store's files on disk, behind DataCoder: whole-file reads, and writes that replace a file whole
// through a temporary file flushed to disk (its data, with fdatasync) and renamed over it, so that a reader (or a
// crash, or a power cut) finds the old file or the new one, never a part. Temporary files end with kTempSuffix; stray
// ones, left by a crash mid-write, are removed when the store starts.
//
// Threads: no state; any thread. Two writes of one file must not overlap (the store's callers keep them apart).
#pragma once

#include <cstdio>
#include <string>

class RecordFiles {
 public:
  static constexpr const char* kTempSuffix = ".~tmp";

  // The whole file into out; false (out empty) when it cannot be opened or read to its end.
  static bool read(const std::string& path, std::string& out);
  static bool isRegularFile(const std::string& path);
  // Replaces target with bytes; syncFolder also flushes the folder's entry to disk. False when any step failed:
  // target is then as it was and no temporary file stays.
  static bool replace(const std::string& target, const std::string& bytes, bool syncFolder);
  // Ends a write into the temporary file temp: flushes it to disk (when ok so far), closes it and renames it over
  // target; removes it when ok is false or a step fails. True when target now holds the new bytes.
  static bool finishTemp(std::FILE* file, const std::string& temp, const std::string& target, bool ok);
  // Flushes the entries of the folder holding path.
  static void syncFolderOf(const std::string& path);
  // Removes every file of folder whose name ends with kTempSuffix.
  static void removeStrayTemps(const std::string& folder);
  static bool endsWith(const std::string& text, const std::string& suffix);
};
