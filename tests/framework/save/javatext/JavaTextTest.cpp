// Java texts reach native code as their UTF-8 bytes, whatever characters they hold.
#include <gtest/gtest.h>

#include <string>

#include "engine/jni/java_string.h"
#include "engine/jni/java_vm_host.h"
#include "framework/save/DataCoder.h"

namespace {

TEST(JavaText, ConvertsToUtf8AndNullToEmpty) {
  JNIEnv* env = brio::jni::JavaVmHost::env();
  ASSERT_NE(env, nullptr);
  for (const std::string& text :
       {std::string("Bob"), std::string("\xe5\x90\x8d\xe5\xad\x97 \xf0\x9f\x98\x80"), std::string()}) {
    jstring java = brio::jni::newJavaString(env, text);
    ASSERT_NE(java, nullptr);
    EXPECT_EQ(DataCoder::convertJavaStrToCStr(env, java), text);
    env->DeleteLocalRef(java);
  }
  EXPECT_EQ(DataCoder::convertJavaStrToCStr(env, nullptr), "");
}

}  // namespace
