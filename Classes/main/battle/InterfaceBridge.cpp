/*
 * Passes messages between the battle and its interface through one shared object. The
 * fromInterface_ methods dispatch a named event, with their arguments packed into a payload; the
 * matching bindInterface_ method unpacks it for a callback, so the two must agree on the payload's
 * type. The toInterface_ methods carry out requests: cooldowns, manual skills, captures, finished
 * level-ups and mixes. reset() comes first in a battle, since it stores the environment, the
 * dispatcher and the user values and sets the cached states against which changes are measured.
 * Cooldowns are kept as named timers in GameUtils, not here.
 */
#include "main/battle/InterfaceBridge.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_custom.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/CollideFairy.h"
#include "main/battle/CollideObjectDieEvent.h"
#include "main/battle/GlobalSkillStatus.h"
#include "main/battle/ObjectCreator.h"
#include "main/battle/SkillDynamicInfo.h"
#include "main/battle/SkillManager.h"
#include "main/data/GlobalSettings.h"
#include "main/data/RolePackage.h"
#include "main/data/RoleStoringInfo.h"
#include "main/data/SkillStaticInfo.h"
#include "main/data/StageStaticInfo.h"
#include "main/data/UserValues.h"

namespace {

constexpr int kGlobalSkill = 2;
constexpr int kCheaperLevelUps = 8101;
constexpr int kCheapLevelUps = 8100;
constexpr float kMillis = 1000.f;

// Rounds instead of truncating, so a float error does not cost a millisecond: (1 - 0.8) * 30 falls
// just short of 6 and still gives 6000.
long long roundedMillis(float seconds) { return std::llround(static_cast<double>(seconds) * kMillis); }

// With 2500 ms left of a length of 10, s is 2.5, the seconds are 2 and the percentage is 25.
// Seconds are cut off, so the last 999 ms read as 0. A negative time counts as 0, a length of 0
// gives 0 percent, and either output may be null.
void coldDuration(long long ms, float length, int* secondsOut, float* percentOut) {
  const float s = std::max(static_cast<float>(ms) / kMillis, 0.f);
  if (secondsOut != nullptr) *secondsOut = static_cast<int>(s);
  if (percentOut != nullptr) *percentOut = length > 0.f ? s / length * 100.f : 0.f;
}

void playSound(const char* name) {
  if (InterfaceBridge::hooks().playSound) InterfaceBridge::hooks().playSound(name);
}

}  // namespace

InterfaceBridge* InterfaceBridge::getInstance() {
  static InterfaceBridge bridge;
  return &bridge;
}

// Returns the installed set itself, so a single hook can also be replaced through it. A hook may
// be empty, which is why the code here tests each one before calling it.
InterfaceBridgeHooks& InterfaceBridge::hooks() {
  static InterfaceBridgeHooks installed;
  return installed;
}

void InterfaceBridge::setHooks(const InterfaceBridgeHooks& hooks) { InterfaceBridge::hooks() = hooks; }

// No event goes out here: the flags drop to false and the button states are loaded silently, so
// listeners hear only of changes after the reset. values may be null; the buttons then read as
// disabled.
void InterfaceBridge::reset(UserValues* values) {
  environment = BattleEnvironment::getInstance();
  eventDispatcher = environment->eventDispatcher;
  userValues = values;
  captureInGuide = true;
  deployEnabled = captureEnabled = battleButtonEnabled = false;
  topUIEnabled = skillUIEnabled = rightUIEnabled = false;
  for (int k = 0; k <= 2; ++k) skillButtonEnabled[k] = getSkillButtonEnabled(k);
  for (int k = 1; k <= 4; ++k) rightButtonEnabled[k] = getRightButtonEnabled(k);
  for (int k = 1; k <= 3; ++k) shopButtonEnabled[k] = getShopButtonEnabled(k);
}

bool InterfaceBridge::getSkillButtonEnabled(int index) const {
  return userValues != nullptr && userValues->getSkillButtonEnabled(index);
}
bool InterfaceBridge::getRightButtonEnabled(int index) const {
  return userValues != nullptr && userValues->getRightButtonEnabled(index);
}
bool InterfaceBridge::getShopButtonEnabled(int index) const {
  return userValues != nullptr && userValues->getShopButtonEnabled(index);
}
// Without user values the answer is a plain false, not the negation of a missing state, so no
// guide is reported. The two first-time queries below work the same way.
bool InterfaceBridge::getIsPropsUnlockGuideState() const {
  return userValues != nullptr && !userValues->isPropsUnlockGuide();
}
bool InterfaceBridge::isFirstCapture() const { return userValues != nullptr && !userValues->isNotFirstCapture(); }
bool InterfaceBridge::isFirstMix() const { return userValues != nullptr && !userValues->isNotFirstMix(); }

