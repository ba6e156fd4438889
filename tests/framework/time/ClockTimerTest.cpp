/*
 * Checks the clock node that the countdowns build on: two independent time counts, one from the
 * steady clock and one fed by hand, and a list of time events sorted by key. When a check is
 * switched on, a frame fires the events whose keys that clock has reached since its last check,
 * and fired events stay in the list until erased or cleared. The tests cover pausing, jumps in
 * time, changes to the list from inside an event, and leaving the scene. The last one covers the
 * splitting of seconds into units, which needs no scene.
 */
#include <string>

#include "ClockFixture.h"
#include "framework/time/ClockTimer.h"

namespace {

class ClockTimerTest : public ClockFixture {
 protected:
  // A clock in the running scene with its system-clock check on.
  ClockTimer* sysClockInScene() {
    // Switching the check on is needed for events to fire; the manual clock has a switch of its
    // own, which stays untouched here.
    ClockTimer* timer = ClockTimer::create();
    scene->addChild(timer);
    timer->setSysClockEventCheckEnable(true);
    return timer;
  }
};

TEST_F(ClockTimerTest, SysClockCountsWholeMillisecondsAndFreezesWhilePaused) {
  ClockTimer* timer = sysClockInScene();
  // The 0.4 ms beyond 1.5 s is dropped, not rounded into the result.
  clock->advanceNanos(1500400000);  // 1.5004 s
  EXPECT_DOUBLE_EQ(timer->elapsedOfSysClock(), 1.5);

  timer->pauseTimer();
  clock->advance(10000);
  EXPECT_TRUE(timer->isTimePaused());
  EXPECT_DOUBLE_EQ(timer->elapsedOfSysClock(), 1.5);
  timer->resumeTimer();
  clock->advance(250);
  EXPECT_DOUBLE_EQ(timer->elapsedOfSysClock(), 1.75);
  // 1.5 s before the pause, 10 s in it and 0.25 s after it add up to 11.75, while the elapsed time
  // leaves out the 10.
  EXPECT_DOUBLE_EQ(timer->getDeltaTimeOfSysClock(), 11.75);  // the delta mark does not skip the pause
  timer->resetDeltaTimeOfSysClock();
  clock->advance(100);
  EXPECT_DOUBLE_EQ(timer->getDeltaTimeOfSysClock(), 0.1);
}

TEST_F(ClockTimerTest, ManualClockAdvancesOnlyByGivenAmountsWhileNotPaused) {
  ClockTimer* timer = sysClockInScene();
  timer->updateManualClock(0.5f);
  clock->advance(5000);
  EXPECT_DOUBLE_EQ(timer->elapseOfManualClock(), 0.5);

  timer->pauseTimer();
  // An amount given during the pause is lost, not saved up for the resume.
  timer->updateManualClock(1.f);
  EXPECT_DOUBLE_EQ(timer->elapseOfManualClock(), 0.5);
  timer->resumeTimer();

  timer->setManualClockUpdateEnable(true);
  // Four frames of 0.25 s are added to the 0.5 s given by hand. The delta mark was not reset so
  // far, so it also reads 1.5.
  frames(4, 250);
  EXPECT_NEAR(timer->elapseOfManualClock(), 1.5, 1e-6);
  EXPECT_NEAR(timer->getDeltaTimeOfManualClock(), 1.5, 1e-6);
  timer->resetDeltaTimeOfManualClock();
  timer->setManualClockUpdateEnable(false);
  frame(250);
  EXPECT_NEAR(timer->elapseOfManualClock(), 1.5, 1e-6);
  EXPECT_DOUBLE_EQ(timer->getDeltaTimeOfManualClock(), 0.0);
}

TEST_F(ClockTimerTest, EventsFireInKeyOrderOnceEachAndEqualKeysInInsertionOrder) {
  ClockTimer* timer = sysClockInScene();
  timer->addTimeEvent(2.0, record("2"));
  timer->addTimeEvent(1.0, record("1a"));
  timer->addTimeEvent(0.0, record("0"));
  timer->addTimeEvent(1.0, record("1b"));
  timer->addTimeEvent(3.0, record("3"));

  // A key of 0 is due on the first check, even though no time has passed.
  frame(0);
  EXPECT_EQ(trace, (std::vector<std::string>{"0"}));
  frame(999);
  EXPECT_EQ(trace.size(), 1u);
  frame(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"0", "1a", "1b"}));
  frame(5000);  // one long frame passes two keys
  EXPECT_EQ(trace, (std::vector<std::string>{"0", "1a", "1b", "2", "3"}));
  // Passed events are still in the list, so these frames prove that the clock remembers its place
  // and does not fire them again.
  frames(3, 1000);
  EXPECT_EQ(trace.size(), 5u);
}

