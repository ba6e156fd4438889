// One Java VM per process with the app's Java service layer.
#include "support/jvm_environment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kJvm = brio::test::addJvmEnvironment(KRI_JAVA_CLASSPATH);

}  // namespace
