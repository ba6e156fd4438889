// Binds the native methods of Java classes to the process's exported "Java_..." functions, the way Android finds them
// by name: each native method is listed by reflection, its JNI name is looked up with dlsym in the running process and
// the functions found are registered with RegisterNatives. An executable holds such exports only when they are in its
// dynamic symbol table (linking brio_jni adds "Java_*" to it) and when their object files are linked at all.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

namespace brio::jni {

// JNI name escaping: letters and digits stay, '/' -> '_', '_' -> "_1", ';' -> "_2", '[' -> "_3", any other character
// -> "_0xxxx" (its UTF-16 units in lowercase hex). `name` is UTF-8.
std::string mangleJniName(std::string_view name);

// "Java_" + mangled class (slash form) + "_" + mangled method: the name of a method that is not overloaded.
std::string jniShortName(std::string_view className, std::string_view method);

// The short name + "__" + the mangled parameter descriptors of `signature`: the name of an overloaded method.
std::string jniLongName(std::string_view className, std::string_view method, std::string_view signature);

struct NativeBinding {
  int bound = 0;                                // native methods registered
  std::vector<std::string> missing;             // JNI short names of native methods without an exported function
  std::vector<std::string> classesMissingSome;  // classes (slash form) with at least one of those, in binding order
};

// For each class (slash form): lists its declared native methods, looks up the short name and then the long name in
// the process, and registers what is found. Missing classes are logged, missing functions only at debug level (a
// service whose native side is not there yet); neither is fatal. The calling thread's env; the classes are found
// through its class loader.
NativeBinding bindNatives(JNIEnv* env, const std::vector<std::string>& classNames);

}  // namespace brio::jni
