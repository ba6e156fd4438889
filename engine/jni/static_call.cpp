/*
 * Runs a static Java method for the typed helpers, which hand over a result kind, names, a
 * signature and converted arguments. callStatic first checks the kinds against the parsed
 * signature, then gets the thread's env, looks up class and method, makes the Java strings and
 * calls through invoke. Each failure on the way is logged and ends in a cleared Result, with no
 * Java exception left pending.
 */
#include "engine/jni/static_call.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/jni/java_env.h"
#include "engine/jni/java_string.h"

namespace brio::jni::detail {
namespace {

constexpr const char* kTag = "jni";

// Length of the field descriptor at the start of `text` ("I", "[J", "Ljava/lang/String;"), 0 when there is none.
size_t descriptorLength(std::string_view text) {
  // Array brackets count towards the length: "[[I)V" gives 3. A lone "[" or an empty class name
  // "L;" gives 0.
  size_t i = 0;
  while (i < text.size() && text[i] == '[') ++i;
  if (i >= text.size()) return 0;
  if (text[i] == 'L') {
    const size_t end = text.find(';', i);
    return end == std::string_view::npos || end == i + 1 ? 0 : end + 1;
  }
  // 'V' is not in the list, so void is refused as a parameter or array element; parseSignature
  // allows it separately as a result.
  return std::string_view("ZBCSIJFD").find(text[i]) == std::string_view::npos ? 0 : i + 1;
}

// Views into the parsed text, valid only as long as that text.
struct Signature {
  std::vector<std::string_view> params;
  std::string_view result;
};

// "(I[J)V" gives the params "I" and "[J" and the result "V". On false, out may hold the params
// read so far.
bool parseSignature(std::string_view text, Signature& out) {
  if (text.empty() || text.front() != '(') return false;
  size_t i = 1;
  while (i < text.size() && text[i] != ')') {
    const size_t length = descriptorLength(text.substr(i));
    if (length == 0) return false;
    out.params.push_back(text.substr(i, length));
    i += length;
  }
  if (i >= text.size()) return false;
  out.result = text.substr(i + 1);
  // Comparing with the full size refuses trailing text: for "II" the length is 1, the size 2.
  return out.result == "V" || descriptorLength(out.result) == out.result.size();
}

bool argumentFits(char kind, std::string_view descriptor) {
  if (kind == 'T') {
    return descriptor == "Ljava/lang/String;" || descriptor == "Ljava/lang/Object;" ||
           descriptor == "Ljava/lang/CharSequence;";
  }
  // Exact match with no widening: an 'I' argument does not fit a "J" or "S" parameter, since the
  // callee would read another member of the jvalue union.
  return descriptor.size() == 1 && descriptor[0] == kind;
}

bool resultFits(char kind, std::string_view descriptor) {
  // Stricter than for arguments, because invoke casts the returned object to jstring.
  if (kind == 'T') return descriptor == "Ljava/lang/String;";
  return descriptor.size() == 1 && descriptor[0] == kind;
}

bool signatureFits(char resultKind, const char* signature, const Argument* args, size_t count) {
  Signature parsed;
  if (!parseSignature(signature, parsed) || parsed.params.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!argumentFits(args[i].kind, parsed.params[i])) return false;
  }
  return resultFits(resultKind, parsed.result);
}

// May return with a Java exception pending, which callStatic clears; the value is then
// meaningless.
Result invoke(JNIEnv* env, char resultKind, jclass cls, jmethodID id, const jvalue* values) {
  Result out;
  switch (resultKind) {
    case 'V': env->CallStaticVoidMethodA(cls, id, values); break;
    case 'Z': out.value.z = env->CallStaticBooleanMethodA(cls, id, values); break;
    case 'I': out.value.i = env->CallStaticIntMethodA(cls, id, values); break;
    case 'J': out.value.j = env->CallStaticLongMethodA(cls, id, values); break;
    case 'F': out.value.f = env->CallStaticFloatMethodA(cls, id, values); break;
    case 'D': out.value.d = env->CallStaticDoubleMethodA(cls, id, values); break;
    case 'T': {
      LocalRef<jstring> text(env, static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, values)));
      if (!env->ExceptionCheck()) out.text = toUtf8(env, text.get());
      break;
    }
    default: break;
  }
  return out;
}

void logNotFound(const char* className, const char* method, const char* signature, const char* why) {
  log(LogLevel::Warn, kTag, "method not found: %s.%s%s (%s)", className, method, signature, why);
}

}  // namespace

Result callStatic(char resultKind, const char* className, const char* method, const char* signature,
                  const Argument* args, size_t count) {
  // Checked before the VM is looked for, so a mismatched call is reported as an error even when no
  // VM runs.
  if (!signatureFits(resultKind, signature, args, count)) {
    log(LogLevel::Error, kTag, "call refused: %s.%s%s does not fit the arguments or result given", className, method,
        signature);
    return Result{};
  }
  JNIEnv* env = currentEnv();
  if (env == nullptr) {
    logNotFound(className, method, signature, "no Java VM");
    return Result{};
  }
  LocalRef<jclass> cls(env, env->FindClass(className));
  if (!cls) {
    env->ExceptionClear();
    logNotFound(className, method, signature, "no such class");
    return Result{};
  }
  const jmethodID id = env->GetStaticMethodID(cls.get(), method, signature);
  if (id == nullptr) {
    env->ExceptionClear();
    logNotFound(className, method, signature, "no such static method");
    return Result{};
  }
  // Owns the Java strings until the function returns; values holds only their raw references.
  std::vector<LocalRef<jstring>> texts;
  texts.reserve(count);
  // One element more than needed, so data() points at a real element even for a call without
  // arguments.
  std::vector<jvalue> values(count + 1);
  for (size_t i = 0; i < count; ++i) {
    values[i] = args[i].value;
    if (args[i].kind != 'T') continue;
    texts.emplace_back(env, newJavaString(env, args[i].text));
    values[i].l = texts.back().get();
  }
  const std::string what = std::string(className) + "." + method;
  // Must come before invoke: a Java method may not be called while an exception is pending.
  if (clearException(env, what.c_str())) return Result{};  // a string could not be made
  Result out = invoke(env, resultKind, cls.get(), id, values.data());
  // After a throw, out is discarded for a fresh Result, so the caller gets zero or "".
  if (clearException(env, what.c_str())) return Result{};
  return out;
}

}  // namespace brio::jni::detail
