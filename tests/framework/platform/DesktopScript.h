// The Java stand-ins' script for the service tests: settings of the desktop services and the calls they received.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "engine/jni/static_call.h"

namespace services_test {

constexpr const char* kScript = "com/verinutils/lib/DesktopScript";

inline void resetScript() { brio::jni::callStaticVoid(kScript, "reset", "()V"); }

inline void scriptText(const char* method, const std::string& text) {
  brio::jni::callStaticVoid(kScript, method, "(Ljava/lang/String;)V", text);
}

inline void setNetworkAvailable(bool available) {
  brio::jni::callStaticVoid(kScript, "setNetworkAvailable", "(Z)V", available);
}

// Every call the stand-ins received since the last take, one "Class.method(arg,arg)" each, oldest first.
inline std::vector<std::string> takeCalls() {
  std::istringstream text(brio::jni::callStaticString(kScript, "takeCalls", "()Ljava/lang/String;"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

}  // namespace services_test
