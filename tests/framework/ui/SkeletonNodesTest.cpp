// The skeleton node and the ghost node: files, name lists, texture removal, listeners on a stepped clock, and the
// ghost node's modes, box and render texture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "engine/core/scene.h"
#include "engine/render/render_texture.h"
#include "framework/ui/GhostSpine.h"
#include "framework/ui/SpineNode.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace {

using brio::Size;
using brio::Vec2;

// Each test gets freshly written skeleton files under the base name "spine/boxes" and a new
// running scene, so a test may overwrite the files without touching the next one.
class SkeletonNodesTest : public effects_test::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    // The node classes take this base name and find the .json, the .atlas and the .png page from
    // it.
    effects_test::writeBoxes(m_dir, "spine/boxes");
    m_scene = kri_test::runNewScene();
  }

  // Nodes must be added here for pumpFrames to step them.
  brio::Scene* m_scene = nullptr;
};

// Counts its ghost frames.
class CountingGhost : public GhostSpine {
 public:
  // The base class's create would make a plain GhostSpine, so the steps of creation are repeated
  // for this type: construct, init, then autorelease, after which a parent has to hold the node.
  static CountingGhost* create() {
    auto* node = new CountingGhost();
    EXPECT_TRUE(node->init());
    node->autorelease();
    return node;
  }
  // Counts and then forwards, so the ghost is still drawn as usual and the count equals the number
  // of drawing calls.
  void updateGhost(float seconds) override {
    ++frames;
    GhostSpine::updateGhost(seconds);
  }
  int frames = 0;
};

// The ghost's sprite is a child of its render texture, so the parent of the sprite is the texture
// and the cast holds. Without a sprite there is no texture either, and the result is null.
brio::RenderTexture* renderTextureOf(const GhostSpine& ghost) {
  return ghost.getSprite() == nullptr ? nullptr : static_cast<brio::RenderTexture*>(ghost.getSprite()->getParent());
}

// --- SpineNode ----------------------------------------------------------------------------------------------------

TEST_F(SkeletonNodesTest, SkeletonNodeFromItsBaseNameListsNamesInFileOrder) {
  SpineNode* node = SpineNode::create("spine/boxes", 1.f);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getFileName(), "spine/boxes");
  EXPECT_EQ(node->getSkeletonData().bones.size(), 3u);
  // "walk" before "idle" is the order in the file; a sorted list would have them the other way
  // round.
  EXPECT_EQ(node->getAnimList(), (std::vector<std::string>{"walk", "idle"}));
  EXPECT_EQ(node->getSkinsList(), (std::vector<std::string>{"default", "gold"}));
  SpineNode* doubled = SpineNode::create("spine/boxes", 2.f);
  ASSERT_NE(doubled, nullptr);
  // 16 at scale 2 means 8 in the file: the scale is applied to the skeleton's lengths as they are
  // loaded.
  EXPECT_FLOAT_EQ(doubled->getSkeleton().findBone("body")->y, 16.f) << "lengths scaled";
}

TEST_F(SkeletonNodesTest, MissingOrMalformedSkeletonGivesNoNodeAndALine) {
  m_dir.write("spine/bad.json", "{\"bones\": [");
  // The atlas is a good one, so the failure can come only from the cut-off JSON.
  m_dir.write("spine/bad.atlas", effects_test::kBoxesAtlas);
  const kri_test::LogCapture log;
  EXPECT_EQ(SpineNode::create("spine/none", 1.f), nullptr);
  EXPECT_EQ(SpineNode::create("spine/bad", 1.f), nullptr);
  EXPECT_EQ(log.count({"spine/none.json"}), 1);
  EXPECT_EQ(log.count({"bad.json"}), 1);
  // Stands after the counts, so what this second attempt at the missing name logs does not disturb
  // them. Unlike SpineNode, the holder is created even when its skeleton cannot be loaded, and
  // callers must check getSpineNode for null.
  GhostSpine* ghost = GhostSpine::create("spine/none", Size(10, 10), Vec2(0.5f, 0.5f), true);
  ASSERT_NE(ghost, nullptr) << "the holder stays, empty";
  EXPECT_EQ(ghost->getSpineNode(), nullptr);
}

