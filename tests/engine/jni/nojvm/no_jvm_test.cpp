// Without a running Java VM every call answers its type's zero value and logs "method not found", so logic that
// reaches Java can be tested without one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/jni/java_env.h"
#include "engine/jni/java_vm_host.h"
#include "engine/jni/static_call.h"
#include "support/log_capture.h"

namespace {

using namespace brio::jni;

// A void call has no answer to check: it passes by returning.
template <typename... Args>
std::function<bool()> voidCall(const char* className, const char* method, const char* signature, Args... args) {
  return [=] {
    callStaticVoid(className, method, signature, args...);
    return true;
  };
}

TEST(JniWithoutVm, HostReportsNothingRunning) {
  EXPECT_FALSE(JavaVmHost::isRunning());
  EXPECT_EQ(JavaVmHost::env(), nullptr);
  EXPECT_EQ(currentEnv(), nullptr);
}

TEST(JniWithoutVm, EveryCallAnswersZeroAndLogsMethodNotFound) {
  const char* const kSdk = "com/verinutils/lib/SDKManager";
  struct Case {
    const char* method;
    std::function<bool()> answersZero;
  };
  const std::vector<Case> cases = {
      {"removeSplash", voidCall(kSdk, "removeSplash", "()V")},
      {"getNetworkState", [&] { return !callStaticBool(kSdk, "getNetworkState", "()Z"); }},
      {"getVersionCode", [&] { return callStaticInt(kSdk, "getVersionCode", "()I") == 0; }},
      {"getLong", [&] { return callStaticLong(kSdk, "getLong", "(J)J", int64_t{5}) == 0; }},
      {"getFloat", [&] { return callStaticFloat(kSdk, "getFloat", "(F)F", 2.5f) == 0.0f; }},
      {"getDouble", [&] { return callStaticDouble(kSdk, "getDouble", "(D)D", 2.5) == 0.0; }},
      {"getVersionName", [&] { return callStaticString(kSdk, "getVersionName", "()Ljava/lang/String;").empty(); }},
      {"goAppStore", voidCall(kSdk, "goAppStore", "(Ljava/lang/String;)V", "page")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    kri_test::LogCapture log;
    EXPECT_TRUE(c.answersZero());
    EXPECT_EQ(log.count({"method not found", kSdk, c.method}), 1);
  }
}

TEST(JniWithoutVm, FailedStartIsLoggedAndLeavesCallsAnsweringZero) {
  // A VM can still be created once here; a bad option makes creation fail and leaves the calls in zero mode.
  kri_test::LogCapture log;
  JavaVmOptions options;
  options.extraOptions = {"-XX:+NoSuchVmOptionForKri"};
  EXPECT_FALSE(JavaVmHost::start(options));
  EXPECT_FALSE(JavaVmHost::isRunning());
  EXPECT_EQ(log.count({"creating the Java VM failed"}), 1);
  EXPECT_FALSE(JavaVmHost::start(JavaVmOptions{}));  // one attempt per process
  EXPECT_EQ(callStaticInt("java/lang/Integer", "sum", "(II)I", 1, 2), 0);
}

}  // namespace
