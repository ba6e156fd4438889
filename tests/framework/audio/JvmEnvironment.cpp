// One Java VM per process with the app's Java layer (its track player stand-in records every call).
#include <gtest/gtest.h>

#include "engine/jni/java_vm_host.h"

namespace {

class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    brio::jni::JavaVmOptions options;
    options.classPath = KRI_JAVA_CLASSPATH;
    options.extraOptions = {"-Xcheck:jni", "-XX:+UseSerialGC"};
    ASSERT_TRUE(brio::jni::JavaVmHost::start(options));
  }
  void TearDown() override { brio::jni::JavaVmHost::shutdown(); }
};

[[maybe_unused]] ::testing::Environment* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

}  // namespace
