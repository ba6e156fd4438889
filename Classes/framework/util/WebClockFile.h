// The web clock's file in the save folder, behind GameUtils: 32 bytes, four little-endian 64-bit values: the steady
// and the system clock (ms) when it was saved, the web time of the last synchronisation (ms since the Unix epoch)
// and the steady time it was taken at (ms).
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

class WebClockFile {
 public:
  static constexpr const char* kFileName = "wt.atm";
  static constexpr std::size_t kFileSize = 32;
  // Largest drift (ms) between the steady and the system clock since the file was saved that keeps it usable.
  static constexpr long long kTolerance = 9999;

  // A synchronisation of the web clock: the web time, and the steady-clock time (ns) it was taken at.
  struct Sync {
    long long webTime = 0;
    std::int64_t steadyNanos = 0;
  };

  // Absolute path of the file.
  static std::string path();

  // --- Any thread; each call holds m_lock while it opens the file ------------------------------------------
  // Writes the synchronisation with the clocks of now; a failure is logged.
  void save(const Sync& sync);
  // The saved synchronisation when the file is whole, holds a web time above 0, and the steady and system clocks
  // have moved together (within kTolerance) since it was saved.
  std::optional<Sync> read();

 private:
  static std::optional<Sync> accept(const unsigned char* bytes);

  std::mutex m_lock;  // around reading and writing the file
};
