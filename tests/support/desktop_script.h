// The desktop stand-ins of the phone's services (the app's Java class DesktopScript): their settings and the calls
// they received. Header-only: a binary that includes it links brio_jni and starts a Java VM on the app's jar.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "engine/jni/static_call.h"

namespace kri_test {

constexpr const char* kDesktopScript = "com/verinutils/lib/DesktopScript";

// Every setting and one-shot switch of the stand-ins back to its default, the recorded calls forgotten.
inline void resetScript() { brio::jni::callStaticVoid(kDesktopScript, "reset", "()V"); }

// Calls the script's setter method with text (setLanguage, setCountry, ...).
inline void scriptText(const char* method, const std::string& text) {
  brio::jni::callStaticVoid(kDesktopScript, method, "(Ljava/lang/String;)V", text);
}

inline void setNetworkAvailable(bool available) {
  brio::jni::callStaticVoid(kDesktopScript, "setNetworkAvailable", "(Z)V", available);
}

// Every call the stand-ins received since the last take, one "Class.method(arg,arg)" each, oldest first.
inline std::vector<std::string> takeCalls() {
  std::istringstream text(brio::jni::callStaticString(kDesktopScript, "takeCalls", "()Ljava/lang/String;"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

}  // namespace kri_test
