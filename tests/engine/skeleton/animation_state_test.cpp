#include "engine/skeleton/animation_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skeleton_fixture.h"
#include "support/log_capture.h"

namespace brio {
namespace {

// Plays the test skeleton and records every callback as "kind:animation" (events as "event:name").
class AnimationStateTest : public ::testing::Test {
 protected:
  AnimationStateTest()
      : data_(test::loadHero()),
        stateData_(std::make_shared<AnimationStateData>(data_)),
        state_(stateData_),
        skeleton_(data_) {
    state_.setStartListener([this](TrackEntry& e) { record("start", e); });
    state_.setCompleteListener([this](TrackEntry& e) { record("complete", e); });
    state_.setEndListener([this](TrackEntry& e) { record("end", e); });
    state_.setEventListener([this](TrackEntry&, const SkeletonEvent& event) { log_.push_back("event:" + event.name); });
  }

  void record(const char* kind, const TrackEntry& entry) {
    log_.push_back(std::string(kind) + ":" + entry.getAnimationName());
  }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(log_);
    return out;
  }
  float bodyRotationAfterApply() {
    state_.apply(skeleton_);
    return skeleton_.findBone("body")->rotation;
  }

  using Log = std::vector<std::string>;
  std::shared_ptr<const SkeletonData> data_;
  std::shared_ptr<AnimationStateData> stateData_;
  AnimationState state_;
  Skeleton skeleton_;
  Log log_;
};

TEST_F(AnimationStateTest, LoopingEntryCompletesEveryLoopAfterItsEvents) {
  auto entry = state_.setAnimation(0, "walk", true);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(take(), (Log{"start:walk"}));
  state_.update(0.3f);
  EXPECT_EQ(take(), (Log{"event:step"}));
  state_.update(0.3f);
  EXPECT_EQ(take(), (Log{"complete:walk"}));
  state_.update(1.f);  // 0.6 -> 1.6 s: two more loops end
  EXPECT_EQ(take(), (Log{"event:step", "complete:walk", "event:step", "complete:walk"}));
  EXPECT_NEAR(entry->getTrackTime(), 1.6f, 1e-5f);
  EXPECT_NEAR(entry->getAnimationTime(), 0.1f, 1e-5f);
}

TEST_F(AnimationStateTest, NonLoopingEntryCompletesOnceAndHoldsItsLastPose) {
  state_.setAnimation(0, "wave", false);
  state_.update(0.6f);
  state_.update(0.6f);
  state_.update(5.f);
  EXPECT_EQ(take(), (Log{"start:wave", "complete:wave"}));
  EXPECT_NEAR(bodyRotationAfterApply(), 180.f, 1e-4f);
}

TEST_F(AnimationStateTest, QueuedEntryStartsAfterItsDelayInTheCurrentEntrysTime) {
  state_.setAnimation(0, "wave", false);
  auto walk = state_.addAnimation(0, "walk", true, 0.4f);
  ASSERT_NE(walk, nullptr);
  EXPECT_FALSE(walk->isStarted());
  state_.update(0.3f);
  EXPECT_EQ(take(), (Log{"start:wave"}));
  state_.update(0.2f);
  EXPECT_EQ(take(), (Log{"end:wave", "start:walk"}));
  EXPECT_EQ(state_.getCurrent(0), walk);
  EXPECT_NEAR(walk->getTrackTime(), 0.1f, 1e-5f) << "the rest of the update goes to the new entry";
}

TEST_F(AnimationStateTest, QueuedEntryWithoutDelayStartsWhenTheCurrentOneCompletes) {
  state_.setAnimation(0, "wave", false);
  auto walk = state_.addAnimation(0, "walk", true, 0.f);
  state_.update(0.9f);
  EXPECT_EQ(take(), (Log{"start:wave"}));
  state_.update(0.2f);
  EXPECT_EQ(take(), (Log{"complete:wave", "end:wave", "start:walk"}));
  EXPECT_NEAR(walk->getTrackTime(), 0.1f, 1e-5f);
}

TEST_F(AnimationStateTest, EntryQueuedAfterALoopStartsAtTheEndOfTheLoopInProgress) {
  state_.setAnimation(0, "walk", true);
  state_.update(0.6f);  // second loop in progress
  take();
  state_.addAnimation(0, "wave", false, 0.f);
  state_.update(0.3f);
  EXPECT_EQ(take(), (Log{"event:step"}));
  state_.update(0.2f);  // 1.1 s: the second loop ended at 1.0 s
  EXPECT_EQ(take(), (Log{"complete:walk", "end:walk", "start:wave"}));
  EXPECT_NEAR(state_.getCurrent(0)->getTrackTime(), 0.1f, 1e-5f);
}

TEST_F(AnimationStateTest, EntryQueuedOnAnEmptyTrackWaitsItsDelay) {
  auto walk = state_.addAnimation(0, "walk", true, 0.5f);
  state_.update(0.4f);
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(state_.apply(skeleton_)) << "a waiting entry does not pose the skeleton";
  state_.update(0.2f);
  EXPECT_EQ(take(), (Log{"start:walk"}));
  EXPECT_NEAR(walk->getTrackTime(), 0.1f, 1e-5f);
}

TEST_F(AnimationStateTest, ChainOfQueuedEntriesPlaysThroughInOneLongUpdate) {
  state_.setAnimation(0, "walk", false);
  state_.addAnimation(0, "blink", false, 0.f);
  state_.addAnimation(0, "wave", false, 0.f);
  state_.update(2.f);  // walk 0.5 s, blink 0.4 s, then 1.1 s of wave (1 s long)
  EXPECT_EQ(take(), (Log{"start:walk", "event:step", "complete:walk", "end:walk", "start:blink", "complete:blink",
                         "end:blink", "start:wave", "complete:wave"}));
  EXPECT_NEAR(state_.getCurrent(0)->getTrackTime(), 1.1f, 1e-4f);
}

TEST_F(AnimationStateTest, SetAnimationReplacesTheCurrentEntryAndDropsTheQueue) {
  state_.setAnimation(0, "wave", false);
  auto queued = state_.addAnimation(0, "walk", true, 0.1f);
  state_.update(0.05f);
  state_.setAnimation(0, "idle", true);
  state_.update(1.f);
  EXPECT_EQ(take(), (Log{"start:wave", "end:wave", "start:idle", "complete:idle"}));
  EXPECT_FALSE(queued->isStarted());
}

TEST_F(AnimationStateTest, CrossfadeMixesTheOldPoseIntoTheNewOne) {
  ASSERT_TRUE(state_.data().setMix("wave", "idle", 0.5f));
  EXPECT_FALSE(state_.data().setMix("wave", "nothing", 0.5f));
  state_.setAnimation(0, "wave", false);
  state_.update(1.f);  // wave ends at body rotation 90 + 90
  auto idle = state_.setAnimation(0, "idle", true);
  EXPECT_FLOAT_EQ(idle->getMixDuration(), 0.5f);
  EXPECT_EQ(take(), (Log{"start:wave", "complete:wave", "start:idle"})) << "wave still shows while it fades";
  state_.update(0.25f);
  EXPECT_NEAR(bodyRotationAfterApply(), 135.f, 1e-3f) << "half way between 180 and idle's 90";
  EXPECT_NEAR(skeleton_.findBone("arm")->x, 25.f, 1e-3f) << "only wave keys the arm: half way back to setup";
  EXPECT_EQ(idle->getMixingFrom()->getAnimationName(), "wave");
  state_.update(0.25f);
  EXPECT_EQ(take(), (Log{"end:wave"}));
  EXPECT_EQ(idle->getMixingFrom(), nullptr);
  EXPECT_NEAR(bodyRotationAfterApply(), 90.f, 1e-3f);
}

TEST_F(AnimationStateTest, DefaultMixAppliesToPairsWithoutTheirOwn) {
  state_.data().setDefaultMix(0.2f);
  state_.data().setMix("walk", "wave", 0.f);
  state_.setAnimation(0, "walk", true);
  EXPECT_FLOAT_EQ(state_.setAnimation(0, "idle", true)->getMixDuration(), 0.2f);
  state_.setAnimation(0, "walk", true);
  EXPECT_FLOAT_EQ(state_.setAnimation(0, "wave", true)->getMixDuration(), 0.f);
}

TEST_F(AnimationStateTest, ClearTracksEndsEntriesAndFreezesTheLastPose) {
  state_.setAnimation(0, "wave", false);
  state_.setAnimation(1, "blink", true);
  state_.update(0.5f);
  EXPECT_NEAR(bodyRotationAfterApply(), 135.f, 1e-3f);
  take();
  state_.clearTrack(1);
  EXPECT_EQ(take(), (Log{"end:blink"}));
  state_.clearTracks();
  EXPECT_EQ(take(), (Log{"end:wave"}));
  EXPECT_EQ(state_.getCurrent(0), nullptr);
  EXPECT_FALSE(state_.apply(skeleton_));
  EXPECT_NEAR(skeleton_.findBone("body")->rotation, 135.f, 1e-3f);
  state_.clearTrack(7);  // nothing there: no effect
  EXPECT_TRUE(take().empty());
}

TEST_F(AnimationStateTest, HigherTrackOverridesOnlyWhatItKeys) {
  state_.setAnimation(0, "wave", false);
  state_.setAnimation(1, "blink", true);
  state_.update(0.5f);  // blink at 0.1 s of its second loop: the stepped half-transparent key
  state_.apply(skeleton_);
  EXPECT_NEAR(skeleton_.findBone("body")->rotation, 135.f, 1e-3f);
  EXPECT_NEAR(skeleton_.slots()[1].color.a, 128.f / 255.f, 1e-4f);
  EXPECT_NEAR(skeleton_.findBone("arm")->x, 25.f, 1e-4f);
}

TEST_F(AnimationStateTest, AttachmentKeysSwitchWhatASlotShows) {
  state_.setAnimation(0, "walk", true);
  state_.update(0.3f);
  state_.apply(skeleton_);
  EXPECT_EQ(skeleton_.slots()[1].attachment->name(), "fist");
  state_.update(0.3f);  // next loop, before the key: back to the setup attachment
  state_.apply(skeleton_);
  EXPECT_EQ(skeleton_.slots()[1].attachment->name(), "hand");
}

TEST_F(AnimationStateTest, TimeScalesMultiplyTheSeconds) {
  state_.setTimeScale(2.f);
  auto walk = state_.setAnimation(0, "walk", true);
  walk->setTimeScale(0.5f);
  state_.update(0.25f);
  EXPECT_NEAR(walk->getTrackTime(), 0.25f, 1e-5f);
  state_.setTimeScale(-3.f);
  EXPECT_EQ(state_.getTimeScale(), 0.f);
  state_.update(1.f);
  EXPECT_NEAR(walk->getTrackTime(), 0.25f, 1e-5f);
}

TEST_F(AnimationStateTest, ListenersMayChangeTheTracksWhileTheyRun) {
  state_.setCompleteListener([this](TrackEntry& e) {
    record("complete", e);
    if (e.getAnimationName() == "walk") state_.setAnimation(0, "wave", false);
  });
  state_.setEndListener([this](TrackEntry& e) {
    record("end", e);
    if (e.getAnimationName() == "wave") state_.clearTracks();
  });
  state_.setAnimation(0, "walk", true);
  state_.update(0.6f);
  EXPECT_EQ(take(), (Log{"start:walk", "event:step", "complete:walk", "end:walk", "start:wave"}));
  state_.setAnimation(0, "idle", true);
  EXPECT_EQ(take(), (Log{"end:wave", "start:idle", "end:idle"}));
  EXPECT_EQ(state_.getCurrent(0), nullptr);
}

TEST_F(AnimationStateTest, UnknownAnimationsAndTracksAreRefusedWithALog) {
  const kri_test::LogCapture log;
  EXPECT_EQ(state_.setAnimation(0, "fly", true), nullptr);
  EXPECT_EQ(state_.addAnimation(0, "fly", true, 0.f), nullptr);
  EXPECT_EQ(state_.setAnimation(-1, "walk", true), nullptr);
  EXPECT_EQ(state_.setAnimation(AnimationState::kMaxTracks, "walk", true), nullptr);
  const std::vector<std::string> lines = log.messages();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("\"fly\""), std::string::npos);
  EXPECT_TRUE(take().empty());
}

