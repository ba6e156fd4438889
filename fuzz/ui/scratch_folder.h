// The folder a harness writes its input files into: made once per process, "/tmp/kri-fuzz-<name>-XXXXXX/", and
// removed with what it holds when the process exits.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace ui_fuzz {

inline const std::string& scratchFolder(const std::string& name) {
  static const std::string folder = [&name] {
    std::string pattern = "/tmp/kri-fuzz-" + name + "-XXXXXX";
    const char* made = mkdtemp(&pattern[0]);
    return made != nullptr ? std::string(made) + "/" : std::string();
  }();
  static const bool removedAtExit = !folder.empty() && std::atexit([] {
                                                         std::error_code ignored;
                                                         std::filesystem::remove_all(folder, ignored);
                                                       }) == 0;
  (void)removedAtExit;
  return folder;
}

}  // namespace ui_fuzz
