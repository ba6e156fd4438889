/*
 * Joins a battle scene to the player's data, the interface bridge, the capture queue and the
 * offline check by filling the battle's hook tables with lambdas. The work has two stages around
 * BattleScene::create(): hooks that need only the player go in first, those that hold the made
 * scene go in after it. The tables are reached through static accessors, so a later call replaces
 * the earlier battle's hooks. The lambdas keep plain pointers to the scene and the player, which
 * must outlive their use, while the capture queue and the offline check are owned by the hooks
 * that call them.
 */
#include "main/scenes/BattleServices.h"

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/render/layer.h"
#include "framework/audio/VerinAudio.h"
#include "framework/platform/EventTracker.h"
#include "main/battle/BattlePlot.h"
#include "main/battle/BattleScene.h"
#include "main/battle/CaptureConditions.h"
#include "main/battle/CaptureEnemyMaker.h"
#include "main/battle/CaptureQueue.h"
#include "main/battle/CaptureTimerFile.h"
#include "main/battle/CollideEnemy.h"
#include "main/battle/CollideFairy.h"
#include "main/battle/CollideGod.h"
#include "main/battle/InterfaceBridge.h"
#include "main/battle/ObjectCreator.h"
#include "main/battle/OfflineRewardCheck.h"
#include "main/data/GameSettingStaticInfo.h"
#include "main/data/GlobalSettings.h"
#include "main/data/RolePackage.h"
#include "main/data/SkillStaticInfo.h"
#include "main/data/UserInfo.h"
#include "main/data/UserValues.h"

