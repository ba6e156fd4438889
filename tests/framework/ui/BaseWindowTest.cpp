// The window base on a stepped clock (null renderer, 960 x 640 points): every switch mode's start, callback moment
// and end, the fade-zoom speed levels, the state machine ignoring a hide during a show and a show during a hide,
// the focus package switching the buttons, the shield blocking what lies behind, and self-removal after hiding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ButtonFixture.h"
#include "engine/core/director.h"
#include "engine/core/ref.h"
#include "framework/ui/BaseWindow.h"
#include "support/log_capture.h"

namespace {

using brio::Vec2;
using State = BaseWindow::WindowState;

constexpr float kDt = 1.f / 64.f;  // exact in binary: durations below add up without drift
// Show and hide times are whole numbers of frames: 32 and 16.
constexpr float kShow = 0.5f;
constexpr float kHide = 0.25f;
// Half of this, 100 x 50, is how far beyond the screen's edges the move modes place the holder.
const brio::Size kPanel(200, 100);

// A window whose panel has a size, with one more button of its own in the focus package.
class TestWindow : public BaseWindow {
 public:
  static TestWindow* create() { return brio::createAutoreleased<TestWindow>(); }
  // The base builds the panel and the focus package used below, so it has to run first.
  void _addUIItems() override {
    BaseWindow::_addUIItems();
    getPanel()->setContentSize(kPanel);
    m_okButton = SpriteButton::create();
    getPanel()->addChild(m_okButton);
    getKeyTargetsPackage()->pushBackButton(m_okButton, m_okButton);
  }
  SpriteButton* okButton() const { return m_okButton; }

 private:
  SpriteButton* m_okButton = nullptr;
};

class BaseWindowTest : public ui_test::ButtonTest {
 protected:
  void TearDown() override {
    // The default is shared by all windows of the class. Tests that end with it switched on would
    // otherwise change the windows of the next test.
    BaseWindow::setDefaultAutoSetWindowSwitchModeToFadeZoom(false, 2);
    ButtonTest::TearDown();
  }

  // Adds the window to parent, or to the scene when that is null, and lets its callbacks count.
  // All windows of a test share the two counters, and a later setOnShowUpCallback() or
  // setOnHideDownCallback() replaces the counting.
  TestWindow* addWindow(brio::Node* parent = nullptr) {
    TestWindow* window = TestWindow::create();
    EXPECT_NE(window, nullptr);
    (parent != nullptr ? parent : m_scene)->addChild(window);
    window->setOnShowUpCallback([this] { ++m_shown; });
    window->setOnHideDownCallback([this] { ++m_hidden; });
    return window;
  }

  // Steps frames of kDt until done() holds (at most 5 s); the seconds stepped.
  static float secondsUntil(const std::function<bool()>& done) {
    // The condition is tested before each step, so one that already holds gives 0 s. The limit of
    // 320 frames of 1/64 s is the 5 s; a wait that runs out returns 5 and fails the caller's time
    // check.
    int frames = 0;
    while (!done() && frames < 320) {
      kri_test::pumpFrames(1, kDt);
      ++frames;
    }
    return float(frames) * kDt;
  }
  // Rounds to the nearest whole frame: 0.3 s is 19.2 frames and runs 19, 0.1 s is 6.4 and runs 6.
  static void run(float seconds) { kri_test::pumpFrames(int(std::lround(seconds / kDt)), kDt); }

