// The collision thread itself: the test thread stands in for the engine thread and adds, moves, scales, flips,
// renews and removes areas while the thread runs its passes; a cancel right after the open; the game pool's
// per-frame hand-over. Run under ThreadSanitizer as well (KRI_SANITIZE=thread).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "CollidePoolFixture.h"
#include "engine/core/director.h"
#include "framework/util/GameUtils.h"
#include "support/frames.h"
#include "support/wait_until.h"

namespace {

using battle_test::areaAt;

// Runs pools that have a real thread, where timing decides what a pass sees, so the tests check
// conditions that hold whatever the interleaving. One opens and cancels in quick turns, one
// changes areas during running passes, and one uses the shared game pool driven by frames. The
// test thread makes the hand-overs or pumps the frames, and reads collisions from the handed-over
// list alone. The pool's thread has to be stopped, or its areas gone, by the end of a test.
class CollidePoolThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalSettings::GS_SCREEN_WIDTH = 1280.f;
    GlobalSettings::GS_SCREEN_HEIGHT = 640.f;
    m_environment->reset();
  }
  BattleEnvironment* const m_environment = BattleEnvironment::getInstance();
};

TEST_F(CollidePoolThreadTest, ACancelRightAfterTheOpenWaitsForTheThread) {
  for (int k = 0; k < 50; ++k) {
    // A new pool each turn, since whether the cancel meets a thread that has barely started is a
    // matter of timing. The pool also goes out of scope with its thread running again, so its
    // destruction is exercised as well.
    CollidePool pool(CollidePool::Mode::Thread);
    EXPECT_TRUE(pool.isThreadRunning()) << "running from the open on";
    pool.openThread();  // a second open starts no second thread
    pool.cancelThread();
    EXPECT_FALSE(pool.isThreadRunning());
    pool.openThread();
    EXPECT_TRUE(pool.isThreadRunning()) << "a cancelled pool opens again";
  }
}

TEST_F(CollidePoolThreadTest, TheEngineThreadWorksOnAreasWhileTheThreadPairsThem) {
  CollidePool pool(CollidePool::Mode::Thread);
  std::vector<std::shared_ptr<CollideArea>> areas;
  std::size_t found = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  // Runs for at least 400 ms and then on until something was found, so a slow machine does not
  // fail for lack of time. The frame limit at the end of the body stops a run that finds nothing.
  for (int frame = 0; std::chrono::steady_clock::now() < deadline || found == 0; ++frame) {
    const float x = float(frame % 40) * 10.f;
    auto hero = areaAt(CollideForce_Player, CollideObjectType_Role, x, 100.f);
    auto bullet = areaAt(CollideForce_Enemy, CollideObjectType_Bullet, x + 5.f, 100.f);
    auto enemy = areaAt(CollideForce_Enemy, CollideObjectType_Role, x + 300.f, 100.f);
    pool.pushBackCollideArea(hero);
    pool.pushBackCollideArea(bullet);
    pool.pushBackCollideArea(enemy);
    areas.insert(areas.end(), {hero, bullet, enemy});
    for (std::size_t k = 0; k < areas.size(); ++k) {
      const std::shared_ptr<CollideArea>& area = areas[k];
      // Every held area is placed again each frame, one point from its neighbour in the list, so
      // the thread keeps meeting fresh positions and overlapping shapes.
      area->setShapeTransform(brio::Vec2(x + float(k), 100.f + float(frame % 7)), float(frame % 360));
      // Adding the frame number shifts the picked areas from frame to frame, so scaling, flipping
      // and renewing reach different ones and sometimes coincide.
      if ((k + frame) % 5 == 0) area->requestShapeScale(1.01f);
      if ((k + frame) % 7 == 0) area->flipInX();
      if ((k + frame) % 11 == 0) area->renewSight();
      (void)area->getNearestTarget();
      (void)area->getCenterPos();
      (void)area->isCollided();
    }
    if (areas.size() > 60) {
      // The request comes before the erase because the pool holds its own references. At 63 areas
      // the six oldest go and 57 stay, so the list does not grow without end.
      for (int k = 0; k < 6; ++k) areas[std::size_t(k)]->requireThreadDeleteSelf();
      areas.erase(areas.begin(), areas.begin() + 6);
    }
    m_environment->frameDelta = 1.f / 60.f;
    // One frame in fifty counts as background, so the flag changes in both directions while passes
    // run.
    m_environment->inBackground.store(frame % 50 == 49);
    pool.handOver();
    found += pool.getHandedOver().size();
    // Emptied after counting, so a collision is not counted again and the list does not hold on to
    // removed areas.
    pool.getHandedOver().clear();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    ASSERT_LT(frame, 20000) << "no collision found";
  }
  EXPECT_GT(found, 0u);
  // The environment is shared by the whole process, and the last frame may have left the flag set.
  m_environment->inBackground.store(false);
  for (const auto& area : areas) area->requireThreadDeleteSelf();
  pool.cancelThread();
}

TEST_F(CollidePoolThreadTest, TheGamePoolHandsOverOnEveryFrame) {
  brio::Director::resetForTests();
  GameUtils::getInstance()->closeEngineThreadCheck();
  GameUtils::getInstance()->startEngineThreadCheck();
  CollidePool* pool = CollidePool::getInstance();
  ASSERT_TRUE(pool->isThreadRunning());
  const auto hero = areaAt(CollideForce_Player, CollideObjectType_Role, 100.f, 100.f);
  const auto bullet = areaAt(CollideForce_Enemy, CollideObjectType_Bullet, 100.f, 100.f);
  pool->pushBackCollideArea(hero);
  pool->pushBackCollideArea(bullet);
  // No hand-over is called here: the collision can arrive only because pumping frames triggers it.
  EXPECT_TRUE(kri_test::pumpUntil([pool] { return !pool->getHandedOver().empty(); }));
  ASSERT_EQ(pool->getHandedOver().size(), 1u);
  EXPECT_EQ(pool->getHandedOver()[0].b.area, bullet);
  pool->getHandedOver().clear();
  hero->requireThreadDeleteSelf();
  bullet->requireThreadDeleteSelf();
  // The game pool lives on after the test, so its areas must have left before another test uses
  // it.
  EXPECT_TRUE(kri_test::pumpUntil([pool] { return pool->getAreaCount() == 0; }));
  brio::Director::resetForTests();
}

}  // namespace
