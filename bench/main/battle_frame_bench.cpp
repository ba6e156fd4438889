// One engine frame of a crowded battle over the demo pack (4 heroes, 40 enemies, 200 flying bullets, the wall, the
// collision thread live, the null renderer), against the floor: the same node tree, rebuilt as plain nodes at the
// same places, stepped by the same director frame without any battle logic (no object updates, no collisions, no
// spawning). Each iteration is 10 frames of 1/60 s from a freshly set-up field (set-up not timed), so the crowd
// stays about the same while it is measured.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_frame_cache.h"
#include "framework/audio/VerinAudio.h"
#include "framework/save/DataCoder.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleLogic.h"
#include "main/battle/BattleScene.h"
#include "main/battle/BulletDynamicInfo.h"
#include "main/battle/CollideBullet.h"
#include "main/battle/CollideEnemy.h"
#include "main/battle/ObjectCreator.h"
#include "main/data/BulletStaticInfo.h"
#include "main/data/GlobalSettings.h"
#include "main/data/RoleStaticInfo.h"
#include "main/data/RoleStoringInfo.h"
#include "main/data/StaticInfoManager.h"
#include "main/data/UserInfo.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kFramesPerIteration = 10;
constexpr int kHeroes = 4;
constexpr int kEnemies = 40;
constexpr int kBullets = 200;
constexpr int kArrowRow = 2;

void step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) brio::Director::getInstance().mainLoop(dt);
}

// The pack as the resource root, a scratch save folder, the tables and layouts loaded as the game loads them.
void loadPack() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  char scratch[] = "/tmp/kri-bench-battle-XXXXXX";
  if (mkdtemp(scratch) == nullptr) std::abort();
  brio::FileUtils& files = brio::FileUtils::getInstance();
  files.setWritablePath(std::string(scratch) + "/");
  DataCoder::getInstance()->reloadUserData();
  files.setDefaultResourceRootPath(KRI_DEMOPACK_ROOT "/");
  files.setSearchPaths({"res", "res/lang_res"});
  StaticInfoManager::getInstance()->setCollideShapeMaker(
      [](const VerinValueMap& map) { return ObjectCreator::createCollideShape(map); });
  UserInfo::getInstance()->reloadEditorJsonMapGroup();
  StaticInfoManager::getInstance()->reloadAllStaticInfos();
  for (const char* sheet : {"img/kri_battle_signs.plist", "img/kri_numbers.plist", "img/kri_battle_fx.plist"}) {
    brio::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
  }
  brio::setLogLevel(brio::LogLevel::Error);
  GlobalSettings::GS_SCREEN_WIDTH = 1280.f;
  GlobalSettings::GS_SCREEN_HEIGHT = 640.f;
}

struct Field {
  BattleScene* battle = nullptr;
  std::vector<std::shared_ptr<RoleStoringInfo>> team;  // the player's records, kept as the role package does
};

// A battle of stage 1 in its defence phase, no timed spawning, and the crowd on the field.
Field crowdedBattle() {
  brio::Director::resetForTests();
  brio::randomEngine().seed(7);
  BattleEnvironment::getInstance()->reset();
  brio::Scene* running = brio::Scene::create();
  brio::Director::getInstance().runWithScene(running);
  step(1, 0.f);
  Field field;
  field.battle = BattleScene::create();
  running->addChild(field.battle);
  field.battle->startGame();
  step(7, 0.1f);
  BattleScene& battle = *field.battle;
  battle.spawningEnabled = false;
  const int heroes[kHeroes] = {2001, 2002, 2003, 2013};
  for (int slot = 1; slot <= kHeroes; ++slot) {
    auto record = RoleStoringInfo::createWithStaticInfo(&RoleStaticInfo::m_infos.at(heroes[slot - 1]), false, false);
    record->fightingPos = slot;
    field.team.push_back(record);
    battle.onEvent_AddFightingHero(record);
  }
  const int kinds[] = {6001, 6002, 6003, 6004};
  for (int k = 0; k < kEnemies; ++k) {
    CollideEnemy* enemy = battle.createOneEnemy(&kinds[k % 4]);
    if (enemy == nullptr) std::abort();
    enemy->setPosition(500.f + float(k % 10) * 70.f, 90.f + float(k / 10) * 70.f);
    enemy->hp = SmartBigNum(1000000000000LL);  // the crowd stays while it is measured
    enemy->maxHp = enemy->hp;
  }
  for (int k = 0; k < kBullets; ++k) {
    auto info = BulletDynamicInfo::create(BulletStaticInfo::getStaticInfoByID(kArrowRow));
    info->force = CollideForce_Player;
    CollideBullet* bullet = ObjectCreator::createBullet(info);
    if (bullet == nullptr) std::abort();
    bullet->setPosition(350.f + float(k % 20) * 40.f, 80.f + float(k / 20) * 45.f);
    bullet->setTargetPos(brio::Vec2(1400.f, bullet->getPositionY()));
    battle.objectLayer->addChild(bullet);
  }
  step(1, kFrame);
  return field;
}

// A plain node for each node of the tree, at its place, scale and visibility, with the same children.
brio::Node* mirror(const brio::Node* node) {
  brio::Node* copy = brio::Node::create();
  copy->setPosition(node->getPosition());
  copy->setScaleX(node->getScaleX());
  copy->setScaleY(node->getScaleY());
  copy->setContentSize(node->getContentSize());
  copy->setVisible(node->isVisible());
  for (const brio::Node* child : node->getChildren()) copy->addChild(mirror(child), child->getLocalZOrder());
  return copy;
}

void BM_BattleFrame_Crowded(benchmark::State& state) {
  loadPack();
  std::size_t enemies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Field field = crowdedBattle();
    state.ResumeTiming();
    step(kFramesPerIteration, kFrame);
    enemies += field.battle->getFightingEnemies().size();
  }
  state.counters["frames"] = benchmark::Counter(double(state.iterations() * kFramesPerIteration));
  state.counters["enemies"] = benchmark::Counter(double(enemies), benchmark::Counter::kAvgIterations);
  brio::Director::resetForTests();
  VerinAudio::destroyInstance();
}

void BM_BattleFrame_FloorSameTree(benchmark::State& state) {
  loadPack();
  for (auto _ : state) {
    state.PauseTiming();
    brio::Node* tree = mirror(crowdedBattle().battle);
    tree->retain();  // past the director's reset, which ends the battle
    brio::Director::resetForTests();
    brio::Scene* plain = brio::Scene::create();
    plain->addChild(tree);
    tree->release();
    brio::Director::getInstance().runWithScene(plain);
    step(1, 0.f);
    state.ResumeTiming();
    step(kFramesPerIteration, kFrame);
  }
  brio::Director::resetForTests();
  VerinAudio::destroyInstance();
}

BENCHMARK(BM_BattleFrame_Crowded)->Unit(benchmark::kMicrosecond)->Iterations(60);
BENCHMARK(BM_BattleFrame_FloorSameTree)->Unit(benchmark::kMicrosecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
