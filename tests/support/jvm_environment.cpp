/*
 * Ties the Java VM to GoogleTest's global environment hooks, so that one VM spans the tests of the
 * binary.
 */
#include "support/jvm_environment.h"

#include <utility>

#include "engine/jni/java_vm_host.h"

namespace brio::test {

namespace {

class JvmEnvironment : public ::testing::Environment {
 public:
  explicit JvmEnvironment(std::string classPath) : m_classPath(std::move(classPath)) {}

  void SetUp() override {
    jni::JavaVmOptions options;
    options.classPath = m_classPath;
    options.extraOptions = {"-Xcheck:jni", "-XX:+UseSerialGC"};
    // A fatal failure in a global SetUp makes GoogleTest skip the tests, so none of them runs
    // without a VM.
    ASSERT_TRUE(jni::JavaVmHost::start(options));
  }
  void TearDown() override { jni::JavaVmHost::shutdown(); }

 private:
  std::string m_classPath;
};

}  // namespace

::testing::Environment* addJvmEnvironment(const std::string& classPath) {
  return ::testing::AddGlobalTestEnvironment(new JvmEnvironment(classPath));
}

}  // namespace brio::test
