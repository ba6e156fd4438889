// Shared set-up of the ads tests against the Java stand-ins: the ads fixture with the stand-ins reset (answering
// after 10 ms), the HTTP sender and the engine-thread queue ready, helpers that call the named callbacks from Java
// threads of their own, the ads start as the app makes it, and a tear-down that waits for every answer asked for.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "../AdsFixture.h"
#include "engine/jni/static_call.h"
#include "framework/ads/AdsGroupPlatformTool.h"
#include "framework/net/HttpSender.h"
#include "framework/platform/EventTracker.h"
#include "framework/platform/LoginManager.h"
#include "framework/platform/PlatformBridge.h"
#include "framework/util/GameUtils.h"
#include "support/desktop_script.h"
#include "support/frames.h"
#include "support/loopback_http_server.h"
#include "support/wait_until.h"

namespace ads_java_test {

using Calls = std::vector<std::string>;
using kri_test::takeCalls;

inline constexpr const char* kAds = AdsGroupPlatformTool::kJavaClass;
inline constexpr const char* kProbe = "com/verinutils/lib/probe/BridgeProbe";
inline const char* const kCallbackNames[] = {
    "getAdsSettingExtraArgs", "isPageMode",  "isNoPageAds",  "onAdsReady",
    "onAdsLoadError",         "onAdsClosed", "onAdsClicked", "showBackgroundAdsScene"};

inline std::string stringFromJavaThread(const std::string& name, const std::string& text) {
  return brio::jni::callStaticString(kProbe, "stringOnNewThread",
                                     "(Ljava/lang/String;ILjava/lang/String;)Ljava/lang/String;", name, 0, text);
}

inline bool boolFromJavaThread(const std::string& name) {
  return brio::jni::callStaticBool(kProbe, "boolOnNewThread", "(Ljava/lang/String;ILjava/lang/String;)Z", name, 0, "");
}

inline void voidFromJavaThread(const std::string& name, int arg, const std::string& text) {
  brio::jni::callStaticVoid(kProbe, "voidOnNewThread", "(Ljava/lang/String;ILjava/lang/String;)V", name, arg, text);
}

// The calls of one class, in order.
inline Calls callsOf(const std::string& prefix) {
  Calls matching;
  for (const std::string& call : takeCalls()) {
    if (call.rfind(prefix, 0) == 0) matching.push_back(call);
  }
  return matching;
}

class AdsJavaFixture : public ads_test::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    kri_test::resetScript();
    brio::jni::callStaticVoid(kri_test::kDesktopScript, "setAnswerDelayMillis", "(I)V", 10);
    HttpSender::getInstance()->init();
    HttpSender::getInstance()->setWebTimeURL(
        "http://127.0.0.1:" + std::to_string(kri_test::LoopbackHttpServer::closedPort()) + "/ts.php");
    GameUtils::getInstance();
  }

  void TearDown() override {
    drainJavaAnswers();
    for (const char* name : kCallbackNames) {
      PlatformBridge::removePlatformGetStringCallback(name);
      PlatformBridge::removePlatformGetBoolCallback(name);
      PlatformBridge::removePlatformVoidCallback(name);
    }
    AdsGroupPlatformTool::getInstance()->doPageMode(false);
    LoginManager::setPageModeSwitch(LoginManager::PageModeSwitch());
    LoginManager::destroyInstance();
    EventTracker::destroyInstance();
    GameUtils::destroyInstance();
    AdsFixture::TearDown();
    kri_test::resetScript();
  }

  // Waits until the stand-ins' service thread has given every answer asked for so far (it answers in order); the
  // load-error callback is the drain's own meanwhile, so this runs only as the test ends.
  static void drainJavaAnswers() {
    std::atomic<bool> drained{false};
    PlatformBridge::regPlatformVoidCallback("onAdsLoadError", [&drained](int, const std::string& placement) {
      if (placement == "drain") drained.store(true);
    });
    brio::jni::callStaticVoid(kri_test::kDesktopScript, "nextAdLoadFails", "()V");
    brio::jni::callStaticVoid(kAds, "loadAds", "(IILjava/lang/String;)V", 0, 0, "drain");
    EXPECT_TRUE(kri_test::waitUntil([&drained] { return drained.load(); }));
    PlatformBridge::removePlatformVoidCallback("onAdsLoadError");
  }

  // The ads start as the app makes it: on a Java thread of its own; then frames until it ran on this thread.
  static void startFromJava() {
    brio::jni::callStaticVoid(kAds, "startAdsSystem", "()V");
    ASSERT_TRUE(kri_test::pumpUntil([] { return AdsGroupPlatformTool::getInstance()->isPageMode(); }));
  }
};

}  // namespace ads_java_test
