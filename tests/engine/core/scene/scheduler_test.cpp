#include "engine/core/scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <utility>

#include "engine/core/action_manager.h"
#include "scene_test_support.h"

namespace brio::testing {
namespace {

// A plain update target with a priority label.
struct Updatable {
  std::string name;
  Trace* trace;
  void update(float) { trace->push_back(name); }
};

class SchedulerTest : public ::testing::Test {
 protected:
  RefPtr<Scheduler> scheduler{Scheduler::create()};
  int target = 0;  // address used as a timer target
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrder) {
  Trace trace;
  Updatable late{"5", &trace}, battle{"-2", &trace}, first0{"0a", &trace}, second0{"0b", &trace},
      system{"system", &trace};
  scheduler->scheduleUpdate(&late, 5, false);
  scheduler->scheduleUpdate(&first0, 0, false);
  scheduler->scheduleUpdate(&battle, -2, false);
  scheduler->scheduleUpdate(&second0, 0, false);
  scheduler->scheduleUpdate(&system, Scheduler::kPrioritySystem, false);
  scheduler->update(0.016f);
  EXPECT_EQ(trace, (Trace{"system", "-2", "0a", "0b", "5"}));

  // A new priority moves the target.
  trace.clear();
  scheduler->scheduleUpdate(&late, -3, false);
  scheduler->update(0.016f);
  EXPECT_EQ(trace, (Trace{"system", "5", "-2", "0a", "0b"}));
}

struct TimerCase {
  const char* what;
  float interval;
  unsigned repeat;
  float delay;
  float dt;
  int frames;
  int expectedRuns;
};

TEST_F(SchedulerTest, TimersRunAsOftenAsIntervalRepeatAndDelaySay) {
  const unsigned forever = Scheduler::kRepeatForever;
  const TimerCase cases[] = {
      {"delay 0, repeat 0: once", 0.f, 0, 0.f, 0.016f, 5, 1},
      {"every frame, 2 repeats", 0.f, 2, 0.f, 0.016f, 5, 3},
      {"every frame forever", 0.f, forever, 0.f, 0.016f, 5, 5},
      {"every 0.5 s for 2 s", 0.5f, forever, 0.f, 0.25f, 8, 4},
      {"every 0.5 s, 1 repeat", 0.5f, 1, 0.f, 0.25f, 8, 2},
      {"once after 1 s, 0.75 s elapsed", 0.f, 0, 1.f, 0.25f, 3, 0},
      {"once after 1 s, 1 s elapsed", 0.f, 0, 1.f, 0.25f, 4, 1},
      {"one long frame catches up", 0.1f, forever, 0.f, 1.f, 1, 10},
      {"after 0.5 s, every 1 s, 2 repeats", 1.f, 2, 0.5f, 0.5f, 10, 3},
      {"every 0.1 s, sixtieths of a second", 0.1f, forever, 0.f, 1.f / 60.f, 60, 10},
  };
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(c.what);
    RefPtr<Scheduler> s(Scheduler::create());
    int runs = 0;
    s->schedule([&runs](float) { ++runs; }, &target, c.interval, c.repeat, c.delay, false, "t");
    for (int i = 0; i < c.frames; ++i) s->update(c.dt);
    EXPECT_EQ(runs, c.expectedRuns);
    const bool finite = c.repeat != forever;
    if (finite && runs == static_cast<int>(c.repeat) + 1) {
      EXPECT_FALSE(s->isScheduled("t", &target));
    }
  }
}

TEST_F(SchedulerTest, TimerGetsTheTimeSinceItsLastRun) {
  std::vector<float> seen;
  scheduler->schedule([&seen](float dt) { seen.push_back(dt); }, &target, 0.5f, 1, 0.25f, false, "t");
  for (int i = 0; i < 4; ++i) scheduler->update(0.25f);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f}));
}

TEST_F(SchedulerTest, DelayZeroTimerScheduledDuringUpdateRunsAtTheNextOne) {
  Trace trace;
  scheduler->schedule(
      [&](float) {
        trace.push_back("outer");
        scheduler->schedule([&](float) { trace.push_back("inner"); }, &target, 0.f, 0, 0.f, false, "inner");
      },
      &target, 0.f, 0, 0.f, false, "outer");
  scheduler->update(0.016f);
  EXPECT_EQ(trace, (Trace{"outer"}));
  scheduler->update(0.016f);
  EXPECT_EQ(trace, (Trace{"outer", "inner"}));
  scheduler->update(0.016f);
  EXPECT_EQ(trace.size(), 2u);
}

