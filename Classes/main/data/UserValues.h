// The player's persisted state: currencies, stage progress, counters, the item bag, one-time flags, the tutorial
// step, unlock bits and mutes, and the owned roles and fairies (RolePackage). Each value lives under its own key of
// the save store and is written the moment it changes, except where a member says otherwise; every change the
// interface shows is announced through the "_Uc" event (UserValueChangeEvent).
//
// Engine thread only. The capture thread reads the stage and the capture counters without changing them.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/event_listener_custom.h"
#include "framework/save/EncodeNum.h"
#include "main/data/RolePackage.h"
#include "main/data/SmartBigNum.h"
#include "main/data/UserValueChangeEvent.h"

namespace brio {
class Node;
}  // namespace brio
class DataCoder;

// The tutorial progress step, 0 to kMainPlayStepLast.
using MainPlayStep = int;
constexpr MainPlayStep kMainPlayStepLast = 17;

// The three rows of unlockable buttons; the interface bridge hears of every unlock through a hook.
enum class UnlockButtonKind { Skill, Right, Shop };

class UserValues {
 public:
  // Save keys.
  static constexpr const char* kKeyGolds = "_UV_GO";
  static constexpr const char* kKeyDiamonds = "_UV_DI";
  static constexpr const char* kKeyStage = "_EUV_ST";
  static constexpr const char* kKeyTheme = "_EUV_TH";
  static constexpr const char* kKeyWave = "_EUV_WA";
  static constexpr const char* kKeyRechargeCount = "_EUV_RC";
  static constexpr const char* kKeyWatchVideoCount = "_EUV_VC";
  static constexpr const char* kKeyKillEnemiesCount = "_EUV_KE";
  static constexpr const char* kKeyKillPhyles = "_UV_KP";
  static constexpr const char* kKeyShopTreasureBuyCounts = "_T_C";
  static constexpr const char* kKeyMainPlayStep = "_UV_MPS";
  static constexpr const char* kKeyLastOfflineStartTime = "_EUV_LO";
  static constexpr const char* kKeySkillButtonBits = "_EUV_SBE";
  static constexpr const char* kKeyRightButtonBits = "_EUV_RBE";
  static constexpr const char* kKeyShopButtonBits = "_EUV_SPBE";
  static constexpr const char* kKeyNotFirstCapture = "_EUV_NFC";
  static constexpr const char* kKeyPropsUnlockGuide = "_EUV_PLG";
  static constexpr const char* kKeyNotFirstMix = "_EUV_NFM";
  static constexpr const char* kKeySoundMuted = "_EUV_ISMV";
  static constexpr const char* kKeyMusicMuted = "_EUV_IMMV";
  static constexpr const char* kKeyItemBag = "_I_B";
  static constexpr const char* kKeyShopBuySaveWebTimes = "_S_B";
  static constexpr const char* kKeyShopBuyNums = "_B_N";
  static constexpr const char* kKeyFirstPlays = "_F_P";
  static constexpr const char* kKeyOperRoleCounts = "_O_RO";
  static constexpr const char* kKeyOperMixRoleCounts = "_O_MRO";
  static constexpr const char* kKeyOperRoleLevel = "_O_RL";

  // Called with the button row and position after every unlock (also an out-of-range one, which sets nothing).
  using ButtonUnlockHook = std::function<void(UnlockButtonKind kind, int pos)>;
  using ChangeListener = std::function<void(UserValueChangeEvent* event)>;

  UserValues() = default;
  UserValues(const UserValues&) = delete;
  UserValues& operator=(const UserValues&) = delete;

  // Takes the data coder, sets the tutorial step to 0, gives every holder its key and initialises the role
  // package.
  void init();
  // Loads every value from the save store (once a run); a value never saved, or unreadable, takes its default.
  // The count of phyle kills of this run starts again at 0.
  void reloadAllUserValues();

  // The interface bridge installs its unlock announcements here; none is installed at first.
  void setButtonUnlockHook(ButtonUnlockHook hook) { m_buttonUnlockHook = std::move(hook); }

