// What the harnesses of the game's, the tables' and the layout's readers share: a quiet log, one scratch folder per
// process (removed at exit), the input as a text, and the writer of packaged (coded resource) files.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "framework/save/CodedText.h"
#include "framework/save/DataCoder.h"

namespace kri_fuzz {

// Set before the first input: the readers' warnings about bad input would only slow the run down.
inline const bool kQuietLog = [] {
  brio::setLogSink([](brio::LogLevel, const std::string&, const std::string&) {});
  return true;
}();

// "<TMPDIR or /tmp>/kri-fuzz-XXXXXX/", made on first use; the process stops when it cannot be made.
inline const std::string& scratchFolder() {
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kri-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern + "/";
  }();
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code ignored;
                                      std::filesystem::remove_all(folder, ignored);
                                    }) == 0;
  (void)removedAtExit;
  return folder;
}

// Writes text as a packaged resource is coded (what the resource reader decodes; a line feed takes no position).
inline void writeResource(const std::string& path, const std::string& text) {
  DataCoder::getInstance()->writeStringToFile(CodedText::resource(text, true), path);
}

inline std::string textOf(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace kri_fuzz
