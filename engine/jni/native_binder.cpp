/*
 * Lists the native methods of Java classes by reflection, finds their exported functions and
 * registers them with the VM. bindNatives loads the reflection ids once and passes them to
 * bindClass, which runs class by class and adds its counts and misses to one NativeBinding. Below
 * it, listNativeMethods, readNativeMethod and descriptorOf rebuild each name and signature, and
 * findExport turns them into symbol names. These reflection helpers leave a Java exception pending
 * and return early; bindClass logs and clears it before going on to the next class.
 */
#include "engine/jni/native_binder.h"

#include <dlfcn.h>

#include <cstdio>

#include "engine/core/log.h"
#include "engine/jni/java_env.h"
#include "engine/jni/java_string.h"

namespace brio::jni {
namespace {

constexpr const char* kTag = "jni";

struct NativeMethod {
  std::string name;
  std::string signature;
};

// Method ids of the reflection calls used to list a class's native methods.
struct Reflection {
  // The three classes are local references, usable only on the thread that loaded them;
  // releaseReflection drops them. The method ids are no references and need no release.
  jclass classClass = nullptr;
  jclass methodClass = nullptr;
  jclass modifierClass = nullptr;
  jmethodID getDeclaredMethods = nullptr;
  jmethodID getName = nullptr;
  jmethodID isPrimitive = nullptr;
  jmethodID isArray = nullptr;
  // Separate from getName above: a method id belongs to the class it was looked up in, so
  // Class.getName cannot be called on a Method.
  jmethodID methodGetName = nullptr;
  jmethodID getModifiers = nullptr;
  jmethodID getParameterTypes = nullptr;
  jmethodID getReturnType = nullptr;
  jmethodID isNative = nullptr;
};

// On false, some classes may already be held in r, so the caller must call releaseReflection in
// that case too.
bool loadReflection(JNIEnv* env, Reflection& r) {
  r.classClass = env->FindClass("java/lang/Class");
  r.methodClass = env->FindClass("java/lang/reflect/Method");
  r.modifierClass = env->FindClass("java/lang/reflect/Modifier");
  if (r.classClass == nullptr || r.methodClass == nullptr || r.modifierClass == nullptr) return false;
  r.getDeclaredMethods = env->GetMethodID(r.classClass, "getDeclaredMethods", "()[Ljava/lang/reflect/Method;");
  r.getName = env->GetMethodID(r.classClass, "getName", "()Ljava/lang/String;");
  r.isPrimitive = env->GetMethodID(r.classClass, "isPrimitive", "()Z");
  r.isArray = env->GetMethodID(r.classClass, "isArray", "()Z");
  r.methodGetName = env->GetMethodID(r.methodClass, "getName", "()Ljava/lang/String;");
  r.getModifiers = env->GetMethodID(r.methodClass, "getModifiers", "()I");
  r.getParameterTypes = env->GetMethodID(r.methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
  r.getReturnType = env->GetMethodID(r.methodClass, "getReturnType", "()Ljava/lang/Class;");
  r.isNative = env->GetStaticMethodID(r.modifierClass, "isNative", "(I)Z");
  return r.getDeclaredMethods && r.getName && r.isPrimitive && r.isArray && r.methodGetName && r.getModifiers &&
         r.getParameterTypes && r.getReturnType && r.isNative;
}

void releaseReflection(JNIEnv* env, const Reflection& r) {
  // Null entries are skipped because a failed loadReflection can leave r partly filled.
  for (jclass cls : {r.classClass, r.methodClass, r.modifierClass}) {
    if (cls != nullptr) env->DeleteLocalRef(cls);
  }
}

char primitiveDescriptor(const std::string& name) {
  static const struct {
    const char* name;
    char descriptor;
  } kPrimitives[] = {{"boolean", 'Z'}, {"byte", 'B'},  {"char", 'C'},   {"short", 'S'}, {"int", 'I'},
                     {"long", 'J'},    {"float", 'F'}, {"double", 'D'}, {"void", 'V'}};
  for (const auto& primitive : kPrimitives) {
    if (name == primitive.name) return primitive.descriptor;
  }
  return '?';
}

// The JNI descriptor of a java.lang.Class: "I", "[Ljava/lang/String;", "Ljava/lang/String;"; "" when Java throws
// (the exception stays pending for the caller).
std::string descriptorOf(JNIEnv* env, const Reflection& r, jobject type) {
  // Class.getName answers "int", "java.lang.String" or "[Ljava.lang.String;". The first becomes
  // "I" through the table, the second gets slashes and an L...; wrapping, the third only slashes.
  LocalRef<jstring> nameRef(env, static_cast<jstring>(env->CallObjectMethod(type, r.getName)));
  if (env->ExceptionCheck()) return std::string();
  std::string name = toUtf8(env, nameRef.get());
  const bool primitive = env->CallBooleanMethod(type, r.isPrimitive);
  if (env->ExceptionCheck()) return std::string();
  // Must come before the wrapping below, which would turn "int" into "Lint;".
  if (primitive) return std::string(1, primitiveDescriptor(name));
  for (char& c : name) {
    if (c == '.') c = '/';
  }
  const bool array = env->CallBooleanMethod(type, r.isArray);
  if (env->ExceptionCheck()) return std::string();
  return array ? name : "L" + name + ";";  // arrays are named in descriptor form already
}

// Fills `out` when `method` is native; false when it is not or Java throws (the exception stays pending).
bool readNativeMethod(JNIEnv* env, const Reflection& r, jobject method, NativeMethod& out) {
  // For a method declared as native int f(String s, long[] a), out ends as name "f" and signature
  // "(Ljava/lang/String;[J)I". On false, out may be half filled and must be dropped.
  const jint modifiers = env->CallIntMethod(method, r.getModifiers);
  if (env->ExceptionCheck()) return false;
  const bool native = env->CallStaticBooleanMethod(r.modifierClass, r.isNative, modifiers);
  if (env->ExceptionCheck() || !native) return false;
  LocalRef<jstring> name(env, static_cast<jstring>(env->CallObjectMethod(method, r.methodGetName)));
  if (env->ExceptionCheck()) return false;
  out.name = toUtf8(env, name.get());
  LocalRef<jobjectArray> params(env, static_cast<jobjectArray>(env->CallObjectMethod(method, r.getParameterTypes)));
  if (env->ExceptionCheck()) return false;
  out.signature = "(";
  const jsize count = params ? env->GetArrayLength(params.get()) : 0;
  // descriptorOf answers "" on an exception, so the loop stops there and the check below rejects
  // the signature that lacks a parameter.
  for (jsize i = 0; i < count && !env->ExceptionCheck(); ++i) {
    LocalRef<jobject> type(env, env->GetObjectArrayElement(params.get(), i));
    out.signature += descriptorOf(env, r, type.get());
  }
  if (env->ExceptionCheck()) return false;
  LocalRef<jobject> result(env, env->CallObjectMethod(method, r.getReturnType));
  if (env->ExceptionCheck()) return false;
  out.signature += ")" + descriptorOf(env, r, result.get());
  return !env->ExceptionCheck();
}

// getDeclaredMethods includes private methods but no inherited ones, so natives of a superclass
// are bound only when that class is listed itself. An empty answer can mean no natives or an
// exception; the caller tells them apart by the pending exception.
std::vector<NativeMethod> listNativeMethods(JNIEnv* env, const Reflection& r, jclass cls) {
  std::vector<NativeMethod> natives;
  LocalRef<jobjectArray> methods(env, static_cast<jobjectArray>(env->CallObjectMethod(cls, r.getDeclaredMethods)));
  if (env->ExceptionCheck() || !methods) return natives;
  const jsize count = env->GetArrayLength(methods.get());
  for (jsize i = 0; i < count; ++i) {
    LocalRef<jobject> method(env, env->GetObjectArrayElement(methods.get(), i));
    NativeMethod native;
    if (readNativeMethod(env, r, method.get(), native)) natives.push_back(std::move(native));
    if (env->ExceptionCheck()) break;  // the caller logs and clears it
  }
  return natives;
}

// For class "a/B", method "f" and signature "(I[J)V" this tries "Java_a_B_f" first, then
// "Java_a_B_f__I_3J". Null when neither symbol is found.
void* findExport(const std::string& className, const NativeMethod& method) {
  void* function = dlsym(RTLD_DEFAULT, jniShortName(className, method.name).c_str());
  if (function == nullptr)
    function = dlsym(RTLD_DEFAULT, jniLongName(className, method.name, method.signature).c_str());
  return function;
}

void bindClass(JNIEnv* env, const Reflection& r, const std::string& className, NativeBinding& binding) {
  LocalRef<jclass> cls(env, env->FindClass(className.c_str()));
  if (!cls) {
    // The failed FindClass left an exception pending, and the next class's JNI calls must not
    // start with it.
    env->ExceptionClear();
    log(LogLevel::Warn, kTag, "natives not bound: no class %s", className.c_str());
    return;
  }
  const std::vector<NativeMethod> natives = listNativeMethods(env, r, cls.get());
  // When listing threw, the whole class is given up, including methods already read; nothing is
  // added to binding.
  if (clearException(env, className.c_str())) return;
  std::vector<JNINativeMethod> found;
  for (const NativeMethod& method : natives) {
    void* function = findExport(className, method);
    if (function == nullptr) {
      // The short name is recorded for overloads too, so two overloads without a function put the
      // same entry here twice.
      binding.missing.push_back(jniShortName(className, method.name));
      // Methods of one class come in a row, so comparing with the last entry is enough: three
      // misses in one class add three names to missing but one class here.
      if (binding.classesMissingSome.empty() || binding.classesMissingSome.back() != className) {
        binding.classesMissingSome.push_back(className);
      }
      log(LogLevel::Debug, kTag, "no native function %s for %s.%s%s", binding.missing.back().c_str(), className.c_str(),
          method.name.c_str(), method.signature.c_str());
      continue;
    }
    // The entry borrows the characters of the strings in natives, which must therefore stay alive
    // and unchanged until RegisterNatives returns.
    found.push_back({const_cast<char*>(method.name.c_str()), const_cast<char*>(method.signature.c_str()), function});
  }
  if (found.empty()) return;
  // On failure none of the class's methods count as bound, and they are not added to missing
  // either, as their functions were found.
  if (env->RegisterNatives(cls.get(), found.data(), static_cast<jint>(found.size())) != JNI_OK) {
    clearException(env, className.c_str());
    log(LogLevel::Error, kTag, "registering the natives of %s failed", className.c_str());
    return;
  }
  binding.bound += static_cast<int>(found.size());
  log(LogLevel::Debug, kTag, "bound %zu native methods of %s", found.size(), className.c_str());
}

}  // namespace

std::string mangleJniName(std::string_view name) {
  std::string out;
  // Works on UTF-16 units, so a character beyond U+FFFF becomes two escapes: U+1F600 gives
  // "_0d83d_0de00". A '.' is escaped as well, which is why class names must come in slash form.
  // Example: "my_app/Main$1" becomes "my_1app_Main_000241".
  for (const char16_t unit : utf8ToUtf16(name)) {
    if ((unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9')) {
      out.push_back(static_cast<char>(unit));
    } else if (unit == '/') {
      out += "_";
    } else if (unit == '_') {
      out += "_1";
    } else if (unit == ';') {
      out += "_2";
    } else if (unit == '[') {
      out += "_3";
    } else {
      // A unit has at most four hex digits, so "_0", the digits and the end mark take 7 of the 8
      // bytes.
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "_0%04x", static_cast<unsigned>(unit));
      out += escaped;
    }
  }
  return out;
}

std::string jniShortName(std::string_view className, std::string_view method) {
  // The joining "_" stays distinct from underscores in the names, which become "_1": "a_b" with
  // "c" gives "Java_a_1b_c", "a" with "b_c" gives "Java_a_b_1c".
  return "Java_" + mangleJniName(className) + "_" + mangleJniName(method);
}

std::string jniLongName(std::string_view className, std::string_view method, std::string_view signature) {
  const size_t open = signature.find('(');
  const size_t close = signature.find(')');
  // Only the text between the parentheses counts, as Java overloads cannot differ by result alone:
  // "(ILjava/lang/String;)V" adds "__ILjava_lang_String_2". Empty or unreadable parameters add
  // just "__".
  const std::string_view params = open == std::string_view::npos || close == std::string_view::npos || close < open
                                      ? std::string_view()
                                      : signature.substr(open + 1, close - open - 1);
  return jniShortName(className, method) + "__" + mangleJniName(params);
}

NativeBinding bindNatives(JNIEnv* env, const std::vector<std::string>& classNames) {
  NativeBinding binding;
  Reflection reflection;
  if (!loadReflection(env, reflection)) {
    clearException(env, "java.lang.reflect");
    releaseReflection(env, reflection);
    log(LogLevel::Error, kTag, "natives not bound: reflection is not available");
    return binding;
  }
  // The classes share one set of reflection ids; a class that fails is left behind and the loop
  // continues.
  for (const std::string& className : classNames) bindClass(env, reflection, className, binding);
  releaseReflection(env, reflection);
  return binding;
}

}  // namespace brio::jni
