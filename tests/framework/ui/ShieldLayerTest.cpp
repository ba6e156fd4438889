// The modal shield on the null renderer: touches below it are taken only while it is shown (and reach the layers
// below again the moment it starts fading out), keys pass unless it swallows them, its fades and callbacks, the
// replaceable touch handlers, the background types, the gaussian shield drawn dark where no screenshot can be
// taken, and the waiting shield over a loopback server.
#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <string>

#include "ButtonFixture.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_keyboard.h"
#include "engine/net/http_client.h"
#include "engine/render/layer_color.h"
#include "framework/net/HttpSender.h"
#include "framework/ui/ShieldLayer.h"
#include "framework/ui/ShieldLayerWaiting.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"

namespace {

using brio::Vec2;

// The scene, the touch helpers and the action stepping come from the button fixture; this class
// adds what a shield needs. A shield must be in the scene before it is shown, because a show
// without a parent changes nothing.
class ShieldLayerTest : public ui_test::ButtonTest {
 protected:
  // Hands its argument back so that making and attaching a shield fit in one expression. The check
  // is an EXPECT because the ASSERT macros compile only in functions that return void.
  ShieldLayer* addShield(ShieldLayer* shield) {
    EXPECT_NE(shield, nullptr);
    m_scene->addChild(shield);
    return shield;
  }

  // A keyboard listener after every scene-graph one, counting the key events that reach it.
  int* addKeyListenerBelow() {
    auto* listener = brio::EventListenerKeyboard::create();
    // Press and release feed the same counter, so one key that passes adds 2, not 1.
    listener->onKeyPressed = [this](brio::KeyCode, brio::Event*) { ++m_keysBelow; };
    listener->onKeyReleased = [this](brio::KeyCode, brio::Event*) { ++m_keysBelow; };
    brio::Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    // The caller gets the counter's address and reads the current count through it after each key.
    return &m_keysBelow;
  }

  // Sends one full stroke of Enter, the press and then the release, through the director as real
  // input would come.
  static void key() {
    brio::Director::getInstance().dispatchKey(brio::KeyCode::KEY_ENTER, true);
    brio::Director::getInstance().dispatchKey(brio::KeyCode::KEY_ENTER, false);
  }

  // The shield's black colour layer, or null.
  static brio::LayerColor* colourLayerOf(const ShieldLayer* shield) {
    // Looks at direct children and stops at the first match, so it tells whether a dark layer is
    // there but not how many; a background sprite fails the cast and is skipped.
    for (brio::Node* child : shield->getChildren()) {
      if (auto* layer = dynamic_cast<brio::LayerColor*>(child)) return layer;
    }
    return nullptr;
  }

  int m_keysBelow = 0;
};

// The shield is never added to a scene here, so these values come from creation alone.
TEST_F(ShieldLayerTest, MadeHiddenAndCoveringTheScreenWithItsDefaults) {
  ShieldLayer* shield = ShieldLayer::create();
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->getShieldLayerType(), ShieldLayerType::Opacity);
  EXPECT_EQ(shield->getContentSize(), brio::Director::getInstance().getVisibleSize());
  EXPECT_FALSE(shield->isVisible());
  EXPECT_FALSE(shield->isShown());
  EXPECT_FALSE(shield->getTouchListener()->isEnabled());
  EXPECT_FALSE(shield->getKeyboardListener()->isEnabled());
  // The swallow flag is on although the listener is off. Switching the listener on is therefore
  // enough to block touches, and switching it off enough to let them pass.
  EXPECT_TRUE(shield->getTouchListener()->isSwallowTouches());
  // The later waits are chosen against this time: 0.15 s and 0.2 s outlast a fade, 0.05 s stops in
  // the middle of one.
  EXPECT_FLOAT_EQ(shield->getFadeInOutTime(), 0.12f);
  EXPECT_FALSE(shield->isSwallowKeys());
  EXPECT_TRUE(shield->isAutoCaptureScreenForGaussianWhenShowUp());
  EXPECT_FLOAT_EQ(shield->getBlurRadius(), 12.f);
  EXPECT_FLOAT_EQ(shield->getBlurSampleNum(), 7.f);
  EXPECT_EQ(shield->getBlendFunc().src, brio::BlendFunc::kAlphaNonPremultiplied.src);
  EXPECT_EQ(shield->getBlendFunc().dst, brio::BlendFunc::kAlphaNonPremultiplied.dst);
  brio::LayerColor* dark = colourLayerOf(shield);
  ASSERT_NE(dark, nullptr);
  EXPECT_EQ(dark->getColor(), brio::Color3B(0, 0, 0));
  EXPECT_EQ(dark->getOpacity(), 128);
  // A negative order draws the dark layer behind children added to the shield with the default
  // order 0.
  EXPECT_EQ(dark->getLocalZOrder(), -1);
}

