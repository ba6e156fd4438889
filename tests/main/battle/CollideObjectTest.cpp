// The battle object base on hand-stepped frames: movement under the battle's time scale, facing, scaling, the one
// death and its three endings, the death and hurt records, and the area's way into and out of the pool.
#include "main/battle/CollideObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CollidePoolFixture.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "support/frames.h"

namespace {

using battle_test::areaAt;
using battle_test::kBox20;

class CollideObjectTest : public battle_test::CollidePoolTest {
 protected:
  void SetUp() override {
    CollidePoolTest::SetUp();
    brio::Director::resetForTests();
    m_scene = kri_test::runNewScene();
    // The pool is a static pointer shared by all battle objects. The test puts its own pool there
    // and keeps the former one for TearDown.
    m_savedPool = CollideObject::m_collidePool;
    CollideObject::m_collidePool = &m_pool;
    CollideObject::m_battleEnvironment = m_environment;
  }
  void TearDown() override {
    // The director is reset first, so that nodes which leave the scene and drop their areas still
    // find this test's pool behind the static pointer.
    brio::Director::resetForTests();
    CollideObject::m_collidePool = m_savedPool;
  }

  // A living object of the given side and type with a 20 x 20 box centred on it, in the scene and entered.
  CollideObject* object(std::int16_t force = CollideForce_Player, std::int8_t type = CollideObjectType_Role,
                        float x = 100.f) {
    CollideObject* made = CollideObject::create();
    made->setPosition(x, 100.f);
    // The area has the object's own position and is set before the object enters the scene.
    made->setCollideArea(areaAt(force, type, x, 100.f, kBox20));
    m_scene->addChild(made);
    return made;
  }