bool InterfaceBridge::refreshDeployEnabled() const {
  const auto added = userValues != nullptr ? userValues->getRolePackage().getEverOwned().size() : 0;
  return added >= static_cast<std::size_t>(kDeployRolesNeeded) && !environment->attackPhase;
}

bool InterfaceBridge::refreshCaptureEnabled() const { return environment->captureEnemyCount >= 1 && captureInGuide; }

bool InterfaceBridge::refreshBattleButtonEnabled() const {
  // An unset hook counts as input allowed.
  const bool input = !hooks().battleInputEnabled || hooks().battleInputEnabled();
  return !environment->attackPhase && input;
}

void InterfaceBridge::checkCaptureEnemyDie(CollideRole* role) {
  // Deaths of other roles are dropped here; only the one held by toInterface_startCaptureEnemy()
  // is reported.
  if (role != nullptr && role == capturedRole.get()) fromInterface_captureEnemyDie(role);
}

// Several payloads are locals of the calling method, so a listener must copy what it needs before
// it returns and not keep the pointer.
void InterfaceBridge::send(const char* event, void* payload) const {
  if (eventDispatcher != nullptr) eventDispatcher->dispatchCustomEvent(event, payload);
}

brio::EventListenerCustom* InterfaceBridge::bind(brio::Node* node, const char* event,
                                                 std::function<void(void*)> handler) const {
  auto* listener = brio::EventListenerCustom::create(
      event, [handler = std::move(handler)](brio::EventCustom* custom) { handler(custom->getUserData()); });
  // Asks BattleEnvironment for the dispatcher instead of using the member, so binding does not
  // depend on an earlier reset().
  BattleEnvironment::getInstance()->eventDispatcher->addEventListenerWithSceneGraphPriority(listener, node);
  return listener;
}

void InterfaceBridge::setFlag(bool& flag, bool value, const char* event) {
  if (flag == value) return;
  // Stored before sending, so a listener that reads the bridge gets the new state. The payload is
  // the address of the member itself, not of a copy: a nested change shows through it.
  flag = value;
  send(event, &flag);
}

void InterfaceBridge::setButton(bool& cached, bool value, int index, const char* event) {
  if (cached == value) return;
  cached = value;
  ButtonEnable payload{static_cast<std::uint8_t>(value), index};
  send(event, &payload);
}

void InterfaceBridge::fromInterface_ChallageSuccess() { send(kEventChallageSuccess, nullptr); }
void InterfaceBridge::fromInterface_onMainMenuClosed() { send(kEventMainMenuClosed, nullptr); }

void InterfaceBridge::fromInterface_changeFairy(CollideFairy* fairy, const std::shared_ptr<RoleStoringInfo>& record) {
  ChangeFairy payload{fairy, record};
  send(kEventChangeFairy, &payload);
}

void InterfaceBridge::fromInterface_captureEnemyDie(CollideRole* role) { send(kEventCaptureEnemyDie, role); }

void InterfaceBridge::fromInterface_bossAppearOrDisappear(bool killed, bool appeared, CollideRole* role) {
  BossAppear payload{static_cast<std::uint8_t>(killed), static_cast<std::uint8_t>(appeared), role};
  send(kEventBossAppearOrDisappear, &payload);
  if (killed && hooks().killBoss) hooks().killBoss();
}

void InterfaceBridge::fromInterface_onSkillCaptureStart(brio::Sprite* icon, CollideRole* role) {
  SkillCaptureStart payload{icon, role};
  send(kEventSkillCaptureStart, &payload);
}

// A null value asks for the state to be worked out from the battle; a pointer forces the given
// state, whatever the rule says. The next two methods do the same.
void InterfaceBridge::fromInterface_onDeployEnableChanged(const bool* value) {
  setFlag(deployEnabled, value != nullptr ? *value : refreshDeployEnabled(), kEventDeployEnable);
}
void InterfaceBridge::fromInterface_onCaptureEnableChanged(const bool* value) {
  setFlag(captureEnabled, value != nullptr ? *value : refreshCaptureEnabled(), kEventCaptureEnable);
}
void InterfaceBridge::fromInterface_onBattleButtonEnableChanged(const bool* value) {
  setFlag(battleButtonEnabled, value != nullptr ? *value : refreshBattleButtonEnabled(), kEventBattleButtonEnable);
}

