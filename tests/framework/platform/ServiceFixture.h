// The tests of the platform services behind Java stand-ins (store, game service, cloud save, sign-in): a fresh
// resource root and save folder (ResourceRootFixture), coded tables written into it, the Java stand-ins reset and
// answering without delay, and the test thread standing in for the engine thread. Every answer a test provoked is
// delivered before the next test starts, and every service is made anew by the next test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "../ResourceRootFixture.h"
#include "engine/core/director.h"
#include "engine/jni/static_call.h"
#include "framework/platform/DataSync.h"
#include "framework/platform/GameService.h"
#include "framework/platform/LoginManager.h"
#include "framework/platform/PurchaseManager.h"
#include "framework/save/CodedText.h"
#include "framework/util/GameUtils.h"
#include "support/desktop_script.h"
#include "support/file_bytes.h"
#include "support/frames.h"

class ServiceFixture : public ResourceRootFixture {
 protected:
  void SetUp() override {
    ResourceRootFixture::SetUp();
    kri_test::resetScript();
    script("setAnswerDelayMillis", 0);
  }

  void TearDown() override {
    drainAnswers();
    PurchaseManager::destroyInstance();
    GameService::destroyInstance();
    DataSync::destroyInstance();
    LoginManager::destroyInstance();
    GameUtils::destroyInstance();  // its notification node goes with the director's reset below
    brio::Director::resetForTests();
    kri_test::resetScript();
  }

  // A coded resource table at relative path (e.g. "table/table_purchase.json").
  void writeTable(const std::string& path, const std::string& json) const {
    m_dir.makeFolder("table");
    kri_test::writeFile(m_dir.file(path), CodedText::resource(json, true));
  }

  // A one-shot switch or setter of the stand-ins (DesktopScript).
  static void script(const char* method) { brio::jni::callStaticVoid(kri_test::kDesktopScript, method, "()V"); }
  static void script(const char* method, int value) {
    brio::jni::callStaticVoid(kri_test::kDesktopScript, method, "(I)V", value);
  }
  static void script(const char* method, const std::string& text) { kri_test::scriptText(method, text); }

  // The calls the stand-ins received since the last take whose line starts with prefix ("PurchaseManager.").
  static std::vector<std::string> callsOf(const std::string& prefix) {
    std::vector<std::string> calls;
    for (const std::string& call : kri_test::takeCalls()) {
      if (call.rfind(prefix, 0) == 0) calls.push_back(call);
    }
    return calls;
  }

  // Frames until done() holds (false after 5 s).
  static bool pumpUntil(const std::function<bool()>& done) {
    return kri_test::pumpUntil(done, std::chrono::seconds(5));
  }

  // Every answer the stand-ins queued so far has reached the engine thread and run once this returns: they answer
  // in order on one service thread, so the answer of a new not-consumed query comes after all of them. (A test
  // leaves no query of its own running.)
  static void drainAnswers() {
    kri_test::setNetworkAvailable(true);
    bool answered = false;
    PurchaseManager::getInstance()->getUserNotConsumedPurchaseInfos(
        [&answered](PurchaseGetNotConsumedInfosResult, const PurchaseInfoSet&) { answered = true; });
    EXPECT_TRUE(pumpUntil([&answered] { return answered; })) << "the stand-ins did not answer";
  }
};
