// Pair rules, records, nearest targets, hit points and the order of collisions, one pass at a time.
#include <gtest/gtest.h>

#include <cmath>

#include "CollidePoolFixture.h"

namespace {

using battle_test::areaAt;
using battle_test::CollidePoolTest;
using battle_test::kBox20;
using battle_test::kCircle10;
using battle_test::kPoint;

// Adds a few areas to a hand-driven pool, runs single passes and checks the returned collisions
// together with what the areas remember. The pool keeps its areas between passes, so a test can
// follow a record, a lock or a target over time by passing seconds or moving an area in between.
// An area leaves by a request that the next pass carries out, which is why table tests ask their
// areas to go before the next case.
constexpr std::int16_t kPlayer = CollideForce_Player;
constexpr std::int16_t kEnemy = CollideForce_Enemy;

TEST(CollideAreaFactory, BitsAndRecordsByType) {
  // The mask names the categories an area accepts: 6 is 2 + 4, 5 is 1 + 4 and 3 is 1 + 2. A
  // lifetime of 0 beside kept records means that they do not expire, as opposed to the half second
  // of type 4.
  const struct {
    std::int8_t type;
    std::uint16_t category, mask, body;
    float lifetime;
    bool records;
  } cases[] = {{1, 1, 6, 1, 0.f, false}, {2, 0, 0, 0, 0.f, false}, {3, 2, 5, 0, 0.f, true}, {4, 4, 3, 0, 0.5f, true},
               {5, 1, 2, 1, 0.f, false}, {6, 0, 0, 0, 0.f, false}, {7, 0, 0, 0, 0.f, false}};
  for (const auto& c : cases) {
    const auto area = ObjectCreator::createCollideArea(kPlayer, c.type, nullptr);
    const auto other = CollideArea::create();
    // Tried on every type: where no records are kept the call leaves nothing behind, and the
    // lookup below then answers false.
    area->addCollideRecord(*other);
    EXPECT_EQ(area->getCategory(), c.category) << int(c.type);
    EXPECT_EQ(area->getMask(), c.mask) << int(c.type);
    EXPECT_EQ(area->getBodyBits(), c.body) << int(c.type);
    EXPECT_FLOAT_EQ(area->getRecordLifetime(), c.lifetime) << int(c.type);
    EXPECT_EQ(area->hasCollideRecord(*other), c.records) << int(c.type);
    EXPECT_FALSE(area->isTracking()) << "only an enemy role tracks";
  }
  EXPECT_TRUE(ObjectCreator::createCollideArea(kEnemy, CollideObjectType_Role, nullptr)->isTracking());
  EXPECT_EQ(ObjectCreator::createCollideArea(3, 1, nullptr)->getForce(), 3);
  // Side 3 is still accepted above, while 4 falls back to 0.
  EXPECT_EQ(ObjectCreator::createCollideArea(4, 1, nullptr)->getForce(), 0);
  EXPECT_FALSE(CollideArea::create()->isActive()) << "active once an owner is bound";
}

TEST_F(CollidePoolTest, PairsNeedOppositeSidesAndBitsBothWays) {
  // Both masks must accept the other's category. Type 1 (category 1, mask 6) and type 3 (category
  // 2, mask 5) do: 6 & 2 and 5 & 1 are both set. Type 5 (category 1, mask 2) and type 4 (category
  // 4, mask 3) fail, since 3 & 1 is set but 2 & 4 is 0.
  const struct {
    std::int8_t typeA;
    std::int16_t forceA;
    std::int8_t typeB;
    std::int16_t forceB;
    bool collide;
  } cases[] = {
      {1, kPlayer, 3, kEnemy, true},  {3, kPlayer, 1, kEnemy, true},   {1, kPlayer, 1, kEnemy, false},
      {3, kPlayer, 3, kEnemy, false}, {4, kPlayer, 1, kEnemy, true},   {4, kPlayer, 3, kEnemy, true},
      {5, kPlayer, 3, kEnemy, true},  {5, kPlayer, 4, kEnemy, false},  {2, kPlayer, 3, kEnemy, false},
      {6, kPlayer, 3, kEnemy, false}, {1, kPlayer, 3, kPlayer, false}, {4, kEnemy, 4, kPlayer, false},
  };
  for (const auto& c : cases) {
    const auto a = add(c.forceA, c.typeA, 100.f, 100.f);
    // 5 apart with radii of 10 each, so the shapes overlap in every case and the outcome rests on
    // sides and bits alone.
    const auto b = add(c.forceB, c.typeB, 105.f, 100.f);
    EXPECT_EQ(pass().size(), c.collide ? 1u : 0u)
        << int(c.typeA) << "/" << c.forceA << " with " << int(c.typeB) << "/" << c.forceB;
    EXPECT_EQ(a->isCollided(), c.collide);
    a->requireThreadDeleteSelf();
    b->requireThreadDeleteSelf();
    // Clears the pool before the next case, and after the last one lets the count below reach 0.
    pass();
  }
  EXPECT_EQ(m_pool.getAreaCount(), 0u) << "removed areas leave at the end of a pass";
}

TEST_F(CollidePoolTest, ShapeOriginsMustLieStrictlyInsideTheWidenedScreen) {
  // With a screen of 1280 x 640 the bounds are -300 and 1280 + 300 = 1580 across, -100 and 640 +
  // 100 = 740 upwards. A value on the bound is already outside.
  const struct {
    float x, y;
    bool inside;
  } cases[] = {{-300.f, 100.f, false}, {-299.9f, 100.f, true}, {1580.f, 100.f, false}, {1579.9f, 100.f, true},
               {100.f, -100.f, false}, {100.f, -99.9f, true},  {100.f, 740.f, false},  {100.f, 739.9f, true}};
  for (const auto& c : cases) {
    const auto role = add(kPlayer, CollideObjectType_Role, c.x, c.y);
    // On the same spot as the role, so the shapes touch wherever they are and the bounds alone
    // decide.
    const auto bullet = add(kEnemy, CollideObjectType_Bullet, c.x, c.y);
    EXPECT_EQ(pass().size(), c.inside ? 1u : 0u) << c.x << ", " << c.y;
    role->requireThreadDeleteSelf();
    bullet->requireThreadDeleteSelf();
  }
}

TEST_F(CollidePoolTest, RecordsAgeByTheHandedOverBattleTime) {
  // The wall comes first in the list, so its records age before it is paired in the same pass.
  const auto wall = add(kEnemy, CollideObjectType_Wall, 100.f, 100.f);
  const auto role = add(kPlayer, CollideObjectType_Role, 100.f, 100.f);
  const auto bullet = add(kEnemy, CollideObjectType_Bullet, 100.f, 100.f);
  EXPECT_EQ(pass().size(), 2u) << "the wall and the bullet hit the role";
  EXPECT_TRUE(wall->hasCollideRecord(*role));
  EXPECT_TRUE(role->hasCollideRecord(*wall) == false) << "a role keeps no records";
  EXPECT_TRUE(pass(0.4f).empty());
  // 0.4 + 0.2 = 0.6 s is past the wall's 0.5 s, so its record is gone and a new one starts from
  // this hit.
  EXPECT_EQ(pass(0.2f).size(), 1u) << "the wall hits again after 0.5 s; the bullet never";

  // The two background passes bring 0.3 s each. Their sum of 0.6 s must not be lost, or the wall
  // would stay silent in the pass of 0 s after the return.
  m_environment->inBackground.store(true);
  EXPECT_TRUE(pass(0.3f).empty());
  EXPECT_TRUE(pass(0.3f).empty()) << "nothing is found in the background";
  m_environment->inBackground.store(false);
  EXPECT_EQ(pass().size(), 1u) << "the time of the background ages the record in one step";
  EXPECT_TRUE(pass(10.f).size() == 1u && bullet->hasCollideRecord(*role)) << "a bullet's record never expires";
}

TEST_F(CollidePoolTest, RecordsNameAreasByIdNotByAddress) {
  const auto bullet = add(kEnemy, CollideObjectType_Bullet, 100.f, 100.f);
  for (int k = 0; k < 20; ++k) {
    auto role = add(kPlayer, CollideObjectType_Role, 100.f, 100.f);
    EXPECT_EQ(pass().size(), 1u) << "every new role is hit once, whatever memory it reuses (" << k << ")";
    role->requireThreadDeleteSelf();
    // Gives up the test's reference first, so the pool holds the last one and the pass below frees
    // the memory before the next role is made. The bullet's record does not expire, so a record
    // kept by address would suppress the hit on a role that reuses it.
    role.reset();
    pass();
  }
}

TEST_F(CollidePoolTest, CollisionsComeOrderedBySideAHighestFirstWithTheBulletAsSideB) {
  // Bullets go in before their roles and the low pair before the high one, so plain list order
  // would give the opposite of what is expected here.
  const auto low = add(kEnemy, CollideObjectType_Bullet, 100.f, 100.f);
  const auto lowRole = add(kPlayer, CollideObjectType_Role, 100.f, 100.f);
  const auto high = add(kEnemy, CollideObjectType_Bullet, 300.f, 300.f);
  const auto highRole = add(kPlayer, CollideObjectType_Role, 300.f, 300.f);
  const std::vector<CollideInfo> found = pass();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].a.area, highRole);
  EXPECT_EQ(found[0].b.area, high) << "the bullet is side b though it came first";
  EXPECT_EQ(found[1].a.area, lowRole) << "taken from the end: the lowest on screen is dispatched first";
  EXPECT_EQ(found[1].b.area, low);
}

