// The pack's battle objects as the factory makes them: every bullet row (each move mode, with its image, tail,
// critical shape and hit and end animations), the wall with its bottom line, the tornado and the ice block with its
// breaking; rows and templates that are broken are told once each and make nothing. And one headless screenshot of
// them over a stage background.
#include <GLES2/gl2.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "engine/core/director.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/render/animation.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/sprite.h"
#include "framework/resources/AnimLoader.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BulletDynamicInfo.h"
#include "main/battle/CollideBlock.h"
#include "main/battle/CollideBulletInstant.h"
#include "main/battle/CollidePool.h"
#include "main/battle/CollideTornado.h"
#include "main/battle/CollideWall.h"
#include "main/battle/SkillDynamicInfo.h"
#include "main/data/data.h"
#include "support/frames.h"
#include "support/headless_gl.h"

namespace {

// The skill row behind the good ice blocks, and the one the broken skill rows are copied from.
constexpr int kIceWallSkill = 1071;

// Puts a pool of its own and the shared environment behind CollideObject's static pointers, so
// that battle objects can be made here without a BattleScene.
class PackBattleObjectsTest : public PackFixture {
 protected:
  void SetUp() override {
    PackFixture::SetUp();
    const std::vector<std::string> logged = loadGameTables();
    EXPECT_TRUE(logged.empty()) << ::testing::PrintToString(logged);
    // The environment is one instance for the whole process, so what an earlier test left in it is
    // cleared first.
    BattleEnvironment::getInstance()->reset();
    CollideObject::m_battleEnvironment = BattleEnvironment::getInstance();
    CollideObject::m_collidePool = &m_pool;
  }

  void TearDown() override {
    // The objects leave the scene while the static pointers are still set; cleared first, anything
    // an object does on leaving would find them null.
    if (m_scene != nullptr) m_scene->removeAllChildren();
    CollideObject::m_collidePool = nullptr;
    CollideObject::m_battleEnvironment = nullptr;
    PackFixture::TearDown();
  }

  // The scene is made on first use, so a test that only makes objects runs none, and TearDown has
  // to allow for a null m_scene.
  brio::Scene* scene() {
    if (m_scene == nullptr) m_scene = kri_test::runNewScene();
    return m_scene;
  }

  // The critical flag and the side are set before createBullet, because they shape what is built:
  // a critical bullet gets its own shape and an image at 1.5 times the size.
  static CollideBullet* bullet(const BulletStaticInfo* row, bool critical = false, std::int16_t side = 1) {
    auto info = BulletDynamicInfo::create(row);
    info->critical = critical;
    info->force = side;
    return ObjectCreator::createBullet(info);
  }

  // Each call makes a new info, so several blocks in one test do not share one.
  static std::shared_ptr<SkillDynamicInfo> iceWall() {
    auto info = SkillDynamicInfo::create(SkillStaticInfo::getStaticInfoByID(kIceWallSkill));
    info->value = 30;
    return info;
  }

  // An object without a collide area, an area without a shape and a shape without geometry all
  // count as having no shape.
  static bool hasShape(const CollideObject* object) {
    const std::shared_ptr<CollideShape> shape = object->getCollideArea() != nullptr
                                                    ? object->getCollideArea()->copyShape()
                                                    : nullptr;
    return shape != nullptr && shape->hasGeometry();
  }

  // The frames of the effect row's public animation (0 without one).
  static std::size_t effectFrames(int effectId) {
    const brio::Animation* animation = EffectStaticInfo::getFrameAnim(effectId);
    return animation != nullptr ? animation->getFrames().size() : 0;
  }

