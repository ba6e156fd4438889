// The pack's fighting roles: every role row builds its skeleton from its template with the animations the battle
// plays, and a headless screenshot (640 x 320 pixels for the 1280 x 640 design size) over the forest stage's
// background: the heroes and the fairy behind the wall, an ice block before it, the enemies, the boss and the chest
// coming in, and shots of both sides standing still on their way.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "engine/core/scene.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/sprite.h"
#include "framework/ui/GhostSpine.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BulletDynamicInfo.h"
#include "main/battle/CollideBlock.h"
#include "main/battle/CollideEnemy.h"
#include "main/battle/CollideFairy.h"
#include "main/battle/CollideHero.h"
#include "main/battle/CollideWall.h"
#include "main/battle/ObjectCreator.h"
#include "main/battle/SkillDynamicInfo.h"
#include "main/data/GlobalSettings.h"
#include "main/data/data.h"
#include "support/frames.h"
#include "support/headless_gl.h"

namespace {

// Builds roles, walls and bullets from the pack's tables through ObjectCreator and checks them in
// two ways. The first test walks the role table and inspects each skeleton and its animation
// names, while the second lays out a whole battlefield, draws it and samples a few pixels. Both
// depend on the battle environment singleton and on the static pointer to it in CollideObject,
// which the base fixture sets up and clears around each test. The drawing fixture adds a fresh
// director, a GL renderer and a scene on top.
constexpr int kShotWidth = 640;
constexpr int kShotHeight = 320;
constexpr int kIceWallSkill = 1071;

class PackRolesTest : public PackFixture {
 protected:
  void SetUp() override {
    PackFixture::SetUp();
    const std::vector<std::string> logged = loadGameTables();
    EXPECT_TRUE(logged.empty()) << ::testing::PrintToString(logged);
    BattleEnvironment::getInstance()->reset();
    // Set after reset(), so the reset cannot undo it.
    BattleEnvironment::getInstance()->rolesStandStill = true;
    CollideObject::m_battleEnvironment = BattleEnvironment::getInstance();
  }
  void TearDown() override {
    // The static pointer outlives the test, so it is cleared here; otherwise objects of a later
    // test would start with this one's environment.
    CollideObject::m_battleEnvironment = nullptr;
    BattleEnvironment::getInstance()->reset();
    PackFixture::TearDown();
  }

  // Gives a role just enough to be created: its table row and fixed numbers for hit points and
  // attack. The id is not checked here, so callers pass ids that the role table has.
  static std::shared_ptr<CollideRoleRecord> record(int id) {
    auto made = std::make_shared<CollideRoleRecord>();
    made->row = RoleStaticInfo::getStaticInfoByID(id);
    made->hitPoints = 1000;
    made->attackPower = 10;
    return made;
  }
};

TEST_F(PackRolesTest, EveryRoleRowBuildsItsSkeletonWithTheBattlesAnimations) {
  // Capturing starts before the first role is built, so that a warning from any skeleton reaches
  // the empty-log check after the loop.
  const kri_test::LogCapture log(brio::LogLevel::Warn);
  brio::Scene* scene = kri_test::runNewScene();
  for (const auto& [id, row] : RoleStaticInfo::m_infos) {
    CollideEnemy* role = ObjectCreator::createEnemy(record(id));
    ASSERT_NE(role, nullptr) << id;
    // Cleared before addChild(), so the flag already holds when the role enters the scene.
    role->pushToPoolOnEnter = false;
    scene->addChild(role);
    const GhostSpine* ghost = role->getGhostSkeleton();
    ASSERT_NE(ghost, nullptr) << "role " << id << " (" << row.res << ")";
    ASSERT_NE(ghost->getSpineNode(), nullptr) << "role " << id << " (" << row.res << ")";
    EXPECT_GT(ghost->getContentSize().width, 0.f) << id;
    EXPECT_GT(role->getSpineSkeleton()->getSkeletonBounds().size.width, 0.f) << id;
    const std::vector<std::string>& names = ghost->getSpineNode()->getAnimList();
    for (const char* name : {"stand", "move", "attack", "trans", "attack_1", "attack_2", "attack_3"}) {
      EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << id << ": " << name;
    }
    EXPECT_NE(row.hpBarPos.y, 0.f) << id << ": the bar over the head";
  }
  EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log.lines());
  scene->removeAllChildren();
}

class PackRolesShotTest : public PackRolesTest {
 protected:
  // Unlike a skip, a missing GL context fails the test here. The director is reset before its
  // reference is taken, so sizes, renderer and scene all go to the new instance. A 640 x 320 frame
  // over a 1280 x 640 design makes one pixel cover two points in each direction.
  void SetUp() override {
    PackRolesTest::SetUp();
    ASSERT_NE(kri_test::headlessGl(kShotWidth, kShotHeight), nullptr) << "no headless EGL context";
    brio::Director::resetForTests();
    brio::Director& director = brio::Director::getInstance();
    director.setFrameSize(kShotWidth, kShotHeight);
    director.setDesignResolutionSize(1280, 640, brio::ResolutionPolicy::ExactFit);
    director.setRenderer(std::make_unique<brio::GLRenderer>());
    m_scene = brio::Scene::create();
    director.runWithScene(m_scene);
    GlobalSettings::GS_SCREEN_WIDTH = 1280.f;
    GlobalSettings::GS_SCREEN_HEIGHT = 640.f;
  }
  void TearDown() override {
    // TearDown() also runs when an assertion ended SetUp() early, and then no scene exists yet.
    if (m_scene != nullptr) m_scene->removeAllChildren();
    PackRolesTest::TearDown();
  }