// The lists are read from the file at the first request, not at creation, and each list has its
// own record of having been read. An empty result counts as read.
TEST_F(SkeletonNodesTest, NameListsAreReadOnceEvenWhenEmpty) {
  SpineNode* node = SpineNode::create("spine/boxes", 1.f);
  // Both nodes load while the file is good; this one asks for its names only after the file has
  // been broken.
  SpineNode* other = SpineNode::create("spine/boxes", 1.f);
  ASSERT_NE(node, nullptr);
  ASSERT_NE(other, nullptr);
  m_dir.write("spine/boxes.json", R"({"skins": {"only": {}}, "animations": []})");
  EXPECT_TRUE(node->getAnimList().empty()) << "\"animations\" is not an object";
  m_dir.write("spine/boxes.json", effects_test::kBoxesJson);
  EXPECT_TRUE(node->getAnimList().empty()) << "not read again";
  // This is the first request for the skins and it finds the restored file. Had they been read
  // together with the animations, the list would hold "only".
  EXPECT_EQ(node->getSkinsList(), (std::vector<std::string>{"default", "gold"})) << "the skins are read on their own";

  m_dir.write("spine/boxes.json", "{broken");
  const kri_test::LogCapture log;
  EXPECT_TRUE(other->getAnimList().empty());
  EXPECT_TRUE(other->getAnimList().empty());
  // Two requests but one line: a failed read is remembered like a successful one and not tried
  // again.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"SpineNode: spine/boxes.json parse error!"}));
}

TEST_F(SkeletonNodesTest, TextureLeavesTheCacheWithTheNodeOnlyWhenAsked) {
  // Asks the cache afresh at each call; the texture's key is the page's path.
  const auto pageCached = [] { return brio::TextureCache::getInstance().getTextureForKey("spine/boxes.png"); };
  // The pass that keeps the texture comes first and leaves it cached; the second pass then has to
  // take it out.
  for (const bool remove : {false, true}) {
    SpineNode* node = SpineNode::create("spine/boxes", 1.f);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(pageCached(), nullptr);
    node->enableRemoveTextureWhenDestruct(remove);
    m_scene->addChild(node);
    // A frame lets go of the reference that autorelease holds, so removing the node below drops
    // the last one and its destructor runs.
    kri_test::pumpFrames(1);
    node->removeFromParent();
    EXPECT_EQ(pageCached() == nullptr, remove);
  }
}

TEST_F(SkeletonNodesTest, ListenersThroughTheNodeFollowTheSteppedClock) {
  GhostSpine* ghost = GhostSpine::create("spine/boxes", Size(32, 32), Vec2(0.5f, 0.f), false);
  ASSERT_NE(ghost, nullptr);
  m_scene->addChild(ghost);
  SpineNode* skeleton = ghost->getSpineNode();
  ASSERT_NE(skeleton, nullptr);
  int frame = 0;
  std::vector<std::string> heard;
  const auto note = [&](const std::string& what) { heard.push_back(what + "@" + std::to_string(frame)); };
  // The listeners must be set before setAnimation, which reports the start inside the call; that
  // is why the first entry carries frame 0.
  skeleton->setStartListener([&](brio::TrackEntry& e) { note("start " + e.getAnimationName()); });
  skeleton->setCompleteListener([&](brio::TrackEntry& e) { note("complete " + e.getAnimationName()); });
  skeleton->setEventListener([&](brio::TrackEntry&, const brio::SkeletonEvent& e) { note("event " + e.name); });
  ghost->setAnimation(0, "walk", false);
  // Queued behind the walk with no delay, so it starts in the same frame in which the walk
  // completes, and after it.
  ghost->addAnimation(0, "idle", true, 0.f);
  // Frames of 1/64 s, which add up without rounding: the event (0.24 s) falls in the 16th, the end of the walk (0.5 s)
  // in the 32nd.
  for (frame = 1; frame <= 40; ++frame) kri_test::pumpFrames(1, 1.f / 64.f);
  EXPECT_EQ(heard, (std::vector<std::string>{"start walk@0", "event step@16", "complete walk@32", "start idle@32"}));
}

// --- GhostSpine ---------------------------------------------------------------------------------------------------

TEST_F(SkeletonNodesTest, EmptyHolderDoesNothingOnTrackCalls) {
  // A holder without a skeleton must accept the track calls, since a failed load leaves one
  // behind.
  GhostSpine* ghost = GhostSpine::create();
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->getSpineNode(), nullptr);
  EXPECT_EQ(ghost->getFileName(), "");
  ghost->setAnimation(0, "walk", true);
  ghost->addAnimation(0, "walk", true, 1.f);
  ghost->setMix("walk", "idle", 0.2f);
  ghost->clearTrack(0);
  ghost->clearTracks();
  ghost->setGhostEnabled(true);
  EXPECT_EQ(ghost->getSprite(), nullptr) << "no render texture without a skeleton";
}

// In ghost mode the skeleton is drawn into the render texture, so the node itself is hidden to
// keep it from being drawn twice. Switching the mode off must undo both.
TEST_F(SkeletonNodesTest, GhostModeHidesTheSkeletonAndDrawsItEveryFrameUntilSwitchedOff) {
  CountingGhost* ghost = CountingGhost::create();
  m_scene->addChild(ghost);
  ghost->loadSpine("spine/boxes", Size(32, 32), Vec2(0.5f, 0.f), 1.f);
  EXPECT_EQ(ghost->getFileName(), "spine/boxes");
  ghost->setGhostEnabled(true);
  ASSERT_NE(ghost->getSprite(), nullptr);
  EXPECT_FALSE(ghost->getSpineNode()->isVisible());
  EXPECT_EQ(renderTextureOf(*ghost)->getParent(), ghost);
  kri_test::pumpFrames(3);
  // One ghost update for each frame pumped.
  EXPECT_EQ(ghost->frames, 3);
  ghost->setGhostEnabled(false);
  EXPECT_TRUE(ghost->getSpineNode()->isVisible());
  EXPECT_EQ(ghost->getSprite(), nullptr);
  kri_test::pumpFrames(3);
  EXPECT_EQ(ghost->frames, 3) << "no more ghost frames";
}

