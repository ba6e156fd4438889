// The process's Java VM and each thread's JNI environment: attach on first use, detach when the thread ends.
#pragma once

#include <jni.h>

namespace brio::jni {

// Makes `vm` the VM every call of this module uses; null forgets it (calls then answer zero values). Set by
// JavaVmHost on the desktop; a phone build sets it from its JNI_OnLoad. Any thread.
void setJavaVM(JavaVM* vm);

// The VM set above, or null.
JavaVM* javaVM();

// The calling thread's JNIEnv, or null when no VM is set or attaching fails. A native thread is attached on its first
// call (as a daemon, so a worker that never ends does not hold up VM shutdown) and detached when the thread ends.
// The env is valid on the calling thread only.
JNIEnv* currentEnv();

// When a Java exception is pending: logs it with `what` (e.g. "class.method"), clears it and returns true.
bool clearException(JNIEnv* env, const char* what);

// Owns one JNI local reference and deletes it at scope end (native threads keep local references until they detach,
// so every reference made for a call is released after it).
template <typename T>
class LocalRef {
 public:
  LocalRef(JNIEnv* env, T ref) : m_env(env), m_ref(ref) {}
  ~LocalRef() {
    if (m_ref != nullptr) m_env->DeleteLocalRef(m_ref);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  LocalRef(LocalRef&& other) noexcept : m_env(other.m_env), m_ref(other.m_ref) { other.m_ref = nullptr; }
  LocalRef& operator=(LocalRef&&) = delete;

  T get() const { return m_ref; }
  explicit operator bool() const { return m_ref != nullptr; }

 private:
  JNIEnv* m_env;
  T m_ref;
};

}  // namespace brio::jni
