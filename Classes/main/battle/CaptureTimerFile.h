// The capture timers' file "capturet" in the save folder: raw bytes, no header, one 8-byte record per timer in
// ascending row id order (int32 row id, float32 seconds left, both little-endian). Written whole through a
// temporary file renamed over it, so a write that fails or is killed leaves the last written file in place.
// Threads: no state; the capture thread alone reads and writes the file once it runs.
#pragma once

#include <map>
#include <string>

class CaptureTimerFile {
 public:
  static constexpr const char* kFileName = "capturet";
  static constexpr std::size_t kRecordSize = 8;
  using Timers = std::map<int, float>;

  // The records of bytes, the first of a repeated id kept; empty when the length is 0 or not a multiple of 8.
  static Timers parse(const std::string& bytes);
  static std::string encode(const Timers& timers);
  // The file's records; empty when it is missing, unreadable or malformed.
  static Timers read(const std::string& path);
  // Replaces the file whole; false (logged) leaves the old file.
  static bool write(const std::string& path, const Timers& timers);
  // The file in the per-key save store's folder.
  static std::string defaultPath();
};
