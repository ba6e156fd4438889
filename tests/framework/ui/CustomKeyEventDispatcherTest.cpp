// The custom key event dispatcher: engine keys become "CustomKeyboard" events by its settings, events live two
// updates, and a package in the scene's keys moves its focus by them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ButtonFixture.h"
#include "framework/ui/CustomKeyEventDispatcher.h"
#include "framework/ui/KeyTargetsPackage.h"

namespace {

using brio::KeyCode;

// One received event: its key and whether it is a press.
using Received = std::pair<KeyCode, bool>;

// Records the custom events that a dispatcher in the scene sends, as pairs of key and press flag,
// so a test can compare a whole sequence at once. Keys enter through the director as engine input
// or straight through dispatchPressEvent, and the listener made in SetUp appends what arrives to
// m_received. Time moves only when a test steps or pumps frames, which is how the timer and the
// lifetime of events are checked.
class CustomKeyEventDispatcherTest : public ui_test::ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    m_dispatcher = CustomKeyEventDispatcher::create();
    m_scene->addChild(m_dispatcher.get());
    // The event object comes as untyped user data and is dropped after two updates, so its key and
    // flag are copied out here instead of keeping the pointer.
    m_listener = m_dispatcher->addCustomKeyListener([this](brio::EventCustom* e) {
      const auto* event = static_cast<const CustomKeyEvent*>(e->getUserData());
      m_received.emplace_back(event->getKeyCode(), event->isPressed());
    });
  }

  static void key(KeyCode code, bool pressed) { brio::Director::getInstance().dispatchKey(code, pressed); }

  brio::RefPtr<CustomKeyEventDispatcher> m_dispatcher;
  brio::RefPtr<brio::EventListenerCustom> m_listener;  // held: leaving the scene drops the dispatcher's hold
  std::vector<Received> m_received;
};

constexpr KeyCode kA = KeyCode::KEY_A;

TEST_F(CustomKeyEventDispatcherTest, SettingsDecideWhichPressesAndReleasesAreSent) {
  struct Case {
    const char* what;
    void (*configure)(CustomKeyEventDispatcher*);
    std::vector<Received> expected;  // after press, press, release, press, release
  };
  // In the third row the second press is held back, the release opens the way again without being
  // sent itself, and the next press goes out: two presses from five keys.
  const Case cases[] = {
      {"by default presses only", [](CustomKeyEventDispatcher*) {}, {{kA, true}, {kA, true}, {kA, true}}},
      {"releases too",
       [](CustomKeyEventDispatcher* d) { d->setOnlyDispatchPressEvent(false); },
       {{kA, true}, {kA, true}, {kA, false}, {kA, true}, {kA, false}}},
      {"one press until a release",
       [](CustomKeyEventDispatcher* d) { d->setDispatchPressOnlyOnceBeforeRelease(true); },
       {{kA, true}, {kA, true}}},
      {"paused", [](CustomKeyEventDispatcher* d) { d->pauseDispatch(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one dispatcher, so the settings go back to a common base first; otherwise
    // the releases switched on by the second case would leak into the third.
    m_dispatcher->setOnlyDispatchPressEvent(true);
    m_dispatcher->setDispatchPressOnlyOnceBeforeRelease(false);
    m_dispatcher->resumeDispatch();
    c.configure(m_dispatcher.get());
    m_received.clear();
    key(kA, true);
    key(kA, true);
    key(kA, false);
    key(kA, true);
    key(kA, false);
    EXPECT_EQ(m_received, c.expected);
  }
}

// The repeat at 0.05 s restarts the timer and the engine's own release sends nothing at once, so
// at 0.1 s there is still a lone press. By 0.2 s, 0.15 s after the repeat, the timer has sent the
// single release.
TEST_F(CustomKeyEventDispatcherTest, AutoReleaseSendsOneReleaseAfterTheLastPress) {
  m_dispatcher->setOnlyDispatchPressEvent(false);
  m_dispatcher->setAutoReleaseEnable(true);
  key(kA, true);
  pumpSeconds(0.05f);
  key(kA, true);  // a held key repeating: the timer starts again, no new press
  key(kA, false);
  pumpSeconds(0.05f);
  EXPECT_EQ(m_received, (std::vector<Received>{{kA, true}}));
  pumpSeconds(0.1f);
  EXPECT_EQ(m_received, (std::vector<Received>{{kA, true}, {kA, false}}));
}

TEST_F(CustomKeyEventDispatcherTest, EventsLiveTwoUpdatesAndLeavingTheSceneDropsTheListeners) {
  m_dispatcher->dispatchPressEvent(kA);
  EXPECT_EQ(m_dispatcher->getKeptEventCount(), 1u);
  step();
  EXPECT_EQ(m_dispatcher->getKeptEventCount(), 1u);
  step();
  EXPECT_EQ(m_dispatcher->getKeptEventCount(), 0u);

  // m_listener still holds the listener, so it can be asked about its registration after the
  // dispatcher has let go. Both ways in, the direct call and the engine key, must then stay
  // silent.
  m_dispatcher->removeFromParent();
  EXPECT_FALSE(m_listener->isRegistered());
  m_received.clear();
  m_dispatcher->dispatchPressEvent(kA);
  key(kA, true);
  EXPECT_TRUE(m_received.empty());
}

TEST_F(CustomKeyEventDispatcherTest, ThePackageOnTopMovesItsFocusByEngineKeys) {
  KeyTargetsPackage package;
  package.showUp();
  SpriteButton* left = addButton(brio::Vec2(0.f, 0.f));
  SpriteButton* right = addButton(brio::Vec2(100.f, 0.f));
  right->setLogicPosition(1, 0);
  package.pushBackButton(left, left);
  package.pushBackButton(right, right);
  package.setSelectedButton(left);
  // Nothing here calls the package directly: the key travels from the director through the
  // dispatcher in the scene to the package on top.
  key(KeyCode::KEY_DPAD_RIGHT, true);
  key(KeyCode::KEY_DPAD_RIGHT, false);
  EXPECT_EQ(package.getSelectedButtonDelegate(), right);
  m_dispatcher->removeEventListener(m_listener.get());
  EXPECT_FALSE(m_listener->isRegistered());
}

}  // namespace
