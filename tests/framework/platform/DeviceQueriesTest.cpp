// SDKManager's queries and actions and TrackMediaPlayer's tracks against the Java stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "framework/platform/SDKManager.h"
#include "framework/platform/TrackMediaPlayer.h"
#include "support/desktop_script.h"

namespace {

using kri_test::takeCalls;
using Calls = std::vector<std::string>;

// The script's settings and its call log outlive a single test, so they are reset on both sides to
// keep one test's language, network state or calls out of the next.
class DeviceQueriesTest : public testing::Test {
 protected:
  void SetUp() override { kri_test::resetScript(); }
  void TearDown() override { kri_test::resetScript(); }
  static SDKManager* sdk() { return SDKManager::getInstance(); }
};

TEST_F(DeviceQueriesTest, DeviceIdIsAskedFromJavaOnce) {
  const std::string first = sdk()->getDeviceID();
  // rfind with position 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(first.rfind("desktop-", 0), 0u) << first;
  EXPECT_EQ(sdk()->getDeviceID(), first);
  // One call for two queries: the second answer came from the value kept on the native side.
  EXPECT_EQ(takeCalls(), (Calls{"SDKManager.getDeviceID()"}));
}

TEST_F(DeviceQueriesTest, QueriesAnswerWhatTheJavaLayerSays) {
  kri_test::scriptText("setLanguage", "pt_BR");
  // The last character lies outside the 16-bit range. JNI's modified UTF-8 writes it as two
  // surrogates in six bytes where standard UTF-8 takes four, so a plain JNI string copy would not
  // match.
  const std::string country = "\u00dcber\U0001f600";  // not ASCII: must come back as its UTF-8 bytes
  kri_test::scriptText("setCountry", country);
  EXPECT_EQ(sdk()->getSystemLanguage(), "pt_BR");
  EXPECT_EQ(sdk()->getCountry(), country);
  EXPECT_EQ(sdk()->getVersionName(), "1.0");
  EXPECT_EQ(sdk()->getVersionCode(), 1);
  EXPECT_TRUE(sdk()->isAutoSyncTime());
  EXPECT_TRUE(sdk()->getNetworkState());
  kri_test::setNetworkAvailable(false);
  EXPECT_FALSE(sdk()->getNetworkState());
}

TEST_F(DeviceQueriesTest, ActionsMakeTheirJavaCalls) {
  sdk()->removeSplash();
  sdk()->goAppRating();
  sdk()->goAppStore();
  sdk()->goAppStore("market://details?id=kri");
  sdk()->setClipboardText("code 42");
  sdk()->showLog("hello");
  sdk()->muteSounds();
  sdk()->unmuteSounds();
  // Eight actions but six calls: goAppRating arrives as goAppStore without an argument, and muting
  // and unmuting leave no call in the log.
  EXPECT_EQ(takeCalls(), (Calls{"SDKManager.removeSplash()", "SDKManager.goAppStore()", "SDKManager.goAppStore()",
                                "SDKManager.goAppStore(market://details?id=kri)",
                                "SDKManager.setClipboardText(code 42)", "SDKManager.showLog(hello)"}));
}

TEST_F(DeviceQueriesTest, TracksPreloadPlayFromWorkerThreadsAndStop) {
  // The empty path still reaches Java, which is why it shows up in the call list below.
  EXPECT_EQ(TrackMediaPlayer::preloadEffect(1, ""), -1);
  const int sound = TrackMediaPlayer::preloadEffect(1, "audio/hit.mp3");
  ASSERT_GE(sound, 0);
  // The audio service plays from its own threads.
  std::vector<int> streams(2, -1);
  std::vector<std::thread> players;
  for (int i = 0; i < 2; ++i) {
    // Each thread writes only its own element and the vector is not resized meanwhile, so no lock
    // is needed. The index is captured by value because the loop goes on changing it.
    players.emplace_back([&streams, i, sound] { streams[i] = TrackMediaPlayer::playEffect(2 + i, sound); });
  }
  for (std::thread& player : players) player.join();
  EXPECT_GT(streams[0], 0);
  EXPECT_GT(streams[1], 0);
  EXPECT_NE(streams[0], streams[1]);
  TrackMediaPlayer::stopTrack(2);

  Calls calls = takeCalls();
  // Fatal, because the sort below reaches up to the fourth entry.
  ASSERT_EQ(calls.size(), 5u);
  std::sort(calls.begin() + 2, calls.begin() + 4);  // the two players may arrive in either order
  const std::string id = std::to_string(sound);
  EXPECT_EQ(calls, (Calls{"TrackMediaPlayer.preloadEffect(1,)", "TrackMediaPlayer.preloadEffect(1,audio/hit.mp3)",
                          "TrackMediaPlayer.playEffect(2," + id + ")", "TrackMediaPlayer.playEffect(3," + id + ")",
                          "TrackMediaPlayer.stopTrack(2)"}));
}

}  // namespace
