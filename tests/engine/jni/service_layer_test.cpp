// Native calls reach every static method of the Java service layer with its exact signature, and the desktop
// stand-ins answer the way the native services expect.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/jni/static_call.h"
#include "support/temp_dir.h"
#include "test_natives.h"

namespace {

using namespace brio::jni;
using jni_test::NativeCalls;

constexpr const char* kScript = "com/verinutils/lib/DesktopScript";
constexpr const char* kAds = "com/verinutils/lib/ads/AdsGroupController";
constexpr const char* kSdk = "com/verinutils/lib/SDKManager";
constexpr const char* kTracks = "com/verinutils/lib/TrackMediaPlayer";
constexpr const char* kStore = "com/verinutils/lib/purchase/PurchaseManager";
constexpr const char* kTracker = "com/verinutils/lib/tracker/EventTracker";
constexpr const char* kGames = "com/verinutils/lib/GameService";
constexpr const char* kSync = "com/verinutils/lib/DataSync";
constexpr const char* kFacebook = "com/verinutils/lib/signin/SignInFacebook";
// Holds a two-byte and a four-byte UTF-8 character. Java stores the second as a surrogate pair, so
// a conversion that mishandles either one shows up in the recorded calls.
const std::string kText = "caf\xC3\xA9 \xF0\x9F\x98\x80";

// The table test calls this once to discard old records and again to read the new one, so it
// relies on takeCalls emptying the record.
std::string takeJavaCalls() { return callStaticString(kScript, "takeCalls", "()Ljava/lang/String;"); }
// Runs a script method that takes no argument and returns nothing, such as "reset" or
// "nextAdClicked".
void script(const char* method) { callStaticVoid(kScript, method, "()V"); }
// Unlike the arrangements for one coming request, this is a setting, so tests that switch it off
// switch it on again after the row.
void setNetwork(bool on) { callStaticVoid(kScript, "setNetworkAvailable", "(Z)V", on); }

// The answer with that prefix, which must come on a Java thread other than the caller's.
std::string answer(const std::string& prefix) {
  // Takes the answer out of the record. The payment test depends on this: after taking one answer
  // per payment it expects none to be left.
  const auto call = NativeCalls::waitFor(prefix);
  // The replacement text cannot equal an expected answer, so the caller's comparison fails and
  // prints the missing prefix.
  if (!call) return "no answer for " + prefix;
  // An ASSERT macro cannot be used here because it needs a function returning void, so a wrong
  // thread is noted and the line is still returned.
  EXPECT_NE(call->thread, std::this_thread::get_id()) << call->line;
  return call->line;
}

// Every answer queued on the service thread before this call has been delivered once this returns.
void drainAnswers() {
  // The marker works because answers are delivered in the order they were queued: once its own
  // answer is seen, the earlier ones have arrived. The prefix stops before the success flag, so
  // the marker is also recognised when the upload is answered with false.
  callStaticVoid(kGames, "unlockAchievement", "(Ljava/lang/String;)V", "drain-marker");
  NativeCalls::waitFor("onPlatformUploadAchievementFinished(drain-marker,");
}

class JavaServiceLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    script("reset");
    // Set after the reset, so the reset cannot replace it. Without a delay the tests spend little
    // time waiting for answers.
    callStaticVoid(kScript, "setAnswerDelayMillis", "(I)V", 0);
    NativeCalls::clear();
  }
  void TearDown() override {
    // Draining comes first. An answer still queued after the record is cleared would otherwise be
    // delivered into the next test and counted there.
    drainAnswers();
    script("reset");
    NativeCalls::clear();
  }
};

// One row of the table: the call to make, the result expected from it and the trace expected on
// the Java side. A wrong overload or swapped arguments would show in the trace even when the
// method returns nothing.
struct StaticMethodCase {
  // Only a label for failure messages, so it can carry a suffix that tells overloads apart, as in
  // "trackEvent(2)".
  const char* method;
  std::function<std::string()> call;  // the call, with its result as text ("" for void)
  std::string result;
  // Arguments appear in Java's text form, so the double 3.0 is recorded as 3.0 and an empty text
  // leaves nothing after its comma.
  std::string recorded;  // the call as the stand-in recorded it
};