  template <typename T>
  T* place(T* object, float x, float y) {
    // ASSERT macros need a function returning void, so a null object is recorded as a failure here
    // and handed back as null for the caller to check.
    EXPECT_NE(object, nullptr);
    if (object == nullptr) return nullptr;
    object->pushToPoolOnEnter = false;
    object->setPosition(x, y);
    // Objects lower on the screen get a higher z-order and cover those behind them: y 470 gives
    // 170, y 140 gives 500.
    m_scene->addChild(object, int(640.f - y));
    return object;
  }

  static kri_test::RGBA pixel(int x, int y) { return kri_test::readPixel(x, y); }

  brio::Scene* m_scene = nullptr;
};

TEST_F(PackRolesShotTest, HeroesFairyAndEnemiesOverTheForest) {
  brio::Sprite* back = brio::Sprite::create("background/bg_forest_1.png");
  brio::Sprite* front = brio::Sprite::create("background/bg_forest_2.png");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(front, nullptr);
  for (brio::Sprite* picture : {back, front}) {
    picture->setAnchorPoint(brio::Vec2());
    // Far below any order that place() yields for a point on the screen, so both pictures stay
    // behind all the objects.
    m_scene->addChild(picture, -1000);
  }
  place(ObjectCreator::createWall(), 240.f, 68.f);
  auto iceWall = SkillDynamicInfo::create(SkillStaticInfo::getStaticInfoByID(kIceWallSkill));
  place(ObjectCreator::createBlock(iceWall), 354.f, 85.f);
  const float heroY[] = {470.f, 360.f, 250.f, 140.f};
  const int heroes[] = {2001, 2002, 2003, 2013};
  for (int i = 0; i < 4; ++i) {
    // The remainder staggers the heroes between x 130 and 180 as they go down the screen.
    CollideHero* hero = place(ObjectCreator::createHero(record(heroes[i])), 130.f + 50.f * (i % 2), heroY[i]);
    ASSERT_NE(hero, nullptr);
    hero->doActionStandLoop();
  }
  CollideFairy* fairy = place(ObjectCreator::createFairy(record(1001)), 60.f, 300.f);
  ASSERT_NE(fairy, nullptr);
  fairy->doActionStandLoop();
  const int enemies[] = {6001, 6002, 6003, 6004, 6005, 6006, 6007, 6008};
  for (int i = 0; i < 8; ++i) {
    // Two rows of four: x runs over 620, 740, 860 and 980, and the integer division i / 4 puts the
    // first four at y 320 and the rest at y 170.
    CollideEnemy* enemy = place(ObjectCreator::createEnemy(record(enemies[i])), 620.f + 120.f * (i % 4),
                                320.f - 150.f * float(i / 4));
    ASSERT_NE(enemy, nullptr);
    if (!enemy->flipped) enemy->flipInX();  // walking in towards the wall
    enemy->doActionMoveLoop();
  }
  place(ObjectCreator::createEnemy(record(6023)), 1140.f, 330.f)->doActionStandLoop();
  place(ObjectCreator::createEnemy(record(6015)), 1160.f, 120.f)->doActionStandLoop();
  // Builds a bullet from its table row, gives it a side before creation, and places it. Its speed
  // is set to 0 so that it stays at its spot while frames are pumped, and its direction still
  // points right for the player's side and left for the other.
  const auto shoot = [this](int row, std::int16_t side, float x, float y) {
    auto info = BulletDynamicInfo::create(BulletStaticInfo::getStaticInfoByID(row));
    info->force = side;
    CollideBullet* bullet = place(ObjectCreator::createBullet(info), x, y);
    ASSERT_NE(bullet, nullptr);
    bullet->moveSpeed = 0.f;
    bullet->setMoveUnitAngle(brio::Vec2(side == CollideForce_Player ? 1.f : -1.f, 0.f));
  };
  shoot(2, CollideForce_Player, 420.f, 400.f);
  shoot(1, CollideForce_Player, 470.f, 250.f);
  shoot(3, CollideForce_Enemy, 560.f, 320.f);
  for (int i = 0; i < 12; ++i) kri_test::pumpFrames(1);
  EXPECT_TRUE(kri_test::keepShot("pack_roles.png", kShotWidth, kShotHeight, true));
  // One pixel per two points: the apple's red body behind the wall, a slime's blue, the boss's purple.
  const kri_test::RGBA apple = pixel(57, 250);
  EXPECT_GT(apple.r, apple.g + 60) << apple;
  // Design points halved to pixels: the second enemy stands at x 740, y 320, and a spot 22 points
  // above its position lands on pixel (370, 171). The checks compare channels with a margin
  // instead of demanding exact colours.
  const kri_test::RGBA slime = pixel((620 + 120) / 2, (320 + 22) / 2);
  EXPECT_GT(slime.b, slime.r + 60) << slime;
  const kri_test::RGBA boss = pixel(1140 / 2, (330 + 56) / 2);
  EXPECT_GT(boss.b, boss.g + 40) << boss;
  EXPECT_GT(boss.r, boss.g + 20) << boss;
}

}  // namespace
