/*
 * Drives an AnimationState with chosen time steps and compares its callbacks, track times and
 * resulting pose with worked-out values. The fixture's listeners append to a shared log and take()
 * empties it, so an expectation covers just the callbacks since the previous take(). Time advances
 * through update(), which also starts queued entries; apply() then writes the pose into the
 * skeleton, so it has to run before a bone or slot is read. The last test builds its own state
 * from inline JSON to bound the work caused by extremely short loops.
 */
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
      : m_data(test::loadHero()),
        m_stateData(std::make_shared<AnimationStateData>(m_data)),
        m_state(m_stateData),
        m_skeleton(m_data) {
    m_state.setStartListener([this](TrackEntry& e) { record("start", e); });
    m_state.setCompleteListener([this](TrackEntry& e) { record("complete", e); });
    m_state.setEndListener([this](TrackEntry& e) { record("end", e); });
    m_state.setEventListener(
        [this](TrackEntry&, const SkeletonEvent& event) { m_log.push_back("event:" + event.name); });
  }

  void record(const char* kind, const TrackEntry& entry) {
    m_log.push_back(std::string(kind) + ":" + entry.getAnimationName());
  }
  // Swapping leaves m_log empty, so a callback is reported to one expectation and cannot leak into
  // the next.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(m_log);
    return out;
  }
  // Reads the bone's local rotation, which apply() sets directly, so no world transform update is
  // needed first.
  float bodyRotationAfterApply() {
    m_state.apply(m_skeleton);
    return m_skeleton.findBone("body")->rotation;
  }

  using Log = std::vector<std::string>;
  // Members are initialised in declaration order, and m_stateData, m_state and m_skeleton are
  // built from the ones above them, so this order must stay.
  std::shared_ptr<const SkeletonData> m_data;
  std::shared_ptr<AnimationStateData> m_stateData;
  AnimationState m_state;
  Skeleton m_skeleton;
  Log m_log;
};

// The walk lasts 0.5 s. The steps reach 0.3, 0.6 and 1.6 s, so loops end at 0.5, then at 1.0 and
// 1.5, and 1.6 - 3 * 0.5 leaves 0.1 s of animation time while the track time keeps growing.
TEST_F(AnimationStateTest, LoopingEntryCompletesEveryLoopAfterItsEvents) {
  auto entry = m_state.setAnimation(0, "walk", true);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(take(), (Log{"start:walk"}));
  m_state.update(0.3f);
  EXPECT_EQ(take(), (Log{"event:step"}));
  m_state.update(0.3f);
  EXPECT_EQ(take(), (Log{"complete:walk"}));
  m_state.update(1.f);  // 0.6 -> 1.6 s: two more loops end
  EXPECT_EQ(take(), (Log{"event:step", "complete:walk", "event:step", "complete:walk"}));
  EXPECT_NEAR(entry->getTrackTime(), 1.6f, 1e-5f);
  EXPECT_NEAR(entry->getAnimationTime(), 0.1f, 1e-5f);
}

// The 1 s wave completes during the second step (0.6 to 1.2 s). The third step adds no second
// complete, and no end either, because the finished entry stays current until something replaces
// it.
TEST_F(AnimationStateTest, NonLoopingEntryCompletesOnceAndHoldsItsLastPose) {
  m_state.setAnimation(0, "wave", false);
  m_state.update(0.6f);
  m_state.update(0.6f);
  m_state.update(5.f);
  EXPECT_EQ(take(), (Log{"start:wave", "complete:wave"}));
  EXPECT_NEAR(bodyRotationAfterApply(), 180.f, 1e-4f);
}

// The delay counts on wave's track time: 0.3 + 0.2 passes 0.4 by 0.1 s, which walk receives. Wave
// is cut off before its 1 s is over, so it ends without a complete.
TEST_F(AnimationStateTest, QueuedEntryStartsAfterItsDelayInTheCurrentEntrysTime) {
  m_state.setAnimation(0, "wave", false);
  auto walk = m_state.addAnimation(0, "walk", true, 0.4f);
  ASSERT_NE(walk, nullptr);
  EXPECT_FALSE(walk->isStarted());
  m_state.update(0.3f);
  EXPECT_EQ(take(), (Log{"start:wave"}));
  m_state.update(0.2f);
  EXPECT_EQ(take(), (Log{"end:wave", "start:walk"}));
  EXPECT_EQ(m_state.getCurrent(0), walk);
  EXPECT_NEAR(walk->getTrackTime(), 0.1f, 1e-5f) << "the rest of the update goes to the new entry";
}

