// The application object: the launch sequence against a loopback time service, and the background and foreground
// switches with battle event 5.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ResourceRootFixture.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_custom.h"
#include "engine/core/scene.h"
#include "engine/media/audio_engine.h"
#include "engine/media/recording_backend.h"
#include "engine/net/http_client.h"
#include "engine/render/image.h"
#include "framework/app/AppDelegate.h"
#include "framework/net/HttpSender.h"
#include "framework/platform/EventTracker.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/data/GlobalSettings.h"
#include "main/scenes/GameEntryPoints.h"
#include "main/scenes/LoadingScene.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"

namespace {

// Launches AppDelegate against a loopback HTTP server and a recording audio backend, then checks
// the state the launch leaves behind and the order in which its steps were logged. The fixture
// points HttpSender at the local server before a test builds the application, because the first
// use of GameUtils already sends a time request. The second test does without the launch and calls
// the background and foreground handlers directly. There a listener counts the audio calls made so
// far, which proves that the battle event comes before the audio changes.
constexpr long long kServiceSeconds = 1709294400;  // 2024-03-01 12:00:00 UTC

class LaunchSequenceTest : public ResourceRootFixture {
 protected:
  // init() runs before setWebTimeURL(), so nothing it sets can replace the loopback address.
  void SetUp() override {
    ResourceRootFixture::SetUp();
    HttpSender::getInstance()->init();
    HttpSender::getInstance()->setWebTimeURL(m_server.url("/ts.php"));
    m_audio = std::make_shared<brio::RecordingBackend>();
    brio::AudioEngine::getInstance().setBackend(m_audio);
  }

  // These singletons outlive a test, so they are destroyed or reset here. HttpSender is
  // initialised again instead, since it was given the address of m_server, which dies with the
  // fixture object.
  void TearDown() override {
    GameUtils::destroyInstance();
    EventTracker::destroyInstance();
    brio::HttpClient::destroyInstance();
    brio::Director::resetForTests();
    HttpSender::getInstance()->init();
  }