TEST_F(SchedulerTest, RemovalInsideCallbacksTakesEffectAtOnce) {
  Trace trace;
  int a = 0, b = 0, c = 0;
  // a removes the later c and itself; b re-schedules its own key with a new callback while it runs.
  auto capture = std::make_shared<std::string>("b-first");
  scheduler->schedule(
      [&](float) {
        trace.push_back("a");
        scheduler->unschedule("c", &c);
        scheduler->unscheduleAllForTarget(&a);
      },
      &a, 0.f, Scheduler::kRepeatForever, 0.f, false, "a");
  scheduler->schedule(
      [&, capture](float) {
        trace.push_back(*capture);
        scheduler->schedule([&](float) { trace.push_back("b-second"); }, &b, 0.f, Scheduler::kRepeatForever, 0.f, false,
                            "b");
        trace.push_back(*capture);  // its captures are still alive after being replaced
      },
      &b, 0.f, Scheduler::kRepeatForever, 0.f, false, "b");
  scheduler->schedule([&](float) { trace.push_back("c"); }, &c, 0.f, Scheduler::kRepeatForever, 0.f, false, "c");
  capture.reset();

  scheduler->update(0.016f);
  scheduler->update(0.016f);
  EXPECT_EQ(trace, (Trace{"a", "b-first", "b-first", "b-second"}));
  EXPECT_FALSE(scheduler->isScheduled("a", &a));
  EXPECT_TRUE(scheduler->isScheduled("b", &b));
}

TEST_F(SchedulerTest, UpdateRemovedByAnEarlierOneNeverRuns) {
  Trace trace;
  struct Remover {
    Scheduler* scheduler;
    void* victim;
    Trace* trace;
    void update(float) {
      trace->push_back("remover");
      scheduler->unscheduleUpdate(victim);
      scheduler->unscheduleAll();
    }
  };
  Updatable victim{"victim", &trace};
  Remover remover{scheduler.get(), &victim, &trace};
  scheduler->scheduleUpdate(&remover, -1, false);
  scheduler->scheduleUpdate(&victim, 0, false);
  int timerRuns = 0;
  scheduler->schedule([&](float) { ++timerRuns; }, &target, 0.f, Scheduler::kRepeatForever, 0.f, false, "t");
  scheduler->update(0.016f);
  scheduler->update(0.016f);
  EXPECT_EQ(trace, (Trace{"remover"}));
  EXPECT_EQ(timerRuns, 0);
}

TEST_F(SchedulerTest, PausedTargetKeepsItsTimerProgress) {
  int runs = 0;
  scheduler->schedule([&](float) { ++runs; }, &target, 1.f, Scheduler::kRepeatForever, 0.f, false, "t");
  scheduler->update(0.75f);
  scheduler->pauseTarget(&target);
  EXPECT_TRUE(scheduler->isTargetPaused(&target));
  scheduler->update(5.f);
  EXPECT_EQ(runs, 0);
  scheduler->resumeTarget(&target);
  scheduler->update(0.25f);
  EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, PrivateSchedulerDrivenByAnotherAppliesItsTimeScale) {
  RefPtr<Scheduler> own(Scheduler::create());
  own->setTimeScale(0.5f);
  scheduler->scheduleUpdate(own.get(), 0, false);
  float seen = 0.f;
  int runs = 0;
  const auto count = [&](float dt) {
    seen += dt;
    ++runs;
  };
  own->schedule(count, &target, 1.f, Scheduler::kRepeatForever, 0.f, false, "t");
  for (int i = 0; i < 4; ++i) scheduler->update(0.5f);  // 2 s outside, 1 s inside
  EXPECT_EQ(runs, 1);
  EXPECT_FLOAT_EQ(seen, 1.f);

  // Moving the target to the outer scheduler keeps its progress: 0.25 s of the next second are already counted.
  scheduler->update(0.5f);
  own->transferTarget(&target, scheduler.get());
  EXPECT_FALSE(own->isScheduled("t", &target));
  EXPECT_TRUE(scheduler->isScheduled("t", &target));
  scheduler->update(0.5f);
  own->update(10.f);
  EXPECT_EQ(runs, 1);
  scheduler->update(0.25f);
  EXPECT_EQ(runs, 2);
}

TEST_F(SchedulerTest, HandedOverFunctionsRunFirstInPostingOrderPerThread) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2000;
  std::vector<std::pair<int, int>> ran;
  Trace trace;
  Updatable update{"update", &trace};
  scheduler->scheduleUpdate(&update, Scheduler::kPrioritySystem, false);
  std::atomic<int> started{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++started;
      while (started.load() < kThreads) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i) scheduler->postToEngineThread([&ran, t, i] { ran.emplace_back(t, i); });
    });
  }
  // The engine thread keeps ticking while the others post.
  while (started.load() < kThreads) std::this_thread::yield();
  for (int frame = 0; frame < 50; ++frame) scheduler->update(0.016f);
  for (auto& thread : threads) thread.join();
  trace.clear();
  scheduler->postToEngineThread([&] { trace.push_back("handed"); });
  scheduler->update(0.016f);

  EXPECT_EQ(trace, (Trace{"handed", "update"}));
  ASSERT_EQ(ran.size(), static_cast<size_t>(kThreads * kPerThread));
  std::map<int, int> next;
  for (const auto& [thread, index] : ran) {
    EXPECT_EQ(index, next[thread]) << "thread " << thread;
    next[thread] = index + 1;
  }
}

TEST_F(SchedulerTest, WorkHandedOverWhileDrainingWaitsForTheNextUpdate) {
  Trace trace;
  scheduler->postToEngineThread([&] {
    trace.push_back("first");
    scheduler->postToEngineThread([&] { trace.push_back("second"); });
  });
  scheduler->update(0.f);
  EXPECT_EQ(trace, (Trace{"first"}));
  scheduler->update(0.f);
  EXPECT_EQ(trace, (Trace{"first", "second"}));
}

}  // namespace
}  // namespace brio::testing
