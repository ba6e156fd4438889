// The wall and the tornado on stepped frames with the collision thread running: the push and its spread, the push
// again after 0.5 s, bullets ending on the wall, the tornado's wait, sweep, carry and its one event. Run under
// ThreadSanitizer as well (KRI_SANITIZE=thread).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BattleObjectsFixture.h"
#include "main/battle/CollideTornado.h"
#include "main/battle/CollideWall.h"
#include "support/log_capture.h"

namespace {

using battle_test::kBulletRow;

// Boxes in the object's own coordinates, centred on it: kTall reaches 20 points to either side,
// kFunnel 100 and kWide 1000. kWide is that broad so that a role pushed up to 210 points at a time
// still touches the wall when the next push is due.
constexpr const char* kTall = R"({"FN": "box", "X": "-20", "Y": "-400", "SW": "40", "SH": "800"})";
constexpr const char* kFunnel = R"({"FN": "box", "X": "-100", "Y": "-400", "SW": "200", "SH": "800"})";
constexpr const char* kWide = R"({"FN": "box", "X": "-1000", "Y": "-400", "SW": "2000", "SH": "800"})";

// A wall that notes the battle time of every push.
class NotingWall : public CollideWall {
 public:
  // The vector stays the caller's and must outlive the wall. The pointer is set before the wall is
  // returned, since a push writes through it.
  static NotingWall* make(std::vector<float>* times) {
    auto* wall = new NotingWall();
    wall->init();
    wall->m_times = times;
    wall->autorelease();
    return wall;
  }
  void onCollideWithRole(CollideRole* role) override {
    // Noted before the base class acts, so the entry is the time at which the push starts; the
    // push itself is unchanged.
    m_times->push_back(m_battleEnvironment->totalTime);
    CollideWall::onCollideWithRole(role);
  }

 private:
  std::vector<float>* m_times = nullptr;
};

class BattleWallTest : public battle_test::BattleObjectTest {
 protected:
  void SetUp() override {
    BattleObjectTest::SetUp();
    m_environment->rolesStandStill = true;
    m_awaitPasses = true;  // a bullet crosses the wall in a few frames; a push is timed to the frame
  }

  static void giveShape(CollideWall* wall, const char* shape) {
    // This replaces the whole area object, not just its shape. Anything set on the former area has
    // to be set again afterwards, as the tornado test does. The area is of the player's side, so
    // it meets the enemies and enemy bullets made below.
    wall->setCollideArea(ObjectCreator::createCollideArea(CollideForce_Player, CollideObjectType_Wall,
                                                          battle_test::shapeOf(shape).get()));
  }

  CollideEnemy* enemyAt(float x, float y = 200.f) {
    CollideEnemy* made = place(CollideEnemy::create(record()), x, y);
    // A speed bonus moves an object on top of its moveSpeed. Starting from 0 keeps the measured
    // distances free of it.
    made->speedBonus = 0.f;
    m_enemies.push_back(made);
    return made;
  }

