// The fighting roles' skeletons on stepped frames with the collision thread running: built from the row's image
// map (the ghost skeleton of the layout), with tracks cleared and the texture name noted; readiness from the loop
// ends of the idle animations alone; the split pieces' brightness; a row without a usable skeleton. Run under
// ThreadSanitizer as well (KRI_SANITIZE=thread).
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BattleObjectsFixture.h"
#include "engine/core/file_utils.h"
#include "engine/render/gl_program_state.h"
#include "engine/render/gl_test_env.h"
#include "engine/render/texture_cache.h"
#include "engine/skeleton/skeleton_node.h"
#include "framework/ui/GhostSpine.h"
#include "main/battle/CollideFairy.h"
#include "support/file_utils_scope.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using battle_test::kBossRow;
using battle_test::kRoleRow;

// Builds fighting roles from rows whose image map names a tiny skeleton written to a temporary
// folder, then steps frames and checks what the roles make of it. The fixture writes skeleton,
// atlas and page picture first, then points the role and boss rows at them and a third row at
// files that do not exist. The tests place a hero, an enemy or a fairy made from such a row and
// read the animation on track 0, the readiness count or the brightness of the flat picture. Rows,
// used texture names and the texture cache are shared, so the fixture clears what it put there.
constexpr int kBrokenRow = 540;

// Idle loops of 0.1 s, so that a few frames see them end.
constexpr const char* kSkeleton = R"({
  "skeleton": {"spine": "3.8.99", "width": 20, "height": 20},
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 10}],
  "slots": [{"name": "body", "bone": "body", "attachment": "body"}],
  "skins": {"default": {"body": {"body": {"width": 16, "height": 16}}}},
  "animations": {
    "stand": {"bones": {"body": {"scale": [{"time": 0}, {"time": 0.1, "x": 1.1, "y": 0.9}]}}},
    "move": {"bones": {"body": {"translate": [{"time": 0}, {"time": 0.1, "y": 4}]}}},
    "attack": {"bones": {"body": {"rotate": [{"time": 0}, {"time": 0.1, "angle": 10}]}}},
    "trans": {"bones": {"body": {"rotate": [{"time": 0, "angle": 10}, {"time": 0.05}]}}},
    "attack_1": {"bones": {"body": {"translate": [{"time": 0}, {"time": 0.1, "y": 8}]}}},
    "attack_2": {"bones": {"body": {"translate": [{"time": 0, "y": 8}, {"time": 0.1, "y": 8}]}}},
    "attack_3": {"bones": {"body": {"translate": [{"time": 0, "y": 8}, {"time": 0.1}]}}}
  }
})";

// The first name is the page picture, looked for beside the atlas, so SetUp saves hero.png in the
// same folder. The region is called body like the skeleton's attachment, which is how the two are
// matched.
constexpr const char* kAtlas = R"(
hero.png
size: 16,16
format: RGBA8888
filter: Nearest,Nearest
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1
)";

// The image maps: the skeleton of the files written, and one of files that are not there.
constexpr const char* kImages = R"({
  "hero": {"Name": "g", "Type": "GhostSpine", "AX": "0.5", "AY": "0", "SW": "32", "SH": "40",
           "User": {"B_CCAP": "1"}, "EX": {"S": {"P": "spine/hero"}}},
  "missing": {"Name": "g", "Type": "GhostSpine", "SW": "32", "SH": "40", "EX": {"S": {"P": "spine/nowhere"}}}
})";

class BattleSkeletonsTest : public battle_test::BattleObjectTest {
 protected:
  void SetUp() override {
    // Goes first because the broken row below is copied from the role row, which must be filled by
    // then.
    BattleObjectTest::SetUp();
    brio::FileUtils::getInstance().setDefaultResourceRootPath(m_dir.folder());
    brio::FileUtils::getInstance().setSearchPaths({});
    m_dir.write("spine/hero.json", kSkeleton);
    const std::string atlas = m_dir.write("spine/hero.atlas", kAtlas);
    const brio::Image page = brio::test::makeImage(16, 16, [](int, int) { return brio::test::colors::kGreen; });
    // Cuts the atlas path after its last slash, so "<folder>/spine/hero.atlas" gives
    // "<folder>/spine/hero.png".
    ASSERT_TRUE(page.saveToFile(atlas.substr(0, atlas.rfind('/') + 1) + "hero.png"));
    m_images.Parse(kImages);
    ASSERT_FALSE(m_images.HasParseError());
    for (const int id : {kRoleRow, kBossRow}) RoleStaticInfo::m_infos[id].imageMap = m_images["hero"];
    RoleStaticInfo& broken = RoleStaticInfo::m_infos[kBrokenRow];
    // The whole row is copied before id and image map are replaced; the other way round the copy
    // would undo both. The row then differs from a working one only in its id and its skeleton
    // files.
    broken = RoleStaticInfo::m_infos[kRoleRow];
    broken.id = kBrokenRow;
    broken.imageMap = m_images["missing"];
    // The set is static, so names noted by an earlier test would otherwise show up in the
    // comparisons.
    CollideRole::m_nowUsedSpineFile.clear();
  }
  void TearDown() override {
    BattleObjectTest::TearDown();
    RoleStaticInfo::m_infos.erase(kBrokenRow);
    CollideRole::m_nowUsedSpineFile.clear();
    // Each test writes its picture to a new folder under the same key, spine/hero.png. Without
    // this the next test could be given the old texture.
    brio::TextureCache::destroyInstance();
  }

