// Battle objects on stepped frames with the collision thread running: a pool of its own whose thread pairs the
// objects' areas while the test thread, standing in for the engine thread, steps the frames, hands the battle time
// over and dispatches the found collisions as the battle logic does.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "CollidePoolFixture.h"
#include "SkillFixture.h"
#include "engine/core/ref.h"
#include "main/battle/CollideEnemy.h"
#include "main/battle/CollideHero.h"
#include "main/battle/CollidePool.h"
#include "main/battle/ObjectCreator.h"
#include "main/battle/RoleHpBar.h"

namespace battle_test {

class BattleObjectTest : public SkillTest {
 protected:
  void SetUp() override {
    SkillTest::SetUp();
    addFrame(RoleHpBar::kBackFrame, 16);  // the roles carry their hit-point bars
    addFrame(RoleHpBar::kProgressFrame, 8);
    CollideObject::m_collidePool = &m_pool;
    CollideRole::setBulletMaker([this](const std::shared_ptr<BulletDynamicInfo>& info) {
      CollideBullet* bullet = ObjectCreator::createBullet(info);
      if (bullet != nullptr) m_bullets.push_back(bullet);
      return bullet;
    });
    RoleStaticInfo::m_infos[kRoleRow].collideShape = shapeOf(kCircle10);
    RoleStaticInfo::m_infos[kBossRow].collideShape = shapeOf(kCircle10);
    BulletStaticInfo& bullet = BulletStaticInfo::m_infos[kBulletRow];
    bullet.collideShape = shapeOf(kCircle10);
    bullet.speed = 600.f;
    bullet.aliveDuration = 2.f;
  }

  void TearDown() override {
    m_scene->removeAllChildren();
    m_pool.cancelThread();
    CollideObject::m_collidePool = nullptr;
    CollideEnemy::setRewardHook(nullptr);
    CollideEnemy::setBossBarHook(nullptr);
    brio::SpriteFrameCache::getInstance().removeSpriteFrameByName(RoleHpBar::kBackFrame);
    brio::SpriteFrameCache::getInstance().removeSpriteFrameByName(RoleHpBar::kProgressFrame);
    SkillTest::TearDown();
  }

  // A record of the row with hit points hp and attack attackPower.
  static std::shared_ptr<CollideRoleRecord> record(int row = kRoleRow, long long hp = 1000, long long attack = 100) {
    auto made = std::make_shared<CollideRoleRecord>();
    made->row = RoleStaticInfo::getStaticInfoByID(row);
    made->hitPoints = hp;
    made->attackPower = attack;
    return made;
  }

  template <typename T>
  T* place(T* object, float x, float y) {
    object->setPosition(x, y);
    m_scene->addChild(object);
    return object;
  }

  // One frame: the battle time goes on, the nodes step, the pool takes the time and gives its collisions, which
  // are dispatched to both sides; then the thread gets a moment for its pass.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      m_environment->updateTimestamp(kri_test::kFrameSeconds);
      endIdleLoops();
      kri_test::pumpFrames(1);
      m_pool.handOver();
      dispatch();
      if (m_awaitPasses) {
        awaitFreshPass();
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
    }
  }

  // Waits (at most 200 ms) until a pass that began after this frame's moves has delivered, so that what the
  // frame placed is paired before the next hand-over however busy the machine is.
  void awaitFreshPass() const {
    const std::uint64_t seen = m_pool.getDeliveredPasses();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (m_pool.getDeliveredPasses() < seen + 2 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  // The roles' skeletons are plain nodes here: the end of a stand or move loop, which makes a role ready to
  // attack, is told by hand on every frame.
  void endIdleLoops() {
    for (brio::Node* child : m_scene->getChildren()) {
      auto* role = dynamic_cast<CollideRole*>(child);
      if (role != nullptr && role->alive && (role->actionState == 2 || role->actionState == 3)) {
        role->_onSpineActionFinished(role->actionState == 2 ? "stand" : "move");
      }
    }
  }

  void dispatch() {
    std::vector<CollideInfo>& found = m_pool.getHandedOver();
    while (!found.empty()) {
      CollideInfo info = std::move(found.back());
      found.pop_back();
      CollideObject* a = info.a.area->getCollideObject();
      CollideObject* b = info.b.area->getCollideObject();
      if (a == nullptr || b == nullptr || !a->alive || !b->alive) continue;
      const brio::RefPtr<CollideObject> holdA(a), holdB(b);
      b->onCollide(&info.a);
      a->onCollide(&info.b);
    }
  }

  // Steps until done() holds, at most frames frames; true when it held.
  template <typename F>
  bool stepUntil(F done, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }

  CollidePool m_pool{CollidePool::Mode::Thread};
  // Tests whose outcome hangs on the thread pairing every frame in time set this: each frame then waits for a pass.
  bool m_awaitPasses = false;
};

}  // namespace battle_test