  CollideBullet* bulletOf(const char* shape, int rowId = kBulletRow) {
    // The row is added when missing and reused otherwise, so bullets with one rowId share a row
    // and a later call overwrites its shape. Finish the checks on one bullet before making the
    // next with another shape.
    BulletStaticInfo& row = BulletStaticInfo::m_infos[rowId];
    row.id = rowId;
    row.collideShape = battle_test::shapeOf(shape);
    auto info = BulletDynamicInfo::create(&row);
    info->force = CollideForce_Enemy;
    return ObjectCreator::createBullet(info);
  }
};

// The layouts cannot be found here, and creation must still give usable objects: one log entry for
// each name, an area that exists but has no shape, and an inactive area for the tornado.
TEST_F(BattleWallTest, AMissingLayoutGivesAWallWithoutShape) {
  kri_test::LogCapture log;
  CollideWall* wall = ObjectCreator::createWall();
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(log.count({"a_collide_wall"}), 1);
  EXPECT_EQ(wall->objectType, CollideObjectType_Wall);
  EXPECT_EQ(wall->getCollideArea()->copyShape(), nullptr);
  CollideTornado* tornado = ObjectCreator::createTornado();
  ASSERT_NE(tornado, nullptr);
  EXPECT_EQ(log.count({"a_tornado"}), 1);
  EXPECT_FALSE(tornado->getCollideArea()->isActive());
}

TEST_F(BattleWallTest, APushIsOneHundredAndTenToTwoHundredAndTenPointsTurnedAtMostFifteenDegrees) {
  CollideWall* wall = place(ObjectCreator::createWall(), 300.f, 200.f);
  // The push has a range, not one value, so thirty separate pushes are measured, each on a new
  // enemy 100 points to the right of the wall. The wall is called directly, without waiting for a
  // touch to be found.
  for (int k = 0; k < 30; ++k) {
    CollideEnemy* e = enemyAt(400.f);
    e->moveSpeed = 50.f;
    const brio::Vec2 start = e->getPosition();
    wall->onCollideWithRole(e);
    kri_test::pumpFrames(14);
    const brio::Vec2 d = e->getPosition() - start;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    EXPECT_GE(length, 110.f - 0.01f);
    EXPECT_LE(length, 210.f + 0.01f);
    // 15 degrees are 0.2618 radians, measured from straight right, the direction from the wall at
    // 300 to the enemy at 400.
    EXPECT_LE(std::fabs(std::atan2(d.y, d.x)), 0.2618f + 1e-4f);
    EXPECT_GT(d.x, 0.f);
    // Ends this enemy before the next round puts another at the same place.
    e->goDie(CollideObjectDieEvent::createSystemDieEvent());
  }
}

TEST_F(BattleWallTest, ARoleAgainstTheWallIsPushedAgainEveryHalfSecond) {
  std::vector<float> times;
  NotingWall* wall = NotingWall::make(&times);
  giveShape(wall, kWide);
  place(wall, 400.f, 200.f);
  enemyAt(400.f);
  // Three pushes give two gaps to check. The limit of 400 frames makes a missing push fail the
  // test instead of hanging it.
  ASSERT_TRUE(stepUntil([&] { return times.size() >= 3; }, 400));
  for (std::size_t i = 1; i < times.size(); ++i) {
    // A found touch reaches the wall at the next hand-over: a frame may lie between its record and its push.
    EXPECT_GE(times[i] - times[i - 1], 0.5f - kri_test::kFrameSeconds - 1e-4f) << "not earlier than 0.5 s";
    EXPECT_LT(times[i] - times[i - 1], 1.f) << "and again soon after";
  }
}

TEST_F(BattleWallTest, BulletsEndOnTheWallLeftOfTheirCentre) {
  CollideWall* wall = place(ObjectCreator::createWall(), 300.f, 200.f);
  CollideBullet* large = place(bulletOf(R"({"FN": "circle", "SW": "120"})"), 350.f, 200.f);
  wall->onCollideWithBullet(large);
  EXPECT_FALSE(large->alive);
  EXPECT_EQ(large->deathCause, CollideDieType_Foe);
  EXPECT_NEAR(large->getCenterPos().x - large->hitPoint.x, 40.f, 1e-3f);
  // For the small circle the offset only has to lie from 10 up to, but not including, 30, so
  // twenty bullets are tried.
  for (int k = 0; k < 20; ++k) {
    CollideBullet* small = place(bulletOf(battle_test::kCircle10), 350.f, 200.f);
    wall->onCollideWithBullet(small);
    const float offset = small->getCenterPos().x - small->hitPoint.x;
    EXPECT_GE(offset, 10.f);
    EXPECT_LT(offset, 30.f);
  }
  CollideBullet* boom = place(bulletOf(battle_test::kCircle10, CollideRole::kExplosionBullet), 350.f, 200.f);
  wall->onCollideWithBullet(boom);
  EXPECT_EQ(boom->deathCause, CollideDieType_Naturl) << "the explosion ends naturally";
  // bulletOf put this row into the static table, which outlives the test; it is taken out once the
  // last check on the bullet is done.
  BulletStaticInfo::m_infos.erase(CollideRole::kExplosionBullet);
}

TEST_F(BattleWallTest, AnEnemyBulletEndsOnTheWall) {
  CollideWall* wall = ObjectCreator::createWall();
  giveShape(wall, kTall);
  place(wall, 300.f, 200.f);
  step(2);
  CollideBullet* bullet = bulletOf(battle_test::kCircle10);
  // At 600 points a second the bullet moves 10 points a frame, so it cannot jump over a wall 40
  // points wide, which here covers 280 to 320.
  BulletStaticInfo::m_infos[kBulletRow].speed = 600.f;
  place(bullet, 900.f, 200.f);
  bullet->setTargetPos({0.f, 200.f});
  // The scene may let go of the bullet once it has died, so a reference is held for the checks
  // that follow.
  bullet->retain();
  ASSERT_TRUE(stepUntil([&] { return !bullet->alive; }));
  EXPECT_EQ(bullet->deathCause, CollideDieType_Foe);
  EXPECT_GT(bullet->getPositionX(), 150.f) << "absorbed, not flown through";
  bullet->release();
}

TEST_F(BattleWallTest, TheTornadoWaitsSweepsCarriesOnceAndAnnouncesTheSwitchOnce) {
  CollideTornado* tornado = ObjectCreator::createTornado();
  giveShape(tornado, kFunnel);
  // giveShape has just put in a new area, so the waiting state and the collision record are set on
  // that one. Done before giveShape, both calls would be lost.
  tornado->getCollideArea()->setActive(false);
  tornado->getCollideArea()->enableCollideRecord(0.f);
  place(tornado, 100.f, 200.f);
  tornado->retain();
  int events = 0;
  m_environment->bindBattleEventListener(m_scene, [&](BattleEvent* event) {
    if (event->type == BattleEventType_TornadoFinished) ++events;
  });
  CollideEnemy* e = enemyAt(700.f);
  tornado->startMove();
  const float speed = *tornado->getTornadoSpeed();
  // The sweep runs from 100 to 1280 + 420 = 1700, which is 1600 points in 1.4 s, or about 1143
  // points a second.
  EXPECT_NEAR(speed, (1280.f + 420.f - 100.f) / 1.4f, 1e-2f);
  // 29 frames are about 0.48 s, the last whole frames safely inside the wait.
  step(29);
  EXPECT_FLOAT_EQ(tornado->getPositionX(), 100.f) << "it waits 0.5 s";
  EXPECT_FALSE(tornado->getCollideArea()->isActive());
  EXPECT_EQ(e->getPositionX(), 700.f);
  ASSERT_TRUE(stepUntil([&] { return !tornado->alive; }, 200));
  EXPECT_NEAR(m_environment->totalTime, 1.9f, 0.05f) << "a 1.4 s sweep";
  EXPECT_EQ(events, 1);
  // Three more seconds, enough for the 2.6 s carry to end after the tornado itself is gone. The
  // enemy then stands near 700 + 1143 * 2.6, about 3671; a second carry would take it further.
  step(180);
  EXPECT_EQ(events, 1);
  EXPECT_NEAR(e->getPositionX(), 700.f + speed * 2.6f, 1.f) << "carried once";
  tornado->release();
}

}  // namespace