  CollideEnemy* enemy(float x, float y, int row = kRoleRow, long long hp = 1000) {
    return place(ObjectCreator::createEnemy(record(row, hp)), x, y);
  }

  // Gives the animation on track 0, or an empty string when the role has no skeleton or the track
  // is empty.
  static std::string playing(CollideRole* role) {
    const brio::SkeletonNode* spine = role->getSpineSkeleton();
    return spine != nullptr && spine->getCurrent(0) != nullptr ? spine->getCurrent(0)->getAnimationName() : "";
  }

  // The brightness a piece's flat picture draws with, or 0 without the effect.
  static float brightnessOf(CollideRole* piece) {
    // Follows the chain from ghost skeleton to flat sprite, program state and uniform, any of
    // which may be absent. The 0 for a missing one cannot be mistaken for the effect's own range
    // of 6 down to 1.
    const GhostSpine* ghost = piece->getGhostSkeleton();
    const brio::Sprite* flat = ghost != nullptr ? ghost->getSprite() : nullptr;
    const brio::GLProgramState* state = flat != nullptr ? flat->getGLProgramState() : nullptr;
    const auto* value = state != nullptr ? state->getUniformValue("brightness") : nullptr;
    return value != nullptr ? value->v[0] : 0.f;
  }

  const kri_test::FileUtilsScope m_files;
  const kri_test::TempDir m_dir{"kri-battle-skeletons"};
  // A member, so the parsed image maps live through the whole test and not just through SetUp.
  rapidjson::Document m_images;
};