TEST_F(SkeletonNodesTest, RenderTextureIsRemadeOnlyWhenTheSizeChanges) {
  GhostSpine* ghost = GhostSpine::create("spine/boxes", Size(32, 32), Vec2(0.5f, 0.f), true);
  m_scene->addChild(ghost);
  // The reference keeps the first texture alive after it is replaced. Its parent can then still be
  // read, and the new texture cannot land at the same address and pass for the old one.
  const brio::RefPtr<brio::RenderTexture> first(renderTextureOf(*ghost));
  ASSERT_NE(first.get(), nullptr);
  EXPECT_EQ(first->getPixelsWide(), 32);
  // Setting the same size again must not cost a new texture.
  ghost->setContentSize(Size(32, 32));
  EXPECT_EQ(renderTextureOf(*ghost), first.get());
  ghost->setContentSize(Size(40, 24));
  brio::RenderTexture* second = renderTextureOf(*ghost);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first.get());
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(second->getPixelsWide(), 40);
  EXPECT_EQ(second->getPixelsHigh(), 24);
}

// The skeleton stands at size times anchor: first 32 * 0.5 = 16 and 20 * 0 = 0, then 32 * 0.25 = 8
// and 20 * 0.5 = 10.
TEST_F(SkeletonNodesTest, AnchorPutsTheSkeletonsOriginOnTheBoxInBothModes) {
  for (const bool ghostMode : {false, true}) {
    SCOPED_TRACE(ghostMode);
    GhostSpine* ghost = GhostSpine::create("spine/boxes", Size(32, 20), Vec2(0.5f, 0.f), ghostMode);
    m_scene->addChild(ghost);
    EXPECT_EQ(ghost->getSpineNode()->getPosition(), Vec2(16, 0));
    ghost->setAnchorPoint(Vec2(0.25f, 0.5f));
    EXPECT_EQ(ghost->getSpineNode()->getPosition(), Vec2(8, 10));
    if (ghostMode) {
      // Texture, sprite and skeleton share the anchor, so the drawn picture stays where the
      // skeleton would be.
      EXPECT_EQ(renderTextureOf(*ghost)->getAnchorPoint(), Vec2(0.25f, 0.5f));
      EXPECT_EQ(renderTextureOf(*ghost)->getPosition(), Vec2(8, 10));
      EXPECT_EQ(ghost->getSprite()->getAnchorPoint(), Vec2(0.25f, 0.5f));
    }
  }
}

// The mode is a setting of the holder, not of the skeleton: it survives a load that leaves no
// skeleton and applies again to the next one.
TEST_F(SkeletonNodesTest, EmptyNameDropsTheSkeletonButKeepsGhostMode) {
  GhostSpine* ghost = GhostSpine::create("spine/boxes", Size(32, 32), Vec2(0.5f, 0.f), true);
  m_scene->addChild(ghost);
  ghost->loadSpine("", Size(20, 20), Vec2(0.f, 0.f), 1.f);
  EXPECT_EQ(ghost->getSpineNode(), nullptr);
  EXPECT_EQ(ghost->getSprite(), nullptr);
  EXPECT_TRUE(ghost->isGhostEnabled());
  EXPECT_EQ(ghost->getContentSize(), Size(20, 20));
  ghost->loadSpine("spine/boxes", Size(24, 24), Vec2(0.5f, 0.5f), 1.f);
  ASSERT_NE(ghost->getSpineNode(), nullptr);
  // Nobody switched the mode on again; the load itself hid the new skeleton and made a texture of
  // the new size, 24.
  EXPECT_FALSE(ghost->getSpineNode()->isVisible());
  ASSERT_NE(ghost->getSprite(), nullptr);
  EXPECT_EQ(renderTextureOf(*ghost)->getPixelsWide(), 24);
  EXPECT_EQ(ghost->getSpineNode()->getPosition(), Vec2(12, 12));

  const kri_test::LogCapture log;
  // A load that fails drops the previous skeleton too, so the holder does not go on showing the
  // old one.
  ghost->loadSpine("spine/none", Size(24, 24), Vec2(0.5f, 0.5f), 1.f);
  EXPECT_EQ(ghost->getSpineNode(), nullptr);
  EXPECT_EQ(ghost->getSprite(), nullptr) << "the texture would show the skeleton that was dropped";
}

}  // namespace
