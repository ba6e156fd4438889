// Named native callbacks for the Java layer: the Java class com.verinutils.lib.PlatformBridge asks the native side
// for an int, a bool or a text, or notifies it, by a callback name with an int and a text. Native services register
// a function per name in the registry of the result kind they answer; a name that is not registered (or was
// registered with an empty function) answers 0, false or "" and runs nothing.
//
// Threads: any thread. The registries are filled when a service starts (before the Java layer uses the names) and
// mostly only read afterwards; m_mutex guards them all (shared for the calls, exclusive for registering and
// removing). A call copies the function out and runs it unlocked on the calling (Java) thread, so a function may
// register or remove names itself; a function that touches engine objects must hand its work to the engine thread.
#pragma once

#include <cstdint>
#include <functional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

class PlatformBridge {
 public:
  using IntCallback = std::function<std::int32_t(int arg, const std::string& text)>;
  using BoolCallback = std::function<bool(int arg, const std::string& text)>;
  using StringCallback = std::function<std::string(int arg, const std::string& text)>;
  using VoidCallback = std::function<void(int arg, const std::string& text)>;

  // Store a copy of the function under the name, replacing the one registered before under it in that registry.
  static void regPlatformGetIntCallback(const std::string& name, const IntCallback& function);
  static void regPlatformGetBoolCallback(const std::string& name, const BoolCallback& function);
  static void regPlatformGetStringCallback(const std::string& name, const StringCallback& function);
  static void regPlatformVoidCallback(const std::string& name, const VoidCallback& function);

  // Remove the name from that registry; nothing when absent.
  static void removePlatformGetIntCallback(const std::string& name);
  static void removePlatformGetBoolCallback(const std::string& name);
  static void removePlatformGetStringCallback(const std::string& name);
  static void removePlatformVoidCallback(const std::string& name);

  // The registered function's answer for (arg, text); 0, false or "" when the name is absent.
  static std::int32_t getNativeInt(const std::string& name, int arg, const std::string& text);
  static bool getNativeBool(const std::string& name, int arg, const std::string& text);
  static std::string getNativeString(const std::string& name, int arg, const std::string& text);
  // Runs the registered function; nothing when the name is absent.
  static void callNativeVoid(const std::string& name, int arg, const std::string& text);

 private:
  static std::shared_mutex m_mutex;
  // Guarded by m_mutex.
  static std::unordered_map<std::string, IntCallback> m_intCallbacks;
  static std::unordered_map<std::string, BoolCallback> m_boolCallbacks;
  static std::unordered_map<std::string, StringCallback> m_stringCallbacks;
  static std::unordered_map<std::string, VoidCallback> m_voidCallbacks;
};