TEST_F(BattleSkeletonsTest, TheSkeletonComesFromTheRowWithItsAnimationsAndTexture) {
  CollideHero* hero = place(ObjectCreator::createHero(record()), 200.f, 200.f);
  ASSERT_NE(hero, nullptr);
  GhostSpine* ghost = hero->getGhostSkeleton();
  ASSERT_NE(ghost, nullptr) << "the layout's ghost skeleton";
  EXPECT_EQ(hero->getImage(), ghost);
  ASSERT_NE(hero->getSpineSkeleton(), nullptr);
  // The size comes from SW and SH of the image map, not from the 20 x 20 written in the skeleton
  // file.
  EXPECT_EQ(ghost->getContentSize(), brio::Size(32.f, 40.f));
  const std::vector<std::string>& names = ghost->getSpineNode()->getAnimList();
  for (const char* name : {"stand", "move", "attack", "trans", "attack_1", "attack_2", "attack_3"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  EXPECT_EQ(CollideRole::m_nowUsedSpineFile, (std::set<std::string>{"spine/hero.png"}));

  // A hit tints the skeleton itself, inside its holder.
  hero->doActionHurt(false);
  kri_test::pumpFrames(4);
  // The hit lowers green on the inner skeleton while the holder stays white, so the two colours
  // have to be read apart.
  EXPECT_LT(hero->getSpineSkeleton()->getColor().g, 100);
  EXPECT_EQ(ghost->getColor(), brio::Color3B(255, 255, 255));

  // The texture goes from the cache only once no skeleton holds it.
  CollideRole::removeAllNoUsedSpineFile();
  EXPECT_NE(brio::TextureCache::getInstance().getTextureForKey("spine/hero.png"), nullptr) << "still drawn";
  hero->removeFromParent();
  // The frame lets the removed hero be freed before the second clean-up, which leaves a texture
  // alone while a skeleton holds it.
  kri_test::pumpFrames(1);
  CollideRole::removeAllNoUsedSpineFile();
  EXPECT_EQ(brio::TextureCache::getInstance().getTextureForKey("spine/hero.png"), nullptr);
  EXPECT_TRUE(CollideRole::m_nowUsedSpineFile.empty());
}

TEST_F(BattleSkeletonsTest, ReadinessComesBackFromTheIdleLoopsEnds) {
  CollideRole* hero = place(ObjectCreator::createHero(record()), 200.f, 200.f);
  EXPECT_EQ(playing(hero), "stand") << "the hero stands from the start";
  // Moves the battle clock and then pumps one frame, as no battle scene is here to drive the
  // clock.
  const auto stepOwn = [this](int frames) {
    for (int i = 0; i < frames; ++i) {
      m_environment->updateTimestamp(kri_test::kFrameSeconds);
      kri_test::pumpFrames(1);
    }
  };
  stepOwn(3);
  EXPECT_TRUE(hero->idleStarted) << "the stand started";
  EXPECT_EQ(hero->readyFrames, 0) << "counted down while the loop runs";
  // The refusal comes from the readiness count of 0; the same call with a foe succeeds below once
  // a loop has ended.
  EXPECT_FALSE(hero->wantAttack(hero));
  stepOwn(6);  // past the end of the 0.1 s loop
  EXPECT_FALSE(hero->idleStarted);
  EXPECT_EQ(hero->readyFrames, 2) << "a loop end makes it ready";

  CollideEnemy* foe = enemy(400.f, 200.f);
  ASSERT_TRUE(hero->wantAttack(foe));
  EXPECT_EQ(playing(hero), "attack");
  // The frames must cover attack (0.1 s), trans (0.05 s) and one loop of stand (0.1 s), 0.25 s in
  // all. The ends of attack and trans do not bring readiness back; the stand's does.
  stepOwn(20);
  EXPECT_EQ(playing(hero), "stand") << "attack, trans, then the stand again";
  EXPECT_EQ(hero->readyFrames, 2) << "ready again after the stand's first loop";
}

TEST_F(BattleSkeletonsTest, TheFairyPlaysItsHeavyAttackOnTheSkeleton) {
  CollideFairy* fairy = place(CollideFairy::create(record()), 100.f, 300.f);
  ASSERT_NE(fairy->getSpineSkeleton(), nullptr);
  // Repeated taps lead into the heavy attack, shown by actionState 1 and the first animation of
  // its chain.
  for (int tap = 0; tap < 4; ++tap) fairy->doActionAttackStand();
  EXPECT_EQ(fairy->actionState, 1);
  EXPECT_EQ(playing(fairy), "attack");
  // Long enough for attack and attack_1, 0.1 s each, to end; attack_2 then goes on looping and
  // attack_3 is not reached.
  step(20);
  EXPECT_EQ(playing(fairy), "attack_2") << "attack, attack_1, then attack_2 looping";
}

TEST_F(BattleSkeletonsTest, SplitPiecesShineFromSixBackToOneWithoutDamage) {
  CollideEnemy* boss = enemy(800.f, 200.f, kBossRow);
  boss->setSplitOwner(1, nullptr);
  // Set by hand just above the split limit: 600 of 1000 is 0.6, and the hit of 200 brings it to
  // 0.4, under 0.5.
  boss->hp = 600;
  auto hit = CollideObjectHurtEvent::createNaturlHurtEvent(SmartBigNum(200));
  hit->lethal = true;
  boss->doHurt(hit);  // 400 of 1000 is below 1 - 1/2
  ASSERT_EQ(boss->splitPieces.size(), 2u);
  std::vector<CollideRole*> pieces(boss->splitPieces.begin(), boss->splitPieces.end());
  for (CollideRole* p : pieces) {
    // The test adds the pieces to the stage itself, so that the stepped frames reach them and
    // their shine runs.
    m_scene->addChild(p);
    ASSERT_TRUE(p->getGhostSkeleton()->isGhostEnabled()) << "drawn flat while it shines";
    EXPECT_FLOAT_EQ(brightnessOf(p), 6.f);
  }
  step(15);
  // An even fall from 6 to 1 would stand at 3.5 halfway. The wide bounds only ask that it is under
  // way and not finished.
  const float halfway = brightnessOf(pieces[0]);
  EXPECT_GT(halfway, 1.5f);
  EXPECT_LT(halfway, 5.f);
  EXPECT_TRUE(pieces[0]->noDamage);
  // With the 15 frames before, this makes 33, a little past the 0.5 s at which the shine ends and
  // damage counts again.
  step(18);
  for (CollideRole* p : pieces) {
    EXPECT_FALSE(p->noDamage) << "back to 1 after 0.5 s";
    EXPECT_FALSE(p->getGhostSkeleton()->isGhostEnabled()) << "the layout's own mode again";
  }
}

TEST_F(BattleSkeletonsTest, ARowWithoutItsSkeletonFilesLogsOnceAndKeepsAPlainNode) {
  // Opened before the enemies are made, because the line is logged while the skeleton is being
  // built.
  const kri_test::LogCapture log(brio::LogLevel::Info);
  CollideEnemy* first = enemy(700.f, 200.f, kBrokenRow);
  // The second enemy uses the same row, so a count of 1 shows the message comes once for the row
  // and not once for each role.
  CollideEnemy* second = enemy(800.f, 200.f, kBrokenRow);
  for (CollideEnemy* e : {first, second}) {
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->skeleton, nullptr);
    EXPECT_EQ(e->getSpineSkeleton(), nullptr);
    // Moving and being hurt must also work on the plain node, where there is no animation to play
    // and no skeleton to tint.
    e->doActionMoveLoop();
    e->doActionHurt(false);
  }
  step(5);
  EXPECT_EQ(log.count({"CollideRole", "540"}), 1) << ::testing::PrintToString(log.lines());
  EXPECT_TRUE(CollideRole::m_nowUsedSpineFile.empty());
}

}  // namespace
