// Platform log: one function with a tag and a level, and the internal-check macro.
#pragma once

#include <functional>
#include <string>

namespace brio {

enum class LogLevel { Debug, Info, Warn, Error };

// Writes one line "tag: message" to the platform log (stderr on desktop). Thread-safe.
void log(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Shorthand for LogLevel::Info.
void logInfo(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Receives every line instead of stderr while set; an empty function restores stderr. Called on the logging thread,
// under the log lock (do not log from inside it).
using LogSink = std::function<void(LogLevel level, const std::string& tag, const std::string& message)>;
void setLogSink(LogSink sink);

// Lowest level written; lower levels are dropped before formatting. Default: Debug.
void setLogLevel(LogLevel level);

// Logs a failed internal check as "<file> function:<function> line:<line>" and returns.
void logFailedCheck(const char* file, const char* function, int line);

}  // namespace brio

// Checks a condition that should always hold; on failure logs where and goes on (never aborts).
#define BRIO_CHECK(cond)                                               \
  do {                                                                 \
    if (!(cond)) ::brio::logFailedCheck(__FILE__, __func__, __LINE__); \
  } while (0)