// The listener below acts as a running count: 1 from the tap before the show, still 1 while the
// shield is up, 2 after the hide has begun.
TEST_F(ShieldLayerTest, SwallowsTouchesBelowOnlyWhileShownAndNotDuringItsFadeOut) {
  const int* below = addListenerBelow();
  ShieldLayer* shield = addShield(ShieldLayer::create());
  int clicks = 0;
  // Added to the scene after the shield, which puts it above the shield in drawing order and so
  // ahead of it for touches.
  addButton(Vec2(100, 100), &clicks);  // drawn above the shield

  tap(Vec2(500, 300));
  EXPECT_EQ(*below, 1) << "a hidden shield takes nothing";

  shield->showUp();
  tap(Vec2(500, 300));
  // A point near a corner of the screen, whose centre is (480, 320), shows that the blocked area
  // reaches the edges.
  tap(Vec2(5, 635));
  EXPECT_EQ(*below, 1) << "a shown shield takes every touch below it";
  tap(Vec2(110, 110));
  // A button reports its click on the next action step, so without this the count would still be
  // 0.
  step();
  EXPECT_EQ(clicks, 1) << "a node drawn above the shield takes its touch first";

  shield->hideDown();
  EXPECT_TRUE(shield->isVisible()) << "still fading out";
  // No time has been pumped since the hide, so the fade-out has only just started and the shield
  // is still drawn when this touch passes it.
  tap(Vec2(500, 300));
  EXPECT_EQ(*below, 2) << "touches reach the layers below during the fade-out";
  pumpSeconds(0.2f);
  EXPECT_FALSE(shield->isVisible());
}

// The count goes 2, 2, 4: a stroke passes a shown shield, is held back once swallowing is on, and
// passes again after the hide.
TEST_F(ShieldLayerTest, KeysPassUnlessSwallowed) {
  const int* keys = addKeyListenerBelow();
  ShieldLayer* shield = addShield(ShieldLayer::create());
  shield->showUp();
  key();
  EXPECT_EQ(*keys, 2) << "press and release pass a shown shield";
  shield->setSwallowKeys(true);
  key();
  EXPECT_EQ(*keys, 2);
  shield->hideDown();
  // Swallowing is still switched on and no time has passed since the hide, so the keys pass
  // because the hide turns the keyboard listener off at once.
  key();
  EXPECT_EQ(*keys, 4) << "a hidden shield swallows nothing";
}

// The direct switch and the shown state are independent: listeners can be on while the shield is
// hidden, and off while it is shown.
TEST_F(ShieldLayerTest, ListenersSwitchedByHandWhateverTheShownState) {
  const int* below = addListenerBelow();
  ShieldLayer* shield = addShield(ShieldLayer::create());
  shield->setLowerLayerTouchKeyDisabled(true);
  tap(Vec2(500, 300));
  EXPECT_EQ(*below, 0) << "a hidden shield with its listeners on still takes touches";
  shield->showUp();
  // The show has just turned the listeners on, so this has to undo that for the next tap to get
  // through.
  shield->setLowerLayerTouchKeyDisabled(false);
  tap(Vec2(500, 300));
  EXPECT_EQ(*below, 1);
}

