// The JNI types a header names without using them: JNIEnv, JavaVM, jobject, jclass, jstring, declared as <jni.h>
// declares them for C++, so this header and <jni.h> may be included together in either order. Headers include this;
// the .cpp files that call JNI include <jni.h>. Where only this header is seen, the classes are incomplete: a jstring
// does not convert to a jobject there.
#pragma once

#ifndef __cplusplus
#error "jni_fwd.h declares the C++ forms of the JNI types"
#endif

class _jobject;
class _jclass;
class _jstring;
typedef _jobject* jobject;
typedef _jclass* jclass;
typedef _jstring* jstring;

#if defined(__ANDROID__)
// The NDK's <jni.h>.
struct _JNIEnv;
struct _JavaVM;
typedef _JNIEnv JNIEnv;
typedef _JavaVM JavaVM;
#else
// OpenJDK's <jni.h>.
struct JNIEnv_;
struct JavaVM_;
typedef JNIEnv_ JNIEnv;
typedef JavaVM_ JavaVM;
#endif
