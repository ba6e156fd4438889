// Bullets and blocks on stepped frames with the collision thread running: the kinds by move mode, piercing, the
// short-lived bullet's three steps, the chain jump, block damage on a shared critical record. Run under
// ThreadSanitizer as well (KRI_SANITIZE=thread).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BattleObjectsFixture.h"
#include "main/battle/CollideBlock.h"
#include "main/battle/CollideBulletInstant.h"
#include "main/battle/SkillDynamicInfo.h"
#include "support/log_capture.h"

namespace {

using battle_test::kBulletRow;

class BattleBulletsTest : public battle_test::BattleObjectTest {
 protected:
  void SetUp() override {
    BattleObjectTest::SetUp();
    m_environment->rolesStandStill = true;  // targets stay where they are put
    m_environment->attackPhase = true;
  }

  // Looks the static row up at the call, so a test changes m_infos[kBulletRow] before it calls
  // this. By default the shot ends on its first hit and takes 10 from a target. The caller shares
  // the record with the bullet and can read it afterwards.
  std::shared_ptr<BulletDynamicInfo> shot(std::int16_t side, int pierce = 1, long long damage = 10) {
    auto info = BulletDynamicInfo::create(BulletStaticInfo::getStaticInfoByID(kBulletRow));
    info->force = side;
    info->pierceCount = pierce;
    info->damage = damage;
    return info;
  }

  CollideBullet* fire(const std::shared_ptr<BulletDynamicInfo>& info, const brio::Vec2& from, const brio::Vec2& to) {
    CollideBullet* bullet = ObjectCreator::createBullet(info);
    place(bullet, from.x, from.y);
    bullet->setTargetPos(to);
    return bullet;
  }

  // The default y of 200 is the line along which the piercing shots fly. A target starts with 1000
  // hit points, the value that the tests compare against.
  CollideEnemy* target(float x, float y = 200.f) {
    CollideEnemy* made = place(CollideEnemy::create(record()), x, y);
    made->speedBonus = 0.f;
    m_enemies.push_back(made);
    return made;
  }