  int m_shown = 0;
  int m_hidden = 0;
};

void expectScale(const brio::Node* node, float x, float y) {
  EXPECT_NEAR(node->getScaleX(), x, 1e-4f);
  EXPECT_NEAR(node->getScaleY(), y, 1e-4f);
}

void expectNear(const Vec2& actual, const Vec2& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(BaseWindowTest, InitBuildsAHiddenWindowWithItsDefaults) {
  TestWindow* window = addWindow();
  EXPECT_EQ(window->getWindowState(), State::Hidden);
  EXPECT_EQ(static_cast<int>(window->getWindowState()), 1);
  EXPECT_EQ(window->getContentSize(), brio::Size(960, 640));
  EXPECT_EQ(window->getShowUpMode(), BaseWindow::kZoomFromSmall);
  EXPECT_EQ(window->getHideDownMode(), BaseWindow::kZoomFromLarge);
  EXPECT_FLOAT_EQ(window->getShowUpDuration(), 0.15f);
  EXPECT_FLOAT_EQ(window->getHideDownDuration(), 0.12f);

  ShieldLayer* shield = window->getShieldLayer();
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->getParent(), window);
  EXPECT_FLOAT_EQ(shield->getFadeInOutTime(), 0.12f);
  brio::Node* holder = window->getUIHolder();
  EXPECT_EQ(holder->getParent(), window);
  EXPECT_EQ(window->getChildren().back(), holder) << "the holder is drawn above the shield";
  // The middle of the 960 x 640 window, so that scaling the holder grows and shrinks it around the
  // centre.
  EXPECT_EQ(holder->getPosition(), Vec2(480, 320));
  EXPECT_TRUE(holder->isCascadeOpacityEnabled());
  EXPECT_FALSE(holder->isVisible());

  EXPECT_EQ(window->getPanel()->getParent(), holder);
  EXPECT_TRUE(window->getPanel()->isCascadeOpacityEnabled());
  ASSERT_NE(window->getTitleLabel(), nullptr);
  EXPECT_EQ(window->getTitleLabel()->getParent(), window->getPanel());
  ASSERT_NE(window->getCloseButton(), nullptr);
  EXPECT_EQ(window->getCloseButton()->getParent(), window->getPanel());
  KeyTargetsPackage* package = window->getKeyTargetsPackage();
  EXPECT_TRUE(package->checkIfExistButton(window->getCloseButton()));
  EXPECT_EQ(package->getSelectedButtonDelegate(), window->getCloseButton());
  EXPECT_FALSE(window->getCloseButton()->isTouchEnabled()) << "buttons are off until the first show ends";
  EXPECT_FALSE(window->okButton()->isTouchEnabled());
}

TEST_F(BaseWindowTest, FadeZoomSpeedLevelsAndTheClassWideDefault) {
  const struct {
    int level;
    float show;
    float hide;
  } levels[] = {{0, 0.35f, 0.15f}, {1, 0.5f, 0.2f}, {2, 0.7f, 0.3f}, {5, 0.7f, 0.3f}, {-1, 0.7f, 0.3f}};
  for (const auto& level : levels) {
    SCOPED_TRACE(level.level);
    TestWindow* byHand = addWindow();
    byHand->autoSetWindowSwitchModeToFadeZoom(level.level);
    // The default is read while a window is being created, so it is switched on just around
    // create() and the window set by hand is made before it.
    BaseWindow::setDefaultAutoSetWindowSwitchModeToFadeZoom(true, level.level);
    TestWindow* byDefault = addWindow();
    BaseWindow::setDefaultAutoSetWindowSwitchModeToFadeZoom(false, 2);
    for (const BaseWindow* window : {static_cast<BaseWindow*>(byHand), static_cast<BaseWindow*>(byDefault)}) {
      EXPECT_EQ(window->getShowUpMode(), BaseWindow::kFadeZoomSmall);
      EXPECT_EQ(window->getHideDownMode(), BaseWindow::kFadeZoomLarge);
      EXPECT_FLOAT_EQ(window->getShowUpDuration(), level.show);
      EXPECT_FLOAT_EQ(window->getHideDownDuration(), level.hide);
    }
    EXPECT_TRUE(byDefault->getPanel()->isCascadeOpacityEnabled());
    EXPECT_TRUE(byDefault->getCloseButton()->isCascadeOpacityEnabled()) << "cascading over the whole holder tree";
  }
  EXPECT_EQ(addWindow()->getShowUpMode(), BaseWindow::kZoomFromSmall) << "the default off again";
}

// Where each mode starts the holder, when the show counts as finished, and where each hide leaves it.
struct ModeCase {
  // The number is cast to WindowSwitchMode, so the table can also hold a value such as 200, which
  // must behave like 8.
  int mode;
  bool moves;
  Vec2 showFrom;    // when moves
  float showScale;  // when not moves
  // Seconds from showUp() to the callback. The fade-zoom modes 6 and 7 report after 0.3 of the
  // duration, 0.15 s here, and finish their wobble afterwards.
  float shownAfter;
  Vec2 hideTo;  // when moves
  // The two axes differ for modes 6 and 7: mode 6 leaves 1.5 * 0.8 = 1.2 across and 1.5 * 0.9 =
  // 1.35 up.
  float hideScaleX;
  float hideScaleY;
};

TEST_F(BaseWindowTest, EverySwitchModeShowsAndHidesOnTime) {
  const Vec2 centre(480, 320);
  // The move modes start or end just outside the screen by half the panel: -50 and 640 + 50 = 690
  // vertically, -100 and 960 + 100 = 1060 horizontally. A hide continues in the direction of the
  // show, so mode 2 comes from -50 and leaves to 690.
  const ModeCase cases[] = {
      {0, false, centre, 0.f, kShow, centre, 2.f, 2.f},
      {1, false, centre, 2.f, kShow, centre, 0.f, 0.f},
      {2, true, Vec2(480, -50), 1.f, kShow, Vec2(480, 690), 1.f, 1.f},
      {3, true, Vec2(480, 690), 1.f, kShow, Vec2(480, -50), 1.f, 1.f},
      {4, true, Vec2(1060, 320), 1.f, kShow, Vec2(-100, 320), 1.f, 1.f},
      {5, true, Vec2(-100, 320), 1.f, kShow, Vec2(1060, 320), 1.f, 1.f},
      {6, false, centre, 0.5f, 0.3f * kShow, centre, 1.5f * 0.8f, 1.5f * 0.9f},
      {7, false, centre, 1.5f, 0.3f * kShow, centre, 0.5f * 0.9f, 0.5f * 1.1f},
      {8, true, centre, 1.f, kShow, centre, 1.f, 1.f},
      {200, true, centre, 1.f, kShow, centre, 1.f, 1.f},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    // The counters are shared, so each mode starts from zero with a window of its own.
    m_shown = m_hidden = 0;
    TestWindow* window = addWindow();
    const auto mode = static_cast<BaseWindow::WindowSwitchMode>(c.mode);
    window->setWindowSwitchMode(mode, mode);
    window->setShowUpAndHideDownDuration(kShow, kHide);
    brio::Node* holder = window->getUIHolder();

    window->showUp();
    EXPECT_EQ(window->getWindowState(), State::Showing);
    EXPECT_TRUE(holder->isVisible());
    EXPECT_TRUE(window->getShieldLayer()->isShown());
    // Start values are read before a frame has run, so showUp() itself must put the holder in
    // place.
    if (c.moves) {
      expectNear(holder->getPosition(), c.showFrom);
    } else {
      expectScale(holder, c.showScale, c.showScale);
    }
    if (c.mode == 6 || c.mode == 7) {
      EXPECT_EQ(holder->getOpacity(), 0);
    }

    const float shownAt = secondsUntil([&] { return m_shown > 0; });
    // The wait sees the callback at the end of a frame, and the time may fall between two frames;
    // one and a half frames cover that.
    EXPECT_NEAR(shownAt, c.shownAfter, 1.5f * kDt);
    EXPECT_EQ(window->getWindowState(), State::Shown);
    // Gives modes 6 and 7 time for the 0.35 s of wobble left after the callback, so that the
    // holder rests at the centre, at scale 1 and fully opaque.
    run(kShow);
    EXPECT_EQ(m_shown, 1);
    expectNear(holder->getPosition(), centre);
    expectScale(holder, 1.f, 1.f);
    EXPECT_EQ(holder->getOpacity(), 255);

    window->hideDown();
    EXPECT_EQ(window->getWindowState(), State::Hiding);
    const float hiddenAt = secondsUntil([&] { return m_hidden > 0; });
    EXPECT_NEAR(hiddenAt, kHide, 1.5f * kDt);
    EXPECT_EQ(window->getWindowState(), State::Hidden);
    EXPECT_FALSE(holder->isVisible());
    EXPECT_FALSE(window->getShieldLayer()->isShown());
    if (c.moves) {
      // The end position and scale stay on the hidden holder. The next show must therefore set its
      // own start values.
      expectNear(holder->getPosition(), c.hideTo);
    }
    expectScale(holder, c.hideScaleX, c.hideScaleY);
    // Modes 8 and 200 do not animate, so their opacity stays as it was. Their callbacks still wait
    // for the duration.
    if (c.mode != 8 && c.mode != 200) {
      EXPECT_EQ(holder->getOpacity(), 0);
    }
    // Longer than the 0.4 s after which a window set to remove itself is gone, so a wrong removal
    // would show here.
    run(0.5f);
    EXPECT_EQ(m_hidden, 1);
    EXPECT_EQ(window->getParent(), m_scene) << "not removed unless asked";
    window->removeFromParent();
  }
}

TEST_F(BaseWindowTest, EaseOverShootsOnlyWhileEnabled) {
  // The switch is a member that derived classes can reach, so a local subclass turns it off. This
  // has to happen before showUp() builds the action.
  struct Flat : TestWindow {
    static Flat* create() { return brio::createAutoreleased<Flat>(); }
    void noEase() { m_easeEnabled = false; }
  };
  TestWindow* eased = addWindow();
  Flat* flat = Flat::create();
  m_scene->addChild(flat);
  flat->noEase();
  float easedPeak = 0.f;
  float flatPeak = 0.f;
  for (BaseWindow* window : {static_cast<BaseWindow*>(eased), static_cast<BaseWindow*>(flat)}) {
    window->setShowUpAndHideDownDuration(kShow, kHide);
    window->showUp();
  }
  // 40 frames are 0.625 s, more than the 0.5 s of the show, so both peaks cover the whole movement
  // from scale 0 to 1.
  for (int i = 0; i < 40; ++i) {
    kri_test::pumpFrames(1, kDt);
    easedPeak = std::max(easedPeak, eased->getUIHolder()->getScale());
    flatPeak = std::max(flatPeak, flat->getUIHolder()->getScale());
  }
  EXPECT_GT(easedPeak, 1.05f) << "back-out easing overshoots";
  EXPECT_NEAR(flatPeak, 1.f, 1e-4f);
}

TEST_F(BaseWindowTest, FadeZoomCountsAsShownWhileTheWobbleRuns) {
  BaseWindow::setDefaultAutoSetWindowSwitchModeToFadeZoom(true, 2);
  TestWindow* window = addWindow();
  window->showUp();
  const float shownAt = secondsUntil([&] { return m_shown > 0; });
  // Level 2 shows in 0.7 s, and 0.3 of that is 0.21 s.
  EXPECT_NEAR(shownAt, 0.21f, 1.5f * kDt);
  EXPECT_TRUE(window->getCloseButton()->isTouchEnabled()) << "the buttons work from the callback on";
  EXPECT_TRUE(window->okButton()->isTouchEnabled());
  run(0.25f);
  const brio::Node* holder = window->getUIHolder();
  // The wobble scales the two axes differently; a finished or missing one would leave them equal.
  // About 0.46 s of 0.7 have passed.
  EXPECT_GT(std::abs(holder->getScaleX() - holder->getScaleY()), 0.01f) << "still wobbling";
  EXPECT_NE(holder->getActionByTag(BaseWindow::kEffectActionTag), nullptr);
  run(0.25f);
  expectScale(holder, 1.f, 1.f);
  // Some 0.72 s after the start the tagged action has ended and is gone from the holder.
  EXPECT_EQ(holder->getActionByTag(BaseWindow::kEffectActionTag), nullptr);
}

TEST_F(BaseWindowTest, AShowOrAHideUnderWayCannotBeCutShort) {
  TestWindow* window = addWindow();
  window->setShowUpAndHideDownDuration(kShow, kHide);
  window->showUp();
  run(0.1f);
  // Neither call may restart the show or be kept for later: after the full time the window is
  // shown, with one show callback and no hide callback.
  window->showUp();
  window->hideDown();
  EXPECT_EQ(window->getWindowState(), State::Showing) << "a hide during a show is ignored";
  run(kShow);
  EXPECT_EQ(window->getWindowState(), State::Shown);
  EXPECT_EQ(m_shown, 1);
  EXPECT_EQ(m_hidden, 0);

  // The same the other way round. A show that was stored would bring the window up again after the
  // hide and raise the show count.
  window->hideDown();
  run(0.1f);
  window->showUp();
  window->hideDown();
  EXPECT_EQ(window->getWindowState(), State::Hiding) << "a show during a hide is ignored";
  run(kHide);
  EXPECT_EQ(window->getWindowState(), State::Hidden);
  EXPECT_EQ(m_shown, 1);
  EXPECT_EQ(m_hidden, 1);

  window->showUp();
  run(kShow + 0.1f);
  EXPECT_EQ(m_shown, 2) << "shown again after a full hide";
}

TEST_F(BaseWindowTest, ShowWithoutParentLeavesItHidden) {
  // Nothing else owns a window without a parent once the autorelease pool lets go, so this
  // reference keeps it readable after the frames.
  const brio::RefPtr<TestWindow> window(TestWindow::create());
  window->showUp();
  // Twice the default show time of 0.15 s, so a show that had started would have ended by now.
  run(0.3f);
  EXPECT_EQ(window->getWindowState(), State::Hidden);
  EXPECT_FALSE(window->getUIHolder()->isVisible());
  EXPECT_FALSE(window->getShieldLayer()->isShown());
}

TEST_F(BaseWindowTest, OpensCoveringTheScreenUnderAMovedParent) {
  brio::Node* moved = brio::Node::create();
  // Under this parent a window at local zero would have its corner at (130, -70) on the screen.
  // showUp() has to work against the parent's transform to bring it to (0, 0).
  moved->setPosition(130, -70);
  moved->setScale(0.5f);
  m_scene->addChild(moved);
  TestWindow* window = addWindow(moved);
  window->showUp();
  expectNear(window->convertToWorldSpace(Vec2()), Vec2());
}

TEST_F(BaseWindowTest, ButtonsWorkOnlyWhileShownAndTheCloseButtonHides) {
  TestWindow* window = addWindow();
  SpriteButton* close = window->getCloseButton();
  // Gives the button an area to hit: around its centre at (380, 270) it spans 360 to 400 and 250
  // to 290, so the tap below lands inside.
  close->setContentSize(brio::Size(40, 40));
  window->setShowUpAndHideDownDuration(kShow, kHide);
  window->showUp();
  run(0.1f);
  EXPECT_FALSE(close->isTouchEnabled());
  EXPECT_FALSE(window->okButton()->isTouchEnabled());
  run(kShow);
  EXPECT_TRUE(close->isTouchEnabled());
  EXPECT_TRUE(window->okButton()->isTouchEnabled());
  EXPECT_FALSE(window->getKeyTargetsPackage()->isManualPausedKeyListener());

  // The close button is centred on the panel's origin, its bottom-left corner (the panel is anchored at its middle
  // on the holder, which stands at the centre): (380, 270) on the screen.
  tap(Vec2(390, 280));
  step();
  EXPECT_EQ(window->getWindowState(), State::Hiding) << "the close button hides the window";
  // The buttons go off as the hide starts, not when it ends, so a second tap during the hide does
  // nothing.
  EXPECT_FALSE(close->isTouchEnabled());
  EXPECT_FALSE(window->okButton()->isTouchEnabled());
  EXPECT_TRUE(window->getKeyTargetsPackage()->isManualPausedKeyListener());
  run(kHide + kDt);
  EXPECT_FALSE(window->getKeyTargetsPackage()->isShown());
}

TEST_F(BaseWindowTest, TheShieldBlocksTouchesBehindAShownWindowUntilItHides) {
  const int* below = addListenerBelow();
  int behind = 0;
  addButton(Vec2(10, 10), &behind);  // a scene button drawn below the window
  TestWindow* window = addWindow();
  window->showUp();
  // No frame has run since showUp(): the shield must block from the call itself, while the window
  // is still growing. One tap aims at the scene button, the other at the empty corner.
  tap(Vec2(20, 20));
  tap(Vec2(900, 600));
  step();
  EXPECT_EQ(behind, 0);
  EXPECT_EQ(*below, 0);
  run(0.3f);
  window->hideDown();
  run(0.3f);
  // The same tap as before now reaches the button, which shows that the shield was what stopped
  // it.
  tap(Vec2(20, 20));
  step();
  EXPECT_EQ(behind, 1);
}

TEST_F(BaseWindowTest, RemovesItselfAfterTheHideCallback) {
  // Keeps the window alive past its own removal, so that its parent can still be asked for.
  brio::RefPtr<TestWindow> window(addWindow());
  window->setRemoveWhenHideDownEnabeld(true);
  bool parentedAtCallback = false;
  window->setOnHideDownCallback([&] { parentedAtCallback = window->getParent() != nullptr; });
  window->showUp();
  run(0.3f);
  window->hideDown();
  secondsUntil([&] { return window->getWindowState() == State::Hidden; });
  EXPECT_TRUE(parentedAtCallback) << "the hide callback runs before the removal";
  // 0.4 s are 25.6 frames. This runs 24 of them, after which the window must still be in the
  // scene; the three frames that follow pass the mark.
  run(0.4f - 2 * kDt);
  EXPECT_EQ(window->getParent(), m_scene);
  run(3 * kDt);
  EXPECT_EQ(window->getParent(), nullptr) << "gone 0.4 s after the hide ended";
}

TEST_F(BaseWindowTest, ACallbackMayRemoveTheWindow) {
  TestWindow* window = addWindow();
  // The removal can drop the last reference while the window is still inside its own show step, so
  // that code may not use the window after the callback. The test does not touch the pointer again
  // either.
  window->setOnShowUpCallback([window] { window->removeFromParent(); });
  window->showUp();
  run(0.3f);
  EXPECT_EQ(m_scene->getChildrenCount(), 0u);
}

TEST_F(BaseWindowTest, AShowCallbackMayHideTheWindowAtOnce) {
  BaseWindow::setDefaultAutoSetWindowSwitchModeToFadeZoom(true, 0);
  TestWindow* window = addWindow();
  // For hideDown() to be accepted here the state must already be Shown when the callback runs; in
  // Showing it would be ignored.
  window->setOnShowUpCallback([this, window] {
    ++m_shown;
    window->hideDown();
  });
  window->showUp();
  // Level 0 calls back after 0.3 * 0.35 = 0.105 s with about 0.245 s of wobble left, longer than
  // the hide of 0.15 s. Left running, it would work on the holder's scale together with the hide.
  run(1.f);
  EXPECT_EQ(window->getWindowState(), State::Hidden) << "the wobble left after the callback is stopped by the hide";
  EXPECT_EQ(m_shown, 1);
  EXPECT_EQ(m_hidden, 1);
  EXPECT_FALSE(window->getUIHolder()->isVisible());
}

TEST_F(BaseWindowTest, AWindowWithoutPanelIsReportedAndStillOpens) {
  struct Bare : BaseWindow {
    static Bare* create() { return brio::createAutoreleased<Bare>(); }
    void _addUIItems() override {}
  };
  // Capturing starts before create(), so a report made while the window is being built is counted
  // too.
  const kri_test::LogCapture log;
  Bare* window = Bare::create();
  m_scene->addChild(window);
  // The move modes take their distance from the panel's size, so they are the ones that have to
  // cope without a panel.
  window->setWindowSwitchMode(BaseWindow::kMoveUp, BaseWindow::kMoveLeft);
  window->showUp();
  run(0.3f);
  EXPECT_EQ(window->getWindowState(), State::Shown);
  EXPECT_GE(log.count({"BaseWindow.cpp"}), 1);
}

TEST_F(BaseWindowTest, NegativeDurationsCountAsZero) {
  TestWindow* window = addWindow();
  // A NaN compares false with everything, so a plain test for less than zero would let it through;
  // it has to end up as 0 like the negative value.
  window->setShowUpAndHideDownDuration(-1.f, std::nanf(""));
  EXPECT_FLOAT_EQ(window->getShowUpDuration(), 0.f);
  EXPECT_FLOAT_EQ(window->getHideDownDuration(), 0.f);
  window->showUp();
  // Even with no duration the end arrives through the frames, not inside showUp(); two frames are
  // enough, and the state still goes through Shown before the hide.
  run(2 * kDt);
  EXPECT_EQ(window->getWindowState(), State::Shown);
  window->hideDown();
  run(2 * kDt);
  EXPECT_EQ(window->getWindowState(), State::Hidden);
}

}  // namespace
