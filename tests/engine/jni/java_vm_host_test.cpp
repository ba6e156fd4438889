#include "engine/jni/java_vm_host.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/log_capture.h"

namespace {

using brio::jni::JavaVmHost;

TEST(JniVmHost, SecondStartIsRefusedAndTheRunningVmStays) {
  kri_test::LogCapture log;
  brio::jni::JavaVmOptions options;
  options.classPath = KRI_JAVA_TEST_CLASSPATH;
  EXPECT_FALSE(JavaVmHost::start(options));
  EXPECT_EQ(log.count({"already created"}), 1);
  EXPECT_TRUE(JavaVmHost::isRunning());
}

TEST(JniVmHost, EachThreadGetsItsOwnEnv) {
  JNIEnv* const mainEnv = JavaVmHost::env();
  ASSERT_NE(mainEnv, nullptr);
  EXPECT_EQ(JavaVmHost::env(), mainEnv);
  JNIEnv* workerEnv = nullptr;
  JNIEnv* workerEnvAgain = nullptr;
  std::thread worker([&] {
    workerEnv = JavaVmHost::env();
    workerEnvAgain = JavaVmHost::env();
  });
  worker.join();
  EXPECT_NE(workerEnv, nullptr);
  EXPECT_NE(workerEnv, mainEnv);
  EXPECT_EQ(workerEnvAgain, workerEnv);  // attached once, not per call
}

}  // namespace
