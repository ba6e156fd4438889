// The forward declarations alone. nullArguments is defined where <jni.h> is included: this file links only when
// both name the same types (the parameter types are part of the function's linker name).
#include <gtest/gtest.h>

#include "JniForwardTypes.h"
#include "engine/jni/jni_fwd.h"

TEST(JniForward, TypesAreTheOnesJniHDeclares) {
  JNIEnv* env = nullptr;
  JavaVM* vm = nullptr;
  jobject object = nullptr;
  jclass type = nullptr;
  jstring text = nullptr;
  EXPECT_EQ(jni_forward_test::nullArguments(env, vm, object, type, text), 5);
}
