// AnimLoader: animation tables read from coded files in a temp resource folder, animations built from frames put
// straight into the SpriteFrameCache (each frame's rect x is its number, so the built order can be read back).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/render/animation_cache.h"
#include "engine/render/sprite_frame_cache.h"
#include "framework/resources/AnimLoader.h"
#include "framework/save/CodedText.h"
#include "framework/save/DataCoder.h"
#include "support/file_bytes.h"
#include "support/file_utils_scope.h"
#include "support/frames.h"
#include "support/temp_dir.h"

namespace {

// Takes AnimLoader from table text to built animations, then through the private store each loader
// object keeps. A table test puts frames into the SpriteFrameCache, writes coded tables, calls
// reloadPublicAnimStaticInfos and only then asks for animations by name, because rows are read at
// the reload and an animation is built when it is requested. numbers() turns a built animation
// back into frame numbers for comparison. The frame and animation caches are shared by the whole
// process, so TearDown destroys them along with the director's state.
class AnimLoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    brio::FileUtils::getInstance().addSearchPath(dir.folder(), true);
    dir.makeFolder("table");
  }

  void TearDown() override {
    // Left in place, an animation such as "run" or a frame such as "f1.png" would answer lookups
    // of the next test, which reuses these names.
    brio::AnimationCache::destroyInstance();
    brio::SpriteFrameCache::destroyInstance();
    brio::Director::resetForTests();
  }

  // Frames "<prefix><n>.png" for each number, with rect x = n and offset (1, 1).
  static void addFrames(const std::string& prefix, int first, int last) {
    // Both ends are included: 20 to 21 adds two frames.
    for (int n = first; n <= last; ++n) {
      brio::SpriteFrame* frame = brio::SpriteFrame::createWithTexture(
          nullptr, brio::Rect(static_cast<float>(n), 0, 4, 4), false, brio::Vec2(1, 1), brio::Size(4, 4));
      brio::SpriteFrameCache::getInstance().addSpriteFrame(frame, prefix + std::to_string(n) + ".png");
    }
  }

  // Table file i (0: "table/table_anim_list.json", else "..._<i>.json"), coded as resources are.
  void writeTable(int index, const std::string& json) {
    // Index 0 has no suffix, so index 1 gives "table/table_anim_list_1.json".
    const std::string name = "table/table_anim_list" + (index > 0 ? "_" + std::to_string(index) : "") + ".json";
    kri_test::writeFile(dir.file(name), CodedText::resource(json, true));
    // Tests add and replace tables while running, so cached file entries are dropped after each
    // write.
    brio::FileUtils::getInstance().purgeCachedEntries();
  }

  // Frame numbers of the animation in order; -1 for an empty frame.
  static std::vector<int> numbers(const brio::Animation* animation) {
    std::vector<int> out;
    for (const brio::AnimationFrame* frame : animation->getFrames()) {
      const brio::SpriteFrame* sprite = frame->getSpriteFrame();
      // The test frames have no texture either; what marks an empty frame is its width of 0,
      // against 4 for those from addFrames.
      out.push_back(sprite->getTexture() == nullptr && sprite->getRect().size.width == 0
                        ? -1
                        : static_cast<int>(sprite->getRect().origin.x));
    }
    return out;
  }

  const kri_test::FileUtilsScope fileUtils;  // goes after the folder
  const kri_test::TempDir dir{"kri-anim"};
};

// ';' separates groups, and '|' separates the first and last number within one. A missing frame
// ends its own group only: in "1|10;2" the run stops before 7 and the group "2" still follows.
TEST_F(AnimLoaderTest, FramesCellBuildsRangesInOrderUpToTheFirstMissingFrame) {
  addFrames("fx_", 1, 6);
  addFrames("fx_", 20, 21);
  struct Case {
    const char* frames;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {"3|1;6", {3, 2, 1, 6}},            // a range runs down as well as up
      {"1|10;2", {1, 2, 3, 4, 5, 6, 2}},  // 7 is missing: the range ends, the next one runs
      {"8|9;20|21", {20, 21}},            // a range starting on a missing frame adds nothing
      {"5", {5}},                         // one number: one frame
      {"2|4|6", {2, 3, 4}},               // numbers after the second are ignored
      {";;4;", {4}},                      // empty groups are skipped
  };
  std::string json = "{";
  // All cases share one table, as rows "a0" to "a5", with a comma before every row but the first.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    json += (i ? "," : "") + std::string("\"a") + std::to_string(i) + "\":{\"frames\":\"" + cases[i].frames +
            "\",\"res\":\"fx_%d.png\",\"interval\":\"0.1\",\"loop\":\"1\"}";
  }
  writeTable(0, json + "}");
  AnimLoader::reloadPublicAnimStaticInfos();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].frames);
    brio::Animation* animation = AnimLoader::getPublicAnim("a" + std::to_string(i));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(numbers(animation), cases[i].expected);
  }
}