TEST_F(CollidePoolTest, HitPointsLieOnSideAsRadiusTowardsSideB) {
  const char* wide = R"({"FN": "circle", "SW": "40"})";  // radius 20
  // The table gives b's x and the expected x of the hit point; a's centre stays at (100, 50). In
  // the second row the centres are 15 apart, beyond a's radius of 10 but within the 20 of both, so
  // they still collide.
  const struct {
    const char* shapeA;
    float bx;
    float hitX;
  } cases[] = {
      {wide, 110.f, 110.f},       // b's centre within a's radius: the hit point is b's centre
      {kCircle10, 115.f, 110.f},  // beyond it: a's centre + 10 towards b
      {kPoint, 100.f, 100.f},     // two points on one spot: a's centre, no division by zero
  };
  for (const auto& c : cases) {
    const auto role = add(kPlayer, CollideObjectType_Role, 100.f, 50.f, c.shapeA);
    // Comparing pointers is enough here, as the table stores kPoint itself. Both sides must be
    // points for their distance to be 0 with no radius to help.
    const auto bullet = add(kEnemy, CollideObjectType_Bullet, c.bx, 50.f, c.shapeA == kPoint ? kPoint : kCircle10);
    const std::vector<CollideInfo> found = pass();
    ASSERT_EQ(found.size(), 1u) << c.bx;
    EXPECT_NEAR(found[0].a.hitPoint.x, c.hitX, 1e-3f) << c.bx;
    EXPECT_NEAR(found[0].a.hitPoint.y, 50.f, 1e-3f) << c.bx;
    EXPECT_EQ(found[0].b.hitPoint, found[0].a.hitPoint);
    EXPECT_EQ(found[0].b.centre, brio::Vec2(c.bx, 50.f));
    // No clearing pass follows. The next case still expects exactly one collision though these two
    // overlap its areas, so an area asked to leave must take no more part in pairing.
    role->requireThreadDeleteSelf();
    bullet->requireThreadDeleteSelf();
  }
}

