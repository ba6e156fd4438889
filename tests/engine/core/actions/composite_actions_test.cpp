/*
 * Tests how sequences, spawns and repeats schedule their pieces, mostly by letting calls placed
 * among the pieces record when they run. Those calls write a name and a frame number into a trace,
 * which is compared with the expected order and timing along with the node's position or opacity
 * and its count of running actions. Several tests pump more frames than the action needs, to show
 * that nothing runs again after the end. Others cover frames longer than the action, missing
 * pieces, lookup by tag and copies made in mid-run.
 */
#include "engine/core/action_composite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "action_test_support.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"

namespace brio::testing {
namespace {

class CompositeActionTest : public ActionTest {
 protected:
  // A call that writes "<name>@<frame>" into the trace.
  CallFunc* mark(const std::string& name) {
    // The frame number is read when the call runs, not when mark() is called, so the trace shows
    // the real time of the call. A clone of this call writes into the same trace.
    return CallFunc::create([this, name] { trace.push_back(name + "@" + std::to_string(frame)); });
  }
  // The counter goes up before the frame is pumped, so calls made during the first frame are
  // marked 1. A step of 0.25 s is exact in binary and its sums carry no rounding error. Frames
  // pumped directly through frames() do not move the counter.
  void frame25(int n) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      frames(1, 0.25f);
    }
  }

  std::vector<std::string> trace;
  int frame = 0;
};

TEST_F(CompositeActionTest, SequenceRunsPiecesInOrderWithCallsAtTheirExactTimes) {
  node->setPosition(0, 0);
  Sequence* sequence = Sequence::create(mark("start"), DelayTime::create(0.5f), mark("half"),
                                        MoveBy::create(0.5f, Vec2(100, 0)), mark("end"));
  ASSERT_NE(sequence, nullptr);
  EXPECT_FLOAT_EQ(sequence->getDuration(), 1.f);
  node->runAction(sequence);
  frame25(1);
  EXPECT_EQ(trace, std::vector<std::string>{"start@1"});
  // After three frames 0.75 s have passed: "half" was due at 0.5 s, in frame 2, and the move has
  // had 0.25 s of its 0.5 s, which puts the node at x = 50.
  frame25(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"start@1", "half@2"}));
  expectNear(node->getPosition(), Vec2(50, 0));
  frame25(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"start@1", "half@2", "end@4"}));
  expectNear(node->getPosition(), Vec2(100, 0));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  // Frames after the end must not add to the trace.
  frame25(2);
  EXPECT_EQ(trace.size(), 3u);
}

// Float frame times do not add up exactly (fifty frames of 0.02f are a little under a second); a call still lands on
// the frame that reaches its time, and the sequence ends on the frame that reaches its duration.
TEST_F(CompositeActionTest, CallsLandOnTheFrameThatReachesThemAtCommonFrameRates) {
  for (int fps : {30, 50, 60}) {
    for (float first : {0.1f, 0.3f, 0.5f, 1.1f, 1.7f}) {
      const float second = 0.7f;
      SCOPED_TRACE(::testing::Message() << fps << " fps, " << first << " s then " << second << " s");
      // A fresh node for each case keeps its count of running actions apart from the other cases.
      Node* n = addNode();
      int now = 0;
      std::vector<int> calledAt;
      auto record = [&calledAt, &now] { calledAt.push_back(now); };
      n->runAction(Sequence::create(DelayTime::create(first), CallFunc::create(record), DelayTime::create(second),
                                    CallFunc::create(record)));
      // The chosen times are whole numbers of frames at all three rates, so rounding only removes
      // float error. For example, 1.1 s and 0.7 s at 30 fps give calls in frames 33 and 54.
      const int last = static_cast<int>(std::lround((first + second) * fps));
      // The loop variable is the one the callback reads, so each call records the frame being
      // pumped.
      for (now = 1; now <= last; ++now) frames(1, 1.f / static_cast<float>(fps));
      EXPECT_EQ(calledAt, (std::vector<int>{static_cast<int>(std::lround(first * fps)), last}));
      EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
  }
}

TEST_F(CompositeActionTest, ALongFrameStillRunsEveryPieceToItsEndInOrder) {
  std::vector<Vec2> seenAt;
  auto record = [&seenAt](Node* n) { seenAt.push_back(n->getPosition()); };
  node->setPosition(0, 0);
  node->runAction(Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), CallFuncN::create(record),
                                   MoveTo::create(0.25f, Vec2(10, 10)), CallFuncN::create(record)));
  // A single frame of 5 s covers the whole 0.5 s sequence. Each call must still see the node where
  // the piece before it ended, not where the sequence ends.
  frames(1, 5.f);
  ASSERT_EQ(seenAt.size(), 2u);
  expectNear(seenAt[0], Vec2(10, 0));
  // Compared exactly, since a finished MoveTo must stand on its target without rounding error.
  EXPECT_EQ(seenAt[1], Vec2(10, 10));
}