std::string text(bool value) { return value ? "true" : "false"; }
// Callers wrap 32-bit results as int64_t{...}. A plain int converts equally well to bool and to
// int64_t, so the call would be ambiguous and not compile.
std::string text(int64_t value) { return std::to_string(value); }

// A call of a void method, for the table: its result as text is "".
template <typename... Args>
std::function<std::string()> voidCall(const char* className, const char* method, const char* signature, Args... args) {
  // The arguments are copied into the function because it runs later, in the loop over the table.
  // A const char* is copied as a pointer only, so the text behind it must live that long, as
  // literals do.
  return [=] {
    callStaticVoid(className, method, signature, args...);
    return std::string();
  };
}

TEST_F(JavaServiceLayer, EveryStaticMethodIsReachedWithItsSignature) {
  // Language and country are set before the table because the getSystemLanguage and getCountry
  // rows expect exactly these values back.
  callStaticVoid(kScript, "setLanguage", "(Ljava/lang/String;)V", "de");
  callStaticVoid(kScript, "setCountry", "(Ljava/lang/String;)V", "DE");
  const std::vector<StaticMethodCase> cases = {
      {"isAdsReady", [] { return text(callStaticBool(kAds, "isAdsReady", "(IILjava/lang/String;)Z", 3, 1, "p-none")); },
       "false", "AdsGroupController.isAdsReady(3,1,p-none)"},
      {"loadAds", voidCall(kAds, "loadAds", "(IILjava/lang/String;)V", 3, 2, kText), "",
       "AdsGroupController.loadAds(3,2," + kText + ")"},
      {"destroyAds", voidCall(kAds, "destroyAds", "(IILjava/lang/String;)V", 3, 2, kText), "",
       "AdsGroupController.destroyAds(3,2," + kText + ")"},
      {"showAds", voidCall(kAds, "showAds", "(IIILjava/lang/String;)V", 5, 1, 1201, "p-show"), "",
       "AdsGroupController.showAds(5,1,1201,p-show)"},
      {"doAdsClose", voidCall(kAds, "doAdsClose", "(IILjava/lang/String;)V", 5, 1, "p-show"), "",
       "AdsGroupController.doAdsClose(5,1,p-show)"},
      {"doAdsInit", voidCall(kAds, "doAdsInit", "(IILjava/lang/String;)V", 3, 1, "app-7"), "",
       "AdsGroupController.doAdsInit(3,1,app-7)"},
      {"setAdsMuted", voidCall(kAds, "setAdsMuted", "(Z)V", true), "", "AdsGroupController.setAdsMuted(true)"},
      {"getNetworkState", [] { return text(callStaticBool(kSdk, "getNetworkState", "()Z")); }, "true",
       "SDKManager.getNetworkState()"},
      {"isAutoSyncTime", [] { return text(callStaticBool(kSdk, "isAutoSyncTime", "()Z")); }, "true",
       "SDKManager.isAutoSyncTime()"},
      {"getVersionCode", [] { return text(int64_t{callStaticInt(kSdk, "getVersionCode", "()I")}); }, "1",
       "SDKManager.getVersionCode()"},
      {"getVersionName", [] { return callStaticString(kSdk, "getVersionName", "()Ljava/lang/String;"); }, "1.0",
       "SDKManager.getVersionName()"},
      {"getSystemLanguage", [] { return callStaticString(kSdk, "getSystemLanguage", "()Ljava/lang/String;"); }, "de",
       "SDKManager.getSystemLanguage()"},
      {"getCountry", [] { return callStaticString(kSdk, "getCountry", "()Ljava/lang/String;"); }, "DE",
       "SDKManager.getCountry()"},
      {"getDeviceID", [] { return callStaticString(kSdk, "getDeviceID", "()Ljava/lang/String;").substr(0, 8); },
       "desktop-", "SDKManager.getDeviceID()"},
      {"removeSplash", voidCall(kSdk, "removeSplash", "()V"), "", "SDKManager.removeSplash()"},
      {"goAppStore", voidCall(kSdk, "goAppStore", "()V"), "", "SDKManager.goAppStore()"},
      {"goAppStore(text)", voidCall(kSdk, "goAppStore", "(Ljava/lang/String;)V", kText), "",
       "SDKManager.goAppStore(" + kText + ")"},
      {"setClipboardText", voidCall(kSdk, "setClipboardText", "(Ljava/lang/String;)V", kText), "",
       "SDKManager.setClipboardText(" + kText + ")"},
      {"showLog", voidCall(kSdk, "showLog", "(Ljava/lang/String;)V", "line"), "", "SDKManager.showLog(line)"},
      {"preloadEffect",
       [] {
         // The id itself is not fixed, so any non-negative result is turned into "id" to give the
         // table a constant to compare.
         return callStaticInt(kTracks, "preloadEffect", "(ILjava/lang/String;)I", 2, "sound/hit.mp3") >= 0 ? "id"
                                                                                                           : "-1";
       },
       "id", "TrackMediaPlayer.preloadEffect(2,sound/hit.mp3)"},
      {"preloadEffect(empty)",
       [] { return text(int64_t{callStaticInt(kTracks, "preloadEffect", "(ILjava/lang/String;)I", 2, "")}); }, "-1",
       "TrackMediaPlayer.preloadEffect(2,)"},
      {"playEffect", [] { return text(int64_t{callStaticInt(kTracks, "playEffect", "(II)I", 2, 99999)}); }, "-1",
       "TrackMediaPlayer.playEffect(2,99999)"},
      {"stopTrack", voidCall(kTracks, "stopTrack", "(I)V", 2), "", "TrackMediaPlayer.stopTrack(2)"},
      {"platformPay", voidCall(kStore, "platformPay", "(ILjava/lang/String;Z)V", 9, kText, true), "",
       "PurchaseManager.platformPay(9," + kText + ",true)"},
      {"requestPlatformNotConsumedPurchaseInfos", voidCall(kStore, "requestPlatformNotConsumedPurchaseInfos", "()V"),
       "", "PurchaseManager.requestPlatformNotConsumedPurchaseInfos()"},
      {"trackEvent(1)", voidCall(kTracker, "trackEvent", "(Ljava/lang/String;)V", kText), "",
       "EventTracker.trackEvent(" + kText + ")"},
      {"trackEvent(2)", voidCall(kTracker, "trackEvent", "(Ljava/lang/String;Ljava/lang/String;)V", "Pay", "gem"), "",
       "EventTracker.trackEvent(Pay,gem)"},
      {"trackEvent(3)",
       voidCall(kTracker, "trackEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "e", "a", "b"), "",
       "EventTracker.trackEvent(e,a,b)"},
      {"trackEvent(5)",
       voidCall(kTracker, "trackEvent",
                "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "e",
                "k1", "v1", "k2", "v2"),
       "", "EventTracker.trackEvent(e,k1,v1,k2,v2)"},
      {"trackSumValue", voidCall(kTracker, "trackSumValue", "(Ljava/lang/String;D)V", "Login_Day_Count", 3.0), "",
       "EventTracker.trackSumValue(Login_Day_Count,3.0)"},
      {"trackPurchase(DD)", voidCall(kTracker, "trackPurchase", "(DD)V", 100.0, 0.99), "",
       "EventTracker.trackPurchase(100.0,0.99)"},
      {"trackPurchase(named)", voidCall(kTracker, "trackPurchase", "(Ljava/lang/String;IDD)V", "gem", 2, 1.5, 2.5), "",
       "EventTracker.trackPurchase(gem,2,1.5,2.5)"},
      {"trackPlayerLevel", voidCall(kTracker, "trackPlayerLevel", "(I)V", 12), "", "EventTracker.trackPlayerLevel(12)"},
      {"trackLimitStageStart", voidCall(kTracker, "trackLimitStageStart", "(Ljava/lang/String;)V", "7"), "",
       "EventTracker.trackLimitStageStart(7)"},
      {"trackLimitStageSuccess", voidCall(kTracker, "trackLimitStageSuccess", "(Ljava/lang/String;)V", "7"), "",
       "EventTracker.trackLimitStageSuccess(7)"},
      {"trackLimitStageFailed", voidCall(kTracker, "trackLimitStageFailed", "(Ljava/lang/String;)V", "7"), "",
       "EventTracker.trackLimitStageFailed(7)"},
      {"trackLimitUseItems", voidCall(kTracker, "trackLimitUseItems", "(Ljava/lang/String;ID)V", "bomb", 3, 0.5), "",
       "EventTracker.trackLimitUseItems(bomb,3,0.5)"},
      {"trackLimitBuyItems", voidCall(kTracker, "trackLimitBuyItems", "(Ljava/lang/String;ID)V", "bomb", 3, 0.5), "",
       "EventTracker.trackLimitBuyItems(bomb,3,0.5)"},
      {"trackLimitGetItems", voidCall(kTracker, "trackLimitGetItems", "(Ljava/lang/String;ID)V", "bomb", 3, 0.5), "",
       "EventTracker.trackLimitGetItems(bomb,3,0.5)"},
      {"trackLimitGetCoins", voidCall(kTracker, "trackLimitGetCoins", "(D)V", 250.0), "",
       "EventTracker.trackLimitGetCoins(250.0)"},
      {"sendReportImmediately", voidCall(kTracker, "sendReportImmediately", "()V"), "",
       "EventTracker.sendReportImmediately()"},
      {"uploadScore", voidCall(kGames, "uploadScore", "(Ljava/lang/String;J)V", "board", int64_t{9000000000}), "",
       "GameService.uploadScore(board,9000000000)"},
      {"unlockAchievement", voidCall(kGames, "unlockAchievement", "(Ljava/lang/String;)V", "ach"), "",
       "GameService.unlockAchievement(ach)"},
      {"showLeaderboard", voidCall(kGames, "showLeaderboard", "(Ljava/lang/String;)V", "b"), "",
       "GameService.showLeaderboard(b)"},
      {"showAllLeaderboards", voidCall(kGames, "showAllLeaderboards", "()V"), "", "GameService.showAllLeaderboards()"},
      {"showAchievements", voidCall(kGames, "showAchievements", "()V"), "", "GameService.showAchievements()"},
      {"DataSync.login", voidCall(kSync, "login", "()V"), "", "DataSync.login()"},
      {"writeUserData", voidCall(kSync, "writeUserData", "(IJLjava/lang/String;)V", 1, int64_t{5}, kText), "",
       "DataSync.writeUserData(1,5," + kText + ")"},
      {"readUserData", voidCall(kSync, "readUserData", "(I)V", 2), "", "DataSync.readUserData(2)"},
      {"readUserDataVersion", voidCall(kSync, "readUserDataVersion", "(I)V", 3), "", "DataSync.readUserDataVersion(3)"},
      {"readOtherUserData", voidCall(kSync, "readOtherUserData", "(ILjava/lang/String;)V", 4, "friend"), "",
       "DataSync.readOtherUserData(4,friend)"},
      {"pushOtherUserRequest",
       voidCall(kSync, "pushOtherUserRequest", "(ILjava/lang/String;ILjava/lang/String;)V", 5, "friend", 2, "{}"), "",
       "DataSync.pushOtherUserRequest(5,friend,2,{})"},
      {"deleteUserRequest", voidCall(kSync, "deleteUserRequest", "(IILjava/lang/String;)V", 6, 2, "-r1"), "",
       "DataSync.deleteUserRequest(6,2,-r1)"},
      {"clearAndReadUserRequest", voidCall(kSync, "clearAndReadUserRequest", "(II)V", 7, 2), "",
       "DataSync.clearAndReadUserRequest(7,2)"},
      {"cancelPlatformWrite", voidCall(kSync, "cancelPlatformWrite", "()V"), "", "DataSync.cancelPlatformWrite()"},
      {"DataSync.logout", voidCall(kSync, "logout", "()V"), "", "DataSync.logout()"},
      {"SignInFacebook.login", voidCall(kFacebook, "login", "()V"), "", "SignInFacebook.login()"},
      {"isLogin", [] { return text(callStaticBool(kFacebook, "isLogin", "()Z")); }, "true", "SignInFacebook.isLogin()"},
      {"reloadUserGraph", [] { return callStaticString(kFacebook, "reloadUserGraph", "()Ljava/lang/String;"); },
       "100000000000001\tDesktop Player\tDesktop", "SignInFacebook.reloadUserGraph()"},
      {"shareImage", voidCall(kFacebook, "shareImage", "(Ljava/lang/String;)V", "/no/such.png"), "",
       "SignInFacebook.shareImage(/no/such.png)"},
      {"SignInFacebook.logout", voidCall(kFacebook, "logout", "()V"), "", "SignInFacebook.logout()"},
  };
  for (const StaticMethodCase& c : cases) {
    SCOPED_TRACE(c.method);
    // Discards what was recorded earlier, such as the calls made before the table, so that the
    // next read holds this row's call alone.
    takeJavaCalls();
    EXPECT_EQ(c.call(), c.result);
    // The whole record is compared, so a call recorded twice or an additional call fails as well
    // as a missing one. Answers to these calls are not awaited here; TearDown drains them.
    EXPECT_EQ(takeJavaCalls(), c.recorded);
  }
}

// A load must end in one of two reports, and isAdsReady must agree with it. Native code waiting
// for a placement depends on hearing about failures too.
TEST_F(JavaServiceLayer, EveryAdLoadEndsInReadyOrLoadError) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    // For the first row the full line becomes "callNativeVoid(onAdsReady,0,load-1)".
    std::string report;  // after "callNativeVoid(", the placement follows
    bool readyAfter;
  };
  // The number after onAdsLoadError separates the outcomes: 1 when there was no ad to fill the
  // request, 0 when the load failed or there was no network.
  const Case cases[] = {
      {"filled", [] {}, "onAdsReady,0,", true},
      {"no fill", [] { script("nextAdNotFilled"); }, "onAdsLoadError,1,", false},
      {"load fails", [] { script("nextAdLoadFails"); }, "onAdsLoadError,0,", false},
      {"no network", [] { setNetwork(false); }, "onAdsLoadError,0,", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row uses a new placement, because the filled row leaves load-1 ready and a shared name
    // could make a later failed load look ready.
    const std::string placement = "load-" + std::to_string(++n);
    c.arrange();
    callStaticVoid(kAds, "loadAds", "(IILjava/lang/String;)V", 3, 1, placement);
    // The prefix covers both kinds of report, so the wrong kind fails at once with its text shown
    // instead of running into a wait for the right one.
    EXPECT_EQ(answer("callNativeVoid(onAds"), "callNativeVoid(" + c.report + placement + ")");
    // Asked only after the report has arrived, when the outcome of the load is settled.
    EXPECT_EQ(callStaticBool(kAds, "isAdsReady", "(IILjava/lang/String;)Z", 3, 1, placement), c.readyAfter);
    setNetwork(true);
  }
}