namespace {

constexpr const char* kTag = "BattleServices";
constexpr int kGlobalSkill = 2;

InterfaceBridge& bridge() { return *InterfaceBridge::getInstance(); }

// The god on the object layer, or null.
CollideRole* godOf(const BattleLogic& logic) {
  if (logic.objectLayer == nullptr) return nullptr;
  for (brio::Node* child : logic.objectLayer->getChildren()) {
    // The layer holds nodes of mixed types; the cast picks out the first CollideGod and passes
    // over the rest.
    if (auto* god = dynamic_cast<CollideGod*>(child)) return god;
  }
  return nullptr;
}

// The HUD parts that battle step 3 switches on, by tutorial step.
void showHud(int tutorialStep) {
  InterfaceBridge& b = bridge();
  // Steps 3 and 4 hold parts of the HUD back: step 3 turns on the top bar and refreshes the battle
  // button, step 4 adds the right bar. Any other step, such as 0 or 5, also gets the skill bar and
  // the deploy button.
  if (tutorialStep != 3 && tutorialStep != 4) {
    b.fromInterface_onRightUIEnableChanged(true);
    b.fromInterface_onTopUIEnableChanged(true);
    b.fromInterface_onSkillUIEnableChanged(true);
    // The button calls take a pointer to a flag. Null forces no value and only asks for a refresh;
    // disableButtons below passes a pointer to false instead.
    b.fromInterface_onBattleButtonEnableChanged(nullptr);
    b.fromInterface_onDeployEnableChanged(nullptr);
    return;
  }
  b.fromInterface_onTopUIEnableChanged(true);
  if (tutorialStep == 4) b.fromInterface_onRightUIEnableChanged(true);
  b.fromInterface_onBattleButtonEnableChanged(nullptr);
}

void installBridgeHooks(BattleLogic& logic) {
  // The hooks below hold this pointer to the scene, so they can be set only once the scene exists,
  // and must be set again for a new one.
  BattleLogic* running = &logic;
  InterfaceBridgeHooks& hooks = InterfaceBridge::hooks();
  hooks.playSound = [](const std::string& name) { VerinAudio::getInstance()->playAudio(name); };
  hooks.analytics = [](const std::string& event, const std::string& text) {
    EventTracker::getInstance()->trackEvent(event, text);
  };
  hooks.battleInputEnabled = [running] { return running->battleInputEnabled; };
  hooks.killBoss = [running] { running->onEvent_KillBoss(); };
  // A row of skill type 2 is aimed at the god, any other at the fighting fairy. The result is null
  // when there is no god, or when the fairy is null or not a CollideRole.
  hooks.skillTarget = [running](const SkillStaticInfo& row) -> CollideRole* {
    if (row.skillType == kGlobalSkill) return godOf(*running);
    return dynamic_cast<CollideRole*>(running->getFightingFairy());
  };
  CollideEnemy::setBossBarHook([](CollideRole* boss, bool appear, bool byCause) {
    // The bridge takes the kill flag first, then the appear flag. An appearing boss is never
    // passed on as killed: appear = true with byCause = true gives (false, true), while appear =
    // false with byCause = true gives (true, false).
    bridge().fromInterface_bossAppearOrDisappear(!appear && byCause, appear, boss);
  });
}

void installBridgeFlowHooks(BattleFlowHooks& flow) {
  // Static because the bridge wants an address: the lambda below can point to it without a
  // capture, and the address stays valid after the call.
  static const bool kOff = false;
  // The battle hands over the general object type; an object that is not a CollideRole reaches the
  // bridge as null.
  flow.enemyDied = [](CollideObject* enemy) { bridge().checkCaptureEnemyDie(dynamic_cast<CollideRole*>(enemy)); };
  flow.refreshButtons = [] {
    bridge().fromInterface_onDeployEnableChanged(nullptr);
    bridge().fromInterface_onBattleButtonEnableChanged(nullptr);
  };
  flow.disableButtons = [] {
    bridge().fromInterface_onDeployEnableChanged(&kOff);
    bridge().fromInterface_onBattleButtonEnableChanged(&kOff);
  };
  flow.pressBattleButton = [] { bridge().toInterface_pressBattleButton(); };
  flow.attackPhaseSuccessOrFailed = [] { bridge().toInterface_onAttackPhaseSuccessOrFailed(); };
  flow.bossAppearOrDisappear = [](CollideRole* boss, bool appeared, bool killed) {
    bridge().fromInterface_bossAppearOrDisappear(killed, appeared, boss);
  };
  flow.mainMenuClosed = [] { bridge().fromInterface_onMainMenuClosed(); };
  flow.changeFairy = [](const std::shared_ptr<RoleStoringInfo>& record, CollideObject* fairy) {
    bridge().fromInterface_changeFairy(dynamic_cast<CollideFairy*>(fairy), record);
  };
}

// The tutorial plots' side of the bridge: the enable flags and the battle button's cool-down.
void installPlotBridgeHooks(BattlePlotHooks& plot) {
  plot.setCaptureInGuide = [](bool on) {
    bridge().setEnabledCaptureInGuide(on);
    bridge().fromInterface_onCaptureEnableChanged(nullptr);
  };
  plot.refreshCaptureButton = [] { bridge().fromInterface_onCaptureEnableChanged(nullptr); };
  plot.refreshBattleButton = [] { bridge().fromInterface_onBattleButtonEnableChanged(nullptr); };
  // The address is that of the lambda's own parameter, so it is valid only until this call
  // returns.
  plot.setBattleButtonEnabled = [](bool on) { bridge().fromInterface_onBattleButtonEnableChanged(&on); };
  plot.enableTopBar = [] { bridge().fromInterface_onTopUIEnableChanged(true); };
  plot.enableRightBar = [] { bridge().fromInterface_onRightUIEnableChanged(true); };
  plot.enableSkillBar = [](bool on) { bridge().fromInterface_onSkillUIEnableChanged(on); };
  plot.activateRightPanel = [](int tab) { bridge().fromInterface_onRightPanelActive(tab); };
  plot.battleButtonCdPercent = [] {
    // The bridge writes through the second pointer; the first is null because only the percentage
    // is wanted here. Starting from 0 gives a defined result even if nothing is written.
    float percent = 0.f;
    bridge().getBattleButtonColdDuration(nullptr, &percent);
    return percent;
  };
}

// The capture queue's hand-over and marks, and its pass on the capture thread.
void installCapture(BattleScene& battle, UserValues& values) {
  // Shared by the capturePass and captureHandOver hooks, which keep the queue alive after this
  // function returns, until both are replaced.
  auto queue = std::make_shared<CaptureQueue>(battle.captureMutex, battle.captureElapsed,
                                              CaptureTimerFile::defaultPath());
  // The saved timers are read before capturePass is set, so the capture thread cannot reach the
  // queue while it is still without them.
  queue->reloadCaptureTimer();
  BattleLogic* logic = &battle;
  UserValues* player = &values;
  BattleLogic::hooks().capturePass = [queue](BattleLogic&) { queue->threadPass(); };
  BattleFlowHooks& flow = BattleLogic::flowHooks();
  flow.captureHandOver = [queue, logic, player](float dt) {
    const GameSettingStaticInfo* settings = GameSettingStaticInfo::m_gameSettings;
    // The queue does not know the battle or the player itself: it gets the limit, the present
    // number of fighting enemies, the test of a capture row and the maker of an enemy as
    // arguments. The settings row is looked up on each call, and without one the limit is 0.
    queue->updateCaptureDealRoles(
        dt, CaptureConditions::viewOf(*player), settings != nullptr ? settings->enemiesCountLimit : 0,
        [logic] { return int(logic->getFightingEnemies().size()); },
        [player](const CaptureStaticInfo& row) { return CaptureConditions::holds(row, *player); },
        [logic](int roleId) { CaptureEnemyMaker::createOneCaptureEnemy(*logic, roleId, true); });
  };
  flow.sendCapture = [](CollideEnemy* enemy) {
    // The hook reports true whatever the check decides, as the check's own outcome is not passed
    // back.
    CaptureEnemyMaker::checkToSendCapture(enemy);
    return true;
  };
}

// The offline check at step 4, each minute and after a return to the foreground. Its window is not built: it
// closes as it opens.
void installOfflineCheck(BattleScene& battle, UserValues& values) {
  BattleLogic* logic = &battle;
  // The window hook must reach the check, but the check is built from these hooks and does not
  // exist yet. The hook therefore shares this holder, which is filled once the check is made. The
  // pointer inside is weak because a strong one would make the check own itself through its own
  // hook and never be freed.
  auto self = std::make_shared<std::weak_ptr<OfflineRewardCheck>>();
  OfflineRewardHooks hooks;
  hooks.goNextStep = [logic] { logic->step.goNextStep(); };
  hooks.showWindow = [self](int seconds) {
    brio::logInfo(kTag, "no offline reward window yet: %d s of offline reward not shown", seconds);
    // Reporting the window as hidden from inside the show call lets the check carry on without a
    // player's tap.
    if (const std::shared_ptr<OfflineRewardCheck> check = self->lock()) check->onUIHide_OfflineReward();
  };
  // Kept alive by the three flow hooks below, each holding a share.
  auto owned = std::make_shared<OfflineRewardCheck>(&values, hooks);
  *self = owned;
  BattleFlowHooks& flow = BattleLogic::flowHooks();
  flow.checkOfflineReward = [owned](BattleLogic&) { owned->onStep_CheckOfflineReward(); };
  flow.everyMinuteSave = [owned](float dt) {
    owned->minuteSaveEnabled = true;  // the battle calls it once its first start has set its own flag
    owned->updateCheckEveryMinSave(dt);
  };
  flow.foregroundOfflineCheck = [owned] { owned->updateToShowOfflineFromForegound(); };
}

}  // namespace