void InterfaceBridge::fromInterface_onTopUIEnableChanged(bool enabled) {
  // The same test as in setFlag(), made earlier so that the positions are refreshed only on a real
  // change to enabled, and before listeners hear of it.
  if (topUIEnabled == enabled) return;
  if (enabled) GlobalSettings::refreshGoldDiamondDefensePos();
  setFlag(topUIEnabled, enabled, kEventTopUIEnable);
}
void InterfaceBridge::fromInterface_onSkillUIEnableChanged(bool enabled) {
  setFlag(skillUIEnabled, enabled, kEventSkillUIEnable);
}
void InterfaceBridge::fromInterface_onRightUIEnableChanged(bool enabled) {
  setFlag(rightUIEnabled, enabled, kEventRightUIEnable);
}

void InterfaceBridge::fromInterface_onSkillButtonEnableChanged(int index) {
  // An index outside the cached range is ignored. The caller passes no value: the state is read
  // from the user values, and an event follows only if it differs from the cached one.
  if (index < 0 || index > 2) return;
  setButton(skillButtonEnabled[index], getSkillButtonEnabled(index), index, kEventSkillButtonEnable);
}
void InterfaceBridge::fromInterface_onRightButtonEnableChanged(int index) {
  if (index < 1 || index > 4) return;
  setButton(rightButtonEnabled[index], getRightButtonEnabled(index), index, kEventRightButtonEnable);
}
void InterfaceBridge::fromInterface_onShopButtonEnableChanged(int index) {
  if (index < 1 || index > 3) return;
  setButton(shopButtonEnabled[index], getShopButtonEnabled(index), index, kEventShopButtonEnable);
}

void InterfaceBridge::fromInterface_onRightPanelActive(int tab) {
  std::int32_t payload = tab;
  send(kEventRightPanelActive, &payload);
}

void InterfaceBridge::fromInterface_onSkillCDStarted(const SkillStaticInfo* row) {
  send(kEventSkillCDStarted, const_cast<SkillStaticInfo*>(row));  // NOLINT: the payload pointer is untyped
}

void InterfaceBridge::fromInterface_onGlobalStatusOccur(const std::shared_ptr<GlobalSkillStatus>& status) {
  // The payload is the address of this shared pointer, not of the status; a listener that keeps
  // the status has to copy the shared pointer.
  std::shared_ptr<GlobalSkillStatus> payload = status;
  send(kEventGlobalStatusOccur, &payload);
}

void InterfaceBridge::fromInterface_onItemCurrencyResult(bool isDiamond, SmartBigNum* amount) {
  ItemCurrency payload{static_cast<std::uint8_t>(isDiamond), amount};
  send(kEventItemCurrencyResult, &payload);
}