// The clone key passed to showAds must come back in the reports, as it is what connects a close
// with the show that caused it. An ad that was never loaded must be closed too, or its caller
// would wait for ever.
TEST_F(JavaServiceLayer, EveryShownAdEndsInOneCloseWithItsCloneKey) {
  struct Case {
    const char* name;
    // The rows use 1 for video ads and 2 for page ads.
    int type;
    bool loaded;
    std::function<void()> arrange;
    // The last field of a close is 1 when the video was watched, also after a click, and 0 for an
    // early close, a page ad or an ad that was not loaded.
    std::vector<std::string> reports;  // with the clone key 700
  };
  const Case cases[] = {
      {"video watched", 1, true, [] {}, {"callNativeVoid(onAdsClosed,700,1)"}},
      {"video closed early", 1, true, [] { script("nextAdRewardDenied"); }, {"callNativeVoid(onAdsClosed,700,0)"}},
      {"page ad", 2, true, [] {}, {"callNativeVoid(onAdsClosed,700,0)"}},
      {"clicked",
       1,
       true,
       [] { script("nextAdClicked"); },
       {"callNativeVoid(onAdsClicked,700,)", "callNativeVoid(onAdsClosed,700,1)"}},
      {"not loaded", 1, false, [] {}, {"callNativeVoid(onAdsClosed,700,0)"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string placement = "show-" + std::to_string(++n);
    if (c.loaded) {
      callStaticVoid(kAds, "loadAds", "(IILjava/lang/String;)V", 3, c.type, placement);
      // Waits until the ad is ready, since showing it too early would turn this row into the "not
      // loaded" case.
      answer("callNativeVoid(onAdsReady,0," + placement);
    }
    c.arrange();
    // Drops whatever the load reported, so that only reports caused by showing the ad are
    // collected below.
    NativeCalls::clear();
    callStaticVoid(kAds, "showAds", "(IIILjava/lang/String;)V", 3, c.type, 700, placement);
    // Waiting for the first close would not reveal a second one, so the whole queue is delivered
    // before the reports are collected.
    drainAnswers();
    std::vector<std::string> reports;
    for (const auto& call : NativeCalls::all()) {
      // A search with rfind limited to position 0 matches only at the start of the line, which
      // keeps calls of other kinds out of the list.
      if (call.line.rfind("callNativeVoid(onAds", 0) == 0) reports.push_back(call.line);
    }
    // Comparing whole lists checks number and order together: in the clicked row the click must
    // come before the close.
    EXPECT_EQ(reports, c.reports);
    // Showing an ad uses it up, so the placement is not ready again without another load.
    EXPECT_FALSE(callStaticBool(kAds, "isAdsReady", "(IILjava/lang/String;)Z", 3, c.type, placement));
  }
}

TEST_F(JavaServiceLayer, EveryPaymentGetsExactlyOneResultWithItsIndex) {
  struct Case {
    const char* name;
    const char* itemId;
    bool canConsume;
    std::function<void()> arrange;
    // The flag's meaning depends on success. With true it marks a restored purchase, as in
    // "true,true"; with false it marks a network problem, so a declined payment is "false,false"
    // and an unreachable store "false,true".
    std::string result;  // success,flag
  };
  // The order of rows matters because purchases persist between them. The second no_ads row is a
  // restore only because the row before it bought the item, while coins_100 is consumable and can
  // be paid for again.
  const Case cases[] = {
      {"consumable paid", "coins_100", true, [] {}, "true,false"},
      {"non-consumable paid", "no_ads", false, [] {}, "true,false"},
      {"non-consumable bought again is restored", "no_ads", false, [] {}, "true,true"},
      {"consumable bought again is paid", "coins_100", true, [] {}, "true,false"},
      {"declined", "coins_100", true, [] { script("nextPaymentFails"); }, "false,false"},
      {"store unreachable", "coins_100", true, [] { script("nextPaymentNetworkFails"); }, "false,true"},
      {"no network", "coins_100", true, [] { setNetwork(false); }, "false,true"},
  };
  int index = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    // The index is raised before use, so the first payment has 101 and no two rows share one. An
    // answer is thereby tied to its own payment.
    callStaticVoid(kStore, "platformPay", "(ILjava/lang/String;Z)V", ++index, c.itemId, c.canConsume);
    const std::string prefix = "onPlatformPayResult(" + std::to_string(index) + ",";
    // Only success and flag are compared, not the text after them. For index 101 the prefix has 24
    // characters and "true,false" has 10, so with the comma 35 characters are cut out.
    EXPECT_EQ(answer(prefix).substr(0, prefix.size() + c.result.size() + 1), prefix + c.result + ",");
    setNetwork(true);
  }
  // The loop already took one answer per payment. Any result still in the record once the queue is
  // empty must therefore be a second answer.
  drainAnswers();
  EXPECT_EQ(NativeCalls::count("onPlatformPayResult("), 0);  // no index was answered twice
}

TEST_F(JavaServiceLayer, NotConsumedQueryListsOwnedGoodsOrAnswersTheFailureCode) {
  // The purchase is not consumable, so it stays owned and must be listed. The quotes in its id
  // make the test fail if the list is built without JSON escaping.
  callStaticVoid(kStore, "platformPay", "(ILjava/lang/String;Z)V", 1, "vip_\"pass\"", false);
  answer("onPlatformPayResult(1,");
  callStaticVoid(kStore, "requestPlatformNotConsumedPurchaseInfos", "()V");
  const std::string list = answer("responseOfPlatformNotConsumedPurchaseInfos(");
  // The first field is the result code, 0 for success, and the JSON array of owned goods follows
  // it.
  EXPECT_EQ(list.rfind("responseOfPlatformNotConsumedPurchaseInfos(0,[", 0), 0u) << list;
  EXPECT_NE(list.find("{\"productId\":\"vip_\\\"pass\\\"\"}"), std::string::npos) << list;

  // The item is still owned at this point, so the empty list in the next answer comes from the
  // failure code and not from a lack of goods.
  callStaticVoid(kScript, "nextNotConsumedQueryCode", "(I)V", 1);
  callStaticVoid(kStore, "requestPlatformNotConsumedPurchaseInfos", "()V");
  EXPECT_EQ(answer("responseOfPlatformNotConsumedPurchaseInfos("), "responseOfPlatformNotConsumedPurchaseInfos(1,)");
}

TEST_F(JavaServiceLayer, UploadsAreAnsweredWithTheirIdAndScore) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* success;
  };
  const Case cases[] = {
      {"uploaded", [] {}, "true"},
      {"upload fails", [] { script("nextUploadFails"); }, "false"},
      {"no network", [] { setNetwork(false); }, "false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    // The score is above the 32-bit range, so a narrowing on the way to Java or back would change
    // the number in the answer.
    callStaticVoid(kGames, "uploadScore", "(Ljava/lang/String;J)V", "stage", int64_t{9000000001});
    EXPECT_EQ(answer("onPlatformUploadScoreFinished("),
              "onPlatformUploadScoreFinished(stage,9000000001," + std::string(c.success) + ")");
    // The row is arranged a second time because nextUploadFails covers just one upload, and the
    // score upload has used it. Without this the achievement would be answered with true.
    c.arrange();
    callStaticVoid(kGames, "unlockAchievement", "(Ljava/lang/String;)V", "first_win");
    EXPECT_EQ(answer("onPlatformUploadAchievementFinished(first_win"),
              "onPlatformUploadAchievementFinished(first_win," + std::string(c.success) + ")");
    setNetwork(true);
  }
}