// Both callbacks run inside the call that starts the fade, so code in them must not assume that
// the fade has finished.
TEST_F(ShieldLayerTest, FadesInAndOutWithCallbacksAtOnce) {
  ShieldLayer* shield = addShield(ShieldLayer::create());
  int shown = 0;
  int hidden = 0;
  shield->setOnShowUpCallback([&] { ++shown; });
  shield->setOnHideDownCallback([&] { ++hidden; });

  shield->showUp();
  EXPECT_EQ(shown, 1) << "the show callback does not wait for the fade";
  // The fade-in starts from full transparency, so the shield is already visible as a node but not
  // yet seen.
  EXPECT_EQ(shield->getOpacity(), 0);
  ASSERT_NE(shield->getActionByTag(ShieldLayer::kFadeActionTag), nullptr);
  pumpSeconds(0.15f);
  EXPECT_EQ(shield->getOpacity(), 255);
  // The shield's opacity multiplies into its child: 128 * 255 / 255 = 128. The layer's own value
  // stays 128 throughout, and the fade works on the shield.
  EXPECT_EQ(colourLayerOf(shield)->getDisplayedOpacity(), 128);

  shield->hideDown();
  EXPECT_EQ(hidden, 1);
  pumpSeconds(0.15f);
  EXPECT_EQ(shield->getOpacity(), 0);
  EXPECT_FALSE(shield->isVisible());

  // With a time of 0 there is no fade to wait for, so the opacity is checked without pumping any
  // time.
  shield->setFadeInOutTime(0.f);
  shield->showUp();
  EXPECT_EQ(shield->getOpacity(), 255) << "with no fade time the shield is opaque at once";
  EXPECT_EQ(shown, 2);
}

// The hide ends by making the shield invisible, and that end must not arrive after a newer show.
TEST_F(ShieldLayerTest, AShowDuringTheFadeOutStaysVisible) {
  ShieldLayer* shield = addShield(ShieldLayer::create());
  shield->showUp();
  pumpSeconds(0.15f);
  shield->hideDown();
  // 0.05 s of the 0.12 s fade-out have run, so its end is still about 0.07 s away when the shield
  // is shown again.
  pumpSeconds(0.05f);
  // A show without a fade starts no new fade action that could take the place of the old one, so
  // the show itself has to stop the running fade-out.
  shield->setFadeInOutTime(0.f);
  shield->showUp();
  // Runs well past the moment when the old fade-out would have ended; a fade left running would
  // hide the shield here.
  pumpSeconds(0.2f);
  EXPECT_TRUE(shield->isVisible()) << "the hide's fade-out must not turn the shown shield invisible";
  EXPECT_EQ(shield->getOpacity(), 255);
}

// The missing parent stops the show before anything is changed: the flag, the visibility, the
// listener and the callback all stay as they were.
TEST_F(ShieldLayerTest, ShowWithoutParentDoesNothing) {
  ShieldLayer* shield = ShieldLayer::create();
  int shown = 0;
  shield->setOnShowUpCallback([&] { ++shown; });
  shield->showUp();
  EXPECT_FALSE(shield->isShown());
  EXPECT_FALSE(shield->isVisible());
  EXPECT_FALSE(shield->getTouchListener()->isEnabled());
  EXPECT_EQ(shown, 0);
}

// Callers may put their own functions on the shield's listener. Swallowing is a flag of the
// listener, so it outlives the replacement.
TEST_F(ShieldLayerTest, ReplacedTouchHandlersRunAndTheListenerKeepsSwallowing) {
  const int* below = addListenerBelow();
  ShieldLayer* shield = addShield(ShieldLayer::create());
  std::vector<Vec2> began;
  std::vector<Vec2> ended;
  shield->getTouchListener()->onTouchBegan = [&](brio::Touch* touch, brio::Event*) {
    began.push_back(touch->getLocation());
    // Returning true claims the touch; a touch that is not claimed would bring no ended call and
    // would go on to the layers below.
    return true;
  };
  shield->getTouchListener()->onTouchEnded = [&](brio::Touch* touch, brio::Event*) {
    ended.push_back(touch->getLocation());
  };
  shield->showUp();
  tap(Vec2(40, 30));
  ASSERT_EQ(began.size(), 1u);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], Vec2(40, 30));
  EXPECT_EQ(*below, 0);
}