TEST_F(AnimLoaderTest, RowCellsSetTimingLoopsRestoreAndOffset) {
  addFrames("hit_", 0, 2);
  // Cells may be strings or numbers: the interval is given as "0.05" in one row and as 0.2 in
  // another.
  writeTable(0, R"({
    "plain": {"id": "7", "frames": "0|1", "res": "hit_%d.png", "interval": "0.05"},
    "shifted": {"frames": "0|2", "res": "hit_%d.png", "interval": 0.2, "loop": 3, "restore": 1, "offset": "3|-4"},
    "badOffset": {"frames": "1", "res": "hit_%d.png", "offset": "5"},
    "dash": {"frames": "-", "res": "hit_%d.png"},
    "empty": {"frames": "", "res": "hit_%d.png"}
  })");
  AnimLoader::reloadPublicAnimStaticInfos();
  const auto& rows = AnimLoader::getPublicAnimStaticInfos();
  // A row whose frames cell is "-" or empty is dropped at the reload, so it never reaches the
  // building step.
  EXPECT_EQ(rows.count("dash"), 0u);
  EXPECT_EQ(rows.count("empty"), 0u);
  ASSERT_EQ(rows.count("plain"), 1u);
  EXPECT_EQ(rows.at("plain").id, "7");
  EXPECT_EQ(rows.at("plain").loop, 1);  // missing cell: the default

  brio::Animation* plain = AnimLoader::getPublicAnim("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_FLOAT_EQ(plain->getDelayPerUnit(), 0.05f);
  EXPECT_EQ(plain->getLoops(), 1u);
  EXPECT_FALSE(plain->getRestoreOriginalFrame());
  // No offset: the cache's own frames.
  EXPECT_EQ(plain->getFrames()[0]->getSpriteFrame(),
            brio::SpriteFrameCache::getInstance().getSpriteFrameByName("hit_0.png"));

  brio::Animation* shifted = AnimLoader::getPublicAnim("shifted");
  ASSERT_NE(shifted, nullptr);
  EXPECT_EQ(numbers(shifted), (std::vector<int>{0, 1, 2, -1}));  // restore appends an empty frame
  EXPECT_EQ(shifted->getLoops(), 3u);
  EXPECT_FLOAT_EQ(shifted->getDelayPerUnit(), 0.2f);
  EXPECT_TRUE(shifted->getRestoreOriginalFrame());
  // Index 1 is hit_1, whose own offset (1, 1) plus the row's (3, -4) gives (4, -3).
  const brio::SpriteFrame* moved = shifted->getFrames()[1]->getSpriteFrame();
  EXPECT_FLOAT_EQ(moved->getOffset().x, 4.f);
  EXPECT_FLOAT_EQ(moved->getOffset().y, -3.f);
  // The shared frame keeps its own offset, so other animations of it are not shifted.
  const brio::SpriteFrame* shared = brio::SpriteFrameCache::getInstance().getSpriteFrameByName("hit_1.png");
  // The shift has to go to a copy, since the cache hands the same frame object to every animation
  // that uses it.
  EXPECT_NE(moved, shared);
  EXPECT_FLOAT_EQ(shared->getOffset().x, 1.f);
  EXPECT_FLOAT_EQ(shared->getOffset().y, 1.f);

  brio::Animation* badOffset = AnimLoader::getPublicAnim("badOffset");
  ASSERT_NE(badOffset, nullptr);
  EXPECT_EQ(badOffset->getFrames()[0]->getSpriteFrame(), shared);  // one number is no offset
}