  // As a member it lives until after TearDown, which has cleared the static pointer to it by then.
  CollidePool m_pool{CollidePool::Mode::Manual};
  brio::Scene* m_scene = nullptr;
};

TEST_F(PackBattleObjectsTest, EveryBulletRowMakesItsKindWithImageTailAndAnimations) {
  // Opened at Debug level before the first bullet is made, so a complaint about any row fails the
  // check at the end.
  const kri_test::LogCapture log(brio::LogLevel::Debug);
  std::set<int> modes;
  for (const auto& [id, row] : BulletStaticInfo::m_infos) {
    SCOPED_TRACE("bullet row " + std::to_string(id));
    CollideBullet* made = bullet(&row);
    ASSERT_NE(made, nullptr);
    modes.insert(row.moveMode);
    auto* instant = dynamic_cast<CollideBulletInstant*>(made);
    // Mode 0 is the flying bullet, and modes 1 and 2 are both instant; the next check tells them
    // apart by chain, which only mode 2 sets.
    EXPECT_EQ(instant != nullptr, row.moveMode != 0);
    // The null test comes first because chain exists only on instant bullets. For mode 0 both
    // sides are false, so the check still holds.
    EXPECT_EQ(instant != nullptr && instant->chain, row.moveMode == 2);
    EXPECT_NE(made->getImage(), nullptr);
    EXPECT_NE(made->getEffect(), nullptr);
    EXPECT_TRUE(hasShape(made));
    // A missing animation counts as 0 frames, so this finds an effect that does not load as well
    // as one of the wrong length.
    for (int effect : {row.hitEffect, row.naturalDieAnim, row.damageDieAnim}) EXPECT_EQ(effectFrames(effect), 4u);

    CollideBullet* critical = bullet(&row, true);
    ASSERT_NE(critical, nullptr);
    EXPECT_TRUE(hasShape(critical)) << "the critical shape";
    EXPECT_FLOAT_EQ(critical->getImage()->getScaleX(), 1.5f);
  }
  // Shows that the table has rows of all three modes; without it, the loop would pass even if a
  // mode had no row.
  EXPECT_EQ(modes, (std::set<int>{0, 1, 2}));
  EXPECT_NE(AnimLoader::getPublicAnim("bullet_nor_2_phit"), nullptr) << "the wall's push flash";
  EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log.lines());
}

TEST_F(PackBattleObjectsTest, WallTornadoAndBlockComeWithPicturesShapesBottomLineAndBreaking) {
  const kri_test::LogCapture log(brio::LogLevel::Debug);
  brio::Scene* field = scene();
  CollideWall* wall = ObjectCreator::createWall();
  CollideTornado* tornado = ObjectCreator::createTornado();
  CollideBlock* block = ObjectCreator::createBlock(iceWall());
  for (CollideObject* object : std::vector<CollideObject*>{wall, tornado, block}) {
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->getImage(), nullptr);
    EXPECT_TRUE(hasShape(object));
    field->addChild(object);
  }
  wall->setPosition(240.f, 68.f);
  // One frame after the move, the bottom line must be in the wall's own parent and stand where the
  // wall now is.
  kri_test::pumpFrames(1);
  ASSERT_NE(wall->bottomLine, nullptr);
  EXPECT_EQ(wall->bottomLine->getParent(), field);
  EXPECT_EQ(wall->bottomLine->getLocalZOrder(), -100000);
  EXPECT_EQ(wall->bottomLine->getPosition(), wall->getPosition());

  // The block breaks with its layout's animation, which removes it when it has played.
  const brio::RefPtr<CollideBlock> holdBlock(block);
  // Dying hides the image at once, but the block stays in the field while the breaking plays.
  // holdBlock keeps the object alive after the field lets go of it, so that its parent can still
  // be read below.
  block->doActionDie();
  EXPECT_FALSE(block->getImage()->isVisible());
  EXPECT_EQ(block->getParent(), field);
  // Must last longer than the breaking animation; if the pack's animation grows, this number has
  // to grow with it.
  kri_test::pumpFrames(40);
  EXPECT_EQ(block->getParent(), nullptr);
  EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log.lines());
}