TEST_F(CollidePoolTest, AScaleOrAnAreaArrivingDuringAPassCountsFromTheNextPass) {
  const auto role = add(kPlayer, CollideObjectType_Role, 100.f, 100.f);
  const auto bullet = add(kEnemy, CollideObjectType_Bullet, 125.f, 100.f);
  EXPECT_TRUE(pass().empty()) << "20 apart by the centres, 25 needed";
  // The centres are 25 apart and the two radii reach 20. The requests multiply to 10 x 1.5 x 1.2 =
  // 18, and 18 + 10 = 28 closes the gap.
  role->requestShapeScale(1.5f);
  role->requestShapeScale(1.2f);
  EXPECT_FLOAT_EQ(role->copyShape()->getRadius(), 10.f) << "applied by the collision thread";
  EXPECT_EQ(pass().size(), 1u);
  EXPECT_FLOAT_EQ(role->copyShape()->getRadius(), 18.f) << "both requests multiplied in";

  m_environment->frameDelta = 0.f;
  // The steps of pass() are written out because the late area has to arrive between the hand-over
  // and the pass.
  m_pool.handOver();
  const auto late = areaAt(kEnemy, CollideObjectType_Bullet, 100.f, 100.f);
  m_pool.pushBackCollideArea(late);
  m_pool.runOnePass();
  EXPECT_FALSE(late->isCollided()) << "pushed after the hand-over";
  // The first bullet has already recorded the role, so the single collision found now belongs to
  // the late one.
  EXPECT_EQ(pass().size(), 1u);
}