TEST_F(AnimLoaderTest, TablesAreReadUpToTheFirstMissingFileAndTheFirstRowOfANameWins) {
  addFrames("f", 1, 4);
  writeTable(0, R"({"same": {"frames": "1", "res": "f%d.png"}, "zero": {"frames": "1", "res": "f%d.png"}})");
  // "one" stands twice in this table, and "same" is already in table 0; in both cases the row read
  // first is kept.
  writeTable(1, R"({"same": {"frames": "2", "res": "f%d.png"}, "one": {"frames": "2", "res": "f%d.png"},
                    "one": {"frames": "4", "res": "f%d.png"}})");
  // Table 2 does not exist, so reading ends there and this file is never opened for rows.
  writeTable(3, R"({"three": {"frames": "3", "res": "f%d.png"}})");
  AnimLoader::reloadPublicAnimStaticInfos();
  const auto& rows = AnimLoader::getPublicAnimStaticInfos();
  // The three are "same" and "zero" from table 0 and "one" from table 1.
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.count("three"), 0u);
  EXPECT_EQ(numbers(AnimLoader::getPublicAnim("same")), std::vector<int>{1});
  EXPECT_EQ(numbers(AnimLoader::getPublicAnim("one")), std::vector<int>{2});
  EXPECT_EQ(AnimLoader::getPublicAnim("three"), nullptr);
}

TEST_F(AnimLoaderTest, UnreadableTablesStopTheReadingWithoutRows) {
  addFrames("f", 1, 1);
  writeTable(0, R"({"kept": {"frames": "1", "res": "f%d.png"}})");
  writeTable(1, R"({"lost": {"frames": "1", )");  // torn file: reading stops here
  writeTable(2, R"({"later": {"frames": "1", "res": "f%d.png"}})");
  AnimLoader::reloadPublicAnimStaticInfos();
  // Rows read before the torn file stay; neither that file nor the intact one after it adds any.
  EXPECT_EQ(AnimLoader::getPublicAnimStaticInfos().size(), 1u);
  EXPECT_EQ(AnimLoader::getPublicAnimStaticInfos().count("kept"), 1u);

  // Valid JSON that is not an object counts as unreadable. The reload starts from nothing, so
  // "kept" from the earlier reading must be gone as well.
  writeTable(0, R"(["not", "an", "object"])");
  AnimLoader::reloadPublicAnimStaticInfos();
  EXPECT_TRUE(AnimLoader::getPublicAnimStaticInfos().empty());

  brio::FileUtils::getInstance().removeDirectory(dir.file("table"));
  brio::FileUtils::getInstance().purgeCachedEntries();
  AnimLoader::reloadPublicAnimStaticInfos();
  EXPECT_TRUE(AnimLoader::getPublicAnimStaticInfos().empty());
  // "kept" was never requested while its row existed, so the AnimationCache holds no copy that
  // could answer here. The action getter returns null instead of wrapping a null animation.
  EXPECT_EQ(AnimLoader::getPublicActionFromPublicAnim("kept"), nullptr);
}

TEST_F(AnimLoaderTest, PublicAnimationsAreBuiltOnceAndTheCacheComesFirst) {
  addFrames("f", 1, 3);
  writeTable(0, R"({"run": {"frames": "1|3", "res": "f%d.png", "interval": "0.1"}})");
  AnimLoader::reloadPublicAnimStaticInfos();
  brio::Animation* first = AnimLoader::getPublicAnim("run");
  ASSERT_NE(first, nullptr);
  // The first request stores the built animation under its row name, and later requests return
  // that same object.
  EXPECT_EQ(brio::AnimationCache::getInstance().getAnimation("run"), first);
  EXPECT_EQ(AnimLoader::getPublicAnim("run"), first);

  brio::Animate* action = AnimLoader::getPublicActionFromPublicAnim("run");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->getAnimation(), first);
  // Three frames of 0.1 s, played once since the row has no loop cell.
  EXPECT_FLOAT_EQ(action->getDuration(), 0.3f);

  brio::Animation* own = AnimLoader::createAnimation("f%d.png", 2, 2, 0.5f);
  AnimLoader::addPublicAnim(own, "run");
  // The row "run" is still loaded, but the cache is asked first, so the added animation replaces
  // the one built from the table.
  EXPECT_EQ(AnimLoader::getPublicAnim("run"), own);
  // One animation may be cached under several names, and a name needs no table row.
  AnimLoader::addPublicAnim(own, "glow");
  EXPECT_EQ(AnimLoader::getPublicAnim("glow"), own);
  EXPECT_EQ(AnimLoader::getPublicAnim("nothing"), nullptr);
}

