// Java calls each export of the service layer; the binder found the test's "Java_..." functions by their JNI names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/jni/java_vm_host.h"
#include "engine/jni/native_binder.h"
#include "engine/jni/static_call.h"
#include "support/log_capture.h"
#include "test_natives.h"

namespace {

using namespace brio::jni;
using jni_test::NativeCalls;

constexpr const char* kExportProbe = "com/verinutils/lib/probe/ExportProbe";
constexpr const char* kNativeNames = "com/verinutils/lib/probe/NativeNames";
const std::string kText = "Gr\u00fc\u00dfe \u4e2d \U0001f600!";  // ExportProbe.TEXT

std::vector<std::string> lines(const std::vector<jni_test::NativeCall>& calls) {
  std::vector<std::string> out;
  for (const auto& call : calls) out.push_back(call.line);
  return out;
}

TEST(JniExports, EveryServiceLayerNativeIsBound) {
  const NativeBinding binding = bindNatives(JavaVmHost::env(), JavaVmHost::serviceClasses());
  EXPECT_EQ(binding.bound, 16);
  EXPECT_TRUE(binding.missing.empty());
}

TEST(JniExports, JavaCallsReachEachExportWithArgumentsIntact) {
  NativeCalls::clear();
  const std::string results = callStaticString(kExportProbe, "callEveryExport", "()Ljava/lang/String;");
  const std::vector<std::string> expected = {
      "initNative()",
      "getNativeInt(int-name,7," + kText + ")",
      "getNativeBool(bool-name,-1," + kText + ")",
      "getNativeString(string-name,3," + kText + ")",
      "callNativeVoid(void-name,-2147483648," + kText + ")",
      "onPlatformPayResult(42,true,false," + kText + ")",
      "responseOfPlatformNotConsumedPurchaseInfos(-3,[{\"productId\":\"gem_\xF0\x9F\x92\x8E\"}])",
      "onPlatformUploadScoreFinished(board \xE2\x9C\x93,9223372036854775807,true)",
      "onPlatformUploadAchievementFinished(achievement,false)",
      "onWriteUserDataFinished(5,true)",
      "onReadUserDataFinished(6,-9223372036854775808," + kText + ")",
      "saveDataSyncIdToPlatformId(sync \xF0\x9F\x98\x80,platform \xC3\xA9)",
      "onLoginStatusChange(true)",
      "readDataSyncIdToPlatformId(" + kText + ")",
      "onLoginResult(true,token \xF0\x9F\x98\x80)",
      "onShareResult(false)",
  };
  EXPECT_EQ(lines(NativeCalls::all()), expected);
  // The values the natives returned, as Java received them.
  EXPECT_EQ(results, "21|true|" + kText + "|string-name|platform:" + kText);
}

TEST(JniExports, NullJavaTextsArriveEmpty) {
  NativeCalls::clear();
  EXPECT_EQ(callStaticString(kExportProbe, "callWithNullTexts", "()Ljava/lang/String;"), "|");
  EXPECT_EQ(lines(NativeCalls::all()), (std::vector<std::string>{"callNativeVoid(,1,)", "getNativeString(,2,)"}));
}

TEST(JniExports, EscapedAndOverloadedNamesAreFoundAndMissingOnesReported) {
  {
    kri_test::LogCapture log;
    EXPECT_EQ(callStaticInt(kNativeNames, "with_underscore", "()I"), 0);  // not bound yet: Java throws, logged
    EXPECT_EQ(log.count({"UnsatisfiedLinkError"}), 1);
  }
  kri_test::LogCapture log;
  const NativeBinding binding = bindNatives(JavaVmHost::env(), {kNativeNames});
  EXPECT_EQ(binding.bound, 3);
  EXPECT_EQ(binding.missing, (std::vector<std::string>{"Java_com_verinutils_lib_probe_NativeNames_nothingHere"}));
  EXPECT_EQ(binding.classesMissingSome, (std::vector<std::string>{kNativeNames}));
  EXPECT_EQ(log.count({"Java_com_verinutils_lib_probe_NativeNames_nothingHere", "nothingHere()V"}), 1);
  EXPECT_EQ(callStaticInt(kNativeNames, "with_underscore", "()I"), 11);
  EXPECT_EQ(callStaticInt(kNativeNames, "overloaded", "(I)I", 5), 105);
  EXPECT_EQ(callStaticInt(kNativeNames, "overloaded", "(Ljava/lang/String;)I", "\xF0\x9F\x98\x80"), 4);
}

TEST(JniExports, UnknownClassIsLoggedAndSkipped) {
  kri_test::LogCapture log;
  const NativeBinding binding = bindNatives(JavaVmHost::env(), {"com/verinutils/lib/NoSuchClass", kNativeNames});
  EXPECT_EQ(binding.bound, 3);
  EXPECT_EQ(log.count({"no class com/verinutils/lib/NoSuchClass"}), 1);
}

}  // namespace
