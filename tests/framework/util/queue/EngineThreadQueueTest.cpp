/*
 * Drives the engine-thread work queue of GameUtils frame by frame and checks what runs, in which
 * order and in which frame. A test posts one-shot functions or registers named per-frame ones,
 * calls frame() so that the installed EngineThreadNode drains them, then compares what the
 * functions recorded. The test body plays the engine thread, since it is the one that calls
 * frame(); other std::threads post or stop against the drain. All tests but the first begin with
 * startEngineThreadCheck(), which makes the node the Director's notification node.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../GameUtilsFixture.h"
#include "engine/core/director.h"
#include "framework/util/EngineThreadNode.h"

namespace {

using gameutils_test::GameUtilsFixture;

class EngineThreadQueueTest : public GameUtilsFixture {
 protected:
  void SetUp() override {
    GameUtilsFixture::SetUp();
    utils = startUtils();
  }

  GameUtils* utils = nullptr;
};

TEST_F(EngineThreadQueueTest, WorkPostedBeforeTheNodeRunsInTheFrameThatInstallsIt) {
  std::vector<int> ran;
  EXPECT_FALSE(utils->isEngineThreadCheckRunning());
  // No node is installed yet. The vector stays empty until frame(), so posting never runs the
  // function on the spot, even on the engine thread.
  utils->runOnEngineThread([&] { ran.push_back(1); });
  utils->runOnEngineThread([&] { ran.push_back(2); });
  EXPECT_TRUE(ran.empty());

  frame();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  auto* node = brio::Director::getInstance().getNotificationNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getTag(), EngineThreadNode::kTag);

  frame();
  EXPECT_EQ(ran.size(), 2u) << "each queued function runs exactly once";
  utils->startEngineThreadCheck();
  EXPECT_EQ(brio::Director::getInstance().getNotificationNode(), node) << "a second start changes nothing";
}

TEST_F(EngineThreadQueueTest, ClosedCheckKeepsWorkUntilStartedAgain) {
  utils->startEngineThreadCheck();
  utils->closeEngineThreadCheck();
  EXPECT_EQ(brio::Director::getInstance().getNotificationNode(), nullptr);
  std::vector<int> ran;
  utils->closeEngineThreadCheck();  // nothing installed: no effect
  // Captures i by value, because the functions run after the loop is over and a reference would
  // then point at a dead variable.
  for (int i = 0; i < 3; ++i) utils->runOnEngineThread([&ran, i] { ran.push_back(i); });
  // Posting with no node schedules the install, so the next frame runs them in order.
  frame();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST_F(EngineThreadQueueTest, PerFrameFunctionsRunEveryFrameInByteOrderAndFirstRegistrationWins) {
  utils->startEngineThreadCheck();
  std::vector<std::string> ran;
  // The names run by byte value, not in the order of registration: 'A' is 0x41, '_' is 0x5F and
  // 'b' is 0x62, hence A, CP, b.
  utils->runOnEngineThreadPerFrame([&] { ran.push_back("b"); }, "battle");
  utils->runOnEngineThreadPerFrame([&] { ran.push_back("CP"); }, "__CP_");
  utils->runOnEngineThreadPerFrame([&] { ran.push_back("A"); }, "Audio");
  // The name is taken, so this function is dropped and does not replace the first: "second" must
  // not show up in any frame.
  utils->runOnEngineThreadPerFrame([&] { ran.push_back("second"); }, "battle");

  frame();
  frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"A", "CP", "b", "A", "CP", "b"}));

  ran.clear();
  utils->stopRunOnEngineThreadPerFrame("not registered");
  utils->stopRunOnEngineThreadPerFrame("__CP_");
  frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"A", "b"}));

  ran.clear();
  utils->stopAllRunOnEngineThreadPerFrame();
  utils->stopAllRunOnEngineThreadPerFrame();
  frame();
  EXPECT_TRUE(ran.empty());
}

// A function run by the drain may post, register and stop without deadlocking the engine thread; a stop made
// during the drain keeps a function that has not run yet from running in that same drain.
TEST_F(EngineThreadQueueTest, DrainedFunctionsMayPostRegisterAndStop) {
  utils->startEngineThreadCheck();
  std::vector<std::string> ran;
  // In the first frame "a" runs once and removes itself and "b". The "c" it registers must not
  // join the pass under way, so it first runs in the second frame.
  utils->runOnEngineThreadPerFrame(
      [&] {
        ran.push_back("a");
        utils->stopRunOnEngineThreadPerFrame("a");  // stops itself
        utils->stopRunOnEngineThreadPerFrame("b");  // stops one not run yet in this drain
        utils->runOnEngineThreadPerFrame([&] { ran.push_back("c"); }, "c");
      },
      "a");
  utils->runOnEngineThreadPerFrame([&] { ran.push_back("b"); }, "b");
  // One-shot functions go before the per-frame ones, so q1 comes first although it was posted
  // last. The q2 it posts waits for the next frame, so a function that posts itself again cannot
  // keep a drain from ending.
  utils->runOnEngineThread([&] {
    ran.push_back("q1");
    utils->runOnEngineThread([&] { ran.push_back("q2"); });
  });

  frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"q1", "a"}));
  frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"q1", "a", "q2", "c"}));
}

TEST_F(EngineThreadQueueTest, ConcurrentPostersLoseAndDuplicateNothingAndKeepEachThreadsOrder) {
  utils->startEngineThreadCheck();
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2000;
  std::vector<std::vector<int>> seen(kThreads);  // engine thread only
  // Holds the posters back until all four threads exist, so that they really post against each
  // other.
  std::atomic<bool> go{false};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      // No lock guards seen: the posted function runs in a drain, on the thread that calls
      // frame(), and the totals are counted there too.
      for (int i = 0; i < kPerThread; ++i) utils->runOnEngineThread([&seen, t, i] { seen[t].push_back(i); });
    });
  }
  go.store(true);
  // Frames run while the posters post: some drains find the lock busy and skip.
  const bool done = kri_test::pumpUntil([&] {
    std::size_t total = 0;
    for (const auto& list : seen) total += list.size();
    return total == static_cast<std::size_t>(kThreads * kPerThread);
  });
  // Joins before the first ASSERT: a fatal failure returns from the test, and destroying a
  // std::thread that is still joinable ends the process.
  for (auto& poster : posters) poster.join();
  // One more drain after the last post would bring out a duplicate, which makes a list longer than
  // 2000.
  frame();
  ASSERT_TRUE(done);
  for (const auto& list : seen) {
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kPerThread));
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(list[i], i);
  }
}

TEST_F(EngineThreadQueueTest, StopFromAnotherThreadWaitsForTheRunningCall) {
  utils->startEngineThreadCheck();
  std::atomic<bool> inside{false};
  std::atomic<bool> finished{false};
  std::atomic<int> runs{0};
  utils->runOnEngineThreadPerFrame(
      [&] {
        runs.fetch_add(1);
        inside.store(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        finished.store(true);
      },
      "slow");
  // A plain bool is enough, as it is read only after join(), which orders the write before the
  // read.
  bool finishedWhenStopReturned = false;
  std::thread stopper([&] {
    while (!inside.load()) std::this_thread::yield();
    utils->stopRunOnEngineThreadPerFrame("slow");
    // Is true only if the stop blocked until the running call, held open for 30 ms, had ended.
    finishedWhenStopReturned = finished.load();
  });
  frame();  // runs the call that the other thread stops in its middle
  stopper.join();
  EXPECT_TRUE(finishedWhenStopReturned);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(runs.load(), 1);
}

TEST_F(EngineThreadQueueTest, StopFromAnotherThreadDuringTheDrainKeepsALaterFunctionFromRunning) {
  utils->startEngineThreadCheck();
  std::atomic<bool> stopReturned{false};
  std::atomic<int> laterRuns{0};
  std::thread stopper;
  bool started = false;
  utils->runOnEngineThreadPerFrame(
      [&] {
        if (started) return;
        started = true;
        // "first" waits inside the drain for a stop made by another thread. Stopping a function
        // that is not running must therefore return at once: if it waited for the whole drain, the
        // two would wait for each other forever.
        stopper = std::thread([&] {
          utils->stopRunOnEngineThreadPerFrame("later");
          stopReturned.store(true);
        });
        while (!stopReturned.load()) std::this_thread::yield();
      },
      "first");
  // Sorts after "first", so it would be next in the very drain during which it is stopped.
  utils->runOnEngineThreadPerFrame([&] { laterRuns.fetch_add(1); }, "later");
  frame();
  stopper.join();
  frame();
  EXPECT_EQ(laterRuns.load(), 0);
}

// A callable whose first copy blocks until released: posting it holds the queue lock for as long as the test likes.
struct BlockingCopy {
  struct Gate {
    std::atomic<bool> armed{true};
    std::atomic<bool> copying{false};
    std::atomic<bool> release{false};
  };
  std::shared_ptr<Gate> gate;
  std::vector<int>* ran;

  BlockingCopy(std::shared_ptr<Gate> g, std::vector<int>* r) : gate(std::move(g)), ran(r) {}
  // Declared because the copy constructor below suppresses the implicit move. Without it a move
  // would fall back to copying and could block before the task reaches the queue.
  BlockingCopy(BlockingCopy&&) = default;
  BlockingCopy(const BlockingCopy& other) : gate(other.gate), ran(other.ran) {
    // Only the first copy reads true and waits; every later one returns at once, even while the
    // gate is still closed.
    if (!gate->armed.exchange(false)) return;
    gate->copying.store(true);
    while (!gate->release.load()) std::this_thread::yield();
  }
  void operator()() const { ran->push_back(2); }
};

TEST_F(EngineThreadQueueTest, BusyLockSkipsTheFrameAndKeepsTheWorkInOrder) {
  utils->startEngineThreadCheck();
  std::vector<int> ran;
  // Already queued when the lock becomes busy, so the skipped frame has to leave it there, ahead
  // of the 2.
  utils->runOnEngineThread([&] { ran.push_back(1); });
  auto gate = std::make_shared<BlockingCopy::Gate>();
  std::thread poster([&] { utils->runOnEngineThread(GameUtils::Task(BlockingCopy(gate, &ran))); });
  while (!gate->copying.load()) std::this_thread::yield();

  frame();  // the poster holds the lock: nothing runs, nothing is lost
  EXPECT_TRUE(ran.empty());

  gate->release.store(true);
  poster.join();
  frame();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace
