// The hub through which the battle and its interface talk without knowing each other's classes: "-IB-" events
// sent when something changed (an enable flag only when its value changes), typed binders that subscribe a node to
// one of them, and the requests the interface makes of the battle (manual skills, cool-down timers on the web
// clock, the capture game's start and end, level-ups, the level-up cost factor). What the battle cannot reach
// from here (the message dialog, sounds, the capture effect and card, analytics, the god) comes in through
// InterfaceBridgeHooks; a hook not set is skipped. Engine thread only; every event is dispatched synchronously and
// its payload lives only during the dispatch.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "main/battle/CollideRole.h"

namespace brio {
class EventDispatcher;
class EventListenerCustom;
class Node;
class Sprite;
}  // namespace brio

class BattleEnvironment;
class CollideFairy;
struct GlobalSkillStatus;
class RoleStoringInfo;
class SkillStaticInfo;
class SmartBigNum;
class UserValues;

struct InterfaceBridgeHooks {
  std::function<void(const std::string& textId)> showTips;  // one-button message dialog
  std::function<void(const std::string& name)> playSound;
  std::function<CollideRole*(const SkillStaticInfo& row)> skillTarget;  // the god or the fighting fairy
  std::function<void(CollideRole& role)> playCatchEffect;               // "fx_skill_catch" at the role
  std::function<void(const std::shared_ptr<RoleStoringInfo>& record)> showCaptureCard;
  std::function<void(const std::string& event, const std::string& text)> analytics;
  std::function<bool()> battleInputEnabled;  // the battle logic's; true when not set
  std::function<void()> killBoss;            // the battle logic's boss kill
};

class InterfaceBridge {
 public:
  static constexpr const char* kEventChallageSuccess = "-IB-CLS";
  static constexpr const char* kEventMainMenuClosed = "-IB-MMC";
  static constexpr const char* kEventChangeFairy = "-IB-CF";
  static constexpr const char* kEventCaptureEnemyDie = "-IB-CED";
  static constexpr const char* kEventBossAppearOrDisappear = "-IB-BAD";
  static constexpr const char* kEventSkillCaptureStart = "-IB-SCS";
  static constexpr const char* kEventTopUIEnable = "-IB-TUE";
  static constexpr const char* kEventSkillUIEnable = "-IB-BUE";
  static constexpr const char* kEventRightUIEnable = "-IB-RUE";
  static constexpr const char* kEventDeployEnable = "-IB-DEC";
  static constexpr const char* kEventCaptureEnable = "-IB-CEC";
  static constexpr const char* kEventBattleButtonEnable = "-IB-BEC";
  static constexpr const char* kEventSkillButtonEnable = "-IB-SBEC";
  static constexpr const char* kEventRightButtonEnable = "-IB-RBEC";
  static constexpr const char* kEventShopButtonEnable = "-IB-SPBC";
  static constexpr const char* kEventRightPanelActive = "-IB-RPA";
  static constexpr const char* kEventSkillCDStarted = "-IB-SDS";
  static constexpr const char* kEventGlobalStatusOccur = "-IB-GSO";
  static constexpr const char* kEventItemCurrencyResult = "-IB-ICR";
  static constexpr const char* kBattleButtonTimer = "-BBCD";
  static constexpr const char* kSkillTimerPrefix = "S-";
  static constexpr const char* kCaptureTipsText = "capture_tips_1000";
  static constexpr int kCaptureSkillKind = 19;
  static constexpr int kDeployRolesNeeded = 5;
  static constexpr int kDefaultBattleButtonSeconds = 120;

  // Payloads, in the events' field order.
  struct ChangeFairy {
    CollideFairy* fairy;
    std::shared_ptr<RoleStoringInfo> record;
  };
  struct BossAppear {
    std::uint8_t killed;
    std::uint8_t appeared;
    CollideRole* role;
  };
  struct SkillCaptureStart {
    brio::Sprite* icon;
    CollideRole* role;
  };
  struct ButtonEnable {
    std::uint8_t enabled;
    std::int32_t index;
  };
  struct ItemCurrency {
    std::uint8_t isDiamond;
    SmartBigNum* amount;
  };