// The opacity value is stored apart from the dark layer, so it can be set while another background
// type is in use. It goes 200, then 60 under the image, and 60 is what the rebuilt layer gets.
TEST_F(ShieldLayerTest, OpacityOfTheDarkLayerAppliesOnlyToTheOpacityType) {
  ui_test::addFrame("cover.png", 20, 10, [](int, int) { return brio::test::RGBA{0, 255, 0, 255}; });
  ShieldLayer* shield = addShield(ShieldLayer::create());
  shield->setOpacityInOpacityType(200);
  EXPECT_EQ(colourLayerOf(shield)->getOpacity(), 200);

  shield->setToImage(brio::SpriteFrameCache::getInstance().getSpriteFrameByName("cover.png"));
  EXPECT_EQ(shield->getShieldLayerType(), ShieldLayerType::Image);
  // Changing the type removes the old background, so the dark layer and the image never lie on top
  // of each other.
  EXPECT_EQ(colourLayerOf(shield), nullptr);
  ASSERT_NE(shield->getBackGroundSprite(), nullptr);
  // The image is centred on the shield, which covers the screen.
  EXPECT_EQ(shield->getBackGroundSprite()->getPosition(), Vec2(480, 320));
  EXPECT_EQ(shield->getBackGroundSprite()->getParent(), shield);
  shield->setOpacityInOpacityType(60);
  EXPECT_EQ(colourLayerOf(shield), nullptr) << "only stored";

  shield->setToOpacity();
  EXPECT_EQ(shield->getBackGroundSprite(), nullptr);
  ASSERT_NE(colourLayerOf(shield), nullptr);
  EXPECT_EQ(colourLayerOf(shield)->getOpacity(), 60) << "the stored value applies on the switch back";
}

// An unknown frame name still gives a shield of the image type, just without a sprite, so callers
// must check the sprite for null before they use it.
TEST_F(ShieldLayerTest, ImageShieldsByFrameName) {
  ui_test::addFrame("cover.png", 20, 10, [](int, int) { return brio::test::RGBA{0, 255, 0, 255}; });
  ShieldLayer* named = ShieldLayer::createWithImageConfig("cover.png");
  ASSERT_NE(named, nullptr);
  ASSERT_NE(named->getBackGroundSprite(), nullptr);
  EXPECT_EQ(named->getBackGroundSprite()->getContentSize(), brio::Size(20, 10));

  ShieldLayer* missing = addShield(ShieldLayer::createWithImageConfig("no_such_frame.png"));
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->getShieldLayerType(), ShieldLayerType::Image);
  EXPECT_EQ(missing->getBackGroundSprite(), nullptr);
  missing->showUp();
  EXPECT_TRUE(missing->isShown()) << "a shield without a background still blocks";
}

// Without a GL context no screenshot can be made: the blurred shield is drawn as the dark one and keeps its type and
// blur settings; the condition is logged once.
TEST_F(ShieldLayerTest, GaussianShieldWithoutGlDrawsDarkAndLogsOnce) {
  // With a context current the screenshot could succeed and the dark fallback would not be taken.
  if (eglGetCurrentContext() != EGL_NO_CONTEXT) GTEST_SKIP() << "a GL context is current in this process";
  // Must exist before the first show, since the line is logged once and a later capture of the log
  // would miss it.
  const kri_test::LogCapture log;
  ShieldLayer* shield = addShield(ShieldLayer::createWithGaussianConfig(nullptr));
  ASSERT_NE(shield, nullptr);
  // Values other than the defaults of 12 and 7, so that reading them back after the fallback
  // proves that they were kept.
  shield->setGaussianSetting(5.f, 3.f, brio::BlendFunc::kAlphaPremultiplied);
  EXPECT_EQ(colourLayerOf(shield), nullptr) << "nothing is captured before the first show";

  shield->showUp();
  EXPECT_EQ(shield->getShieldLayerType(), ShieldLayerType::Gaussian);
  ASSERT_NE(colourLayerOf(shield), nullptr);
  EXPECT_EQ(colourLayerOf(shield)->getOpacity(), 128);
  EXPECT_EQ(shield->getBackGroundSprite(), nullptr);
  EXPECT_FLOAT_EQ(shield->getBlurRadius(), 5.f);
  EXPECT_FLOAT_EQ(shield->getBlurSampleNum(), 3.f);

  shield->hideDown();
  shield->showUp();
  // The third capture: the first show, the second show and this direct call each make one, yet one
  // layer and one log line remain.
  shield->captureBackGroundForGaussian();
  int darkLayers = 0;
  // Counts instead of using colourLayerOf, which stops at the first layer and would not notice a
  // second one.
  for (brio::Node* child : shield->getChildren()) darkLayers += dynamic_cast<brio::LayerColor*>(child) != nullptr;
  EXPECT_EQ(darkLayers, 1) << "each capture replaces the dark layer";
  EXPECT_EQ(log.count({"ShieldLayer", "no screenshot"}), 1);
}