// A delay of 0 means "when the current entry completes", not "at once": nothing happens at 0.9 s,
// and at 1.1 s the 0.1 s beyond wave's end goes to walk.
TEST_F(AnimationStateTest, QueuedEntryWithoutDelayStartsWhenTheCurrentOneCompletes) {
  m_state.setAnimation(0, "wave", false);
  auto walk = m_state.addAnimation(0, "walk", true, 0.f);
  m_state.update(0.9f);
  EXPECT_EQ(take(), (Log{"start:wave"}));
  m_state.update(0.2f);
  EXPECT_EQ(take(), (Log{"complete:wave", "end:wave", "start:walk"}));
  EXPECT_NEAR(walk->getTrackTime(), 0.1f, 1e-5f);
}

TEST_F(AnimationStateTest, EntryQueuedAfterALoopStartsAtTheEndOfTheLoopInProgress) {
  m_state.setAnimation(0, "walk", true);
  m_state.update(0.6f);  // second loop in progress
  // Discards the callbacks of the first loop, so the log below starts from the moment wave is
  // queued.
  take();
  m_state.addAnimation(0, "wave", false, 0.f);
  m_state.update(0.3f);
  EXPECT_EQ(take(), (Log{"event:step"}));
  m_state.update(0.2f);  // 1.1 s: the second loop ended at 1.0 s
  EXPECT_EQ(take(), (Log{"complete:walk", "end:walk", "start:wave"}));
  EXPECT_NEAR(m_state.getCurrent(0)->getTrackTime(), 0.1f, 1e-5f);
}

// With no current entry to measure against, the delay runs down by the update time itself: 0.4 +
// 0.2 - 0.5 leaves 0.1 s for walk.
TEST_F(AnimationStateTest, EntryQueuedOnAnEmptyTrackWaitsItsDelay) {
  auto walk = m_state.addAnimation(0, "walk", true, 0.5f);
  m_state.update(0.4f);
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(m_state.apply(m_skeleton)) << "a waiting entry does not pose the skeleton";
  m_state.update(0.2f);
  EXPECT_EQ(take(), (Log{"start:walk"}));
  EXPECT_NEAR(walk->getTrackTime(), 0.1f, 1e-5f);
}

// One update has to hand its remainder on through several entries, with the callbacks still in
// playing order. Wave completes but gets no end, since nothing follows it.
TEST_F(AnimationStateTest, ChainOfQueuedEntriesPlaysThroughInOneLongUpdate) {
  m_state.setAnimation(0, "walk", false);
  m_state.addAnimation(0, "blink", false, 0.f);
  m_state.addAnimation(0, "wave", false, 0.f);
  m_state.update(2.f);  // walk 0.5 s, blink 0.4 s, then 1.1 s of wave (1 s long)
  EXPECT_EQ(take(), (Log{"start:walk", "event:step", "complete:walk", "end:walk", "start:blink", "complete:blink",
                         "end:blink", "start:wave", "complete:wave"}));
  EXPECT_NEAR(m_state.getCurrent(0)->getTrackTime(), 1.1f, 1e-4f);
}

TEST_F(AnimationStateTest, SetAnimationReplacesTheCurrentEntryAndDropsTheQueue) {
  m_state.setAnimation(0, "wave", false);
  // Due at 0.1 s, but only 0.05 s pass before the replacement. The dropped entry gets neither a
  // start nor an end callback, and the returned handle can still be asked about it.
  auto queued = m_state.addAnimation(0, "walk", true, 0.1f);
  m_state.update(0.05f);
  m_state.setAnimation(0, "idle", true);
  m_state.update(1.f);
  EXPECT_EQ(take(), (Log{"start:wave", "end:wave", "start:idle", "complete:idle"}));
  EXPECT_FALSE(queued->isStarted());
}

