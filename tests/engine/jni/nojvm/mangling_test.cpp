/*
 * Checks the functions that build export symbols from Java class, method and signature text,
 * comparing their output with literal expected symbols. Nothing in these tests calls into Java.
 */
#include "engine/jni/native_binder.h"

#include <gtest/gtest.h>

namespace {

using namespace brio::jni;

TEST(JniNames, EscapesFollowTheJniRules) {
  const struct {
    const char* input;
    const char* mangled;
  } cases[] = {
      {"plain09", "plain09"},
      {"com/verinutils/lib/DataSync", "com_verinutils_lib_DataSync"},
      {"with_underscore", "with_1underscore"},
      {"Ljava/lang/String;", "Ljava_lang_String_2"},
      {"[I", "_3I"},
      {"Outer$Inner", "Outer_00024Inner"},
      {"caf\xC3\xA9", "caf_000e9"},
      {"\xF0\x9F\x98\x80", "_0d83d_0de00"},  // one unit per UTF-16 half
  };
  // The input is printed on a failure because the loop gives all rows the same source line.
  for (const auto& c : cases) EXPECT_EQ(mangleJniName(c.input), c.mangled) << c.input;
}

TEST(JniNames, ShortAndLongNamesOfExports) {
  EXPECT_EQ(jniShortName("com/verinutils/lib/ads/AdsGroupController", "initNative"),
            "Java_com_verinutils_lib_ads_AdsGroupController_initNative");
  EXPECT_EQ(jniShortName("com/verinutils/lib/purchase/PurchaseManager", "onPlatformPayResult"),
            "Java_com_verinutils_lib_purchase_PurchaseManager_onPlatformPayResult");
  EXPECT_EQ(
      jniLongName("com/verinutils/lib/PlatformBridge", "getNativeInt", "(Ljava/lang/String;ILjava/lang/String;)I"),
      "Java_com_verinutils_lib_PlatformBridge_getNativeInt__Ljava_lang_String_2ILjava_lang_String_2");
  // An empty parameter list still leaves the two separating underscores, and the return type V
  // adds nothing.
  EXPECT_EQ(jniLongName("a/B", "m", "()V"), "Java_a_B_m__");
  // The three underscores are the two-character separator plus the start of the first _3, one _3
  // for each [.
  EXPECT_EQ(jniLongName("a/B", "m", "([[J)V"), "Java_a_B_m___3_3J");
}

}  // namespace
