// <jni.h> first, then the forward declarations: both at once, in this order.
#include <jni.h>

#include "JniForwardTypes.h"
#include "engine/jni/jni_fwd.h"

namespace jni_forward_test {

int nullArguments(JNIEnv* env, JavaVM* vm, jobject object, jclass type, jstring text) {
  return (env == nullptr) + (vm == nullptr) + (object == nullptr) + (type == nullptr) + (text == nullptr);
}

}  // namespace jni_forward_test