// The switch removes the old dark layer either way; whether a new picture is made at once depends
// on the shield being shown.
TEST_F(ShieldLayerTest, SwitchingToGaussianCapturesAtOnceOnlyWhenShown) {
  if (eglGetCurrentContext() != EGL_NO_CONTEXT) GTEST_SKIP() << "a GL context is current in this process";
  const kri_test::LogCapture log;
  ShieldLayer* hidden = addShield(ShieldLayer::create());
  hidden->setToGaussian(m_scene);
  EXPECT_EQ(hidden->getGaussianTarget(), m_scene);
  EXPECT_EQ(colourLayerOf(hidden), nullptr) << "a hidden shield captures at its next show";
  hidden->setAutoCaptureScreenForGaussianWhenShowUp(false);
  // The automatic capture is off, so the show adds no background; the owner would have to call for
  // the capture.
  hidden->showUp();
  EXPECT_EQ(colourLayerOf(hidden), nullptr) << "no automatic capture";

  ShieldLayer* shown = addShield(ShieldLayer::create());
  shown->showUp();
  shown->setToGaussian(nullptr);
  EXPECT_NE(colourLayerOf(shown), nullptr) << "a shown shield captures at once (drawn dark here)";
}

// --- The waiting shield ------------------------------------------------------------------------------------------

class ShieldLayerWaitingTest : public ShieldLayerTest {
 protected:
  // Points the shared sender at the local server. The old address is saved first because the
  // sender is a singleton and would carry the change into later tests.
  void SetUp() override {
    ShieldLayerTest::SetUp();
    m_serverURL = HttpSender::getInstance()->getServerURL();
    HttpSender::getInstance()->setServerURL(m_server.url("/"));
  }
  void TearDown() override {
    HttpSender::getInstance()->setServerURL(m_serverURL);
    // The client goes while the server still runs: the server is a member of the fixture, and
    // members are destroyed after TearDown.
    brio::HttpClient::destroyInstance();
    ShieldLayerTest::TearDown();
  }

  // Keeps the derived type, which addShield would lose. The scene holds the shield from here on,
  // so removing it from its parent gives up that reference.
  ShieldLayerWaiting* addWaiting() {
    ShieldLayerWaiting* shield = ShieldLayerWaiting::create();
    EXPECT_NE(shield, nullptr);
    m_scene->addChild(shield);
    return shield;
  }

  kri_test::LoopbackHttpServer m_server;
  // The address found at set-up, put back at tear-down.
  std::string m_serverURL;
};

TEST_F(ShieldLayerWaitingTest, MadeAsASwallowingDarkShieldWithAnAnimHolder) {
  ShieldLayerWaiting* shield = addWaiting();
  EXPECT_EQ(shield->getShieldLayerType(), ShieldLayerType::Opacity);
  EXPECT_FLOAT_EQ(shield->getFadeInOutTime(), 0.14f);
  EXPECT_TRUE(shield->isSwallowKeys());
  ASSERT_NE(shield->getAnimHolder(), nullptr);
  EXPECT_EQ(shield->getAnimHolder()->getPosition(), Vec2(480, 320));

  // One turn takes 0.5 s, so 0.25 s gives 360 * 0.25 / 0.5 = 180 degrees; the tolerance covers the
  // rounding of the steps.
  shield->repeatForever(0.5f);
  pumpSeconds(0.25f);
  EXPECT_NEAR(shield->getAnimHolder()->getRotation(), 180.f, 1.f);
  shield->stopAnimHolder();
  // A turn still running would add 360 * 0.1 / 0.5 = 72 degrees in this time, far outside the
  // tolerance.
  pumpSeconds(0.1f);
  EXPECT_NEAR(shield->getAnimHolder()->getRotation(), 180.f, 1.f);
}