TEST_F(CollidePoolTest, AreasWithoutGeometryTakePartInNothing) {
  const auto hero = add(kPlayer, CollideObjectType_Role, 100.f, 100.f);
  auto shapeless = ObjectCreator::createCollideArea(kEnemy, CollideObjectType_Bullet, nullptr);
  shapeless->setActive(true);
  m_pool.pushBackCollideArea(shapeless);
  // Valid JSON, but an array instead of a map with a shape name, which leaves the area without
  // vertices. It stands on the hero's spot, so nothing but the lack of geometry keeps the two from
  // finding each other.
  const auto broken = add(kEnemy, CollideObjectType_Role, 100.f, 100.f, "[1]");
  EXPECT_TRUE(pass().empty());
  EXPECT_EQ(hero->getNearestTarget().area, nullptr) << "a role without vertices is never a target";
  EXPECT_EQ(broken->getNearestTarget().area, nullptr);
  EXPECT_EQ(shapeless->getCenterPos(), brio::Vec2());
}

TEST_F(CollidePoolTest, NearestTargetsPreferTheNearerAndKeepTheCurrentOnATie) {
  const auto hero = add(kPlayer, CollideObjectType_Role, 100.f, 100.f);
  // Distances from the hero are 300, then 100 to the right, then 100 upwards: the second replaces
  // the first, and the third is not nearer, so it does not replace the second.
  const auto far = add(kEnemy, CollideObjectType_Role, 400.f, 100.f);
  const auto first = add(kEnemy, CollideObjectType_Role, 200.f, 100.f);
  const auto tie = add(kEnemy, CollideObjectType_Role, 100.f, 200.f);
  add(kPlayer, CollideObjectType_Role, 110.f, 100.f);  // the same side never counts
  pass();
  CollideArea::NearestTarget target = hero->getNearestTarget();
  EXPECT_EQ(target.area, first) << "100 away, as near as the tie found after it";
  EXPECT_FLOAT_EQ(target.distance, 100.f);
  EXPECT_EQ(target.direction, brio::Vec2(1.f, 0.f));
  pass();
  EXPECT_EQ(hero->getNearestTarget().area, first);

  // Seeking ends sooner than colliding does: x = 1280 is out of reach here, while collisions are
  // accepted up to 1580.
  first->setShapeTransform(brio::Vec2(1280.f, 100.f), 0.f);  // off the seek range
  pass();
  EXPECT_EQ(hero->getNearestTarget().area, tie);
  EXPECT_EQ(hero->getNearestTarget().direction, brio::Vec2(0.f, 1.f));
  tie->setActive(false);
  // Moved onto the hero while the tie is inactive and the first is out of range, which makes the
  // distance 0 and leaves nothing to normalise.
  far->setShapeTransform(brio::Vec2(100.f, 100.f), 0.f);
  pass();
  EXPECT_EQ(hero->getNearestTarget().area, far);
  EXPECT_EQ(hero->getNearestTarget().distance, 0.f);
  EXPECT_EQ(hero->getNearestTarget().direction, brio::Vec2()) << "on one spot the direction is zero, not NaN";
}