void BattleServices::firstPlayInit(UserInfo& user) {
  const GameSettingStaticInfo* settings = GameSettingStaticInfo::m_gameSettings;
  if (settings == nullptr) {
    brio::log(brio::LogLevel::Warn, kTag, "no game settings: the first play gets no roles, items or currencies");
    return;
  }
  UserValues& values = user.getUserValues();
  RolePackage& roles = values.getRolePackage();
  for (const int id : settings->initRoles) {
    // A role that cannot be added is logged and passed over: it is neither counted nor tracked,
    // and the remaining roles still get their turn.
    if (!roles.addOriginalRole(id)) {
      brio::log(brio::LogLevel::Warn, kTag, "first-play role %d has no role row", id);
      continue;
    }
    // Counted before the event is sent, so the event carries the total with this role included.
    values.addOperRoleCounts();
    EventTracker::getInstance()->trackEvent("RoleAmount", std::to_string(values.getOperRoleCounts()));
  }
  for (const auto& [id, count] : settings->initItems) values.addItemToBag(id, count);
  values.gainGolds(settings->initGold);
  values.gainDiamonds(settings->initDiamond);
  roles.setMaxRolesCount(settings->initRoleLibsNum);
  GlobalSettings::recordFirstBigVersion();
}

void BattleServices::installBeforeScene(UserInfo& user) {
  UserInfo* player = &user;
  BattleLogicHooks& hooks = BattleLogic::hooks();
  hooks.mainPlayStep = [player] { return player->getUserValues().getMainPlayStep(); };
  hooks.setMainPlayStep = [player](int step) { player->getUserValues().setMainPlayStep(step); };
  hooks.firstPlayInit = [player] { firstPlayInit(*player); };
  hooks.enterField = [](BattleLogic& logic) {
    // createGod() may give null, in which case the field starts without a god. The object layer
    // must exist by the time this hook is called.
    if (CollideGod* god = ObjectCreator::createGod()) logic.objectLayer->addChild(god);
  };
  hooks.showHud = showHud;
  // The bridge is reset to this player's values before the flow and plot hooks that call it are
  // installed.
  bridge().reset(&user.getUserValues());
  installBridgeFlowHooks(BattleLogic::flowHooks());
  installPlotBridgeHooks(BattlePlot::plotHooks());
}

void BattleServices::installIntoScene(BattleScene& battle, UserInfo& user) {
  installBridgeHooks(battle);
  installCapture(battle, user.getUserValues());
  installOfflineCheck(battle, user.getUserValues());
}

BattleScene* BattleServices::createBattleScene() {
  UserInfo& user = *UserInfo::getInstance();
  // Comes before create() so that the tutorial step, the first play and the HUD hooks are in place
  // before the scene exists. If create() then fails, these hooks stay installed.
  installBeforeScene(user);
  BattleScene* battle = BattleScene::create();
  if (battle == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "the battle scene could not be made");
    return nullptr;
  }
  installIntoScene(*battle, user);
  return battle;
}
