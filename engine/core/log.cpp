/*
 * Formats printf-style messages, drops those below a minimum level and sends the rest to an
 * installed sink or, without one, to stderr. The public logging functions all end in vlog, which
 * tests the level before any formatting is done. emit then delivers under g_logMutex, so messages
 * from different threads go out one at a time. The level is a separate atomic and needs no lock.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace brio {
namespace {

std::mutex g_logMutex;  // guards g_sink and the stderr writes
LogSink g_sink;
std::atomic<int> g_minLevel{static_cast<int>(LogLevel::Debug)};

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Warn: return "W";
    case LogLevel::Error: return "E";
  }
  return "?";
}

std::string formatMessage(const char* format, va_list args) {
  va_list copy;
  // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
  // second pass.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length <= 0) return std::string();
  // The extra byte is for the terminator: "abc" measures 3 and needs 4.
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return std::string(buffer.data(), static_cast<size_t>(length));
}

void emit(LogLevel level, const char* tag, const std::string& message) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  if (g_sink) {
    // Runs with g_logMutex held, so a sink must not log or call setLogSink itself; the mutex is
    // not recursive.
    g_sink(level, tag ? tag : "", message);
    return;
  }
  std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag ? tag : "", message.c_str());
}

void vlog(LogLevel level, const char* tag, const char* format, va_list args) {
  if (static_cast<int>(level) < g_minLevel.load(std::memory_order_relaxed)) return;
  emit(level, tag, formatMessage(format, args));
}

}  // namespace

void log(LogLevel level, const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vlog(level, tag, format, args);
  va_end(args);
}

void logInfo(const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vlog(LogLevel::Info, tag, format, args);
  va_end(args);
}

void setLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_sink = std::move(sink);
}

void setLogLevel(LogLevel level) { g_minLevel.store(static_cast<int>(level), std::memory_order_relaxed); }

void logFailedCheck(const char* file, const char* function, int line) {
  log(LogLevel::Error, "check", "%s function:%s line:%d", file, function, line);
}

}  // namespace brio
