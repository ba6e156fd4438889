/*
 * Answers Java calls by looking a native function up by name and running it. An exported JNI
 * method turns its Java strings into std::string and calls the matching static method, which
 * fetches the function through find, runs it and gives the result back to be turned into a Java
 * value. Registering, removing and looking up go through three shared templates, so the four
 * registries follow the same locking rules. The lock covers only the map access, never the run of
 * a registered function.
 */
#include "framework/platform/PlatformBridge.h"

#include <jni.h>

#include "engine/jni/java_string.h"
#include "framework/save/DataCoder.h"

std::shared_mutex PlatformBridge::m_mutex;
// The registries are separate name spaces: a name registered only in m_boolCallbacks is unknown to
// getNativeInt, which then answers 0.
std::unordered_map<std::string, PlatformBridge::IntCallback> PlatformBridge::m_intCallbacks;
std::unordered_map<std::string, PlatformBridge::BoolCallback> PlatformBridge::m_boolCallbacks;
std::unordered_map<std::string, PlatformBridge::StringCallback> PlatformBridge::m_stringCallbacks;
std::unordered_map<std::string, PlatformBridge::VoidCallback> PlatformBridge::m_voidCallbacks;

namespace {

// An empty function is not stored: its name then counts as absent and answers the default of its kind.
template <typename Function>
void registerIn(std::shared_mutex& mutex, std::unordered_map<std::string, Function>& registry, const std::string& name,
                const Function& function) {
  std::unique_lock<std::shared_mutex> lock(mutex);
  if (function) {
    // A replaced function is destroyed while the exclusive lock is held, as is an erased one, so
    // the destructor of anything it captured must not call back into PlatformBridge.
    registry[name] = function;
  } else {
    registry.erase(name);
  }
}

// A call that copied the function out before the removal may still be running it afterwards, so
// what the function captured must not be torn down on the strength of the removal alone.
template <typename Function>
void removeFrom(std::shared_mutex& mutex, std::unordered_map<std::string, Function>& registry,
                const std::string& name) {
  std::unique_lock<std::shared_mutex> lock(mutex);
  registry.erase(name);
}

// A copy of the registered function, empty when the name is absent.
template <typename Function>
Function find(std::shared_mutex& mutex, const std::unordered_map<std::string, Function>& registry,
              const std::string& name) {
  std::shared_lock<std::shared_mutex> lock(mutex);
  const auto found = registry.find(name);
  // The return value is built before the lock is released, so the copy cannot race with registerIn
  // or removeFrom. A reference into the map would outlive the lock and could dangle after an
  // erase.
  return found == registry.end() ? Function() : found->second;
}

}  // namespace

void PlatformBridge::regPlatformGetIntCallback(const std::string& name, const IntCallback& function) {
  registerIn(m_mutex, m_intCallbacks, name, function);
}

void PlatformBridge::regPlatformGetBoolCallback(const std::string& name, const BoolCallback& function) {
  registerIn(m_mutex, m_boolCallbacks, name, function);
}

void PlatformBridge::regPlatformGetStringCallback(const std::string& name, const StringCallback& function) {
  registerIn(m_mutex, m_stringCallbacks, name, function);
}

void PlatformBridge::regPlatformVoidCallback(const std::string& name, const VoidCallback& function) {
  registerIn(m_mutex, m_voidCallbacks, name, function);
}

void PlatformBridge::removePlatformGetIntCallback(const std::string& name) {
  removeFrom(m_mutex, m_intCallbacks, name);
}

void PlatformBridge::removePlatformGetBoolCallback(const std::string& name) {
  removeFrom(m_mutex, m_boolCallbacks, name);
}

void PlatformBridge::removePlatformGetStringCallback(const std::string& name) {
  removeFrom(m_mutex, m_stringCallbacks, name);
}

void PlatformBridge::removePlatformVoidCallback(const std::string& name) { removeFrom(m_mutex, m_voidCallbacks, name); }

std::int32_t PlatformBridge::getNativeInt(const std::string& name, int arg, const std::string& text) {
  const IntCallback function = find(m_mutex, m_intCallbacks, name);
  return function ? function(arg, text) : 0;
}

bool PlatformBridge::getNativeBool(const std::string& name, int arg, const std::string& text) {
  const BoolCallback function = find(m_mutex, m_boolCallbacks, name);
  // The && both guards against calling an empty std::function, which would throw
  // std::bad_function_call, and supplies false for an absent name.
  return function && function(arg, text);
}

std::string PlatformBridge::getNativeString(const std::string& name, int arg, const std::string& text) {
  const StringCallback function = find(m_mutex, m_stringCallbacks, name);
  return function ? function(arg, text) : std::string();
}

void PlatformBridge::callNativeVoid(const std::string& name, int arg, const std::string& text) {
  const VoidCallback function = find(m_mutex, m_voidCallbacks, name);
  if (function) function(arg, text);
}

// The native methods of com.verinutils.lib.PlatformBridge, found by name when the Java class is bound.
extern "C" {

// jint is a 32-bit signed integer, like std::int32_t, so the answer passes to Java unchanged.
JNIEXPORT jint JNICALL Java_com_verinutils_lib_PlatformBridge_getNativeInt(JNIEnv* env, jclass, jstring name, jint arg,
                                                                           jstring text) {
  return PlatformBridge::getNativeInt(DataCoder::convertJavaStrToCStr(env, name), arg,
                                      DataCoder::convertJavaStrToCStr(env, text));
}

JNIEXPORT jboolean JNICALL Java_com_verinutils_lib_PlatformBridge_getNativeBool(JNIEnv* env, jclass, jstring name,
                                                                                jint arg, jstring text) {
  const bool answer = PlatformBridge::getNativeBool(DataCoder::convertJavaStrToCStr(env, name), arg,
                                                    DataCoder::convertJavaStrToCStr(env, text));
  return answer ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_com_verinutils_lib_PlatformBridge_getNativeString(JNIEnv* env, jclass, jstring name,
                                                                                 jint arg, jstring text) {
  const std::string answer = PlatformBridge::getNativeString(DataCoder::convertJavaStrToCStr(env, name), arg,
                                                             DataCoder::convertJavaStrToCStr(env, text));
  // The Java string is made with the calling thread's own env, because a JNIEnv is valid only on
  // the thread it belongs to.
  return brio::jni::newJavaString(env, answer);
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_PlatformBridge_callNativeVoid(JNIEnv* env, jclass, jstring name,
                                                                             jint arg, jstring text) {
  PlatformBridge::callNativeVoid(DataCoder::convertJavaStrToCStr(env, name), arg,
                                 DataCoder::convertJavaStrToCStr(env, text));
}

}  // extern "C"
