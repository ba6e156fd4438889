// The test binary's own "Java_com_verinutils_lib_..." functions: each records its call as one line, e.g.
// "onPlatformPayResult(42,true,false,text)", with the thread it ran on.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace jni_test {

struct NativeCall {
  std::string line;
  std::thread::id thread;
};

// Filled by the natives on Java threads, read by the test thread; all members lock.
class NativeCalls {
 public:
  static void add(std::string line);
  static void clear();
  static std::vector<NativeCall> all();
  // The first call whose line starts with `prefix`, taken out of the record; waits up to `timeout` for it.
  static std::optional<NativeCall> waitFor(const std::string& prefix,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Number of recorded calls whose line starts with `prefix`.
  static int count(const std::string& prefix);
};

}  // namespace jni_test