  // --- Gold and diamonds: a negative amount spends; a negative result turns positive -------------------------
  void gainGolds(const SmartBigNum& amount);
  void gainGolds(int amount);
  void gainDiamonds(const SmartBigNum& amount);
  void gainDiamonds(int amount);
  // Add and announce without saving; the gold forms mark the gold unsaved.
  void gainGoldsWithNoSave(const SmartBigNum& amount);
  void gainGoldsWithNoSave(int amount);
  void gainDiamondsWithNoSave(const SmartBigNum& amount);
  void gainDiamondsWithNoSave(int amount);
  void saveGolds();
  void updateGoldToSave();  // saves the gold when it is marked unsaved
  void saveDiamonds();
  const SmartBigNum& getGolds() const { return m_golds; }
  const SmartBigNum& getDiamonds() const { return m_diamonds; }
  bool isGoldUnsaved() const { return m_goldUnsaved; }

  // --- Stage, theme, wave ---------------------------------------------------------------------------------------
  void gainOneStage();
  void testOneStage(int stage);
  void gainOneTheme();
  void testOneTheme(int theme);  // only a different theme changes, saves and announces
  void gainOneWave();
  void testOneWaves(int wave);  // only a different wave changes, saves and announces
  int getStage() const { return m_stage.get(); }
  int getTheme() const { return m_theme.get(); }
  int getLastTheme() const { return m_lastTheme.get(); }
  int getWave() const { return m_wave.get(); }
  int getLastWave() const { return m_lastWave.get(); }

  // --- Counters -------------------------------------------------------------------------------------------------
  void gainOneRechargeCount();
  void gainOneWatchVideoCount();
  // Saved when the new count is a multiple of 10.
  void gainOneKillEnemiesCountEveryTenSave();
  // Enters the phyle (value 1) when absent; the map is saved on every tenth call of this run.
  void gainOneKillPhyleEnemiesCountEveryTenSave(int phyle);
  int getRechargeCount() const { return m_rechargeCount.get(); }
  int getWatchVideoCount() const { return m_watchVideoCount.get(); }
  int getKillEnemiesCount() const { return m_killEnemiesCount.get(); }
  const std::map<int, int>& getKillPhyles() const { return m_killPhyles; }

  // --- Tutorial step --------------------------------------------------------------------------------------------
  void setMainPlayStep(MainPlayStep step);
  void nextMainPlayStep();  // no further than kMainPlayStepLast
  MainPlayStep getMainPlayStep() const { return m_mainPlayStep; }

  // --- Offline time (whole seconds of the web clock) ------------------------------------------------------------
  void renewLastOfflineStartTimeByNowTime();
  int getDurationBetweenNowAndLastOfflineTime() const;
  int getLastOfflineStartTime() const { return m_lastOfflineStartTime.get(); }

  // --- Unlock bits: skill buttons 0 to 2, right buttons 1 to 4, shop tabs 1 to 3; only ever set -------------------
  bool getSkillButtonEnabled(int pos) const;
  void setSkillButtonEnabled(int pos);
  bool getRightButtonEnabled(int pos) const;
  void setRightButtonEnabled(int pos);
  bool getShopButtonEnabled(int pos) const;
  void setShopButtonEnabled(int pos);

  // --- Flags ----------------------------------------------------------------------------------------------------
  void breakFirstCapture();
  void breakFirstMix();
  void breakPropsUnlockGuide();
  void resumePropsUnlockGuide();
  bool isNotFirstCapture() const { return m_notFirstCapture.get() != 0; }
  bool isNotFirstMix() const { return m_notFirstMix.get() != 0; }
  bool isPropsUnlockGuide() const { return m_propsUnlockGuide.get() != 0; }
  void setSoundMuted(bool muted);
  void setMusicMuted(bool muted);
  bool isSoundMuted() const { return m_soundMuted.get() != 0; }
  bool isMusicMuted() const { return m_musicMuted.get() != 0; }

  // --- Item bag: ids below 0 hold permanent effects (the negated skill row id) -----------------------------------
  void addItemToBag(int id, int count);
  // Only an item in the bag changes (its entry stays at 0 and below).
  void reduceItem(int id, int count);
  int getItemNumById(int id) const;
  const std::map<int, int>& getItemBag() const { return m_itemBag; }

