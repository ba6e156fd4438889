/*
 * Steps countdowns through their life in frames of exact milliseconds and checks when the finish
 * callback comes, how much time counts as spent or left, and which events fire. The finish sits as
 * one more event in the clock behind getClock(), beside the events a test adds, so the order of
 * equal keys and the clearing of events concern it too. Two kinds of pause matter: pauseTimer()
 * stops the counting, while the node's pause() stops the per-frame checks and lets the system
 * clock count on.
 */
#include <string>
#include <vector>

#include "ClockFixture.h"
#include "framework/time/AntiClockTimer.h"

namespace {

class AntiClockTimerTest : public ClockFixture {
 protected:
  // The scene owns the returned countdown. It is created without the start-paused flag, so its
  // clock counts from here on and a test need not call resumeTimer() first.
  AntiClockTimer* countdownInScene(double duration, bool useSysClock = true) {
    AntiClockTimer* countdown = AntiClockTimer::create(duration, useSysClock, false);
    countdown->setFinishedCallback([this] { ++finishes; });
    scene->addChild(countdown);
    return countdown;
  }

  // Counts finish callbacks of all countdowns in a test, so a test with several must reset it or
  // expect the sum.
  int finishes = 0;
};

TEST_F(AntiClockTimerTest, SysCountdownFinishesOnTheFirstFrameAtItsDurationAndStopsChecking) {
  AntiClockTimer* countdown = countdownInScene(2.0);
  countdown->addExpendTimeEvent(2.5, [this](double, double) { trace.push_back("after the end"); });
  EXPECT_EQ(countdown->getStatus(), AntiClockTimer::kInitial);
  countdown->resumeTimer();
  EXPECT_EQ(countdown->getStatus(), AntiClockTimer::kRunning);

  // 19 frames of 100 ms and one of 99 ms make 1.999 s. The next millisecond lands on 2.0 exactly,
  // which shows that reaching the duration is enough to finish.
  frames(19, 100);
  frame(99);
  EXPECT_EQ(finishes, 0);
  EXPECT_NEAR(countdown->getRestDuration(), 0.001, 1e-9);
  frame(1);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(countdown->getStatus(), AntiClockTimer::kFinished);

  // This second takes the clock to 3.0 s, past the event's key of 2.5. The event stays silent
  // because the finish ended the checks.
  frames(10, 100);
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(trace.empty());
  EXPECT_DOUBLE_EQ(countdown->getRestDuration(), -1.0);  // the clock itself runs on
}

TEST_F(AntiClockTimerTest, PausedCountdownContinuesFromWhereItStopped) {
  AntiClockTimer* countdown = countdownInScene(5.0);
  frame(1500);
  countdown->pauseTimer();
  EXPECT_EQ(countdown->getStatus(), AntiClockTimer::kInitial);
  // Ten seconds pass on the steady clock while the timer is paused; none of them may show up in
  // the 1.5 s already spent.
  frames(10, 1000);
  EXPECT_DOUBLE_EQ(countdown->getExpendDuration(), 1.5);
  countdown->resumeTimer();
  frame(500);
  EXPECT_DOUBLE_EQ(countdown->getExpendDuration(), 2.0);
  EXPECT_DOUBLE_EQ(countdown->getRestDuration(), 3.0);
  EXPECT_EQ(finishes, 0);
}

TEST_F(AntiClockTimerTest, ExpendDurationAtOrPastTheEndStopsOneMillisecondShort) {
  // The exact end and a point beyond it are both cut to 3.0 - 0.001 = 2.999 s, so the jump itself
  // cannot finish the countdown; the next millisecond does.
  for (const double spent : {3.0, 5.0}) {
    finishes = 0;
    AntiClockTimer* countdown = countdownInScene(3.0);
    frame(200);
    countdown->setExpendDuration(spent, true);
    EXPECT_DOUBLE_EQ(countdown->getExpendDuration(), 2.999) << spent;
    frame(0);
    EXPECT_EQ(finishes, 0) << spent;
    frame(1);
    EXPECT_EQ(finishes, 1) << spent;
    countdown->removeFromParent();
  }
}

TEST_F(AntiClockTimerTest, RestDurationSetsTheTimeLeft) {
  AntiClockTimer* countdown = countdownInScene(10.0);
  frame(1000);
  // With 4 s left of 10 the clock stands at 6 s. Setting 7.5 s spent then replaces that, and a
  // frame of 2.5 s reaches 10.
  countdown->setRestDuration(4.0, true);
  EXPECT_DOUBLE_EQ(countdown->getRestDuration(), 4.0);
  countdown->setExpendDuration(7.5, true);
  EXPECT_DOUBLE_EQ(countdown->getExpendDuration(), 7.5);
  frame(2500);
  EXPECT_EQ(finishes, 1);
}

TEST_F(AntiClockTimerTest, RestTimeEventFiresWhenThatMuchIsLeft) {
  AntiClockTimer* countdown = countdownInScene(10.0);
  double gotT = -1;
  double gotRest = -1;
  // The event is kept at 10 - 1 = 9 s. After 8.9 s nothing has fired; the next frame ends at 9.005
  // s, so the function gets the rest time it was added with, 1.0, and the real rest, 0.995.
  countdown->addRestTimeEvent(1.0, [&](double t, double rest) {
    gotT = t;
    gotRest = rest;
  });
  frames(89, 100);
  EXPECT_DOUBLE_EQ(gotT, -1);
  frame(105);
  EXPECT_DOUBLE_EQ(gotT, 1.0);
  EXPECT_NEAR(gotRest, 0.995, 1e-9);
}

// The key of a rest event is fixed when it is added; the finish event follows the duration.
TEST_F(AntiClockTimerTest, NewDurationMovesTheFinishButNotRestEvents) {
  AntiClockTimer* countdown = countdownInScene(10.0);
  countdown->addRestTimeEvent(2.0, [this](double, double rest) { trace.push_back(std::to_string(rest)); });
  countdown->setDuration(4.0);
  EXPECT_DOUBLE_EQ(countdown->getDuration(), 4.0);
  frames(39, 100);
  EXPECT_EQ(finishes, 0);
  frame(100);
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(trace.empty());  // its key 8 lies after the new end
}

TEST_F(AntiClockTimerTest, RestartAfterTheFinishRunsTheCountdownAgain) {
  AntiClockTimer* countdown = countdownInScene(1.0);
  frame(1000);
  ASSERT_EQ(finishes, 1);
  countdown->pauseTimer();
  countdown->resumeTimer();
  EXPECT_EQ(countdown->getStatus(), AntiClockTimer::kFinished);  // both ignored once finished

  countdown->restart();
  EXPECT_EQ(countdown->getStatus(), AntiClockTimer::kRunning);
  EXPECT_DOUBLE_EQ(countdown->getExpendDuration(), 0.0);
  // Counting starts again at zero, so the second finish needs the full second: 999 ms are one
  // short.
  frame(999);
  EXPECT_EQ(finishes, 1);
  frame(1);
  EXPECT_EQ(finishes, 2);
  EXPECT_EQ(countdown->getStatus(), AntiClockTimer::kFinished);
}

TEST_F(AntiClockTimerTest, RestartOfAPausedCountdownWaitsForItsResume) {
  AntiClockTimer* countdown = countdownInScene(1.0);
  frame(1000);
  ASSERT_EQ(finishes, 1);
  // This is the node's pause, which leaves the clock running: restart() sets it to zero, two
  // seconds pass unchecked, and the first check after resume() finds the end already behind it,
  // even in a frame of 0 ms.
  countdown->pause();
  countdown->restart();
  frame(2000);
  EXPECT_EQ(finishes, 1);
  countdown->resume();
  frame(0);
  EXPECT_EQ(finishes, 2);
}

TEST_F(AntiClockTimerTest, ManualCountdownRunsOnTheGivenTime) {
  AntiClockTimer* countdown = countdownInScene(2.0, false);
  EXPECT_FALSE(countdown->isUseSysClock());
  frame(5000);
  EXPECT_EQ(finishes, 0);
  // 1.5 and the steps of 0.125 are exact in binary, so the sum hits 2.0 without drift. The fourth
  // step's check still sees 1.875 s; the fifth sees 2.0.
  countdown->updateManualClock(1.5f);
  frame(0);
  EXPECT_DOUBLE_EQ(countdown->getExpendDuration(), 1.5);
  countdown->setManualClockUpdateEnable(true);
  frames(4, 125);  // each frame checks before it advances
  EXPECT_EQ(finishes, 0);
  frame(125);
  EXPECT_EQ(finishes, 1);
}

TEST_F(AntiClockTimerTest, StartPausedHoldsOnlyUntilTheCountdownEntersTheScene) {
  AntiClockTimer* countdown = AntiClockTimer::create(1.0, true, true);
  const brio::RefPtr<AntiClockTimer> keep(countdown);  // outlives the frames before it joins the scene
  countdown->setFinishedCallback([this] { ++finishes; });
  frame(2000);
  EXPECT_EQ(finishes, 0);
  scene->addChild(countdown);
  // The two seconds spent outside the scene count, so a frame of no length is enough to finish.
  frame(0);
  EXPECT_EQ(finishes, 1);
}

TEST_F(AntiClockTimerTest, NodePauseStopsTheCountdownsChecks) {
  AntiClockTimer* countdown = countdownInScene(1.0);
  countdown->pause();
  frame(2000);
  EXPECT_EQ(finishes, 0);
  countdown->resume();
  frame(0);
  EXPECT_EQ(finishes, 1);
}

TEST_F(AntiClockTimerTest, ClearingEventsKeepsTheFinish) {
  AntiClockTimer* countdown = countdownInScene(3.0);
  countdown->addExpendTimeEvent(1.0, record("1"));
  countdown->addExpendTimeEvent(2.0, record("2"));
  frame(1500);
  countdown->clearTimeEventsPassed();
  EXPECT_EQ(countdown->getClock()->getTimeEvents().size(), 2u);  // "2" and the finish
  countdown->clearTimeEvents();
  EXPECT_EQ(countdown->getClock()->getTimeEvents().size(), 1u);
  frame(1500);
  EXPECT_EQ(trace, (std::vector<std::string>{"1"}));
  EXPECT_EQ(finishes, 1);
  countdown->clearTimeEventsPassed();  // finished: every event but a new finish goes
  EXPECT_EQ(countdown->getClock()->getTimeEvents().size(), 1u);
}

TEST_F(AntiClockTimerTest, FinishedCallbackMayRemoveTheCountdown) {
  AntiClockTimer* countdown = AntiClockTimer::create(1.0, true, false);
  // Added after create(), so it stands behind the finish event, which has the same key of 1.0.
  countdown->addExpendTimeEvent(1.0, [this](double, double) { trace.push_back("same frame"); });
  countdown->setFinishedCallback([this, countdown] {
    ++finishes;
    countdown->removeFromParent();
  });
  scene->addChild(countdown);
  frame(0);  // the scene is now its only owner: removing it destroys it inside its own callback
  frame(1000);
  frame(1000);
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(trace.empty());  // the countdown was gone before its later event of the same key
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