TEST_F(CompositeActionTest, ToPiecesReadTheirStartWhenTheSequenceReachesThem) {
  node->setPosition(0, 0);
  // The vector form, and pieces given as their base type.
  const std::vector<FiniteTimeAction*> pieces = {MoveTo::create(0.5f, Vec2(100, 0)),
                                                 MoveTo::create(0.5f, Vec2(100, 100))};
  node->runAction(Sequence::create(pieces));
  // At 0.75 s the second move is half done. Started from (100, 0) it is at (100, 50); had it read
  // its start when the sequence began, it would be at (50, 50).
  frame25(3);
  expectNear(node->getPosition(), Vec2(100, 50));
}

TEST_F(CompositeActionTest, SpawnLastsAsLongAsItsLongestPieceAndEndsShorterOnesOnTime) {
  node->setPosition(0, 0);
  node->setOpacity(255);
  Spawn* spawn = Spawn::create(MoveBy::create(1.f, Vec2(100, 0)), FadeTo::create(0.5f, 55),
                               Sequence::create(DelayTime::create(0.25f), mark("short")), mark("now"));
  ASSERT_NE(spawn, nullptr);
  EXPECT_FLOAT_EQ(spawn->getDuration(), 1.f);
  node->runAction(spawn);
  frame25(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"short@1", "now@1"}));  // in list order
  // Half of the 0.5 s fade from 255 to 55 has passed: 255 - 100 = 155.
  EXPECT_EQ(node->getOpacity(), 155);
  frame25(1);
  EXPECT_EQ(node->getOpacity(), 55);
  frame25(1);
  EXPECT_EQ(node->getOpacity(), 55);
  expectNear(node->getPosition(), Vec2(75, 0));
  // The fade and the calls are over, but the spawn goes on until its 1 s move ends.
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  frame25(1);
  expectNear(node->getPosition(), Vec2(100, 0));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(trace.size(), 2u);
}

TEST_F(CompositeActionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
  node->setPosition(0, 0);
  Repeat* repeat = Repeat::create(Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), mark("lap")), 3);
  EXPECT_FLOAT_EQ(repeat->getDuration(), 0.75f);
  node->runAction(repeat);
  // Three laps take three frames; the other two would reveal a fourth lap.
  frame25(5);
  EXPECT_EQ(trace, (std::vector<std::string>{"lap@1", "lap@2", "lap@3"}));
  expectNear(node->getPosition(), Vec2(30, 0));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, RepeatOfAnInstantRunsEveryTimeInOneStepAndZeroTimesNever) {
  int calls = 0;
  node->runAction(Repeat::create(CallFunc::create([&calls] { ++calls; }), 4));
  // Adding 100 makes a single unwanted run stand out from the four expected ones.
  node->runAction(Repeat::create(CallFunc::create([&calls] { calls += 100; }), 0));
  // Instants take no time, so even a frame of length zero must run all four repeats and finish
  // both actions.
  frames(1, 0.f);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, RepeatForeverNeverEndsAndKeepsItsRhythmAcrossLongFrames) {
  RepeatForever* forever = RepeatForever::create(Sequence::create(DelayTime::create(0.25f), mark("tick")));
  node->runAction(forever);
  frame25(8);
  EXPECT_EQ(trace.size(), 8u);
  EXPECT_FALSE(forever->isDone());
  // One frame of a second holds four runs.
  trace.clear();
  frames(1, 1.f);
  EXPECT_EQ(trace.size(), 4u);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  node->stopAction(forever);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, RepeatForeverOfVeryShortRunsCatchesUpABoundedAmount) {
  int runs = 0;
  node->runAction(
      RepeatForever::create(Sequence::create(DelayTime::create(1e-7f), CallFunc::create([&runs] { ++runs; }))));
  frames(1, 1.f);  // would be ten million runs
  EXPECT_GT(runs, 0);
  // Only a ceiling is fixed here, not the exact number of runs, so the catch-up limit can change
  // below it without breaking the test.
  EXPECT_LE(runs, 1000);
}