brio::EventListenerCustom* InterfaceBridge::bindInterface_ChallageSuccess(brio::Node* node, const Callback& callback) {
  return bind(node, kEventChallageSuccess, [callback](void*) { callback(); });
}
brio::EventListenerCustom* InterfaceBridge::bindInterface_onMainMenuClosed(brio::Node* node, const Callback& callback) {
  return bind(node, kEventMainMenuClosed, [callback](void*) { callback(); });
}
brio::EventListenerCustom* InterfaceBridge::bindInterface_changeFairy(
    brio::Node* node, const std::function<void(const std::shared_ptr<RoleStoringInfo>&, CollideFairy*)>& callback) {
  return bind(node, kEventChangeFairy, [callback](void* data) {
    const auto* payload = static_cast<ChangeFairy*>(data);
    callback(payload->record, payload->fairy);
  });
}
brio::EventListenerCustom* InterfaceBridge::bindInterface_captureEnemyDie(brio::Node* node,
                                                                          const RoleCallback& callback) {
  return bind(node, kEventCaptureEnemyDie, [callback](void* data) { callback(static_cast<CollideRole*>(data)); });
}
brio::EventListenerCustom* InterfaceBridge::bindInterface_bossAppearOrDisappear(
    brio::Node* node, const std::function<void(CollideRole*, bool, bool)>& callback) {
  return bind(node, kEventBossAppearOrDisappear, [callback](void* data) {
    const auto* payload = static_cast<BossAppear*>(data);
    // The order differs from the sender's: the callback gets role, appeared, killed, while the
    // sending method takes killed, appeared, role. Both flags are bools, so the compiler does not
    // catch a swap.
    callback(payload->role, payload->appeared != 0, payload->killed != 0);
  });
}
brio::EventListenerCustom* InterfaceBridge::bindInterface_onSkillCaptureStart(
    brio::Node* node, const std::function<void(CollideRole*, brio::Sprite*)>& callback) {
  return bind(node, kEventSkillCaptureStart, [callback](void* data) {
    const auto* payload = static_cast<SkillCaptureStart*>(data);
    callback(payload->role, payload->icon);
  });
}
brio::EventListenerCustom* InterfaceBridge::bindInterface_onFlagChanged(brio::Node* node, const char* event,
                                                                        const FlagCallback& callback) {
  // Fits the events sent through setFlag(), whose payload is a bool; with another event name the
  // cast would misread the payload.
  return bind(node, event, [callback](void* data) { callback(*static_cast<bool*>(data)); });
}
brio::EventListenerCustom* InterfaceBridge::bindInterface_onButtonEnableChanged(brio::Node* node, const char* event,
                                                                                const IndexCallback& callback) {
  return bind(node, event, [callback](void* data) {
    const auto* payload = static_cast<ButtonEnable*>(data);
    callback(payload->index, payload->enabled != 0);
  });
}
brio::EventListenerCustom* InterfaceBridge::bindInterface_onRightPanelActive(brio::Node* node,
                                                                             const std::function<void(int)>& callback) {
  return bind(node, kEventRightPanelActive, [callback](void* data) { callback(*static_cast<std::int32_t*>(data)); });
}
brio::EventListenerCustom* InterfaceBridge::bindInterface_onSkillCDStarted(
    brio::Node* node, const std::function<void(const SkillStaticInfo*)>& callback) {
  return bind(node, kEventSkillCDStarted,
              [callback](void* data) { callback(static_cast<const SkillStaticInfo*>(data)); });
}
brio::EventListenerCustom* InterfaceBridge::bindInterface_onGlobalStatusOccur(
    brio::Node* node, const std::function<void(const std::shared_ptr<GlobalSkillStatus>&)>& callback) {
  return bind(node, kEventGlobalStatusOccur,
              [callback](void* data) { callback(*static_cast<std::shared_ptr<GlobalSkillStatus>*>(data)); });
}
brio::EventListenerCustom* InterfaceBridge::bindInterface_onItemCurrencyResult(
    brio::Node* node, const std::function<void(SmartBigNum*, bool)>& callback) {
  return bind(node, kEventItemCurrencyResult, [callback](void* data) {
    const auto* payload = static_cast<ItemCurrency*>(data);
    callback(payload->amount, payload->isDiamond != 0);
  });
}

// Returns a reference to timerKey, which the next call overwrites, so use or copy the name before
// asking for another row's. Rows of one group share a timer.
const std::string& InterfaceBridge::skillTimerName(const SkillStaticInfo& row) {
  timerKey = kSkillTimerPrefix + std::to_string(row.groupId);
  return timerKey;
}

float InterfaceBridge::battleButtonLength() const {
  const StageStaticInfo* stage = environment != nullptr ? environment->currentStage : nullptr;
  return stage != nullptr ? stage->changeTime : static_cast<float>(kDefaultBattleButtonSeconds);
}

void InterfaceBridge::toInterface_useManualSkill(const SkillStaticInfo* row) {
  if (row == nullptr) return;
  // The capture kind starts no cooldown in this method, and with a full package it ends at the tip
  // without looking for a target. userValues must be set by now.
  if (row->specialKind == kCaptureSkillKind) {
    const RolePackage& package = userValues->getRolePackage();
    if (package.getRolesCount() == package.getMaxRolesCount()) {
      if (hooks().showTips) hooks().showTips(kCaptureTipsText);
      return;
    }
  } else {
    // Started before a target is looked for, so the cooldown runs even when the hook finds none.
    toInterface_startManualSkillCD(row);
  }
  CollideRole* target = hooks().skillTarget ? hooks().skillTarget(*row) : nullptr;
  if (target != nullptr && target->getSkillManager()) {
    if (std::shared_ptr<SkillBase> skill = ObjectCreator::createSkill(SkillDynamicInfo::create(row))) {
      // Added before the trigger, which is given only the group id and not the skill itself.
      target->getSkillManager()->addSkillStatus(skill);
      target->getSkillManager()->triggerManual(row->groupId);
    }
  }
  if (row->groupId == 103) playSound("sound_skill_em1_3");
  if (row->groupId == 106) playSound("sound_skill_em2_2");
}