  static InterfaceBridge* getInstance();
  static void setHooks(const InterfaceBridgeHooks& hooks);
  static InterfaceBridgeHooks& hooks();

  // Battle step 1: caches the context and the player values; capture allowed by the tutorial, the six flags
  // false, the button caches at the saved unlocks.
  void reset(UserValues* values);
  void setEnabledCaptureInGuide(bool enabled) { captureInGuide = enabled; }

  bool getDeployEnabled() const { return deployEnabled; }
  bool getCaptureEnabled() const { return captureEnabled; }
  bool getBattleButtonEnabled() const { return battleButtonEnabled; }
  bool getTopUIEnabled() const { return topUIEnabled; }
  bool getSkillUIEnabled() const { return skillUIEnabled; }
  bool getRightUIEnabled() const { return rightUIEnabled; }
  bool getSkillButtonEnabled(int index) const;
  bool getRightButtonEnabled(int index) const;
  bool getShopButtonEnabled(int index) const;
  bool getIsPropsUnlockGuideState() const;
  bool isFirstCapture() const;
  bool isFirstMix() const;

  bool refreshDeployEnabled() const;
  bool refreshCaptureEnabled() const;
  bool refreshBattleButtonEnabled() const;
  void checkCaptureEnemyDie(CollideRole* role);

  // --- Events ---
  void fromInterface_ChallageSuccess();
  void fromInterface_onMainMenuClosed();
  void fromInterface_changeFairy(CollideFairy* fairy, const std::shared_ptr<RoleStoringInfo>& record);
  void fromInterface_captureEnemyDie(CollideRole* role);
  void fromInterface_bossAppearOrDisappear(bool killed, bool appeared, CollideRole* role);
  void fromInterface_onSkillCaptureStart(brio::Sprite* icon, CollideRole* role);
  // Null: recomputed. Sent with a pointer to the stored flag, only when it changed.
  void fromInterface_onDeployEnableChanged(const bool* value);
  void fromInterface_onCaptureEnableChanged(const bool* value);
  void fromInterface_onBattleButtonEnableChanged(const bool* value);
  void fromInterface_onTopUIEnableChanged(bool enabled);
  void fromInterface_onSkillUIEnableChanged(bool enabled);
  void fromInterface_onRightUIEnableChanged(bool enabled);
  // Re-read from the player values; sent when it differs from the cache.
  void fromInterface_onSkillButtonEnableChanged(int index);
  void fromInterface_onRightButtonEnableChanged(int index);
  void fromInterface_onShopButtonEnableChanged(int index);
  void fromInterface_onRightPanelActive(int tab);
  void fromInterface_onSkillCDStarted(const SkillStaticInfo* row);
  void fromInterface_onGlobalStatusOccur(const std::shared_ptr<GlobalSkillStatus>& status);
  void fromInterface_onItemCurrencyResult(bool isDiamond, SmartBigNum* amount);

