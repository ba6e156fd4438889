// Calls of static Java methods, the way the app reaches its Java service layer: the class and method are looked up by
// name and signature at every call, on the calling thread; C++ arguments are converted, the Java strings made for the
// call are released after it, a pending Java exception is logged and cleared.
//
// Arguments: bool -> Z; integers of up to 32 bits -> I; 64-bit integers -> J; float -> F; double -> D;
// std::string / std::string_view / const char* -> a java.lang.String parameter (also accepted for Object and
// CharSequence). Arguments that do not match the signature, or a helper whose result kind differs from the
// signature's, are refused with a log line and no call.
//
// Every helper answers the type's zero value ("" for texts) when no Java VM runs (logged as "method not found"), when
// the class or method is missing (the same log line), when the call throws, or when it is refused.
// Safe on any thread; a native thread is attached on its first call and detached when it ends.
#pragma once

#include <jni.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace brio::jni {

namespace detail {

// One C++ argument as JNI sees it; `text` views the caller's string for the duration of the call.
struct Argument {
  char kind;  // 'Z', 'I', 'J', 'F', 'D', or 'T' for a text
  jvalue value;
  std::string_view text;
};

// The result of one call; `text` is used for a String result only. The whole union starts cleared: `jvalue{}`
// clears only its first member (one byte), and a refused call must answer 0 in every member.
struct Result {
  Result() { std::memset(&value, 0, sizeof value); }
  jvalue value;
  std::string text;
};

template <typename>
inline constexpr bool kUnsupported = false;

template <typename T>
Argument toArgument(const T& arg) {
  using U = std::decay_t<T>;
  Argument out{};
  if constexpr (std::is_same_v<U, bool>) {
    out.kind = 'Z';
    out.value.z = arg ? JNI_TRUE : JNI_FALSE;
  } else if constexpr (std::is_integral_v<U> && sizeof(U) <= sizeof(jint)) {
    out.kind = 'I';
    out.value.i = static_cast<jint>(arg);
  } else if constexpr (std::is_integral_v<U> && sizeof(U) == sizeof(jlong)) {
    out.kind = 'J';
    out.value.j = static_cast<jlong>(arg);
  } else if constexpr (std::is_same_v<U, float>) {
    out.kind = 'F';
    out.value.f = arg;
  } else if constexpr (std::is_same_v<U, double>) {
    out.kind = 'D';
    out.value.d = arg;
  } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, const char*>) {  // may be null
    out.kind = 'T';
    out.text = arg != nullptr ? std::string_view(arg) : std::string_view();
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    out.kind = 'T';
    out.text = std::string_view(arg);
  } else {
    static_assert(kUnsupported<T>, "no Java form for this argument type");
  }
  return out;
}

// Checks the arguments and result kind ('V', 'Z', 'I', 'J', 'F', 'D' or 'T') against the signature, then calls.
Result callStatic(char resultKind, const char* className, const char* method, const char* signature,
                  const Argument* args, size_t count);

template <typename... Args>
Result call(char resultKind, const char* className, const char* method, const char* signature, const Args&... args) {
  const Argument converted[] = {toArgument(args)..., Argument{}};  // the trailing element keeps the array non-empty
  return callStatic(resultKind, className, method, signature, converted, sizeof...(Args));
}

}  // namespace detail

// className in slash form ("com/verinutils/lib/SDKManager"), signature as JNI writes it ("(ILjava/lang/String;)V").
template <typename... Args>
void callStaticVoid(const char* className, const char* method, const char* signature, const Args&... args) {
  detail::call('V', className, method, signature, args...);
}

template <typename... Args>
bool callStaticBool(const char* className, const char* method, const char* signature, const Args&... args) {
  return detail::call('Z', className, method, signature, args...).value.z == JNI_TRUE;
}

template <typename... Args>
int32_t callStaticInt(const char* className, const char* method, const char* signature, const Args&... args) {
  return detail::call('I', className, method, signature, args...).value.i;
}

template <typename... Args>
int64_t callStaticLong(const char* className, const char* method, const char* signature, const Args&... args) {
  return detail::call('J', className, method, signature, args...).value.j;
}

template <typename... Args>
float callStaticFloat(const char* className, const char* method, const char* signature, const Args&... args) {
  return detail::call('F', className, method, signature, args...).value.f;
}

template <typename... Args>
double callStaticDouble(const char* className, const char* method, const char* signature, const Args&... args) {
  return detail::call('D', className, method, signature, args...).value.d;
}

// The returned Java string as UTF-8 bytes; "" also when Java answers null.
template <typename... Args>
std::string callStaticString(const char* className, const char* method, const char* signature, const Args&... args) {
  return detail::call('T', className, method, signature, args...).text;
}

}  // namespace brio::jni