void InterfaceBridge::toInterface_startManualSkillCD(const SkillStaticInfo* row) {
  if (row == nullptr || row->skillType == kGlobalSkill) return;
  GameUtils* utils = GameUtils::getInstance();
  // Whole seconds go in, so a cd of 7.5 starts the timer at 7.
  utils->startSimpleAntiClockTimerWithSeconds(skillTimerName(*row), static_cast<int>(row->cd), true);
  const float factor = environment->manualSkillCdFactor;
  // The timer starts at full length and is then shortened: cd 30 with factor 0.8 loses 6000 ms and
  // leaves 24 s. timerKey still holds this row's name from the call above.
  if (factor != 1.f) utils->cutSimpleAntiClockTimerLeftDuration(timerKey, roundedMillis((1.f - factor) * row->cd));
  // Sent last, so that a listener which reads the time left gets the shortened one.
  fromInterface_onSkillCDStarted(row);
}

void InterfaceBridge::toInterface_cutManualSkillCD(const SkillStaticInfo* row, int seconds) {
  if (row == nullptr || row->skillType == kGlobalSkill) return;
  // 1000LL makes the product a long long, so a large number of seconds does not overflow an int.
  GameUtils::getInstance()->cutSimpleAntiClockTimerLeftDuration(skillTimerName(*row), seconds * 1000LL);
}

void InterfaceBridge::toInterface_pressBattleButton() {
  GameUtils::getInstance()->startSimpleAntiClockTimerWithSeconds(kBattleButtonTimer,
                                                                 static_cast<int>(battleButtonLength()), true);
}

void InterfaceBridge::toInterface_onAttackPhaseSuccessOrFailed() { toInterface_pressBattleButton(); }

void InterfaceBridge::toInterface_cutBattleButtonCD(int seconds) {
  GameUtils::getInstance()->cutSimpleAntiClockTimerLeftDuration(kBattleButtonTimer, seconds * 1000LL);
}

void InterfaceBridge::toInterface_StartShopTimeCD(const std::string& name, int seconds) {
  GameUtils::getInstance()->startSimpleAntiClockTimerWithSeconds(name, seconds, true);
}

long long InterfaceBridge::getShopTimeCD(const std::string& name, int* secondsOut) const {
  const long long ms = GameUtils::getInstance()->getSimpleAntiClockTime(name);
  coldDuration(ms, 0.f, secondsOut, nullptr);
  return ms;
}

long long InterfaceBridge::getSkillLeftColdDuration(const SkillStaticInfo* row, int* secondsOut, float* percentOut) {
  const long long ms = row != nullptr ? GameUtils::getInstance()->getSimpleAntiClockTime(skillTimerName(*row)) : 0;
  // The percentage is of the full cd even when the timer was shortened: with factor 0.8 and cd 30
  // it begins at 80, not 100. A null row reads as finished, with 0 ms, 0 seconds and 0 percent.
  coldDuration(ms, row != nullptr ? row->cd : 0.f, secondsOut, percentOut);
  return ms;
}

long long InterfaceBridge::getBattleButtonColdDuration(int* secondsOut, float* percentOut) const {
  const long long ms = GameUtils::getInstance()->getSimpleAntiClockTime(kBattleButtonTimer);
  coldDuration(ms, battleButtonLength(), secondsOut, percentOut);
  return ms;
}

void InterfaceBridge::toInterface_startCaptureEnemy(CollideRole* role) {
  // The reference keeps the role in memory until the capture ends, even if it leaves the battle
  // meanwhile. A new capture replaces the one before.
  capturedRole = brio::RefPtr<CollideRole>(role);
}

