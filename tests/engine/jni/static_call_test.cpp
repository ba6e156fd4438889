// The call helpers against the JDK's own static methods: conversions, texts, failures and threads.
#include "engine/jni/static_call.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/jni/java_vm_host.h"
#include "support/log_capture.h"

namespace {

using namespace brio::jni;

constexpr const char* kThreadProbe = "com/verinutils/lib/probe/ThreadProbe";

// Java counts the live threads in the caller's thread group and its subgroups. The calling thread
// has to be attached to ask, so it is part of the number.
int activeJavaThreads() { return callStaticInt("java/lang/Thread", "activeCount", "()I"); }

TEST(JniStaticCall, EachResultKindComesBackConverted) {
  EXPECT_EQ(callStaticInt("java/lang/Integer", "sum", "(II)I", -7, 12), 5);
  // The value 1 << 40 needs more than 32 bits, so a result cut to an int would not match.
  EXPECT_EQ(callStaticLong("java/lang/Math", "max", "(JJ)J", int64_t{1} << 40, int64_t{-3}), int64_t{1} << 40);
  EXPECT_FLOAT_EQ(callStaticFloat("java/lang/Math", "abs", "(F)F", -1.5f), 1.5f);
  EXPECT_DOUBLE_EQ(callStaticDouble("java/lang/Math", "sqrt", "(D)D", 2.25), 1.5);
  EXPECT_TRUE(callStaticBool("java/lang/Boolean", "parseBoolean", "(Ljava/lang/String;)Z", "TRUE"));
  EXPECT_FALSE(callStaticBool("java/lang/Boolean", "logicalAnd", "(ZZ)Z", true, false));
  EXPECT_EQ(callStaticString("java/lang/String", "valueOf", "(J)Ljava/lang/String;", int64_t{-9000000000}),
            "-9000000000");
  // The small integer must be widened with its sign: read as an unsigned byte, -5 would arrive as
  // 251.
  EXPECT_EQ(callStaticString("java/lang/String", "valueOf", "(I)Ljava/lang/String;", int8_t{-5}), "-5");
}

TEST(JniStaticCall, TextsCrossBothWaysWithEveryCharacterIntact) {
  // The last text gives its length, 3 + 1 + 6 = 10, because a string built from the bare literal
  // would end at the nul.
  const std::vector<std::string> texts = {"",
                                          "plain",
                                          "Gr\u00fc\u00dfe",
                                          "\xE4\xB8\xAD\xE6\x96\x87",
                                          "emoji \xF0\x9F\x98\x80 and \xF0\x9F\x92\x8E",
                                          std::string("nul\0inside", 10)};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // Storing the text as a system property and reading it back tests both directions, as an
    // argument here and as a result below.
    callStaticString("java/lang/System", "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                     "kri.jni.text", text);
    EXPECT_EQ(
        callStaticString("java/lang/System", "getProperty", "(Ljava/lang/String;)Ljava/lang/String;", "kri.jni.text"),
        text);
  }
  // Java sees a 4-byte character as one code point (a surrogate pair), not as JNI's modified UTF-8 halves.
  EXPECT_EQ(callStaticInt("java/lang/Character", "codePointAt", "(Ljava/lang/CharSequence;I)I",
                          std::string("\xF0\x9F\x98\x80"), 0),
            0x1F600);
}

// Java returns null for a property that was never set. The helper gives an empty string for it, so
// a caller cannot tell null from an empty text.
TEST(JniStaticCall, NullStringResultReadsAsEmpty) {
  EXPECT_EQ(callStaticString("java/lang/System", "getProperty", "(Ljava/lang/String;)Ljava/lang/String;",
                             "kri.jni.never.set"),
            "");
}

TEST(JniStaticCall, JavaExceptionIsLoggedClearedAndAnswersZero) {
  kri_test::LogCapture log;
  EXPECT_EQ(callStaticInt("java/lang/Integer", "parseInt", "(Ljava/lang/String;)I", "not a number"), 0);
  EXPECT_EQ(log.count({"java/lang/Integer.parseInt", "NumberFormatException"}), 1);
  // A valid call right after the failure shows that the exception does not affect later ones. JNI
  // forbids most calls while an exception is pending.
  EXPECT_EQ(callStaticInt("java/lang/Integer", "parseInt", "(Ljava/lang/String;)I", "42"), 42);
  EXPECT_FALSE(JavaVmHost::env()->ExceptionCheck());
}

TEST(JniStaticCall, MissingClassOrMethodLogsMethodNotFound) {
  struct Case {
    const char* className;
    const char* method;
    std::function<int32_t()> call;
  };
  const Case cases[] = {
      {"com/verinutils/lib/NoSuchClass", "anything",
       [] { return callStaticInt("com/verinutils/lib/NoSuchClass", "anything", "()I"); }},
      {"java/lang/Integer", "noSuchMethod", [] { return callStaticInt("java/lang/Integer", "noSuchMethod", "()I"); }},
      // the method exists with another signature
      {"java/lang/Integer", "sum", [] { return callStaticInt("java/lang/Integer", "sum", "(JJ)I", 1LL, 2LL); }},
      // an instance method, not a static one
      {"java/lang/Integer", "intValue", [] { return callStaticInt("java/lang/Integer", "intValue", "()I"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + "." + c.method);
    kri_test::LogCapture log;
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(log.count({"method not found", c.className, c.method}), 1);
    // A failed JNI lookup raises a Java error of its own. It has to be cleared after logging, or
    // it would still be pending at the next call.
    EXPECT_FALSE(JavaVmHost::env()->ExceptionCheck());
  }
}

// JNI reads each argument as the type named in the signature and does not check it, so the
// mismatch has to be found before the call. Even a 64-bit value that would fit an int is refused.
TEST(JniStaticCall, ArgumentsThatDoNotFitTheSignatureAreRefusedWithoutACall) {
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"too few", [] { callStaticInt("java/lang/Integer", "sum", "(II)I", 1); }},
      {"too many", [] { callStaticInt("java/lang/Integer", "sum", "(II)I", 1, 2, 3); }},
      {"int for a text", [] { callStaticBool("java/lang/Boolean", "parseBoolean", "(Ljava/lang/String;)Z", 1); }},
      {"text for an int", [] { callStaticInt("java/lang/Math", "abs", "(I)I", "1"); }},
      {"64-bit for an int", [] { callStaticInt("java/lang/Math", "abs", "(I)I", int64_t{1}); }},
      {"double for a float", [] { callStaticFloat("java/lang/Math", "abs", "(F)F", 1.0); }},
      {"text result from an int method", [] { callStaticString("java/lang/Math", "abs", "(I)I", 1); }},
      {"malformed signature", [] { callStaticVoid("java/lang/System", "gc", "("); }},
  };
  for (const auto& [name, call] : cases) {
    SCOPED_TRACE(name);
    kri_test::LogCapture log;
    call();
    EXPECT_EQ(log.count({"call refused"}), 1);
    // Refusal must come before the lookup, so these calls may not log a missing method as well.
    EXPECT_EQ(log.count({"method not found"}), 0);
  }
}

TEST(JniThreads, NativeThreadIsAttachedOnFirstCallAndDetachedWhenItEnds) {
  const int before = activeJavaThreads();
  int64_t javaId = -1;
  int during = 0;
  // The worker does nothing to attach itself. Its first call has to do that, and the second then
  // counts it among the live threads.
  std::thread worker([&] {
    javaId = callStaticLong(kThreadProbe, "currentThreadId", "()J");
    during = activeJavaThreads();
  });
  // Joining returns only after the thread has ended, so detaching at thread end is complete before
  // the checks below.
  worker.join();
  EXPECT_EQ(during, before + 1);
  // Asked from the main thread with the id the worker reported, since the worker can no longer
  // answer for itself.
  EXPECT_FALSE(callStaticBool(kThreadProbe, "isThreadAlive", "(J)Z", javaId));
  EXPECT_EQ(activeJavaThreads(), before);
}

TEST(JniThreads, ConcurrentNativeThreadsCallAndLeaveNoAttachmentBehind) {
  const int before = activeJavaThreads();
  // The workers only add to this counter, and the main thread checks it once after joining them.
  // Together they make 8 * 300 * 2 = 4800 calls.
  std::atomic<int> wrong{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 8; ++t) {
    // The thread number is captured by value, because the loop changes t while earlier workers are
    // still running.
    workers.emplace_back([t, &wrong] {
      for (int i = 0; i < 300; ++i) {
        if (callStaticInt("java/lang/Integer", "sum", "(II)I", t, i) != t + i) ++wrong;
        if (callStaticString("java/lang/String", "valueOf", "(I)Ljava/lang/String;", i) != std::to_string(i)) ++wrong;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(wrong.load(), 0);
  // The count is back at its starting value only if all eight threads were detached.
  EXPECT_EQ(activeJavaThreads(), before);
}

}  // namespace