  // --- Shop records ---------------------------------------------------------------------------------------------
  void gainOneShopTreasureBuyCount(const std::string& name);
  int getShopTreasureBuyCountByName(const std::string& name) const;
  // Stores now minus seconds (web clock, seconds); the getter answers now minus the stored time, 0 when absent.
  void setShopBuySaveWebTime(const std::string& name, int seconds);
  float getShopBuySaveWebTimeByName(const std::string& name) const;
  void setShopBuyNum(const std::string& name, int count);
  int getShopBuyNumByName(const std::string& name) const;
  void reduceShopBuyNum(const std::string& name);  // -1 when present; saved in any case

  // --- One-time flags by name -----------------------------------------------------------------------------------
  void breakFirstPlay(const std::string& name);
  void resumeFirstPlay(const std::string& name);
  int getFirstPlayByName(const std::string& name) const;

  // --- Statistics -----------------------------------------------------------------------------------------------
  void addOperRoleCounts();
  void addOperMixRoleCounts();
  void setOperRoleLevel(int level);
  int getOperRoleCounts() const { return m_operRoleCounts; }
  int getOperMixRoleCounts() const { return m_operMixRoleCounts; }
  int getOperRoleLevel() const { return m_operRoleLevel; }

  // --- Owned roles and fairies ----------------------------------------------------------------------------------
  RolePackage& getRolePackage() { return m_package; }
  const RolePackage& getRolePackage() const { return m_package; }

  // --- The change event -----------------------------------------------------------------------------------------
  // Sends "_Uc" synchronously; the record lives during the dispatch only.
  void dispatchUserValuesChangedEvent(UserValueType type, UserValueOccur occur, void* data) const;
  // A "_Uc" listener bound to node (it ends with the node); owned by the dispatcher.
  brio::EventListenerCustom* bindUserValuesChangedEventListener(brio::Node* node, const ChangeListener& fn) const;

 private:
  static void _addCurrency(SmartBigNum& value, const SmartBigNum& amount);
  void _loadCurrency(const char* key, SmartBigNum& value);
  void _saveCurrency(const char* key, const SmartBigNum& value);
  void _loadHolderAtLeastOne(EncodeNum& holder);
  void _loadMaps();
  void _loadCountsAndFlags();
  void _setHolder(EncodeNum& holder, int value);  // sets and saves
  void _setUnlockBit(EncodeNum& bits, UnlockButtonKind kind, int pos, int first, int last);
  static bool _getUnlockBit(const EncodeNum& bits, int pos, int first, int last);
  void _setIntValue(int& field, const char* key, int value);
  float _nowSeconds() const;

  // The utilities and the engine's event dispatcher are looked up at each use: both may be made again.
  DataCoder* m_coder = nullptr;
  ButtonUnlockHook m_buttonUnlockHook;

  SmartBigNum m_golds;
  SmartBigNum m_diamonds;
  EncodeNum m_stage;
  EncodeNum m_lastTheme;
  EncodeNum m_theme;
  EncodeNum m_lastWave;
  EncodeNum m_wave;
  EncodeNum m_rechargeCount;
  EncodeNum m_watchVideoCount;
  EncodeNum m_killEnemiesCount;
  int m_killPhyleCalls = 0;  // this run's calls; never saved
  std::map<int, int> m_killPhyles;
  std::map<std::string, int> m_shopTreasureBuyCounts;
  MainPlayStep m_mainPlayStep = 0;
  EncodeNum m_lastOfflineStartTime;
  EncodeNum m_skillButtonBits;
  EncodeNum m_rightButtonBits;
  EncodeNum m_shopButtonBits;
  EncodeNum m_notFirstCapture;
  EncodeNum m_propsUnlockGuide;
  EncodeNum m_notFirstMix;
  EncodeNum m_soundMuted;
  EncodeNum m_musicMuted;
  RolePackage m_package;
  bool m_goldUnsaved = false;
  std::map<int, int> m_itemBag;
  std::map<std::string, float> m_shopBuySaveWebTimes;
  std::map<std::string, int> m_shopBuyNums;
  std::map<std::string, int> m_firstPlays;
  int m_operRoleCounts = 0;
  int m_operMixRoleCounts = 0;
  int m_operRoleLevel = 0;
  SmartBigNum m_scratch;  // the int forms of the gains
};