void InterfaceBridge::toInterface_endCaptureEnemy(bool success) {
  if (!capturedRole) return;
  // Held here until the end: the system death below sends "-IB-CED" back in, and listeners may release it.
  const brio::RefPtr<CollideRole> role = capturedRole;
  // Happens on either outcome, so an enemy that gets away does not keep the flag.
  if (role->canBeCaptured) role->noDamage = false;
  if (success) {
    const RoleStaticInfo* row = role->roleInfo;
    if (hooks().analytics) hooks().analytics("Capture", std::to_string(row != nullptr ? row->id : 0));
    // A role that died meanwhile is not killed a second time, but it still counts as captured and
    // goes into the package.
    if (role->alive) {
      if (hooks().playCatchEffect) hooks().playCatchEffect(*role);
      role->goDie(CollideObjectDieEvent::createSystemDieEvent());
    }
    if (row != nullptr && userValues != nullptr) {
      // A new record of its own: summoned enemies share theirs, and an owned role must not be rewritten.
      auto record = RoleStoringInfo::createWithStaticInfo(const_cast<RoleStaticInfo*>(row), true, false);  // NOLINT
      if (role->storingInfo) {
        record->skills.clear();
        for (const int id : role->storingInfo->skills) {
          if (const SkillStaticInfo* skill = SkillStaticInfo::getStaticInfoByID(id)) record->skills.push_back(skill);
        }
      }
      userValues->getRolePackage().addRole(record);
      if (hooks().showCaptureCard) hooks().showCaptureCard(record);
    }
  }
  // Cleared last: checkCaptureEnemyDie() compares with this pointer, so clearing it before goDie()
  // would keep the death event from going out.
  capturedRole.reset();
}

void InterfaceBridge::toInterface_fairyLevelUpFinished(const std::shared_ptr<RoleStoringInfo>& record) {
  playSound("sound_role_rankup");
  RolePackage& package = userValues->getRolePackage();
  package.saveFairy(record);
  CollideObject* fairy = environment->getFightingFairy();
  // The animation and the new attributes apply only when this very record is the fighting one;
  // another fairy is just saved.
  if (record == package.getFightingFairy() && fairy != nullptr && fairy->asRole() != nullptr) {
    fairy->asRole()->doActionLevelUp();
    fairy->asRole()->updateAttribute(false);
  }
}

void InterfaceBridge::toInterface_heroLevelUpFinished(const std::shared_ptr<RoleStoringInfo>& record) {
  playSound("sound_role_rankup");
  userValues->getRolePackage().saveRole(record);
  // Position 0 means the hero is not fighting, and then the record is only saved.
  CollideObject* hero = record->fightingPos != 0 ? environment->getHeroByPos(record->fightingPos) : nullptr;
  if (hero != nullptr && hero->asRole() != nullptr) {
    hero->asRole()->doActionLevelUp();
    hero->asRole()->updateAttribute(false);
  }
}

void InterfaceBridge::toInterface_mixFinished(const std::shared_ptr<RoleStoringInfo>& a,
                                              const std::shared_ptr<RoleStoringInfo>& b,
                                              const std::shared_ptr<RoleStoringInfo>& result) {
  RolePackage& package = userValues->getRolePackage();
  const auto held = [&package](const std::shared_ptr<RoleStoringInfo>& r) {
    // The uuid has to lead to the very same object: another record with an equal uuid does not
    // count as held. count() comes first because at() throws on a missing key.
    return r && package.getRoles().count(r->uuid) != 0 && package.getRoles().at(r->uuid) == r;
  };
  // The checks come before the first change, so a refused mix leaves the package untouched. Equal
  // a and b are refused because one role would pay for two, and a result already held because it
  // would be added twice.
  if (!held(a) || !held(b) || a == b || !result || held(result)) return;
  package.removeRole(a);
  package.removeRole(b);
  package.addRole(result);
}

void InterfaceBridge::getLvUpRateAbout(const SkillStaticInfo*& rowOut, float* rateOut) const {
  int id = 0;
  // With both items owned, the row 8101 wins. The stock is looked up under the negated row id.
  if (userValues != nullptr && userValues->getItemNumById(-kCheaperLevelUps) > 0) id = kCheaperLevelUps;
  else if (userValues != nullptr && userValues->getItemNumById(-kCheapLevelUps) > 0) id = kCheapLevelUps;
  if (id == 0) {
    *rateOut = 1.f;
    // rowOut is left as it was, so the caller has to give it a value beforehand.
    return;
  }
  // A gift value of 0.3 gives a rate of 0.7, and one of 1.2 is held at 0. If the row is not found,
  // rowOut becomes null and the rate is 1.
  rowOut = SkillStaticInfo::getStaticInfoByID(id);
  *rateOut = rowOut != nullptr ? std::max(0.f, 1.f - rowOut->itemGiftValue2) : 1.f;
}
