// Helpers shared by the net tests: frame pumping on the test (engine) thread and a temp folder.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"

namespace net_test {

// Runs frames (as the engine thread) until done() holds or timeout passes; true when it holds.
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    brio::Director::getInstance().mainLoop(1.f / 60.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A fresh folder under /tmp, removed with everything in it at the end of the test.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/kri-net-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = std::string(pattern) + "/";
  }
  ~TempFolder() {
    if (!path_.empty()) brio::FileUtils::getInstance().removeDirectory(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Absolute, ends with "/".
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace net_test