TEST_F(AnimLoaderTest, CreateAnimationCountsEitherWayAndIsNeverNull) {
  addFrames("c", 1, 5);
  EXPECT_EQ(numbers(AnimLoader::createAnimation("c%d.png", 5, 3, 0.1f)), (std::vector<int>{5, 4, 3}));
  // None of the frames 9 to 12 exists. The result is an animation without frames rather than null,
  // so callers must look at the frames to notice it.
  brio::Animation* none = AnimLoader::createAnimation("c%d.png", 9, 12, 0.1f);
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->getFrames().empty());

  // A list skips a missing number and goes on, unlike a range, and keeps repeats: 4, 9, 1, 4 gives
  // 4, 1, 4, and the restore flag then appends the empty frame.
  const std::vector<int> listedFrames = {4, 9, 1, 4};
  brio::Animation* listed = AnimLoader::createAnimation("c%d.png", listedFrames, 0.25f, 2, true, brio::Vec2(0, 2));
  EXPECT_EQ(numbers(listed), (std::vector<int>{4, 1, 4, -1}));
  EXPECT_EQ(listed->getLoops(), 2u);
  // The frame's own 1 plus the 2 passed in.
  EXPECT_FLOAT_EQ(listed->getFrames()[0]->getSpriteFrame()->getOffset().y, 3.f);

  // The frames are joined in order, including the empty one that ends the second animation. The
  // delay is the 0.1 of the first, not 0.25, and the loop count is 1, not the second's 2.
  brio::Animation* both = AnimLoader::catAnimation(AnimLoader::createAnimation("c%d.png", 1, 2, 0.1f), listed);
  EXPECT_EQ(numbers(both), (std::vector<int>{1, 2, 4, 1, 4, -1}));
  EXPECT_FLOAT_EQ(both->getDelayPerUnit(), 0.1f);
  EXPECT_EQ(both->getLoops(), 1u);
}

// Just the first "%d" is replaced and all else is copied as text. Patterns come from the "res"
// cells of tables; handed to printf, "%s" or "%n" would use arguments that do not exist.
TEST_F(AnimLoaderTest, PatternsAreNotFormatStrings) {
  EXPECT_EQ(AnimLoader::frameName("fx_%d.png", 12), "fx_12.png");
  EXPECT_EQ(AnimLoader::frameName("a%d_%d", -3), "a-3_%d");
  EXPECT_EQ(AnimLoader::frameName("%s%n%d", 1), "%s%n1");
  EXPECT_EQ(AnimLoader::frameName("plain.png", 4), "plain.png");
}

// --- Private store ----------------------------------------------------------------------------------------------

