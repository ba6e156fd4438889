// The running battle over the pack at the design size, one point a pixel, drawn headless: a defence frame of stage
// 1 (the forest, the wall faded in, the team of four behind it, the fairy, the first enemies coming in from the
// right) and, after the tornado's sweep, an attack frame with the boss (purple, crowned) on the field and no wall.
#include <GLES2/gl2.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/animation_cache.h"
#include "engine/render/gl_renderer.h"
#include "framework/audio/VerinAudio.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleLogic.h"
#include "main/battle/BattleScene.h"
#include "main/battle/CollideEnemy.h"
#include "main/data/data.h"
#include "support/frames.h"
#include "support/headless_gl.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 640;
constexpr float kFrame = 0.1f;

class PackBattleFlowShotTest : public PackFixture {
 protected:
  void SetUp() override {
    if (kri_test::headlessGl(kWidth, kHeight) == nullptr) GTEST_SKIP() << "no headless EGL context";
    PackFixture::SetUp();
    const std::vector<std::string> logged = loadGameTables();
    EXPECT_TRUE(logged.empty()) << ::testing::PrintToString(logged);
    brio::Director& director = brio::Director::getInstance();
    director.setFrameSize(float(kWidth), float(kHeight));
    director.setDesignResolutionSize(float(kWidth), float(kHeight), brio::ResolutionPolicy::FixedHeight);
    director.setRenderer(std::make_unique<brio::GLRenderer>());
    GlobalSettings::GS_SCREEN_WIDTH = float(kWidth);
    GlobalSettings::GS_SCREEN_HEIGHT = float(kHeight);
  }
  void TearDown() override {
    BattleLogic::setHooks(BattleLogicHooks());
    BattleLogic::flowHooks() = BattleFlowHooks();
    VerinAudio::destroyInstance();  // it holds the scene of a music fade
    brio::Director::resetForTests();
    BattleEnvironment::getInstance()->reset();
    brio::AnimationCache::destroyInstance();  // the animations the roles played hold this test's frames
    PackFixture::TearDown();
  }

  // The battle of stage 1 entered and started, with four heroes in their slots and the first fairy.
  BattleScene* startBattle() {
    brio::Scene* running = kri_test::runNewScene();
    BattleScene* battle = BattleScene::create();
    running->addChild(battle);
    battle->startGame();
    kri_test::pumpFrames(7, kFrame);
    const int heroes[] = {2001, 2002, 2003, 2013};
    for (int slot = 1; slot <= 4; ++slot) m_team.push_back(record(heroes[slot - 1], slot));
    m_team.push_back(record(1001, 1));
    for (int k = 0; k < 4; ++k) battle->onEvent_AddFightingHero(m_team[std::size_t(k)]);
    battle->onEvent_AddFightingFairy(m_team.back());
    return battle;
  }

  static std::shared_ptr<RoleStoringInfo> record(int roleId, int slot) {
    auto made = RoleStoringInfo::createWithStaticInfo(&RoleStaticInfo::m_infos.at(roleId), false, false);
    made->fightingPos = slot;
    return made;
  }

  std::vector<std::shared_ptr<RoleStoringInfo>> m_team;  // the player's records, kept as the role package does

  static void save(const char* name) { EXPECT_TRUE(kri_test::keepShot(name, kWidth, kHeight, true)); }
};

TEST_F(PackBattleFlowShotTest, ADefenceFrameWithTheWallThenAnAttackFrameWithTheBoss) {
  BattleScene* battle = startBattle();
  BattleEnvironment* environment = BattleEnvironment::getInstance();
  kri_test::pumpFrames(40, kFrame);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  save("battle_defence.png");
  ASSERT_FALSE(environment->attackPhase);
  ASSERT_NE(battle->wall, nullptr);
  EXPECT_EQ(battle->wall->getOpacity(), 255) << "faded in";
  EXPECT_EQ(battle->getFightingHeros().size(), 4u);
  EXPECT_FALSE(battle->getFightingEnemies().empty());
  const kri_test::RGBA stone = kri_test::readPixel(254, 413);
  EXPECT_TRUE(kri_test::near(stone, {147, 142, 138, 255}, 24)) << "a stone of the wall: " << stone;

  battle->onEvent_ManualSwitchToAttackPhase();
  for (int i = 0; i < 100 && !environment->attackPhase; ++i) kri_test::pumpFrames(1, kFrame);
  ASSERT_TRUE(environment->attackPhase);
  ASSERT_NE(battle->preloadedBoss, nullptr);
  CollideEnemy* boss = battle->preloadedBoss;
  battle->bossCountdown = kFrame / 2.f;  // the boss without its show time
  kri_test::pumpFrames(1, kFrame);
  ASSERT_EQ(battle->getFightingEnemies().count(boss), 1u);
  boss->setPosition(900.f, 260.f);
  kri_test::pumpFrames(10, kFrame);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  save("battle_attack.png");
  EXPECT_EQ(battle->wall, nullptr) << "no wall in the attack phase";
  // The boss's purple body near where it stands now (its skeleton's size is the pack's business).
  const brio::Vec2 at = boss->getPosition();
  bool purple = false;
  for (int x = int(at.x) - 160; x <= int(at.x) + 60 && !purple; x += 4) {
    for (int y = int(at.y); y <= int(at.y) + 140 && !purple; y += 4) {
      const kri_test::RGBA p = kri_test::readPixel(x, y);
      purple = p.b > p.g + 60 && p.r > p.g + 30;
    }
  }
  EXPECT_TRUE(purple) << "the boss around " << at.x << "," << at.y;
  EXPECT_FALSE(kri_test::near(kri_test::readPixel(254, 413), stone, 24)) << "the wall is gone";
}

}  // namespace
