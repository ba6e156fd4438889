// The program's start on the demo pack: the loading stand-in fills its bar, loads the tables and the player's state
// and ends in the battle, whose first battle runs with enemies; a pack missing a table and a layer is reported and
// the run still reaches the battle.
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "PackFixture.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "framework/audio/VerinAudio.h"
#include "framework/save/DataCoder.h"
#include "framework/save/EncodeNum.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleLogic.h"
#include "main/battle/BattleScene.h"
#include "main/battle/CollideEnemy.h"
#include "main/battle/CollideObjectDieEvent.h"
#include "main/battle/InterfaceBridge.h"
#include "main/data/data.h"
#include "main/scenes/LoadingScene.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

class PackStartUpTest : public PackFixture {
 protected:
  void TearDown() override {
    VerinAudio::destroyInstance();  // it holds the scene of a music fade
    brio::Director::resetForTests();
    EXPECT_EQ(BattleScene::getInstance(), nullptr) << "the battle is gone";
    BattleLogic::setHooks(BattleLogicHooks());
    BattleLogic::flowHooks() = BattleFlowHooks();
    InterfaceBridge::setHooks(InterfaceBridgeHooks());
    CollideEnemy::setBossBarHook(nullptr);
    PackFixture::TearDown();
  }

  // The battle of the running scene, or null.
  static BattleScene* runningBattle() {
    brio::Scene* running = brio::Director::getInstance().getRunningScene();
    if (running == nullptr) return nullptr;
    return dynamic_cast<BattleScene*>(running->getChildByTag(LoadingScene::kBattleTag));
  }

  // Runs the loading scene until its bar is full and the web clock has its time (the time service on this machine
  // refuses at once, so the local clock takes over); the battle that replaced it.
  static BattleScene* startProgram() {
    brio::Director::getInstance().runWithScene(LoadingScene::createScene());
    kri_test::pumpFrames(int(LoadingScene::kFillSeconds / kri_test::kFrameSeconds) + 1);
    EXPECT_TRUE(kri_test::pumpUntil([] { return runningBattle() != nullptr; }));
    EXPECT_TRUE(GameUtils::getInstance()->isSimpleClockAvailable());
    return runningBattle();
  }

  // The pack's resources copied to a scratch root without the given files (paths under res/).
  void useCopyWithout(const std::vector<std::string>& missing) {
    namespace fs = std::filesystem;
    const fs::path root(m_copy.folder());
    fs::copy(std::string(kPackRoot) + "res", root / "res", fs::copy_options::recursive);
    for (const std::string& file : missing) ASSERT_TRUE(fs::remove(root / "res" / file)) << file;
    brio::FileUtils::getInstance().setDefaultResourceRootPath(root.string() + "/");
    brio::FileUtils::getInstance().purgeCachedEntries();
  }

 private:
  kri_test::TempDir m_copy{"kri-pack-copy"};
};

TEST_F(PackStartUpTest, AFreshInstallLoadsTheGameAndPlaysItsFirstBattleWithEnemies) {
  BattleScene* battle = startProgram();
  ASSERT_NE(battle, nullptr) << "the loading scene gave way to the battle";
  EXPECT_FALSE(StageStaticInfo::m_infos.empty());
  EXPECT_FALSE(RoleStaticInfo::m_infos.empty());
  ASSERT_NE(GameSettingStaticInfo::m_gameSettings, nullptr);

  // The first play's data, saved: the starting role deployed, the starting gold, the tutorial under way.
  UserValues& values = UserInfo::getInstance()->getUserValues();
  EXPECT_EQ(values.getMainPlayStep(), 1);
  EXPECT_EQ(values.getRolePackage().getRoles().size(), GameSettingStaticInfo::m_gameSettings->initRoles.size());
  EXPECT_EQ(battle->getFightingHeros().size(), 1u) << "the starting role in team slot 1";

  // Without its window the first-fairy plot moves the chain on: the first battle starts and enemies come in.
  kri_test::pumpFrames(5 * 60);
  const BattleEnvironment& context = *BattleEnvironment::getInstance();
  EXPECT_TRUE(context.battleRunning);
  EXPECT_FALSE(context.attackPhase);
  EXPECT_NE(battle->wall, nullptr) << "the defence phase's wall";
  EXPECT_FALSE(battle->getFightingEnemies().empty());
  EXPECT_TRUE(InterfaceBridge::getInstance()->getBattleButtonEnabled()) << "the bridge joined the battle's start";
}