TEST_F(CollidePoolTest, BlocksCompareOnlyTheirVerticalDistance) {
  // From the seeker the blocks lie 50, 0 and 50 away vertically, but about 112, 500 and 71 in a
  // straight line. Comparing true distances would pick the last one instead of the level one.
  const auto enemy = add(kEnemy, CollideObjectType_Role, 600.f, 100.f);
  const auto nearBlock = add(kPlayer, CollideObjectType_Block, 500.f, 150.f, kBox20);
  const auto farLevel = add(kPlayer, CollideObjectType_Block, 100.f, 100.f, kBox20);
  const auto sameGap = add(kPlayer, CollideObjectType_Block, 550.f, 50.f, kBox20);
  enemy->renewSight();
  pass();
  EXPECT_EQ(enemy->getNearestTarget().area, farLevel) << "level with the seeker, though 500 away";
  EXPECT_NEAR(enemy->getNearestTarget().distance, 500.f, 1e-3f) << "the true distance is kept";
  (void)nearBlock;
  (void)sameGap;
}

TEST_F(CollidePoolTest, ATrackingEnemyLocksItsTargetUntilItsSightIsRenewed) {
  const auto enemy = add(kEnemy, CollideObjectType_Role, 600.f, 100.f);
  const auto hero = add(kPlayer, CollideObjectType_Role, 100.f, 100.f);
  pass();
  pass();
  // Two passes have used the countdown up, and from here on the role 100 away does not displace
  // the one 500 away.
  EXPECT_EQ(enemy->getSeekCountdown(), 0);
  const auto closer = add(kPlayer, CollideObjectType_Role, 500.f, 100.f);
  pass();
  EXPECT_EQ(enemy->getNearestTarget().area, hero) << "locked";
  EXPECT_NEAR(enemy->getNearestTarget().distance, 500.f, 1e-3f);
  enemy->renewSight();
  pass();
  EXPECT_EQ(enemy->getNearestTarget().area, closer);
  hero->requireThreadDeleteSelf();
  closer->requireThreadDeleteSelf();
  pass();
  EXPECT_EQ(enemy->getNearestTarget().area, nullptr) << "a target that leaves is dropped";
  // Losing the target puts the countdown back to 2, so the enemy is no longer locked.
  EXPECT_EQ(enemy->getSeekCountdown(), 2);
}

TEST_F(CollidePoolTest, NearestLinksAreWeak) {
  // Weak observers tell whether the areas are freed without keeping them alive.
  std::weak_ptr<CollideArea> heroLink, enemyLink;
  {
    const auto hero = add(kPlayer, CollideObjectType_Role, 100.f, 100.f);
    const auto enemy = add(kEnemy, CollideObjectType_Role, 300.f, 100.f);
    pass();
    ASSERT_EQ(hero->getNearestTarget().area, enemy);
    ASSERT_EQ(enemy->getNearestTarget().area, hero);
    heroLink = hero;
    enemyLink = enemy;
    hero->requireThreadDeleteSelf();
    enemy->requireThreadDeleteSelf();
  }
  // The test's own references ended with the block, so the pool drops the last ones in this pass.
  // Strong links between the two areas would form a cycle and keep both alive.
  pass();
  EXPECT_TRUE(heroLink.expired() && enemyLink.expired()) << "two areas naming each other are freed";
}

}  // namespace