  // The hit points travel in the value field of the skill record. The block has no layout and
  // therefore no shape, so the collision thread cannot find it unless the test gives it a collide
  // area.
  CollideBlock* block(long long hp) {
    auto info = SkillDynamicInfo::create(&battle_test::skillRow(700, 70, 0, 0));
    info->value = hp;
    return CollideBlock::create(info);
  }
};

TEST_F(BattleBulletsTest, TheMoveModePicksTheKindOfBullet) {
  struct Case {
    int mode;
    bool made;
    bool instant;
    bool chain;
  };
  const Case cases[] = {
      {0, true, false, false}, {1, true, true, false}, {2, true, true, true}, {3, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    BulletStaticInfo::m_infos[kBulletRow].moveMode = static_cast<std::int8_t>(c.mode);
    // A new capture for each mode, so the count starts at zero every time.
    kri_test::LogCapture log;
    CollideBullet* bullet = ObjectCreator::createBullet(shot(CollideForce_Player));
    ASSERT_EQ(bullet != nullptr, c.made);
    EXPECT_EQ(log.count({"move mode"}), c.made ? 0 : 1);
    if (!c.made) continue;
    auto* instant = dynamic_cast<CollideBulletInstant*>(bullet);
    EXPECT_EQ(instant != nullptr, c.instant);
    // instant is null for mode 0, so it has to be tested before chain is read.
    EXPECT_EQ(instant != nullptr && instant->chain, c.chain);
    EXPECT_EQ(bullet->getCollideArea()->getObjectType(), CollideObjectType_Bullet);
  }
}

TEST_F(BattleBulletsTest, PierceThreeEndsOnTheThirdHitAndPierceZeroFliesOn) {
  BulletStaticInfo::m_infos[kBulletRow].speed = 120.f;  // slow enough for every pass to see the touches
  // At 120 a second for 8 seconds the bullet covers 960 and gets to about x = 1060. That is past
  // the last enemy at 660 but short of its target at 1280, so with pierce 0 only the lifetime can
  // end it.
  BulletStaticInfo::m_infos[kBulletRow].aliveDuration = 8.f;
  for (const int pierce : {3, 0}) {
    SCOPED_TRACE(pierce);
    std::vector<CollideEnemy*> row;
    for (const float x : {300.f, 420.f, 540.f, 660.f}) row.push_back(target(x));
    step(3);
    CollideBullet* bullet = fire(shot(CollideForce_Player, pierce), {100.f, 200.f}, {1280.f, 200.f});
    // Keeps the bullet readable after its death, whatever the scene then does with it; release()
    // below gives the reference back.
    bullet->retain();
    ASSERT_TRUE(stepUntil([&] { return !bullet->alive; }, 900));
    int hurt = 0;
    // Counts enemies and not hits. Since hurt equals hits below, no enemy was struck twice while
    // the bullet passed over it.
    for (CollideEnemy* e : row) hurt += e->hp < SmartBigNum(1000) ? 1 : 0;
    if (pierce == 3) {
      EXPECT_EQ(bullet->hits, 3);
      EXPECT_EQ(bullet->deathCause, CollideDieType_Foe);
      EXPECT_EQ(hurt, 3);
      EXPECT_EQ(row[3]->hp, SmartBigNum(1000)) << "the fourth is never reached";
    } else {
      EXPECT_EQ(bullet->hits, 4);
      EXPECT_EQ(bullet->deathCause, CollideDieType_Naturl) << "it ends of its lifetime";
      EXPECT_EQ(hurt, 4);
    }
    bullet->release();
    // Clears the row, or the bullet of the next round would meet these enemies at the same places.
    for (CollideEnemy* e : row) e->goDie(CollideObjectDieEvent::createSystemDieEvent());
    step(2);
  }
}

TEST_F(BattleBulletsTest, AShortLivedBulletFliesForThreeSteps) {
  BulletStaticInfo::m_infos[kBulletRow].aliveDuration = 0.f;
  CollideBullet* bullet = fire(shot(CollideForce_Player), {100.f, 500.f}, {100.f, 600.f});
  bullet->retain();
  // Even with a lifetime of 0 the bullet lives and moves for three steps; the fourth one ends it.
  kri_test::pumpFrames(3);
  EXPECT_TRUE(bullet->alive);
  EXPECT_GT(bullet->getPositionY(), 500.f);
  kri_test::pumpFrames(1);
  EXPECT_FALSE(bullet->alive);
  EXPECT_EQ(bullet->deathCause, CollideDieType_Naturl);
  bullet->release();
}

TEST_F(BattleBulletsTest, AChainBulletJumpsOnceOntoTheEnemyInSight) {
  BulletStaticInfo::m_infos[kBulletRow].aliveDuration = 0.f;
  BulletStaticInfo::m_infos[kBulletRow].moveMode = 2;
  CollideEnemy* e = target(700.f, 300.f);
  CollideBullet* bullet = fire(shot(CollideForce_Player), {200.f, 100.f}, {200.f, 100.f});
  bullet->retain();
  EXPECT_EQ(bullet->getPosition(), brio::Vec2(200.f, 100.f)) << "an instant bullet lands on its point";
  bullet->graceFrames = 1e6f;  // alive until the thread has found the enemy
  // The nearest enemy is found by the collision thread, so this steps until its result has
  // arrived. A bullet that ended earlier would have nothing to jump to.
  ASSERT_TRUE(stepUntil([&] { return bullet->fastRefreshNearestOpponentRoleDistancePos(); }));
  // Takes the extension back, so that the next step is the natural end, now with a known enemy.
  bullet->graceFrames = 0.f;
  step(1);
  auto* chain = static_cast<CollideBulletInstant*>(bullet);
  EXPECT_TRUE(bullet->alive) << "the natural end becomes a jump";
  EXPECT_EQ(chain->bounces, 1);
  EXPECT_EQ(bullet->getPosition(), e->getCenterPos());
  // The hit after the jump depends on the collision thread as well, so up to ten steps are
  // allowed, each after a pause that gives it time.
  for (int i = 0; i < 10 && bullet->alive; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a pass over the landing place
    step(1);
  }
  EXPECT_FALSE(bullet->alive);
  EXPECT_EQ(chain->bounces, 1) << "one jump only";
  EXPECT_EQ(bullet->deathCause, CollideDieType_Foe) << "it hits the enemy it jumped onto";
  // One hit of 10 from 1000; the jump itself does no damage.
  EXPECT_EQ(e->hp, SmartBigNum(990));
  bullet->release();
}

TEST_F(BattleBulletsTest, ACriticalRecordIsMultipliedAtEveryBlock) {
  kri_test::LogCapture log;
  CollideBlock* first = place(block(100), 300.f, 200.f);
  EXPECT_EQ(log.count({"no block layout"}), 1) << "a missing layout: no image, no shape, one line";
  CollideBlock* second = place(block(100), 300.f, 300.f);
  EXPECT_TRUE(first->stopsBullets);
  EXPECT_EQ(first->objectType, CollideObjectType_Block);
  auto info = shot(CollideForce_Enemy);
  info->critical = true;
  info->critMultiplier = 2.f;
  CollideBullet* bullet = ObjectCreator::createBullet(info);
  // Called directly, without the collision thread, so the order of the two blocks is fixed. The
  // first doubles the record from 10 to 20 and drops to 80; the second doubles it again to 40 and
  // drops to 60.
  first->onCollideWithBullet(bullet);
  second->onCollideWithBullet(bullet);
  EXPECT_EQ(first->hp, SmartBigNum(80));
  EXPECT_EQ(second->hp, SmartBigNum(60)) << "the square at the second block";
  EXPECT_EQ(info->damage, SmartBigNum(40)) << "the product stays on the shared record";
  // A hit rate of 0 makes the miss certain.
  info->hitRate = 0.f;
  second->onCollideWithBullet(bullet);
  EXPECT_EQ(second->hp, SmartBigNum(60)) << "a miss";
  int deaths = 0;
  CollideBlock::setOnCollideBlockDieCallback([&](const std::shared_ptr<CollideObjectDieEvent>&) { ++deaths; });
  // The block is dead after the next call, but its parent is still read after a step.
  second->retain();
  // Takes exactly the 60 points left, so it is the hurt that kills: it returns true and the
  // callback fires once.
  EXPECT_TRUE(second->doHurt(CollideObjectHurtEvent::createNaturlHurtEvent(SmartBigNum(60))));
  EXPECT_EQ(deaths, 1);
  step(1);
  EXPECT_EQ(second->getParent(), nullptr) << "without a death layout it goes at once";
  second->release();
  // The callback is shared by all blocks and refers to the local deaths, so it must be cleared
  // before this test returns.
  CollideBlock::setOnCollideBlockDieCallback(nullptr);
}

TEST_F(BattleBulletsTest, AnEnemyBulletStopsAtABlockAndHurtsIt) {
  m_awaitPasses = true;  // each frame's place is paired before the next, however busy the machine is
  CollideBlock* wall = block(100);
  // Without a layout the block has no shape, so the test gives it one by hand before placing it.
  wall->setCollideArea(ObjectCreator::createCollideArea(CollideForce_Player, CollideObjectType_Block,
                                                        battle_test::shapeOf(battle_test::kBox20).get()));
  place(wall, 300.f, 200.f);
  step(2);
  BulletStaticInfo::m_infos[kBulletRow].speed = 240.f;  // slow enough for every pass to see the touch
  // Flies left along y = 200 from 600 towards 0, so the wall at 300 lies in its way and its single
  // pierce is used up there.
  CollideBullet* bullet = fire(shot(CollideForce_Enemy), {600.f, 200.f}, {0.f, 200.f});
  bullet->retain();
  ASSERT_TRUE(stepUntil([&] { return !bullet->alive; }));
  EXPECT_EQ(bullet->deathCause, CollideDieType_Foe);
  EXPECT_EQ(wall->hp, SmartBigNum(90));
  bullet->release();
}

}  // namespace
