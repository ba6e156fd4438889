// The JNI bridge (brio_jni): how native code reaches the app's Java layer and how the Java layer reaches it.
//
// - java_env.h      the process's VM, each thread's JNIEnv (attached on first use, detached at thread end),
//                   exception clearing, LocalRef.
// - java_string.h   UTF-8 <-> Java strings without JNI's modified UTF-8 (4-byte characters survive).
// - static_call.h   callStaticVoid/Bool/Int/Long/Float/Double/String(class, method, signature, args...):
//                   looked up at each call, zero values and a "method not found" line when no VM runs.
// - native_binder.h JNI name mangling and the binding of "Java_..." exports found in the process.
// - java_vm_host.h  the desktop's embedded VM: start, isRunning, env, shutdown.
// - jni_fwd.h       JNIEnv, JavaVM, jobject, jclass, jstring declared for headers that only name them (not
//                   included here; <jni.h> may be included with it).
#pragma once

#include "engine/jni/java_env.h"
#include "engine/jni/java_string.h"
#include "engine/jni/java_vm_host.h"
#include "engine/jni/native_binder.h"
#include "engine/jni/static_call.h"