  // --- Binders: a listener with scene-graph priority on node, ending with it ---
  using Callback = std::function<void()>;
  using RoleCallback = std::function<void(CollideRole*)>;
  using FlagCallback = std::function<void(bool)>;
  using IndexCallback = std::function<void(int index, bool enabled)>;
  brio::EventListenerCustom* bindInterface_ChallageSuccess(brio::Node* node, const Callback& callback);
  brio::EventListenerCustom* bindInterface_onMainMenuClosed(brio::Node* node, const Callback& callback);
  brio::EventListenerCustom* bindInterface_changeFairy(
      brio::Node* node, const std::function<void(const std::shared_ptr<RoleStoringInfo>&, CollideFairy*)>& callback);
  brio::EventListenerCustom* bindInterface_captureEnemyDie(brio::Node* node, const RoleCallback& callback);
  brio::EventListenerCustom* bindInterface_bossAppearOrDisappear(
      brio::Node* node, const std::function<void(CollideRole*, bool appeared, bool killed)>& callback);
  brio::EventListenerCustom* bindInterface_onSkillCaptureStart(
      brio::Node* node, const std::function<void(CollideRole*, brio::Sprite*)>& callback);
  // The six flags: the event name picks which.
  brio::EventListenerCustom* bindInterface_onFlagChanged(brio::Node* node, const char* event,
                                                         const FlagCallback& callback);
  // "-IB-SBEC", "-IB-RBEC", "-IB-SPBC".
  brio::EventListenerCustom* bindInterface_onButtonEnableChanged(brio::Node* node, const char* event,
                                                                 const IndexCallback& callback);
  brio::EventListenerCustom* bindInterface_onRightPanelActive(brio::Node* node,
                                                              const std::function<void(int)>& callback);
  brio::EventListenerCustom* bindInterface_onSkillCDStarted(
      brio::Node* node, const std::function<void(const SkillStaticInfo*)>& callback);
  brio::EventListenerCustom* bindInterface_onGlobalStatusOccur(
      brio::Node* node, const std::function<void(const std::shared_ptr<GlobalSkillStatus>&)>& callback);
  brio::EventListenerCustom* bindInterface_onItemCurrencyResult(
      brio::Node* node, const std::function<void(SmartBigNum*, bool isDiamond)>& callback);

  // --- Requests ---
  void toInterface_useManualSkill(const SkillStaticInfo* row);
  void toInterface_startManualSkillCD(const SkillStaticInfo* row);
  void toInterface_cutManualSkillCD(const SkillStaticInfo* row, int seconds);
  void toInterface_pressBattleButton();
  void toInterface_onAttackPhaseSuccessOrFailed();
  void toInterface_cutBattleButtonCD(int seconds);
  void toInterface_StartShopTimeCD(const std::string& name, int seconds);
  long long getShopTimeCD(const std::string& name, int* secondsOut) const;
  // The timer's milliseconds left; seconds and percent of the row's "cd" (0 for a "cd" of 0).
  long long getSkillLeftColdDuration(const SkillStaticInfo* row, int* secondsOut, float* percentOut);
  long long getBattleButtonColdDuration(int* secondsOut, float* percentOut) const;
  void toInterface_startCaptureEnemy(CollideRole* role);
  void toInterface_endCaptureEnemy(bool success);
  void toInterface_fairyLevelUpFinished(const std::shared_ptr<RoleStoringInfo>& record);
  void toInterface_heroLevelUpFinished(const std::shared_ptr<RoleStoringInfo>& record);
  // Only with both parents held and different and the result not held.
  void toInterface_mixFinished(const std::shared_ptr<RoleStoringInfo>& a, const std::shared_ptr<RoleStoringInfo>& b,
                               const std::shared_ptr<RoleStoringInfo>& result);
  void getLvUpRateAbout(const SkillStaticInfo*& rowOut, float* rateOut) const;

  CollideRole* getCapturedRole() const { return capturedRole.get(); }

  InterfaceBridge(const InterfaceBridge&) = delete;
  InterfaceBridge& operator=(const InterfaceBridge&) = delete;

 private:
  InterfaceBridge() = default;
  void send(const char* event, void* payload) const;
  brio::EventListenerCustom* bind(brio::Node* node, const char* event, std::function<void(void*)> handler) const;
  void setFlag(bool& flag, bool value, const char* event);
  void setButton(bool& cached, bool value, int index, const char* event);
  float battleButtonLength() const;
  const std::string& skillTimerName(const SkillStaticInfo& row);

  BattleEnvironment* environment = nullptr;
  UserValues* userValues = nullptr;
  brio::EventDispatcher* eventDispatcher = nullptr;
  std::string timerKey;
  bool captureInGuide = true;
  brio::RefPtr<CollideRole> capturedRole;
  bool deployEnabled = false;
  bool captureEnabled = false;
  bool battleButtonEnabled = false;
  bool topUIEnabled = false;
  bool skillUIEnabled = false;
  bool rightUIEnabled = false;
  bool skillButtonEnabled[3] = {};
  bool rightButtonEnabled[5] = {};  // index 1 to 4
  bool shopButtonEnabled[4] = {};   // index 1 to 3
};
