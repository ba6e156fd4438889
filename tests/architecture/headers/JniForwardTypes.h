// A function over the forward-declared JNI types, defined in a file that includes <jni.h>.
#pragma once

#include "engine/jni/jni_fwd.h"

namespace jni_forward_test {

// How many of the arguments are null.
int nullArguments(JNIEnv* env, JavaVM* vm, jobject object, jclass type, jstring text);

}  // namespace jni_forward_test