TEST_F(ShieldLayerWaitingTest, StaysUpWhileTheRequestRunsAndHidesByTheAnswersKind) {
  m_server.setBody("/getServer.json", R"({"resultCode": 1, "data": 1234})");
  // In each row the flag of the outcome that does not happen is true, so a shield that looked at
  // the wrong flag would be caught. Row two succeeds with hideOnSuccess off and must stay up,
  // although a failure would have hidden it.
  const struct {
    bool succeeds;
    bool hideOnSuccess;
    bool hideOnFailure;
    bool hidden;
  } cases[] = {
      {true, true, true, true}, {true, false, true, false}, {false, true, true, true}, {false, true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.succeeds << c.hideOnSuccess << c.hideOnFailure);
    // A body that cannot be parsed counts as a failure and reaches the callback as time 0.
    m_server.setBody("/getServer.json", c.succeeds ? R"({"resultCode": 1, "data": 1234})" : "not json");
    ShieldLayerWaiting* shield = addWaiting();
    shield->setHideDownCondition(c.hideOnSuccess, c.hideOnFailure);
    bool answered = false;
    // 99 is neither of the expected answers, 1234 and 0, so a callback that left the time alone
    // would be noticed.
    std::uint64_t time = 99;
    bool shownAtAnswer = false;
    shield->checkServerTime(
        [&](std::uint64_t t) {
          answered = true;
          time = t;
          // Read inside the callback, because the order is what matters: a callback that shows the
          // shield again must not have that undone by a late hide.
          shownAtAnswer = shield->isShown();
        },
        2.f);
    EXPECT_TRUE(shield->isShown()) << "up while the request runs";
    // The callback writes to locals of this pass, so the answer has to arrive before the pass
    // ends.
    ASSERT_TRUE(kri_test::pumpUntil([&] { return answered; }));
    EXPECT_EQ(time, c.succeeds ? 1234u : 0u);
    EXPECT_EQ(shownAtAnswer, !c.hidden) << "the shield is hidden before the callback";
    shield->removeFromParent();
  }
}

TEST_F(ShieldLayerWaitingTest, ServerRequestsHideOnDataAndGameSettingsOnACustomText) {
  m_server.setBody("/order.json", R"({"resultCode": 1, "data": {"a": 1}})");
  m_server.setBody("/getCustom.json", R"({"resultCode": 1, "data": {"custom": "cfg"}})");
  ShieldLayerWaiting* shield = addWaiting();
  bool data = false;
  // The name is joined to the server address, which ends in a slash, and so meets the route
  // "/order.json".
  shield->sendServerRequest(
      "order.json", "x=1", [&](const rapidjson::Value* value, const std::string&) { data = value != nullptr; }, 2.f);
  ASSERT_TRUE(kri_test::pumpUntil([&] { return data; }));
  EXPECT_FALSE(shield->isShown());

  std::string custom;
  // Null text becomes "(none)", which ends the wait below and fails the comparison with a readable
  // value instead of running into the time limit.
  shield->sendServerRequestForGameSetting(
      "7", [&](const char* text, const std::string&) { custom = text != nullptr ? text : "(none)"; }, 2.f);
  // The answer is delivered while frames are pumped, so right after the call the shield is still
  // up, even with a fast server.
  EXPECT_TRUE(shield->isShown());
  ASSERT_TRUE(kri_test::pumpUntil([&] { return !custom.empty(); }));
  EXPECT_EQ(custom, "cfg");
  EXPECT_FALSE(shield->isShown());
  EXPECT_EQ(m_server.requests().back().body, "gameId=7");
}

TEST_F(ShieldLayerWaitingTest, AnAnswerAfterTheShieldLeftTheSceneFindsItAlive) {
  kri_test::LoopbackRoute slow;
  slow.body = R"({"resultCode": 1, "data": 5})";
  // The delay makes sure that the shield has left the scene before the answer comes.
  slow.delay = std::chrono::milliseconds(100);
  m_server.setRoute("/getServer.json", slow);
  ShieldLayerWaiting* shield = addWaiting();
  bool answered = false;
  shield->checkServerTime([&](std::uint64_t) { answered = true; }, 2.f);
  shield->removeFromParent();  // the scene's reference was the last one but the request's
  // The callback still runs, so leaving the scene does not cancel the request.
  ASSERT_TRUE(kri_test::pumpUntil([&] { return answered; }));
}

}  // namespace
