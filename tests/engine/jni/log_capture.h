// Captures the engine log while alive, for the JNI tests (both binaries).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace jni_test {

class LogCapture {
 public:
  LogCapture() {
    brio::setLogSink([this](brio::LogLevel, const std::string& tag, const std::string& message) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(tag + ": " + message);
    });
  }
  ~LogCapture() { brio::setLogSink(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

  // Number of lines holding every one of the parts.
  int count(const std::vector<std::string>& parts) const {
    int found = 0;
    for (const std::string& line : lines()) {
      bool all = true;
      for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
      found += all ? 1 : 0;
    }
    return found;
  }

 private:
  mutable std::mutex mutex_;  // guards lines_ (the sink runs on whichever thread logs)
  std::vector<std::string> lines_;
};

}  // namespace jni_test
