#include "engine/jni/java_env.h"

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/jni/java_string.h"

namespace brio::jni {
namespace {

constexpr const char* kTag = "jni";

std::atomic<JavaVM*> g_vm{nullptr};
// Raised at every setJavaVM, so a thread attached to an earlier VM never detaches from a later one.
std::atomic<uint64_t> g_vmGeneration{0};

// One per thread: remembers that this module attached the thread, and detaches it when the thread ends.
struct ThreadAttachment {
  JavaVM* vm = nullptr;
  uint64_t generation = 0;

  ~ThreadAttachment() {
    if (vm != nullptr && vm == g_vm.load() && generation == g_vmGeneration.load()) vm->DetachCurrentThread();
  }
};

thread_local ThreadAttachment t_attachment;

std::string describeThrowable(JNIEnv* env, jthrowable error) {
  LocalRef<jclass> objectClass(env, env->FindClass("java/lang/Object"));
  if (!objectClass) return "unknown exception";
  const jmethodID toString = env->GetMethodID(objectClass.get(), "toString", "()Ljava/lang/String;");
  if (toString == nullptr) return "unknown exception";
  LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(error, toString)));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return "unknown exception";
  }
  return toUtf8(env, text.get());
}

}  // namespace

void setJavaVM(JavaVM* vm) {
  g_vmGeneration.fetch_add(1);
  g_vm.store(vm);
}

JavaVM* javaVM() { return g_vm.load(); }

JNIEnv* currentEnv() {
  JavaVM* vm = g_vm.load();
  if (vm == nullptr) return nullptr;
  JNIEnv* env = nullptr;
  const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (state == JNI_OK) return env;
  if (state != JNI_EDETACHED) return nullptr;
  if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
    log(LogLevel::Error, kTag, "attaching a native thread to the Java VM failed");
    return nullptr;
  }
  t_attachment.vm = vm;
  t_attachment.generation = g_vmGeneration.load();
  return env;
}

bool clearException(JNIEnv* env, const char* what) {
  if (!env->ExceptionCheck()) return false;
  LocalRef<jthrowable> error(env, env->ExceptionOccurred());
  env->ExceptionClear();
  log(LogLevel::Error, kTag, "exception in %s: %s", what, describeThrowable(env, error.get()).c_str());
  return true;
}

}  // namespace brio::jni