TEST_F(AnimLoaderTest, PrivateNamesResolveThroughLinksThenOwnAnimationsThenPublicOnes) {
  addFrames("q", 1, 3);
  AnimLoader::addPublicAnim(AnimLoader::createAnimation("q%d.png", 1, 1, 0.1f), "pub");
  AnimLoader store;
  // Frames 2 and 3 here against frame 1 for "pub", so the two are distinct objects and the pointer
  // checks tell them apart.
  brio::Animation* own = AnimLoader::createAnimation("q%d.png", 2, 3, 0.1f);
  store.addPrivateAnim(own, "walk");
  EXPECT_EQ(store.getPrivateAnim("walk"), own);

  store.privateAnimLinkToPublic("walk", "missingPublic");
  EXPECT_EQ(store.getPrivateAnim("walk"), own);  // a dead link falls back to the own animation
  // Linking a name again replaces its earlier link, and a link that resolves wins over the store's
  // own animation of that name.
  store.privateAnimLinkToPublic("walk", "pub");
  EXPECT_EQ(store.getPrivateAnim("walk"), brio::AnimationCache::getInstance().getAnimation("pub"));
  // Only the link goes; the own animation was kept beneath it all along.
  store.privateAnimDislinkToPublic("walk");
  EXPECT_EQ(store.getPrivateAnim("walk"), own);

  // getPrivateAnim reaches public animations through links only, while getAnim also tries the name
  // itself among the public ones.
  EXPECT_EQ(store.getPrivateAnim("pub"), nullptr);
  EXPECT_EQ(store.getAnim("pub"), brio::AnimationCache::getInstance().getAnimation("pub"));
  ASSERT_NE(store.getActionFromOwnAnim("walk"), nullptr);
  EXPECT_EQ(store.getActionFromOwnAnim("walk")->getAnimation(), own);
  EXPECT_EQ(store.getActionFromOwnAnim("none"), nullptr);

  store.removePrivateAnim("walk");
  // Null even from getAnim: the link was removed above and no public animation is called "walk".
  EXPECT_EQ(store.getAnim("walk"), nullptr);
  store.addPrivateAnim(own, "a");
  store.privateAnimLinkToPublic("b", "pub");
  // Animations and links are held apart and need a clear each: "a" exists only as an animation,
  // "b" only as a link.
  store.clearPrivateAnim();
  store.clearPrivateAnimLinkToPublic();
  EXPECT_EQ(store.getPrivateAnim("a"), nullptr);
  EXPECT_EQ(store.getPrivateAnim("b"), nullptr);
}

TEST_F(AnimLoaderTest, StoreKeepsItsAnimationsAndActionsAliveAndReleasesReplacedOnes) {
  addFrames("r", 1, 2);
  brio::Animation* animation = AnimLoader::createAnimation("r%d.png", 1, 2, 0.1f);
  // The RefPtrs keep both actions alive past the pool drain, so their counts can be read
  // throughout: 1 means the store holds nothing.
  brio::RefPtr<brio::Action> first(brio::DelayTime::create(1.f));
  brio::RefPtr<brio::Action> second(brio::DelayTime::create(2.f));
  {
    AnimLoader store;
    store.addPrivateAnim(animation, "anim");
    store.addAndReplacePrivateAction(first.get(), "act");
    kri_test::pumpFrames(1);  // drains the autorelease pool
    // The pool has let go, so this single reference is the store's.
    EXPECT_EQ(animation->getReferenceCount(), 1u);
    // One reference from the RefPtr and one from the store.
    EXPECT_EQ(first->getReferenceCount(), 2u);
    store.addAndReplacePrivateAction(second.get(), "act");
    // Replacing releases the old action at once, not when the store is destroyed.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(store.getPrivateAction("act"), second.get());

    brio::Action* copy = store.getPrivateActionClone("act");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, second.get());
    // A duration of 2 shows that the clone was made from the replacement, not from the first
    // action.
    EXPECT_FLOAT_EQ(static_cast<brio::DelayTime*>(copy)->getDuration(), 2.f);
    EXPECT_EQ(store.getPrivateActionClone("missing"), nullptr);

    EXPECT_EQ(store.addPrivateActionFromOwnAnim("missing"), nullptr);
    EXPECT_EQ(store.getPrivateAction("missing"), nullptr);
    // The new action is stored under the animation's name, so "anim" now names both an animation
    // and an action.
    brio::Animate* made = store.addPrivateActionFromOwnAnim("anim");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(store.getPrivateAction("anim"), made);

    store.removePrivateAction("act");
    EXPECT_EQ(second->getReferenceCount(), 1u);
    store.addAndReplacePrivateAction(second.get(), "again");
    store.clearPrivateActions();
    EXPECT_EQ(second->getReferenceCount(), 1u);
    EXPECT_EQ(store.getPrivateAction("anim"), nullptr);
    // Taken while the store still holds its reference; otherwise the animation would be gone
    // before the count is read below.
    animation->retain();
  }
  // The store's reference went with it (and the autoreleased actions with the frame); ours is the last.
  kri_test::pumpFrames(1);
  EXPECT_EQ(animation->getReferenceCount(), 1u);
  // Gives back the reference taken by hand above, which destroys the animation.
  animation->release();
}

}  // namespace
