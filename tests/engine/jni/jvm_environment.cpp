// One Java VM per process, on the app's jar and the Java test classes.
#include "support/jvm_environment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kJvm = brio::test::addJvmEnvironment(KRI_JAVA_TEST_CLASSPATH);

}  // namespace
