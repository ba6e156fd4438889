/*
 * Lets Java call C++ functions by name. Four static tables, one for each return kind, map a name
 * to a callback; the exported JNI functions turn their Java strings into C++ ones, pass them to
 * the matching PlatformBridge method and hand its answer back. A name is looked up only in the
 * table of its own kind, so one name may stand in several tables with different callbacks.
 */
#include "framework/PlatformBridge.h"

#include <jni.h>

#include "engine/jni/java_string.h"
#include "framework/DataCoder.h"

// The maps are built during static initialisation, whose order across source files is not fixed,
// so callbacks belong in code that runs after it.
std::unordered_map<std::string, PlatformBridge::IntCallback> PlatformBridge::m_intCallbacks;
std::unordered_map<std::string, PlatformBridge::BoolCallback> PlatformBridge::m_boolCallbacks;
std::unordered_map<std::string, PlatformBridge::StringCallback> PlatformBridge::m_stringCallbacks;
std::unordered_map<std::string, PlatformBridge::VoidCallback> PlatformBridge::m_voidCallbacks;

namespace {

// An empty function is not stored: its name then counts as absent and answers the default of its kind.
template <typename Function>
void registerIn(std::unordered_map<std::string, Function>& registry, const std::string& name,
                const Function& function) {
  if (function) {
    // Registering a name a second time replaces its earlier callback.
    registry[name] = function;
  } else {
    registry.erase(name);
  }
}

// The result points into the map, not to a copy, so it holds only until that entry is erased.
template <typename Function>
const Function* find(const std::unordered_map<std::string, Function>& registry, const std::string& name) {
  const auto found = registry.find(name);
  return found == registry.end() ? nullptr : &found->second;
}

}  // namespace

// Passing an empty function here has the same effect as the matching remove method; this goes for
// the other three kinds too.
void PlatformBridge::regPlatformGetIntCallback(const std::string& name, const IntCallback& function) {
  registerIn(m_intCallbacks, name, function);
}

void PlatformBridge::regPlatformGetBoolCallback(const std::string& name, const BoolCallback& function) {
  registerIn(m_boolCallbacks, name, function);
}

void PlatformBridge::regPlatformGetStringCallback(const std::string& name, const StringCallback& function) {
  registerIn(m_stringCallbacks, name, function);
}

void PlatformBridge::regPlatformVoidCallback(const std::string& name, const VoidCallback& function) {
  registerIn(m_voidCallbacks, name, function);
}

// Erasing a name that was not registered does nothing, so removal may be repeated.
void PlatformBridge::removePlatformGetIntCallback(const std::string& name) { m_intCallbacks.erase(name); }
void PlatformBridge::removePlatformGetBoolCallback(const std::string& name) { m_boolCallbacks.erase(name); }
void PlatformBridge::removePlatformGetStringCallback(const std::string& name) { m_stringCallbacks.erase(name); }
void PlatformBridge::removePlatformVoidCallback(const std::string& name) { m_voidCallbacks.erase(name); }

// An unknown name answers 0, which the caller cannot tell from a callback that returned 0.
std::int32_t PlatformBridge::getNativeInt(const std::string& name, int arg, const std::string& text) {
  const IntCallback* function = find(m_intCallbacks, name);
  return function != nullptr ? (*function)(arg, text) : 0;
}

bool PlatformBridge::getNativeBool(const std::string& name, int arg, const std::string& text) {
  const BoolCallback* function = find(m_boolCallbacks, name);
  // The && stops at a null pointer, so an unknown name answers false without a call.
  return function != nullptr && (*function)(arg, text);
}

std::string PlatformBridge::getNativeString(const std::string& name, int arg, const std::string& text) {
  const StringCallback* function = find(m_stringCallbacks, name);
  // An unknown name gives an empty string.
  return function != nullptr ? (*function)(arg, text) : std::string();
}

void PlatformBridge::callNativeVoid(const std::string& name, int arg, const std::string& text) {
  const VoidCallback* function = find(m_voidCallbacks, name);
  if (function != nullptr) (*function)(arg, text);
}

// The native methods of com.verinutils.lib.PlatformBridge, found by name when the Java class is bound.
extern "C" {

// JNI finds this function by a name built from the Java package, class and method, so renaming any
// of them on one side breaks the link. The jclass parameter belongs to a static Java method.
JNIEXPORT jint JNICALL Java_com_verinutils_lib_PlatformBridge_getNativeInt(JNIEnv* env, jclass, jstring name,
                                                                           jint arg, jstring text) {
  // Both strings are converted before the lookup, so callbacks get plain C++ strings and need no
  // JNIEnv.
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
  // The answer is held in a local string until the Java string has been made from it.
  const std::string answer = PlatformBridge::getNativeString(DataCoder::convertJavaStrToCStr(env, name), arg,
                                                             DataCoder::convertJavaStrToCStr(env, text));
  return brio::jni::newJavaString(env, answer);
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_PlatformBridge_callNativeVoid(JNIEnv* env, jclass, jstring name,
                                                                             jint arg, jstring text) {
  PlatformBridge::callNativeVoid(DataCoder::convertJavaStrToCStr(env, name), arg,
                                 DataCoder::convertJavaStrToCStr(env, text));
}

}  // extern "C"