TEST_F(CompositeActionTest, MissingPiecesGiveNoActionAndALogLine) {
  const auto& errors = captureErrors();
  FiniteTimeAction* missing = nullptr;
  ActionInterval* missingInterval = nullptr;
  const std::vector<std::pair<std::string, std::function<Action*()>>> makers = {
      {"sequence with a null piece", [&] { return Sequence::create(DelayTime::create(1.f), missing); }},
      {"sequence of a vector with a null piece",
       [&] {
         return Sequence::create(std::vector<FiniteTimeAction*>{missing, DelayTime::create(1.f)});
       }},
      {"empty sequence", [] { return Sequence::create(std::vector<FiniteTimeAction*>{}); }},
      {"spawn with a null piece", [&] { return Spawn::create(missing, DelayTime::create(1.f)); }},
      {"empty spawn", [] { return Spawn::create(std::vector<FiniteTimeAction*>{}); }},
      {"repeat of nothing", [&] { return Repeat::create(missing, 2); }},
      {"repeat forever of nothing", [&] { return RepeatForever::create(missingInterval); }},
  };
  for (const auto& maker : makers) {
    SCOPED_TRACE(maker.first);
    // The capture keeps growing through the loop, so each case compares with the count just before
    // it and must add exactly one line.
    const size_t before = errors.size();
    EXPECT_EQ(maker.second(), nullptr);
    EXPECT_EQ(errors.size(), before + 1);
  }
}

TEST_F(CompositeActionTest, TaggedActionsAreFoundAndStoppedByTagNegativeOnesToo) {
  node->setPosition(0, 0);
  Action* move = node->runAction(RepeatForever::create(MoveBy::create(1.f, Vec2(100, 0))));
  Action* fade = node->runAction(Sequence::create(FadeTo::create(1.f, 0), DelayTime::create(1.f)));
  // Tags are set after the actions have started, so the lookup has to use the current tag. Both -5
  // and 0 must work as ordinary tags, distinct from kNoTag.
  move->setTag(-5);
  fade->setTag(0);
  EXPECT_EQ(node->getActionByTag(-5), move);
  EXPECT_EQ(node->getActionByTag(0), fade);
  EXPECT_EQ(node->getActionByTag(Action::kNoTag), nullptr);
  frame25(1);
  node->stopActionByTag(-5);
  EXPECT_EQ(node->getActionByTag(-5), nullptr);
  frame25(1);
  expectNear(node->getPosition(), Vec2(25, 0));  // the move stopped where it was
  // The fade has run for half of its 1 s, so stopping the other action by tag has not stopped this
  // one.
  EXPECT_LT(node->getOpacity(), 255);
  EXPECT_EQ(node->getActionByTag(0), fade);
}

// A copy starts afresh on its own node while the original goes on; both end alike.
TEST_F(CompositeActionTest, ClonesAreFreshIndependentCopies) {
  Sequence* original = Sequence::create(
      MoveBy::create(0.5f, Vec2(40, 0)), mark("done"),
      Repeat::create(Spawn::create(RotateBy::create(0.25f, 90.f), FadeOut::create(0.25f)), 2));
  original->setTag(-77);
  node->setPosition(0, 0);
  node->runAction(original);
  frame25(1);

  // The copy is taken in the middle of the first move, at 0.25 s, and has to start that move from
  // its beginning.
  Sequence* copy = original->clone();
  EXPECT_EQ(copy->getReferenceCount(), 1u);  // owned by the caller, not autoreleased
  EXPECT_EQ(copy->getTag(), -77);
  EXPECT_EQ(copy->getTarget(), nullptr);
  EXPECT_FLOAT_EQ(copy->getDuration(), original->getDuration());
  Node* second = addNode();
  second->setPosition(0, 0);
  second->runAction(copy);
  copy->release();

  // The original reaches 0.5 s, ends its move at 40 and makes its call. The copy, one frame
  // behind, is half way at 20.
  frame25(1);
  expectNear(node->getPosition(), Vec2(40, 0));
  expectNear(second->getPosition(), Vec2(20, 0));
  EXPECT_EQ(trace, std::vector<std::string>{"done@2"});
  // The original ends in frame 4 and the copy in frame 5. Two rounds of 90 degrees leave both
  // nodes at 180.
  frame25(5);
  EXPECT_EQ(trace, (std::vector<std::string>{"done@2", "done@3"}));
  for (const Node* n : {node, second}) {
    expectNear(n->getPosition(), Vec2(40, 0));
    EXPECT_FLOAT_EQ(n->getRotation(), 180.f);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
}

}  // namespace
}  // namespace brio::testing