// One continuous story rather than separate cases: the later steps read what the earlier ones
// wrote, and the last ones need the logout before them. Request ids differ from step to step, so
// an answer can be matched to its request.
TEST_F(JavaServiceLayer, CloudSaveAnswersEachRequestIdOnce) {
  callStaticVoid(kSync, "login", "()V");
  // A login produces two answers, first the pair of player ids checked here and then the changed
  // login status.
  EXPECT_EQ(answer("saveDataSyncIdToPlatformId("),
            "saveDataSyncIdToPlatformId(desktop-player,desktop-platform-player)");
  EXPECT_EQ(answer("onLoginStatusChange("), "onLoginStatusChange(true)");

  callStaticVoid(kSync, "writeUserData", "(IJLjava/lang/String;)V", 11, int64_t{5}, kText);
  EXPECT_EQ(answer("onWriteUserDataFinished(11,"), "onWriteUserDataFinished(11,true)");
  callStaticVoid(kSync, "readUserData", "(I)V", 12);
  // The fields are request id, version and data, so the version 5 written under request 11 comes
  // back with its text under request 12.
  EXPECT_EQ(answer("onReadUserDataFinished(12,"), "onReadUserDataFinished(12,5," + kText + ")");
  callStaticVoid(kSync, "readUserDataVersion", "(I)V", 13);
  // A version query uses the same callback as a full read but leaves the data empty.
  EXPECT_EQ(answer("onReadUserDataFinished(13,"), "onReadUserDataFinished(13,5,)");

  // The request is addressed to desktop-player, the id this login reported, so the player sends it
  // to itself and can read it back under the same type 3.
  callStaticVoid(kSync, "pushOtherUserRequest", "(ILjava/lang/String;ILjava/lang/String;)V", 14, "desktop-player", 3,
                 "{\"t\":\"3\",\"i\":\"1\",\"d\":\"gift\"}");
  EXPECT_EQ(answer("onWriteUserDataFinished(14,"), "onWriteUserDataFinished(14,true)");
  callStaticVoid(kSync, "clearAndReadUserRequest", "(II)V", 15, 3);
  const std::string list = answer("onReadUserDataFinished(15,");
  // The key of the stored request starts with -r, but the rest of it is not known to the test. The
  // line is therefore checked in two parts, around the key.
  EXPECT_EQ(list.rfind("onReadUserDataFinished(15,0,value = {-r", 0), 0u) << list;
  EXPECT_NE(list.find("={\"t\":\"3\",\"i\":\"1\",\"d\":\"gift\"}})"), std::string::npos) << list;
  // The previous call has cleared the requests as it read them, so a second one finds an empty
  // map. It is still answered, with {}.
  callStaticVoid(kSync, "clearAndReadUserRequest", "(II)V", 16, 3);
  EXPECT_EQ(answer("onReadUserDataFinished(16,"), "onReadUserDataFinished(16,0,value = {})");

  script("nextSyncRequestDropped");
  callStaticVoid(kSync, "readUserData", "(I)V", 17);
  // A count of 0 proves nothing while an answer may still be queued, so the queue is emptied
  // first.
  drainAnswers();
  EXPECT_EQ(NativeCalls::count("onReadUserDataFinished(17,"), 0);

  callStaticVoid(kSync, "logout", "()V");
  EXPECT_EQ(answer("onLoginStatusChange("), "onLoginStatusChange(false)");
  // Signed out, a request is refused but not left silent: a read is answered with version -1 and
  // no data, a write with false.
  callStaticVoid(kSync, "readUserData", "(I)V", 18);
  EXPECT_EQ(answer("onReadUserDataFinished(18,"), "onReadUserDataFinished(18,-1,)");
  callStaticVoid(kSync, "writeUserData", "(IJLjava/lang/String;)V", 19, int64_t{6}, "x");
  EXPECT_EQ(answer("onWriteUserDataFinished(19,"), "onWriteUserDataFinished(19,false)");
}

TEST_F(JavaServiceLayer, SignInAndShareAreAnsweredOnce) {
  // Makes the next sign-in fail. It applies once, so the second login below succeeds without
  // another arrangement.
  script("nextSignInFails");
  callStaticVoid(kFacebook, "login", "()V");
  EXPECT_EQ(answer("onLoginResult("), "onLoginResult(false,)");
  EXPECT_FALSE(callStaticBool(kFacebook, "isLogin", "()Z"));
  // Without a signed-in player the graph text is empty rather than an error, so callers have to
  // accept an empty result.
  EXPECT_EQ(callStaticString(kFacebook, "reloadUserGraph", "()Ljava/lang/String;"), "");

  callStaticVoid(kFacebook, "login", "()V");
  const std::string login = answer("onLoginResult(");
  EXPECT_EQ(login.rfind("onLoginResult(true,", 0), 0u) << login;
  // The token's value is not fixed, so the test only requires the answer to be longer than one
  // with an empty token.
  EXPECT_GT(login.size(), std::string("onLoginResult(true,)").size());  // with a token

  const kri_test::TempDir dir("kri-jni-share");
  // The file has no content, yet sharing it is expected to succeed. The later failure is thus due
  // to the file being gone and not to what it holds.
  const std::string path = dir.write("shot.png", "");
  callStaticVoid(kFacebook, "shareImage", "(Ljava/lang/String;)V", path);
  EXPECT_EQ(answer("onShareResult("), "onShareResult(true)");
  // Stops the test if the file cannot be removed, because the next share would then find it and
  // the expected false would be meaningless.
  ASSERT_EQ(std::remove(path.c_str()), 0);
  callStaticVoid(kFacebook, "shareImage", "(Ljava/lang/String;)V", path);
  EXPECT_EQ(answer("onShareResult("), "onShareResult(false)");
  callStaticVoid(kFacebook, "logout", "()V");
}

}  // namespace