// Each broken row is a copy of a good one with one part spoiled, so the single log line expected
// can only come from that part. The ids from 901 up must be free in the pack, as the rows are
// written over and erased at the end.
TEST_F(PackBattleObjectsTest, BrokenRowsAndMissingTemplatesAreToldOnceEachAndMakeNothing) {
  const BulletStaticInfo& arrow = *BulletStaticInfo::getStaticInfoByID(2);
  const auto brokenBullet = [&](int id, const std::function<void(BulletStaticInfo&)>& breakIt) {
    BulletStaticInfo& row = BulletStaticInfo::m_infos[id];
    row = arrow;
    row.id = id;
    breakIt(row);
    return &row;
  };
  const BulletStaticInfo* noImage = brokenBullet(901, [](BulletStaticInfo& r) { r.imageMap = VerinValueMap(); });
  const BulletStaticInfo* noTail = brokenBullet(902, [](BulletStaticInfo& r) { r.tailMap = VerinValueMap(); });
  const BulletStaticInfo* mode3 = brokenBullet(903, [](BulletStaticInfo& r) { r.moveMode = 3; });
  SkillStaticInfo& noEffect = SkillStaticInfo::m_infos[904];
  noEffect = *SkillStaticInfo::getStaticInfoByID(kIceWallSkill);
  noEffect.id = 904;
  noEffect.animEffect[1] = 905;  // no such effect row
  SkillStaticInfo& noLayout = SkillStaticInfo::m_infos[906];
  // Copied from noEffect, but the same effect slot is set again below: 904 fails at looking up the
  // effect row, 906 one step later, at the layout.
  noLayout = noEffect;
  noLayout.id = 906;
  noLayout.animEffect[1] = 1;  // an effect row that names a frame animation, not a layout

  // make is a function because each case is built twice, the second time to see whether the fault
  // is told again.
  struct Case {
    const char* what;
    std::function<CollideObject*()> make;
    std::function<bool(const CollideObject*)> madeNothing;
  };
  const auto noImageNode = [](const CollideObject* o) { return o != nullptr && o->getImage() == nullptr; };
  const auto noShapeOrImage = [](const CollideObject* o) {
    return o != nullptr && o->getImage() == nullptr && !hasShape(o);
  };
  // What is lost depends on the part. Without its image or tail a bullet is still made, an unknown
  // move mode gives a null pointer, and a bad effect row or layout gives a block with neither
  // image nor shape.
  const std::vector<Case> cases = {
      {"image", [&] { return bullet(noImage); }, noImageNode},
      {"tail", [&] { return bullet(noTail); },
       [](const CollideObject* o) { return o != nullptr && o->getEffect() == nullptr && o->getImage() != nullptr; }},
      {"move mode", [&] { return bullet(mode3); }, [](const CollideObject* o) { return o == nullptr; }},
      {"effect row", [&] { return ObjectCreator::createBlock(SkillDynamicInfo::create(&noEffect)); }, noShapeOrImage},
      {"layout", [&] { return ObjectCreator::createBlock(SkillDynamicInfo::create(&noLayout)); }, noShapeOrImage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so the count starts at zero; it is not const because it is
    // cleared between the two calls.
    kri_test::LogCapture log(brio::LogLevel::Debug);
    EXPECT_TRUE(c.madeNothing(c.make()));
    EXPECT_EQ(log.size(), 1u) << ::testing::PrintToString(log.lines());
    log.clear();
    c.make();
    // Only these two cases must stay silent the second time; for the others the second call is
    // made but its log is not checked.
    if (std::string(c.what) == "image" || std::string(c.what) == "tail") {
      EXPECT_TRUE(log.empty()) << "a row's broken part is told once, not per shot";
    }
  }

  // A layer group without the field objects' layer: the wall and the tornado come without picture and shape.
  UserInfo::getInstance()->getEditorJsonMapGroup().clear();
  UserInfo::getInstance()->getEditorJsonMapGroup().addLayer("set_1");
  for (const auto& make : std::vector<std::function<CollideObject*()>>{[] { return ObjectCreator::createWall(); },
                                                                       [] { return ObjectCreator::createTornado(); }}) {
    // Opened anew for each creator, so the wall and the tornado must each tell the missing layer
    // once.
    const kri_test::LogCapture log(brio::LogLevel::Debug);
    EXPECT_TRUE(noShapeOrImage(make()));
    EXPECT_EQ(log.size(), 1u) << ::testing::PrintToString(log.lines());
  }
  // The tables are static and outlive the test, so the added rows are taken out again, and only
  // now, because the cases point into them. The checks above are EXPECTs, so a failed one still
  // gets here; an ASSERT would leave the rows behind.
  for (int id : {901, 902, 903}) BulletStaticInfo::m_infos.erase(id);
  for (int id : {904, 906}) SkillStaticInfo::m_infos.erase(id);
}

// The field at the design size, one point a pixel: the desert stage, the wall with its bottom line and the three ice
// blocks where the battle puts them, player bullets of each kind (a flying arrow, a critical one, the fairy's leaf,
// the chain seed and the explosion) and two enemy bullets turned to fly left, all standing still while their tails
// stream out behind them, and the tornado at the right edge.
TEST_F(PackBattleObjectsTest, BulletsOfEachKindBlocksAndTheWallOverAStageBackground) {
  constexpr int kWidth = 1280;
  constexpr int kHeight = 640;
  if (kri_test::headlessGl(kWidth, kHeight) == nullptr) GTEST_SKIP() << "no headless EGL context";
  brio::Director& director = brio::Director::getInstance();
  // With frame and design size equal, a scene position is also a pixel position: what is put at
  // (1000, 300) is read at (1000, 300).
  director.setFrameSize(float(kWidth), float(kHeight));
  director.setDesignResolutionSize(float(kWidth), float(kHeight), brio::ResolutionPolicy::FixedHeight);
  // Needs the GL context that headlessGl has just made current.
  director.setRenderer(std::make_unique<brio::GLRenderer>());
  brio::Scene* field = scene();
  brio::Sprite* background = brio::Sprite::create("background/bg_desert.png");
  ASSERT_NE(background, nullptr);
  // Anchored at its lower left corner, the picture starts at the origin and not half outside the
  // view.
  background->setAnchorPoint(brio::Vec2());
  field->addChild(background, -200000);

  // Reports a null object and goes on, so one object that cannot be made does not hide the faults
  // of the others.
  const auto put = [field](CollideObject* object, float x, float y) {
    EXPECT_NE(object, nullptr);
    if (object != nullptr) {
      object->setPosition(x, y);
      field->addChild(object);
    }
    return object;
  };
  put(ObjectCreator::createWall(), 240.f, 68.f);
  // The blocks go up in a slant: (354, 85), (416, 217.5) and (478, 350).
  for (int i = 0; i < 3; ++i) put(ObjectCreator::createBlock(iceWall()), 354.f + 62.f * i, 85.f + 132.5f * i);
  put(ObjectCreator::createTornado(), 1180.f, 80.f);
  const auto shoot = [&](int row, bool critical, std::int16_t side, float x, float y) {
    CollideBullet* made = bullet(BulletStaticInfo::getStaticInfoByID(row), critical, side);
    put(made, x, y);
    if (made != nullptr) {
      // Speed 0 keeps the bullet at the place whose pixels are read later. The direction still
      // matters, as it turns the picture: right for the player's side, left for the enemy's.
      made->moveSpeed = 0.f;
      made->setMoveUnitAngle(brio::Vec2(side == CollideForce_Player ? 1.f : -1.f, 0.f));
    }
  };
  shoot(2, false, CollideForce_Player, 620.f, 300.f);
  shoot(2, true, CollideForce_Player, 620.f, 360.f);
  shoot(1, false, CollideForce_Player, 620.f, 200.f);
  shoot(2014, false, CollideForce_Player, 640.f, 460.f);
  shoot(10, false, CollideForce_Player, 1000.f, 300.f);
  shoot(3, false, CollideForce_Enemy, 880.f, 260.f);
  shoot(4, false, CollideForce_Enemy, 880.f, 150.f);
  // The tails and animations move on with each frame, so this count is part of the picture; with
  // another one, the pixels below may differ.
  kri_test::pumpFrames(12);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(kri_test::keepShot("pack_battle_objects.png", kWidth, kHeight, true));

  const auto drawn = [](int x, int y, const std::function<bool(const kri_test::RGBA&)>& looks, const char* what) {
    const kri_test::RGBA p = kri_test::readPixel(x, y);
    EXPECT_TRUE(looks(p)) << what << " at " << x << "," << y << ": " << p;
  };
  // The colour is captured by value, because the returned function is used after the argument is
  // gone.
  const auto near = [](const kri_test::RGBA& expected) {
    return [expected](const kri_test::RGBA& p) { return kri_test::near(p, expected, 24); };
  };
  drawn(254, 413, near({147, 142, 138, 255}), "a stone of the wall");
  drawn(358, 111, near({105, 187, 230, 255}), "the first ice block");
  // The arrow stands at x = 620 and points right, so its head is read 15 pixels further on.
  drawn(635, 300, near({210, 215, 225, 255}), "the arrow's head");
  drawn(1000, 300, near({255, 250, 210, 255}), "the explosion's core");
  // Only a clear lead of blue over red is asked for, not one exact colour.
  drawn(
      880, 258, [](const kri_test::RGBA& p) { return p.b > p.r + 80; }, "the slime's spit");
  // Read 160 pixels above the tornado's position; any light colour passes, as its picture is not
  // tied to one shade.
  drawn(
      1180, 240, [](const kri_test::RGBA& p) { return p.r > 170 && p.g > 170 && p.b > 170; }, "the tornado");
}

}  // namespace