TEST_F(PackStartUpTest, TheBattleButtonAndTheBossBarGoThroughTheBridge) {
  BattleScene* battle = startProgram();
  ASSERT_NE(battle, nullptr);
  kri_test::pumpFrames(60);
  InterfaceBridge& bridge = *InterfaceBridge::getInstance();
  battle->onEvent_ManualSwitchToAttackPhase();
  int seconds = 0;
  EXPECT_GT(bridge.getBattleButtonColdDuration(&seconds, nullptr), 0) << "the battle button's cool-down runs";
  EXPECT_FALSE(bridge.getBattleButtonEnabled());

  std::vector<std::pair<bool, bool>> boss;  // appeared, killed
  bridge.bindInterface_bossAppearOrDisappear(
      battle, [&boss](CollideRole*, bool appeared, bool killed) { boss.emplace_back(appeared, killed); });
  BattleEnvironment::getInstance()->attackPhase = true;
  battle->onStep_StartBattle();
  CollideEnemy* preloaded = battle->preloadedBoss;
  ASSERT_NE(preloaded, nullptr);
  battle->goOutOneBoss();
  preloaded->goDie(CollideObjectDieEvent::createFoeDieEvent(nullptr));
  EXPECT_EQ(boss, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
  EXPECT_TRUE(battle->stageEnding) << "the boss bar's kill ended the stage";
}

TEST_F(PackStartUpTest, AReturningPlayersBattleStartsUnderTheOfflineCheckWithItsHud) {
  DataCoder& coder = *DataCoder::getInstance();
  coder.saveValue(UserValues::kKeyMainPlayStep, 5);
  const int anHourAgo = int(std::time(nullptr)) - 3600;
  EncodeNum(anHourAgo).save(UserValues::kKeyLastOfflineStartTime);
  const kri_test::LogCapture log(brio::LogLevel::Info);
  BattleScene* battle = startProgram();
  ASSERT_NE(battle, nullptr);
  kri_test::pumpFrames(60);

  const InterfaceBridge& bridge = *InterfaceBridge::getInstance();
  EXPECT_TRUE(bridge.getTopUIEnabled() && bridge.getRightUIEnabled() && bridge.getSkillUIEnabled());
  EXPECT_TRUE(BattleEnvironment::getInstance()->battleRunning) << "the offline window's stand-in does not hold it";
  bool toldOfTheReward = false;
  for (const std::string& line : log.lines()) toldOfTheReward |= line.find("no offline reward window") != line.npos;
  EXPECT_TRUE(toldOfTheReward) << ::testing::PrintToString(log.lines());
  EXPECT_GT(UserInfo::getInstance()->getUserValues().getLastOfflineStartTime(), anHourAgo) << "renewed";
}

TEST_F(PackStartUpTest, AMissingTableAndLayerAreReportedAndTheRunReachesTheBattle) {
  useCopyWithout({"table/table_kri_stage.json", "editor/set_2.aet"});
  const kri_test::LogCapture log(brio::LogLevel::Warn);
  BattleScene* battle = startProgram();
  ASSERT_NE(battle, nullptr);
  const auto logged = [&log](const std::string& what) {
    for (const std::string& line : log.lines()) {
      if (line.find(what) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(logged("table_kri_stage")) << ::testing::PrintToString(log.lines());
  EXPECT_TRUE(logged("set_2")) << ::testing::PrintToString(log.lines());
  EXPECT_TRUE(StageStaticInfo::m_infos.empty());
  EXPECT_FALSE(RoleStaticInfo::m_infos.empty()) << "the other tables still load";

  kri_test::pumpFrames(2 * 60);
  EXPECT_TRUE(battle->getFightingEnemies().empty()) << "no stage, no enemies";
  EXPECT_EQ(brio::Director::getInstance().getRunningScene()->getChildByTag(LoadingScene::kBattleTag), battle);
}

}  // namespace