  brio::Scene* m_scene = nullptr;
  CollidePool* m_savedPool = nullptr;
};

TEST_F(CollideObjectTest, MovesByTheScaledFrameTimeWithADecayingBonus) {
  m_environment->timeScale = 2.f;
  CollideObject* walker = object();
  walker->moveSpeed = 100.f;
  walker->setMoveUnitAngle(brio::Vec2(1.f, 0.f));
  kri_test::pumpFrames(60);
  EXPECT_NEAR(walker->getPositionX(), 300.f, 4.f) << "200 points in a second at time scale 2";
  EXPECT_NEAR(walker->aliveTime, 2.f, 0.05f);
  EXPECT_EQ(walker->getLocalZOrder(), -100) << "drawn by y";

  m_environment->timeScale = 1.f;
  CollideObject* rushed = object(CollideForce_Enemy);
  rushed->moveSpeed = 100.f;
  rushed->speedBonus = 300.f;
  // 300 / 428.57 gives 0.7 s until the bonus is used up. In that time the plain speed covers 70
  // points and the falling bonus, 150 on average, another 105.
  rushed->speedBonusDecay = 428.57f;
  rushed->setMoveUnitAngle(brio::Vec2(1.f, 0.f));
  kri_test::pumpFrames(43);  // just over 0.7 s
  // Exactly 0: the decay has to stop there, or a bonus below zero would slow the object down.
  EXPECT_EQ(rushed->speedBonus, 0.f);
  EXPECT_NEAR(rushed->getPositionX(), 100.f + 70.f + 105.f, 4.f) << "the bonus falls to 0 over 0.7 s";
  const float x = rushed->getPositionX();
  kri_test::pumpFrames(30);
  EXPECT_NEAR(rushed->getPositionX() - x, 50.f, 1.f) << "at the plain speed after";
}

TEST_F(CollideObjectTest, FacingTurnsTheImageTheEffectAndTheShape) {
  CollideObject* bullet = object();
  bullet->rotateWithMove = true;
  bullet->setMoveUnitAngle(brio::Vec2(1.f, 0.f));
  EXPECT_EQ(bullet->getRotation(), 0.f);
  brio::Node* image = brio::Node::create();
  brio::Node* effect = brio::Node::create();
  effect->setPositionX(12.f);
  bullet->addChild(image);
  bullet->addChild(effect);
  bullet->setImage(image);
  bullet->setEffect(effect);
  bullet->flipInX();
  bullet->setMoveUnitAngle(brio::Vec2(1.f, 0.f));
  // The same direction to the right now needs half a turn, because the flipped image faces the
  // other way. The direction is set again after the flip, and the rotation is read after that.
  EXPECT_EQ(bullet->getRotation(), 180.f);
  EXPECT_EQ(image->getRotation3D().y, 180.f);
  EXPECT_EQ(effect->getRotation3D().y, 180.f);
  // The effect is mirrored in place as well as turned: 12 points in front becomes 12 points on the
  // other side.
  EXPECT_EQ(effect->getPositionX(), -12.f);
  bullet->flipInX();
  EXPECT_EQ(image->getRotation3D().y, 0.f) << "and back";
  bullet->flipInX();
  // The way to the destination has length 0 here, and dividing by it would give NaN, which would
  // then spread into the rotation.
  bullet->setMoveUnitAngleByDestination(bullet->getPosition());
  EXPECT_EQ(bullet->getMoveUnitAngle(), brio::Vec2()) << "onto its own position: no direction, no NaN";
  EXPECT_FALSE(std::isnan(bullet->getRotation()));

  bullet->scaleObject(0.75f);
  EXPECT_FLOAT_EQ(image->getScale(), 0.75f) << "the image at once";
  EXPECT_FLOAT_EQ(bullet->getCollideArea()->copyShape()->getRadius(), 10.f) << "the shape at the next pass";
  kri_test::pumpFrames(1);
  // The shape belongs to the collision side, so its size follows with a frame and a pass: 10 *
  // 0.75 = 7.5.
  pass();
  EXPECT_FLOAT_EQ(bullet->getCollideArea()->copyShape()->getRadius(), 7.5f);
}

TEST_F(CollideObjectTest, DiesOnceWithOneOfThreeEndings) {
  const struct {
    int cause;
    int framesToGo;  // frames of 0.1 s until the node has left
  } cases[] = {{CollideDieType_System, 1}, {CollideDieType_Naturl, 5}, {CollideDieType_Foe, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    CollideObject* dying = object();
    brio::Node* image = brio::Node::create();
    dying->addChild(image);
    dying->setImage(image);
    // The object is read after it has left its parent, so the test holds a reference until the end
    // of the round.
    dying->retain();
    kri_test::pumpFrames(1);
    auto event = std::make_shared<CollideObjectDieEvent>(c.cause);
    EXPECT_TRUE(dying->goDie(event));
    EXPECT_EQ(event->getNowOwner(), dying);
    EXPECT_FALSE(dying->alive);
    EXPECT_FALSE(dying->getCollideArea()->isActive());
    // Whatever cause comes second, the call returns false and the first cause stays.
    for (const int again : {0, 1, 2}) {
      EXPECT_FALSE(dying->goDie(std::make_shared<CollideObjectDieEvent>(again))) << "a second death does nothing";
    }
    EXPECT_EQ(dying->deathCause, c.cause);
    // The image is hidden at once by the natural and the foe death, while the system death leaves
    // it visible.
    EXPECT_EQ(image->isVisible(), c.cause == CollideDieType_System);
    // Stops one frame short to show that the node is still there; the single frame after it must
    // remove it.
    kri_test::pumpFrames(c.framesToGo - 1, 0.1f);
    EXPECT_NE(dying->getParent(), nullptr);
    kri_test::pumpFrames(1, 0.1f);
    EXPECT_EQ(dying->getParent(), nullptr) << "removed once";
    EXPECT_TRUE(dying->getCollideArea()->isDeleteRequested()) << "leaving the scene drops the area";
    dying->release();
  }
}

TEST_F(CollideObjectTest, DeathAndHurtRecordsHoldTheirObjects) {
  CollideObject* foe = object(CollideForce_Enemy);
  // The count before any record exists; what follows is measured against it.
  const unsigned held = foe->getReferenceCount();
  {
    const auto death = CollideObjectDieEvent::createFoeDieEvent(foe);
    EXPECT_EQ(death->type, CollideDieType_Foe);
    EXPECT_EQ(foe->getReferenceCount(), held + 1);
    death->setFoe(nullptr);
    EXPECT_EQ(foe->getReferenceCount(), held);
    // Set again so that the record still holds the foe when it goes out of scope, which tests the
    // release in its destructor.
    death->setFoe(foe);
  }
  EXPECT_EQ(foe->getReferenceCount(), held) << "released with the record";

  const auto hurt = CollideObjectHurtEvent::createFoeHurtEvent(foe);
  // The amount is behind a pointer, so null can mean that it is not known yet, as distinct from a
  // damage of 0.
  EXPECT_EQ(hurt->damage, nullptr) << "the receiver works the amount out";
  EXPECT_EQ(hurt->bullet, nullptr) << "a plain object is no bullet";
  EXPECT_TRUE(hurt->lethal);
  EXPECT_FALSE(hurt->critical);
  // Healing is a hurt record with a negative amount.
  const auto healed = CollideObjectHurtEvent::createNaturlHurtEvent(SmartBigNum(-5));
  ASSERT_NE(healed->damage, nullptr);
  EXPECT_EQ(healed->type, CollideDieType_Naturl);
  EXPECT_TRUE(*healed->damage == -5);
  EXPECT_EQ(CollideObjectHurtEvent::createSystemHurtEvent(SmartBigNum(3))->type, CollideDieType_System);
}

TEST_F(CollideObjectTest, NoAreaIsLeftAfterAThousandObjectsDie) {
  // Weak pointers do not keep an area alive, so an expired one shows that the last owner has let
  // go of it.
  std::vector<std::weak_ptr<CollideArea>> areas;
  for (int wave = 0; wave < 10; ++wave) {
    for (int k = 0; k < 100; ++k) {
      CollideObject* made = object(k % 2 == 0 ? CollideForce_Player : CollideForce_Enemy,
                                   k % 3 == 0 ? CollideObjectType_Bullet : CollideObjectType_Role, 10.f * k);
      areas.push_back(made->getCollideArea());
    }
    // One frame and one pass while the objects live, so that the pool has taken the areas in
    // before they have to come out again.
    kri_test::pumpFrames(1);
    pass();
    // Walks over a copy of the list, so that a change to the scene's children during a death
    // cannot upset the loop.
    for (brio::Node* child : std::vector<brio::Node*>(m_scene->getChildren())) {
      auto* dying = dynamic_cast<CollideObject*>(child);
      if (dying != nullptr) dying->goDie(CollideObjectDieEvent::createFoeDieEvent(nullptr));
    }
    // Six frames of 0.1 s, one more than a foe death needs to take the node out; the pass after
    // them lets the pool drop the areas.
    kri_test::pumpFrames(6, 0.1f);
    pass();
  }
  // The handed-over list can still own areas from the last pass. It is emptied first, or the check
  // for expired pointers could fail without a leak.
  m_pool.getHandedOver().clear();
  EXPECT_EQ(m_pool.getAreaCount(), 0u);
  for (const auto& area : areas) EXPECT_TRUE(area.expired());
}

}  // namespace