TEST_F(AnimationStateTest, CrossfadeMixesTheOldPoseIntoTheNewOne) {
  ASSERT_TRUE(m_state.data().setMix("wave", "idle", 0.5f));
  // A pair naming an unknown animation is refused through the return value.
  EXPECT_FALSE(m_state.data().setMix("wave", "nothing", 0.5f));
  m_state.setAnimation(0, "wave", false);
  m_state.update(1.f);  // wave ends at body rotation 90 + 90
  auto idle = m_state.setAnimation(0, "idle", true);
  EXPECT_FLOAT_EQ(idle->getMixDuration(), 0.5f);
  EXPECT_EQ(take(), (Log{"start:wave", "complete:wave", "start:idle"})) << "wave still shows while it fades";
  // 0.25 s of the 0.5 s mix gives idle a weight of one half: 180 + (90 - 180) * 0.5 = 135.
  m_state.update(0.25f);
  EXPECT_NEAR(bodyRotationAfterApply(), 135.f, 1e-3f) << "half way between 180 and idle's 90";
  EXPECT_NEAR(m_skeleton.findBone("arm")->x, 25.f, 1e-3f) << "only wave keys the arm: half way back to setup";
  EXPECT_EQ(idle->getMixingFrom()->getAnimationName(), "wave");
  // The mix reaches its full 0.5 s here, so this update releases wave. Its end callback comes now
  // and not when idle was set.
  m_state.update(0.25f);
  EXPECT_EQ(take(), (Log{"end:wave"}));
  EXPECT_EQ(idle->getMixingFrom(), nullptr);
  EXPECT_NEAR(bodyRotationAfterApply(), 90.f, 1e-3f);
}

TEST_F(AnimationStateTest, DefaultMixAppliesToPairsWithoutTheirOwn) {
  m_state.data().setDefaultMix(0.2f);
  // An explicit 0 must count as a setting of its own and win over the default of 0.2 s.
  m_state.data().setMix("walk", "wave", 0.f);
  m_state.setAnimation(0, "walk", true);
  EXPECT_FLOAT_EQ(m_state.setAnimation(0, "idle", true)->getMixDuration(), 0.2f);
  // The mix is looked up from the current entry to the new one, so walk has to be current again
  // before wave is set.
  m_state.setAnimation(0, "walk", true);
  EXPECT_FLOAT_EQ(m_state.setAnimation(0, "wave", true)->getMixDuration(), 0.f);
}

TEST_F(AnimationStateTest, ClearTracksEndsEntriesAndFreezesTheLastPose) {
  m_state.setAnimation(0, "wave", false);
  m_state.setAnimation(1, "blink", true);
  m_state.update(0.5f);
  EXPECT_NEAR(bodyRotationAfterApply(), 135.f, 1e-3f);
  take();
  m_state.clearTrack(1);
  EXPECT_EQ(take(), (Log{"end:blink"}));
  m_state.clearTracks();
  EXPECT_EQ(take(), (Log{"end:wave"}));
  EXPECT_EQ(m_state.getCurrent(0), nullptr);
  // With no entries left apply() returns false and leaves the skeleton alone, so the body keeps
  // the 135 degrees of wave's midpoint.
  EXPECT_FALSE(m_state.apply(m_skeleton));
  EXPECT_NEAR(m_skeleton.findBone("body")->rotation, 135.f, 1e-3f);
  m_state.clearTrack(7);  // nothing there: no effect
  EXPECT_TRUE(take().empty());
}

TEST_F(AnimationStateTest, HigherTrackOverridesOnlyWhatItKeys) {
  m_state.setAnimation(0, "wave", false);
  m_state.setAnimation(1, "blink", true);
  m_state.update(0.5f);  // blink at 0.1 s of its second loop: the stepped half-transparent key
  m_state.apply(m_skeleton);
  EXPECT_NEAR(m_skeleton.findBone("body")->rotation, 135.f, 1e-3f);
  EXPECT_NEAR(m_skeleton.slots()[1].color.a, 128.f / 255.f, 1e-4f);
  EXPECT_NEAR(m_skeleton.findBone("arm")->x, 25.f, 1e-4f);
}

// The skeleton is not reset between the two applies, so the second one must itself put the setup
// attachment back; otherwise the slot would go on showing "fist" from the first loop.
TEST_F(AnimationStateTest, AttachmentKeysSwitchWhatASlotShows) {
  m_state.setAnimation(0, "walk", true);
  m_state.update(0.3f);
  m_state.apply(m_skeleton);
  EXPECT_EQ(m_skeleton.slots()[1].attachment->name(), "fist");
  m_state.update(0.3f);  // next loop, before the key: back to the setup attachment
  m_state.apply(m_skeleton);
  EXPECT_EQ(m_skeleton.slots()[1].attachment->name(), "hand");
}