TEST_F(AnimationStateTest, RapidReplacementKeepsTheCrossfadeChainShort) {
  state_.data().setDefaultMix(1.f);
  for (int i = 0; i < 100; ++i) {
    state_.setAnimation(0, i % 2 ? "walk" : "idle", true);
    state_.update(0.001f);
  }
  int depth = 0;
  for (const TrackEntry* e = state_.getCurrent(0).get(); e; e = e->getMixingFrom()) ++depth;
  EXPECT_LE(depth, 8);
  Log log = take();
  const auto starts = std::count_if(log.begin(), log.end(),
                                    [](const std::string& s) { return s.rfind("start", 0) == 0; });
  const auto ends = std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("end", 0) == 0; });
  EXPECT_EQ(starts, 100);
  EXPECT_EQ(ends, 100 - depth) << "every entry that left the chain ended";
}

}  // namespace
}  // namespace brio

namespace brio {
namespace {

TEST(AnimationStateLimitsTest, VeryShortLoopReportsABoundedNumberOfCompletes) {
  for (const char* keyTime : {"0.000001", "1e-40"}) {
    const std::string json = std::string(R"({"bones": [{"name": "root"}], "animations": {"flick": {"bones": {"root":
        {"rotate": [{"time": 0}, {"time": )") +
                             keyTime + R"(, "angle": 5}]}}}}})";
    auto data = SkeletonJson::read(json, nullptr);
    ASSERT_NE(data, nullptr) << keyTime;
    AnimationState state(std::make_shared<AnimationStateData>(data));
    int completes = 0;
    state.setCompleteListener([&](TrackEntry&) { ++completes; });
    state.setAnimation(0, "flick", true);
    state.update(1.f);
    EXPECT_GT(completes, 0) << keyTime;
    EXPECT_LE(completes, 101) << keyTime;
  }
}

}  // namespace
}  // namespace brio
