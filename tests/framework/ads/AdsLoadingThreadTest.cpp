// The queue's loading thread on a hand-moved steady clock (each 250 ms step of the clock ends one wait of the
// thread): timed and counted windows, windows of empty slots, the end of loading on a ready report, restarts, and
// starts and cancels from several threads at once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "AdsFixture.h"
#include "support/manual_clock_scope.h"
#include "support/wait_until.h"

namespace {

using ads_test::AdsFixture;
using ads_test::QueueRow;
using ads_test::UnitRow;
using kri_test::waitUntil;
using std::chrono::milliseconds;

class AdsLoadingThreadTest : public AdsFixture {
 protected:
  // Moves the steady clock on in 250 ms steps until done() holds: the steps it took, -1 after maxSteps.
  int stepUntil(const std::function<bool()>& done, int maxSteps = 40) {
    for (int step = 1; step <= maxSteps; ++step) {
      m_clock->advance(250);
      if (waitUntil(done, milliseconds(100))) return step;
    }
    return -1;
  }

  static std::vector<UnitRow> units(int count) {
    std::vector<UnitRow> rows;
    for (int id = 1; id <= count; ++id) rows.push_back(UnitRow{id});
    return rows;
  }

  const kri_test::LogCapture m_log;  // the Java calls without a VM log each call
  kri_test::ManualClockScope m_clock{1000, 1709294400000LL};
};

TEST_F(AdsLoadingThreadTest, ATimedWindowOpensTheNextAfterTwelveWaitsOfAQuarterSecond) {
  AdsQueue* queue = loadQueue({1, "1|2", 1, 1, 3}, units(2));
  queue->load(false, false);
  ASSERT_TRUE(waitUntil([&] { return unit(1)->isLoading() && queue->getWindowCountdown() == 3.f; }));
  EXPECT_FALSE(queue->isCountMode());
  int waits = 0;
  float last = 3.f;
  while (!unit(2)->isLoading() && waits < 20) {
    m_clock->advance(250);
    // A wait ends in a quarter second less on the countdown, or (the twelfth) in the next window.
    const auto ended = [&] {
      const float now = queue->getWindowCountdown();
      return unit(2)->isLoading() || (now != last && now != 0.f && now < 3.f);
    };
    if (!waitUntil(ended, milliseconds(100))) continue;  // the step came before the thread began its wait
    ++waits;
    last = queue->getWindowCountdown();
  }
  EXPECT_EQ(waits, 12);
  EXPECT_EQ(queue->getLoadingCount(), 2);
}

TEST_F(AdsLoadingThreadTest, ACountedWindowOpensTheNextWhenNoUnitToldIsLoading) {
  AdsQueue* queue = loadQueue({1, "1|2|3", 1, 1, 0}, units(3));
  queue->load(false, false);
  ASSERT_TRUE(waitUntil([] { return unit(1)->isLoading(); }));
  EXPECT_TRUE(queue->isCountMode());
  EXPECT_EQ(stepUntil([] { return unit(2)->isLoading(); }, 8), -1);  // however long u1 takes

  ads()->_onPlacementLoadError("p1", false, false);  // as the Java side reports on its own thread
  EXPECT_GT(stepUntil([] { return unit(2)->isLoading(); }), 0);
  EXPECT_EQ(queue->getLoadingCount(), 2);

  ads()->_onPlacementReady("p2", false);  // ready inside the opened windows: the thread ends
  EXPECT_GT(stepUntil([&] { return !queue->isThreadRunning(); }), 0);
  EXPECT_FALSE(queue->isLoadingFlagSet());
  EXPECT_EQ(queue->getLoadingCount(), 0);
  EXPECT_FALSE(queue->isCountMode());
  EXPECT_FALSE(unit(3)->isLoading());
}

TEST_F(AdsLoadingThreadTest, WindowsOfEmptySlotsArePassedWithoutAWait) {
  for (const int subTimeout : {0, 3}) {
    AdsQueue* queue = loadQueue({1, "0|0|5", 1, 1, subTimeout}, {{5}});
    queue->load(false, false);
    EXPECT_TRUE(waitUntil([] { return unit(5)->isLoading(); })) << "sub-timeout " << subTimeout;  // clock untouched
    EXPECT_EQ(queue->getLoadingCount(), 3);
  }
}

TEST_F(AdsLoadingThreadTest, EveryWindowOpenedAndEndedEndsTheThread) {
  AdsQueue* queue = loadQueue({1, "1|2", 1, 2, 0}, units(2));
  queue->load(false, false);
  ASSERT_TRUE(waitUntil([] { return unit(1)->isLoading() && unit(2)->isLoading(); }));
  ads()->_onPlacementLoadError("p1", false, false);
  ads()->_onPlacementLoadError("p2", false, false);
  EXPECT_GT(stepUntil([&] { return !queue->isThreadRunning(); }), 0);
  EXPECT_FLOAT_EQ(queue->getLoadingProgress(nullptr, nullptr, nullptr), 1.f);
}

TEST_F(AdsLoadingThreadTest, ARunningThreadGoesOnUnlessTheLoadIsForcedOrRestarted) {
  AdsQueue* queue = loadQueue({1, "1|2|3", 1, 1, 1}, units(3));
  queue->load(false, false);
  ASSERT_GT(stepUntil([&] { return queue->getLoadingCount() == 2; }), 0);

  queue->load(false, false);
  EXPECT_EQ(queue->getLoadingCount(), 2);
  EXPECT_TRUE(queue->isThreadRunning());

  for (const bool forced : {false, true}) {
    queue->load(forced, !forced);
    EXPECT_TRUE(waitUntil([&] { return queue->getLoadingCount() == 1; })) << "forced " << forced;
    ASSERT_GT(stepUntil([&] { return queue->getLoadingCount() == 2; }), 0);
  }
  queue->cancelLoading();
  EXPECT_FALSE(queue->isThreadRunning());
  EXPECT_EQ(queue->getLoadingCount(), 0);
}

TEST_F(AdsLoadingThreadTest, ARestartedThreadKeepsItsOwnCountMode) {
  // loadMethod with a sub-timeout: counted when not forced, timed when forced.
  QueueRow row{1, "1|2", 1, 1, 3};
  row.loadMethod = true;
  AdsQueue* queue = loadQueue(row, units(2));
  for (int round = 0; round < 50; ++round) {
    const bool forced = round % 2 == 1;
    queue->load(forced, true);
    ASSERT_TRUE(waitUntil([&] { return queue->getLoadingCount() == 1; }));
    EXPECT_EQ(queue->isCountMode(), !forced) << "round " << round;
  }
}

TEST_F(AdsLoadingThreadTest, ACancelRightAfterTheStartWaitsForTheThread) {
  AdsQueue* queue = loadQueue({1, "1|2", 1, 1, 3}, units(2));
  for (int round = 0; round < 200; ++round) {
    queue->load(false, false);
    std::thread canceller([queue] { queue->cancelLoading(); });
    canceller.join();
    ASSERT_FALSE(queue->isThreadRunning()) << "round " << round;
    ASSERT_FALSE(queue->isLoadingFlagSet());
    ads()->_onPlacementLoadError("p1", false, false);
  }
  std::this_thread::sleep_for(milliseconds(5));
  EXPECT_FALSE(queue->isThreadRunning());
  EXPECT_FALSE(unit(1)->isLoading());
}

TEST_F(AdsLoadingThreadTest, LoadsAndCancelsFromSeveralThreadsLeaveNoThreadBehindTheLastCancel) {
  AdsQueue* queue = loadQueue({1, "1|2|3", 1, 1, 3}, units(3));
  constexpr int kCallers = 4;
  std::vector<std::thread> callers;
  for (int caller = 0; caller < kCallers; ++caller) {
    callers.emplace_back([queue, caller] {
      for (int round = 0; round < 100; ++round) {
        switch ((round + caller) % 4) {
          case 0: queue->load(false, false); break;
          case 1: queue->load(true, false); break;
          case 2: queue->load(false, true); break;
          default: queue->cancelLoading(); break;
        }
        ads()->_onPlacementLoadError("p" + std::to_string(1 + round % 3), false, false);
      }
    });
  }
  for (std::thread& caller : callers) caller.join();
  queue->cancelLoading();
  EXPECT_FALSE(queue->isThreadRunning());
  // A second thread that had started behind the first one's flag would go on opening windows now.
  for (const char* placement : {"p1", "p2", "p3"}) ads()->_onPlacementLoadError(placement, false, false);
  EXPECT_EQ(stepUntil([] { return unit(1)->isLoading() || unit(2)->isLoading() || unit(3)->isLoading(); }, 16), -1);
}

TEST_F(AdsLoadingThreadTest, PriorUnitsLoadAtOnceAndAReadyFirstWindowNeedsNoThread) {
  AdsQueue* queue = loadQueue({1, "1|2|3", 1, 1, 3}, {{1}, {2}, {3, "", 1, 2, true}});
  queue->load(false, false);
  EXPECT_TRUE(unit(3)->isLoading());  // before any window reaches it
  queue->cancelLoading();

  // An auto-load unit keeps its state when it is not asked with force.
  AdsQueue* ready = loadQueue({1, "1|2", 1, 1, 3}, {{1, "", 1, 2, false, true}, {2}});
  ads()->_onPlacementReady("p1", true);
  ready->load(false, false);
  EXPECT_FALSE(ready->isThreadRunning());
  EXPECT_FALSE(unit(2)->isLoading());
}

TEST_F(AdsLoadingThreadTest, QueuesOffOrSwitchedOffNeverLoad) {
  AdsQueue* off = loadQueue({1, "1", 0}, units(1));
  off->load(true, true);
  EXPECT_FALSE(off->isThreadRunning());

  DataCoder::getInstance()->saveSet(AdsGroupController::kKeyNoAds, std::set<int>{AdsType_Video});
  AdsQueue* noAds = loadQueue({1, "1", 1}, units(1));
  EXPECT_TRUE(ads()->isNoAds(AdsType_Video));
  EXPECT_FALSE(ads()->isNoPageAds());
  noAds->load(true, true);
  EXPECT_FALSE(noAds->isThreadRunning());
  EXPECT_FALSE(unit(1)->isLoading());
}

TEST_F(AdsLoadingThreadTest, AReloadStopsTheRunningThreadsFirst) {
  AdsQueue* queue = loadQueue({1, "1|2", 1, 1, 3}, units(2));
  queue->load(false, false);
  ASSERT_TRUE(waitUntil([] { return unit(1)->isLoading(); }));
  AdsQueue* fresh = loadQueue({1, "1|2", 1, 1, 3}, units(2));
  EXPECT_FALSE(fresh->isThreadRunning());
  EXPECT_FALSE(unit(1)->isLoading());
}

}  // namespace
