// Log capture: the engine log's lines kept in memory while a test runs, instead of going to stderr.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace kri_test {

struct LogLine {
  brio::LogLevel level;
  std::string tag;
  std::string message;
};

// Takes the log sink while alive and gives stderr back when it goes (captures do not nest). Lines below lowest are
// dropped. The sink runs on whichever thread logs; m_mutex guards the kept lines, so every member may be called
// from any thread.
class LogCapture {
 public:
  explicit LogCapture(brio::LogLevel lowest = brio::LogLevel::Debug);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Copies of the kept lines, oldest first.
  std::vector<LogLine> entries() const;
  // Each kept line as the platform log writes it: "tag: message".
  std::vector<std::string> lines() const;
  std::vector<std::string> messages() const;
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  void clear();

  // Number of lines ("tag: message") holding every one of the parts.
  int count(const std::vector<std::string>& parts) const;
  // Index of the first line ("tag: message") that starts with prefix, or -1.
  int indexOf(const std::string& prefix) const;

 private:
  const brio::LogLevel m_lowest;
  mutable std::mutex m_mutex;
  std::vector<LogLine> m_lines;  // guarded by m_mutex
};

}  // namespace kri_test