  kri_test::LoopbackHttpServer m_server;
  // The test keeps its own reference to the backend it hands to AudioEngine, to read the recorded
  // calls later.
  std::shared_ptr<brio::RecordingBackend> m_audio;
};

TEST_F(LaunchSequenceTest, LaunchRunsTheStartUpInOrderAndShowsTheLoadingScene) {
  m_server.setBody("/ts.php", std::to_string(kServiceSeconds));
  brio::Director& director = brio::Director::getInstance();
  director.setFrameSize(1920.f, 800.f);
  // The interval, the time-outs and the alpha flag start at values other than those expected
  // below, so a launch step that did nothing would be noticed.
  director.setAnimationInterval(0.5);
  HttpSender::getInstance()->setTimeoutForConnect(9);
  HttpSender::getInstance()->setTimeoutForRead(9);
  brio::Image::setPVRImagesHavePremultipliedAlpha(false);
  // An entry of its own in the list shows that the launch appends its paths and keeps what was
  // there.
  brio::FileUtils::getInstance().setSearchPaths({"/opt/extra"});

  // The capture has to exist before the application runs, or the first steps would be missing from
  // it.
  const kri_test::LogCapture log;
  AppDelegate app(GameEntryPoints::make());
  ASSERT_TRUE(app.applicationDidFinishLaunching());

  // The division is done in float and then widened; 1.0 / 60.0 in double is a slightly different
  // number and would fail this exact comparison.
  EXPECT_EQ(director.getAnimationInterval(), static_cast<double>(1.0f / 60.0f));
  EXPECT_EQ(HttpSender::getInstance()->getTimeoutForConnect(), 5);
  EXPECT_EQ(HttpSender::getInstance()->getTimeoutForRead(), 5);
  EXPECT_TRUE(brio::Image::pvrImagesHavePremultipliedAlpha());
  EXPECT_EQ(brio::FileUtils::getInstance().getOriginalSearchPaths(),
            (std::vector<std::string>{"/opt/extra/", "res/", "res/lang_res/"}));
  // Fixed height: 640 points high, the width follows the 12:5 window.
  EXPECT_EQ(director.getResolutionPolicy(), brio::ResolutionPolicy::FixedHeight);
  EXPECT_FLOAT_EQ(GlobalSettings::GS_SCREEN_SIZE.height, 640.f);
  // 640 x 1920 / 800 = 1536.
  EXPECT_FLOAT_EQ(GlobalSettings::GS_SCREEN_SIZE.width, 1536.f);
  EXPECT_FLOAT_EQ(GlobalSettings::GS_SCREEN_WIDTH, 1536.f);
  EXPECT_FLOAT_EQ(GlobalSettings::GS_SCREEN_HEIGHT, 640.f);
  EXPECT_EQ(EventTracker::getInstance()->getDaysTotalActivity(), 1);

  const char* const steps[] = {"AppDelegate: frame interval",
                               "AppDelegate: HTTP time-outs",
                               "VerinGlobalSetting: search paths set",
                               "VerinGlobalSetting: SDKManager ready",
                               "VerinGlobalSetting: EventTracker ready",
                               "VerinGlobalSetting: GameUtils ready",
                               "AppDelegate: design resolution 1536 x 640",
                               "LoadingScene: stand-in loading layer 1536 x 640",
                               "AppDelegate: loading scene started"};
  // Starting at -1 lets the first step stand at index 0. Each index must be greater than the one
  // before, but other log lines may come between the steps.
  int previous = -1;
  for (const char* step : steps) {
    const int index = log.indexOf(step);
    EXPECT_GT(index, previous) << step;
    previous = index;
  }

  // GameUtils' first use asked the time service; its answer sets the web clock.
  ASSERT_TRUE(kri_test::pumpUntil([] { return !GameUtils::getInstance()->isInRefreshWebTime(); }));
  EXPECT_EQ(m_server.requestCount(), 1u);
  // The service answers in seconds and the web clock counts milliseconds, so the bound is
  // 1709294400000. It is only a lower bound because the clock may have moved on since the answer.
  EXPECT_GE(GameUtils::getInstance()->getWebTime(), kServiceSeconds * 1000);

  brio::Scene* scene = director.getRunningScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  // LoadingScene is the single child of the running scene, not the running scene itself.
  EXPECT_NE(dynamic_cast<LoadingScene*>(scene->getChildren().front()), nullptr);
}

// What the listener saw at the moment of dispatch. The animation state and the audio call count
// must be copied there, because the handler goes on to change the audio before the test can look.
struct SeenEvent {
  int type;
  int occur;
  const void* data;
  bool animating;
  std::size_t audioCallsBefore;
};

TEST_F(LaunchSequenceTest, BackgroundAndForegroundSendBattleEventFiveBeforeTheAudio) {
  m_dir.write("audio/music.mp3", "m");
  m_dir.write("audio/hit.mp3", "e");
  brio::AudioEngine& audio = brio::AudioEngine::getInstance();
  audio.playMusic("audio/music.mp3", true);
  // A playing effect is needed here, or the empty effect list after the switch would prove
  // nothing.
  ASSERT_GT(audio.playEffect("audio/hit.mp3"), 0);

  std::vector<SeenEvent> seen;
  brio::Director& director = brio::Director::getInstance();
  director.getEventDispatcher()->addCustomEventListener(BattleEnvironment::kEventName, [&](brio::EventCustom* e) {
    const auto* event = static_cast<const BattleEvent*>(e->getUserData());
    seen.push_back({event->type, event->occur, event->data, director.isAnimationRunning(), m_audio->calls().size()});
  });

  AppDelegate app(GameEntryPoints::make());
  // Two rounds show that the switch can be repeated. Each adds two events, so the list holds 1 and
  // 2 entries in the first round, then 3 and 4.
  for (int round = 0; round < 2; ++round) {
    // Cleared before each switch, so that audioCallsBefore is 0 only if the event came ahead of
    // every audio call of that switch.
    m_audio->clearCalls();
    app.applicationDidEnterBackground();
    ASSERT_EQ(seen.size(), 2u * round + 1);
    EXPECT_EQ(seen.back().type, 5);
    EXPECT_EQ(seen.back().occur, 1);
    EXPECT_EQ(seen.back().data, nullptr);
    // The director has already stopped animating when the background event arrives, and is already
    // animating again when the foreground event does.
    EXPECT_FALSE(seen.back().animating);
    EXPECT_EQ(seen.back().audioCallsBefore, 0u);
    EXPECT_EQ(m_audio->callsOf("stopAllEffects").size(), 1u);
    EXPECT_EQ(m_audio->callsOf("pauseMusic").size(), 1u);
    EXPECT_TRUE(m_audio->isMusicPaused());
    EXPECT_TRUE(m_audio->activeEffects().empty());

    m_audio->clearCalls();
    app.applicationWillEnterForeground();
    ASSERT_EQ(seen.size(), 2u * round + 2);
    EXPECT_EQ(seen.back().type, 5);
    EXPECT_EQ(seen.back().occur, 2);
    EXPECT_TRUE(seen.back().animating);
    EXPECT_EQ(seen.back().audioCallsBefore, 0u);
    EXPECT_EQ(m_audio->callsOf("resumeMusic").size(), 1u);
    // The music goes on where it paused; the stopped effect stays stopped.
    EXPECT_FALSE(m_audio->isMusicPaused());
    EXPECT_EQ(m_audio->musicPath(), m_dir.file("audio/music.mp3"));
    EXPECT_TRUE(m_audio->activeEffects().empty());
  }
}

}  // namespace
