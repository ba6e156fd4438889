// Compiled into each test binary that links kri_test_jvm_started: the binary's one Java VM, on the class path of
// the Java tests (the app's jar and the probe classes) when it links kri_java_test_classpath, else on the app's jar.
#include "support/jvm_environment.h"

#if defined(KRI_JAVA_TEST_CLASSPATH)
#define KRI_TEST_JVM_CLASSPATH KRI_JAVA_TEST_CLASSPATH
#elif defined(KRI_JAVA_CLASSPATH)
#define KRI_TEST_JVM_CLASSPATH KRI_JAVA_CLASSPATH
#else
#error "a binary that links kri_test_jvm_started links kri_java_classpath or kri_java_test_classpath too"
#endif

namespace {

[[maybe_unused]] ::testing::Environment* const kJvm = brio::test::addJvmEnvironment(KRI_TEST_JVM_CLASSPATH);

}  // namespace
