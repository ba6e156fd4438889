// The named native callbacks as the Java class PlatformBridge reaches them: each of its four native methods finds
// the function registered under the name in the registry of its kind.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/jni/static_call.h"
#include "framework/platform/PlatformBridge.h"

namespace {

// JNI names a class with slashes instead of dots. The four helpers below share this constant, so
// the class path stands in one place.
constexpr const char* kBridge = "com/verinutils/lib/PlatformBridge";

// JNI looks a static method up by name and descriptor together, so the descriptor has to match the
// Java declaration exactly: (String, int, String) returning int here. The call goes from C++ into
// Java and back into the C++ registry, so the answer covers the whole round trip.
int javaInt(const std::string& name, int arg, const std::string& text) {
  return brio::jni::callStaticInt(kBridge, "getNativeInt", "(Ljava/lang/String;ILjava/lang/String;)I", name, arg, text);
}

bool javaBool(const std::string& name, int arg, const std::string& text) {
  return brio::jni::callStaticBool(kBridge, "getNativeBool", "(Ljava/lang/String;ILjava/lang/String;)Z", name, arg,
                                   text);
}

std::string javaString(const std::string& name, int arg, const std::string& text) {
  return brio::jni::callStaticString(kBridge, "getNativeString",
                                     "(Ljava/lang/String;ILjava/lang/String;)Ljava/lang/String;", name, arg, text);
}

void javaVoid(const std::string& name, int arg, const std::string& text) {
  brio::jni::callStaticVoid(kBridge, "callNativeVoid", "(Ljava/lang/String;ILjava/lang/String;)V", name, arg, text);
}

class PlatformBridgeTest : public testing::Test {
 protected:
  // The registries are reached through static functions and outlive a test, while several
  // callbacks capture locals of the test body by reference. Both names are therefore removed from
  // all four kinds, registered or not. A test that uses a further name has to add it to this list.
  void TearDown() override {
    for (const char* name : {"n", "other"}) {
      PlatformBridge::removePlatformGetIntCallback(name);
      PlatformBridge::removePlatformGetBoolCallback(name);
      PlatformBridge::removePlatformGetStringCallback(name);
      PlatformBridge::removePlatformVoidCallback(name);
    }
  }
};

TEST_F(PlatformBridgeTest, EachKindAnswersFromItsOwnRegistry) {
  int voidArg = 0;
  std::string voidText;
  // All four kinds use the same name "n", so an answer from the wrong registry would show. For (4,
  // "abc") this one gives 4 * 10 + 3 = 43, which depends on both arguments.
  PlatformBridge::regPlatformGetIntCallback(
      "n", [](int arg, const std::string& text) { return arg * 10 + static_cast<int>(text.size()); });
  PlatformBridge::regPlatformGetBoolCallback("n", [](int arg, const std::string&) { return arg > 0; });
  PlatformBridge::regPlatformGetStringCallback(
      "n", [](int arg, const std::string& text) { return text + "/" + std::to_string(arg); });
  // Captures the two locals by reference, so it may only be called while this test body runs.
  PlatformBridge::regPlatformVoidCallback("n", [&](int arg, const std::string& text) {
    voidArg = arg;
    voidText = text;
  });

  EXPECT_EQ(javaInt("n", 4, "abc"), 43);
  EXPECT_TRUE(javaBool("n", 1, ""));
  EXPECT_FALSE(javaBool("n", -1, ""));
  EXPECT_EQ(javaString("n", 7, "unit"), "unit/7");
  javaVoid("n", 9, "closed");
  EXPECT_EQ(voidArg, 9);
  EXPECT_EQ(voidText, "closed");
}

// The defaults are an empty text, 0 and false. The void kind has no answer to compare, so its
// check is that the call returns normally.
TEST_F(PlatformBridgeTest, AbsentNamesAnswerTheDefaultOfTheirKind) {
  // Registered as a bool only: the other kinds do not see it.
  PlatformBridge::regPlatformGetBoolCallback("n", [](int, const std::string&) { return true; });
  EXPECT_EQ(javaString("n", 1, "x"), "");
  EXPECT_EQ(javaInt("n", 1, "x"), 0);
  javaVoid("n", 1, "x");
  EXPECT_FALSE(javaBool("other", 1, "x"));

  PlatformBridge::removePlatformGetBoolCallback("n");
  PlatformBridge::removePlatformGetBoolCallback("n");  // a second removal is harmless
  EXPECT_FALSE(javaBool("n", 1, "x"));
}

TEST_F(PlatformBridgeTest, RegisteringAgainReplacesAndAnEmptyFunctionCountsAsAbsent) {
  PlatformBridge::regPlatformGetStringCallback("n", [](int, const std::string&) { return std::string("first"); });
  PlatformBridge::regPlatformGetStringCallback("n", [](int, const std::string&) { return std::string("second"); });
  EXPECT_EQ(javaString("n", 0, ""), "second");

  // Put over "second" without a removal: the empty answer shows that the earlier function is gone
  // and that the empty one is not called.
  PlatformBridge::regPlatformGetStringCallback("n", PlatformBridge::StringCallback());
  EXPECT_EQ(javaString("n", 0, ""), "");
  PlatformBridge::regPlatformGetIntCallback("n", PlatformBridge::IntCallback());
  EXPECT_EQ(javaInt("n", 0, ""), 0);
  PlatformBridge::regPlatformGetBoolCallback("n", PlatformBridge::BoolCallback());
  EXPECT_FALSE(javaBool("n", 0, ""));
  PlatformBridge::regPlatformVoidCallback("n", PlatformBridge::VoidCallback());
  javaVoid("n", 0, "");  // must not call an empty function
}

TEST_F(PlatformBridgeTest, TextsCrossAsUtf8BothWays) {
  // The last character lies outside the 16-bit range. Plain UTF-8 writes it in four bytes, JNI's
  // modified UTF-8 as two surrogates of three bytes each, so a bridge that mixed up the two forms
  // would fail here although the umlauts passed.
  const std::string text = "Gr\u00fc\u00dfe \U0001f600";
  std::string seen;
  PlatformBridge::regPlatformGetStringCallback("n", [&](int, const std::string& in) {
    seen = in;
    return in + "!";
  });
  EXPECT_EQ(javaString("n", 0, text), text + "!");
  EXPECT_EQ(seen, text);
}

TEST_F(PlatformBridgeTest, CallsFromSeveralThreadsMeetRegistrationsSafely) {
  // A running callback may register names itself (the ads start registers from a Java callback).
  PlatformBridge::regPlatformVoidCallback("n", [](int arg, const std::string&) {
    // This would hang if the bridge held one non-recursive lock for all kinds while it runs a
    // callback. arg is captured by value because the new function outlives the call that registers
    // it.
    PlatformBridge::regPlatformGetIntCallback("other", [arg](int, const std::string&) { return arg; });
  });
  javaVoid("n", 5, "");
  EXPECT_EQ(javaInt("other", 0, ""), 5);

  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> callers;
  // The four callers look the name up without pause while the main thread replaces its function
  // 2000 times.
  for (int i = 0; i < 4; ++i) {
    callers.emplace_back([&] {
      while (!stop.load()) {
        const int answer = javaInt("other", 0, "");
        // 5 comes from the first registration and from even rounds, 6 from odd ones. A 0 would
        // mean that a caller found the name absent in the middle of a replacement, so replacing
        // must never leave a gap.
        if (answer != 5 && answer != 6) ++wrong;
      }
    });
  }
  for (int round = 0; round < 2000; ++round) {
    PlatformBridge::regPlatformGetIntCallback("other", [round](int, const std::string&) { return 5 + round % 2; });
  }
  // The callers loop until they see this flag, so it has to be set before the joins. The joins in
  // turn come before the locals that the threads use go away.
  stop = true;
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