TEST_F(ClockTimerTest, EventFunctionReceivesKeyAndElapsedOfItsClock) {
  ClockTimer* timer = sysClockInScene();
  double gotKey = -1;
  double gotElapsed = -1;
  timer->addTimeEvent(1.0, [&](double key, double elapsed) {
    gotKey = key;
    gotElapsed = elapsed;
  });
  // The key says when the event was due, the second value what the clock read at the check: here
  // the frame overshot by 0.25 s.
  frame(1250);
  EXPECT_DOUBLE_EQ(gotKey, 1.0);
  EXPECT_DOUBLE_EQ(gotElapsed, 1.25);
}

TEST_F(ClockTimerTest, EventAddedInTheClocksPastNeverFires) {
  ClockTimer* timer = sysClockInScene();
  frame(2000);
  // At 2.0 s the clock's place in the list already lies behind key 1.0, and an insertion there
  // does not move it back.
  timer->addTimeEvent(1.0, record("past"));
  timer->addTimeEvent(2.5, record("ahead"));
  frames(3, 1000);
  EXPECT_EQ(trace, (std::vector<std::string>{"ahead"}));
}

// An event that adds another of its own key while it fires: the new one fires after it, and neither fires twice.
TEST_F(ClockTimerTest, EventAddingOneOfItsOwnKeyFiresEachOnce) {
  ClockTimer* timer = sysClockInScene();
  timer->addTimeEvent(1.0, [this, timer](double, double) {
    trace.push_back("first");
    timer->addTimeEvent(1.0, record("added"));
  });
  timer->addTimeEvent(1.0, record("second"));
  frame(1000);
  frames(2, 500);
  EXPECT_EQ(trace, (std::vector<std::string>{"first", "second", "added"}));
}

TEST_F(ClockTimerTest, EventsMayEraseThemselvesAndTheNextEvent) {
  ClockTimer* timer = sysClockInScene();
  // Both iterators are captured by reference because they get their values after the lambda is
  // made. The clock must have fixed where to go on before or despite these erasures, or it would
  // step through a dead iterator.
  ClockTimer::TimeEventIter next;
  ClockTimer::TimeEventIter self;
  self = timer->addTimeEvent(1.0, [&](double, double) {
    trace.push_back("self");
    timer->eraseTimeEvent(self);
    timer->eraseTimeEvent(next);
  });
  next = timer->addTimeEvent(1.5, record("erased"));
  timer->addTimeEvent(1.5, record("kept"));
  frame(2000);
  EXPECT_EQ(trace, (std::vector<std::string>{"self", "kept"}));
  // What is left is "kept", which has fired but was not erased.
  EXPECT_EQ(timer->getTimeEvents().size(), 1u);
}

TEST_F(ClockTimerTest, OffsetWithRefreshSkipsPassedEventsAndWithoutFiresThem) {
  for (const bool refresh : {true, false}) {
    trace.clear();
    ClockTimer* timer = sysClockInScene();
    timer->addTimeEvent(1.0, record("1"));
    timer->addTimeEvent(3.0, record("3"));
    // With refresh the clock's place jumps along to 2.0 s and key 1 is skipped. Without it the
    // place stays at the start, so the frame that ends at 3.0 s fires 1 and then 3. The offset
    // shifts both clocks.
    timer->setOffset(2.0, refresh);
    EXPECT_DOUBLE_EQ(timer->elapsedOfSysClock(), 2.0);
    EXPECT_DOUBLE_EQ(timer->elapseOfManualClock(), 2.0);
    frame(1000);
    const std::vector<std::string> expected = refresh ? std::vector<std::string>{"3"}
                                                      : std::vector<std::string>{"1", "3"};
    EXPECT_EQ(trace, expected) << refresh;
    timer->removeFromParent();
  }
}

TEST_F(ClockTimerTest, ResetOffsetAndBeginTimeRecountFromTheGivenPoint) {
  ClockTimer* timer = sysClockInScene();
  timer->addTimeEvent(1.0, record("1"));
  timer->addTimeEvent(5.0, record("5"));
  frame(3000);
  // The count restarts at 4.5 s instead of adding to the 3 s spent, which would give 7.5. Half a
  // second later key 5 is due.
  timer->resetOffset(4.5);
  EXPECT_DOUBLE_EQ(timer->elapsedOfSysClock(), 4.5);
  frame(500);
  EXPECT_EQ(trace, (std::vector<std::string>{"1", "5"}));

  const ClockTimer::TimePoint tenSecondsAgo = brio::Clock::steadyNow() - std::chrono::seconds(10);
  // A new begin time also drops the offset of 4.5 s and moves the delta mark, so both read 10 s.
  timer->setBeginTimeOfSysClock(tenSecondsAgo);
  EXPECT_EQ(timer->getBeginTimeOfSysClock(), tenSecondsAgo);
  EXPECT_DOUBLE_EQ(timer->elapsedOfSysClock(), 10.0);
  EXPECT_DOUBLE_EQ(timer->getDeltaTimeOfSysClock(), 10.0);
  frame(1000);
  EXPECT_EQ(trace.size(), 2u);
}