TEST_F(AnimationStateTest, TimeScalesMultiplyTheSeconds) {
  m_state.setTimeScale(2.f);
  auto walk = m_state.setAnimation(0, "walk", true);
  walk->setTimeScale(0.5f);
  m_state.update(0.25f);
  // Both scales multiply: 0.25 s * 2 * 0.5 = 0.25 s.
  EXPECT_NEAR(walk->getTrackTime(), 0.25f, 1e-5f);
  // A negative scale is clamped to 0, which stops time, so the next update leaves the track time
  // unchanged.
  m_state.setTimeScale(-3.f);
  EXPECT_EQ(m_state.getTimeScale(), 0.f);
  m_state.update(1.f);
  EXPECT_NEAR(walk->getTrackTime(), 0.25f, 1e-5f);
}

TEST_F(AnimationStateTest, ListenersMayChangeTheTracksWhileTheyRun) {
  // This listener takes the place of the fixture's, so it has to call record() itself to keep the
  // log complete.
  m_state.setCompleteListener([this](TrackEntry& e) {
    record("complete", e);
    if (e.getAnimationName() == "walk") m_state.setAnimation(0, "wave", false);
  });
  m_state.setEndListener([this](TrackEntry& e) {
    record("end", e);
    if (e.getAnimationName() == "wave") m_state.clearTracks();
  });
  m_state.setAnimation(0, "walk", true);
  m_state.update(0.6f);
  EXPECT_EQ(take(), (Log{"start:walk", "event:step", "complete:walk", "end:walk", "start:wave"}));
  // Replacing wave fires its end listener, which clears the tracks in the middle of this call.
  // Idle is still reported as started before it is reported as ended, and the track finishes
  // empty.
  m_state.setAnimation(0, "idle", true);
  EXPECT_EQ(take(), (Log{"end:wave", "start:idle", "end:idle"}));
  EXPECT_EQ(m_state.getCurrent(0), nullptr);
}

TEST_F(AnimationStateTest, UnknownAnimationsAndTracksAreRefusedWithALog) {
  // Must exist before the refused calls so that it catches their messages, one for each of the
  // four.
  const kri_test::LogCapture log;
  EXPECT_EQ(m_state.setAnimation(0, "fly", true), nullptr);
  EXPECT_EQ(m_state.addAnimation(0, "fly", true, 0.f), nullptr);
  EXPECT_EQ(m_state.setAnimation(-1, "walk", true), nullptr);
  // kMaxTracks itself is already out of range, as is any negative track such as the -1 above.
  EXPECT_EQ(m_state.setAnimation(AnimationState::kMaxTracks, "walk", true), nullptr);
  const std::vector<std::string> lines = log.messages();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("\"fly\""), std::string::npos);
  EXPECT_TRUE(take().empty());
}

TEST_F(AnimationStateTest, RapidReplacementKeepsTheCrossfadeChainShort) {
  // A 1 s mix with a new entry every 0.001 s means no fade can finish within the loop's 0.1 s, so
  // without a limit the chain would grow to about 100 entries.
  m_state.data().setDefaultMix(1.f);
  for (int i = 0; i < 100; ++i) {
    m_state.setAnimation(0, i % 2 ? "walk" : "idle", true);
    m_state.update(0.001f);
  }
  int depth = 0;
  // Counts the current entry plus the ones still fading out beneath it.
  for (const TrackEntry* e = m_state.getCurrent(0).get(); e; e = e->getMixingFrom()) ++depth;
  EXPECT_LE(depth, 8);
  Log log = take();
  const auto starts = std::count_if(log.begin(), log.end(),
                                    [](const std::string& s) { return s.rfind("start", 0) == 0; });
  const auto ends = std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("end", 0) == 0; });
  EXPECT_EQ(starts, 100);
  // Starts and ends must balance: with a depth of 8, for example, 92 entries have ended. An entry
  // dropped from the chain without its callback would break the sum.
  EXPECT_EQ(ends, 100 - depth) << "every entry that left the chain ended";
}

}  // namespace
}  // namespace brio

namespace brio {
namespace {

TEST(AnimationStateLimitsTest, VeryShortLoopReportsABoundedNumberOfCompletes) {
  // One second holds a million loops of 0.000001 s. 1e-40 is below the smallest normal float, and
  // 1 / 1e-40 overflows a float to infinity, so a loop count made by plain division would not be
  // usable.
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
    // The cap trades exact counts for bounded work: a single update may report some completes, but
    // not one for each loop passed.
    EXPECT_LE(completes, 101) << keyTime;
  }
}

}  // namespace
}  // namespace brio
