// A call whose arguments do not fit its signature is refused before any VM is asked, so a typo cannot crash.
#include <gtest/gtest.h>

#include "engine/jni/static_call.h"
#include "support/log_capture.h"

namespace {

using namespace brio::jni;

// No VM runs here, so even a fitting call cannot succeed. It gets past the check and ends in
// "method not found", while a misfit ends in "call refused". Which of the two lines appears shows
// how far the call went.
TEST(JniSignatureCheck, FittingCallsReachTheVmAndMisfitsAreRefused) {
  struct Case {
    const char* name;
    bool fits;
    // The rows use lambdas without captures, which convert to a plain function pointer.
    void (*call)();
  };
  const Case cases[] = {
      {"all kinds", true,
       [] { callStaticVoid("a/B", "m", "(ZIJFDLjava/lang/String;)V", true, 1, int64_t{2}, 3.0f, 4.0, "t"); }},
      {"text for Object and CharSequence", true,
       [] { callStaticVoid("a/B", "m", "(Ljava/lang/Object;Ljava/lang/CharSequence;)V", "a", std::string("b")); }},
      {"small integers are ints", true, [] { callStaticVoid("a/B", "m", "(III)V", int8_t{1}, int16_t{2}, 'c'); }},
      {"text result", true, [] { callStaticString("a/B", "m", "()Ljava/lang/String;"); }},
      {"array parameter", false, [] { callStaticVoid("a/B", "m", "([I)V", 1); }},
      {"other object parameter", false, [] { callStaticVoid("a/B", "m", "(Ljava/lang/Integer;)V", "1"); }},
      {"bool for an int", false, [] { callStaticVoid("a/B", "m", "(I)V", true); }},
      {"int for a bool", false, [] { callStaticVoid("a/B", "m", "(Z)V", 1); }},
      {"int result asked as bool", false, [] { callStaticBool("a/B", "m", "()I"); }},
      {"object result asked as text", false, [] { callStaticString("a/B", "m", "()Ljava/lang/Object;"); }},
      {"missing result", false, [] { callStaticVoid("a/B", "m", "()"); }},
      {"unterminated class name", false, [] { callStaticVoid("a/B", "m", "(Ljava/lang/String)V", "x"); }},
      {"void parameter", false, [] { callStaticVoid("a/B", "m", "(V)V"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each row keeps the counts below from including lines logged by earlier
    // rows.
    kri_test::LogCapture log;
    c.call();
    // Both counts are checked, so a refused call that still went on to the lookup would fail. For
    // "int for a bool" the expected counts are 0 and then 1.
    EXPECT_EQ(log.count({"method not found", "a/B.m"}), c.fits ? 1 : 0);
    EXPECT_EQ(log.count({"call refused", "a/B.m"}), c.fits ? 0 : 1);
  }
}

}  // namespace