TEST_F(ClockTimerTest, ClearingPassedEventsKeepsThoseAheadOfTheClock) {
  ClockTimer* timer = sysClockInScene();
  timer->setManualClockEventCheckEnable(true);
  timer->addTimeEvent(1.0, record("1"));
  timer->addTimeEvent(2.0, record("2"));
  timer->addTimeEvent(4.0, record("4"));
  frame(2500);
  // The clock stands at 2.5 s, so keys 1 and 2 go and 4 stays.
  timer->clearTimeEventsPassedBySysClock();
  EXPECT_EQ(timer->getTimeEvents().size(), 1u);
  // The manual clock stood at 0: its next event was among the removed; it goes on from the first kept.
  timer->updateManualClock(5.f);
  frame(0);
  EXPECT_EQ(trace, (std::vector<std::string>{"1", "2", "4"}));

  timer->clearTimeEvents();
  EXPECT_TRUE(timer->getTimeEvents().empty());
  timer->addTimeEvent(8.0, record("8"));
  // The system clock goes from 2.5 s to 8.5 s and passes key 8; the manual clock still stands at
  // 5.
  frame(6000);
  EXPECT_EQ(trace.back(), "8");
}

TEST_F(ClockTimerTest, ChecksStopOutsideTheSceneAndWhileTheNodeIsPaused) {
  ClockTimer* timer = ClockTimer::create();
  const brio::RefPtr<ClockTimer> keep(timer);  // outlives the frames before it joins the scene
  timer->setSysClockEventCheckEnable(true);
  timer->addTimeEvent(1.0, record("fired"));
  frame(2000);
  EXPECT_TRUE(trace.empty());  // not in a scene

  scene->addChild(timer);
  timer->pause();
  frame(10);
  EXPECT_TRUE(trace.empty());
  timer->resume();
  frame(10);
  EXPECT_EQ(trace.size(), 1u);
}

TEST_F(ClockTimerTest, EventMayRemoveTheClockFromItsParent) {
  ClockTimer* timer = sysClockInScene();
  // No frame has run since create(), so the autorelease pool still holds the clock after the
  // removal. It finishes its round, and the second event of the same key fires.
  timer->addTimeEvent(1.0, [timer](double, double) { timer->removeFromParent(); });
  timer->addTimeEvent(1.0, record("after"));
  frame(1000);
  EXPECT_EQ(trace, (std::vector<std::string>{"after"}));
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  frame(1000);
}

TEST(ClockTimerFormat, SplitsIntoTheUnitsAskedFor) {
  struct Case {
    double seconds;
    // Tells which outputs the call asks for. Seconds are requested in every case.
    bool days, hours, minutes;
    int d, h, m, s;
  };
  const Case cases[] = {
      // Every unit asked for; a fraction of a second is dropped.
      {3725.9, true, true, true, 0, 1, 2, 5},
      {90061.0, true, true, true, 1, 1, 1, 1},
      {59.99, true, true, true, 0, 0, 0, 59},
      {0.0, true, true, true, 0, 0, 0, 0},
      // A unit not asked for is counted in the next smaller one.
      {90061.0, false, true, true, 0, 25, 1, 1},
      {3725.0, false, false, true, 0, 0, 62, 5},
      {3725.0, true, false, false, 0, 0, 0, 3725},
      // Beyond the int range the seconds are clamped.
      {1e12, false, false, false, 0, 0, 0, 2147483647},
  };
  for (const Case& c : cases) {
    // Units not asked for keep their 0 here, which the table expects for them. Seconds start at -1
    // so that an output left unwritten would show.
    int d = 0, h = 0, m = 0, s = -1;
    ClockTimer::formatDuration(c.seconds, &s, c.minutes ? &m : nullptr, c.hours ? &h : nullptr, c.days ? &d : nullptr);
    EXPECT_EQ((std::vector<int>{d, h, m, s}), (std::vector<int>{c.d, c.h, c.m, c.s})) << c.seconds;
  }
  ClockTimer::formatDuration(10.0, nullptr, nullptr, nullptr, nullptr);  // no output: nothing happens
}

}  // namespace
