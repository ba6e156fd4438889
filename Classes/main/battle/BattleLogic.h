// The battle flow controller: the step sequence of the battle's start, the battle event listener, the battle's
// tap listener, the objects on the field and the capture thread. It is a base of the battle scene (through
// BattlePlot) and never stands alone.
//
// The parts of the battle that later parts of the game bring (the player's values, the HUD, the roles on the
// field, the frame update, the capture passes) come in through BattleLogicHooks; a hook not set is skipped.
// Threads: engine thread, except _threadForCapture, which runs on the capture thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/types.h"
#include "framework/tables/VerinValueMap.h"
#include "main/battle/BattleLogicStep.h"
#include "main/battle/MiniGameShowGolds.h"
#include "main/data/SmartBigNum.h"

namespace brio {
class EventListenerTouchOneByOne;
class Layer;
class Node;
class Touch;
class Event;
}  // namespace brio

struct BattleEvent;
class BattleEnvironment;
class BattleLogic;
class BattleScene;
class CollideBlock;
class CollideEnemy;
class CollideObject;
class CollideObjectDieEvent;
class CollidePool;
class CollideRole;
struct CollideRoleRecord;
class ItemStaticInfo;
class SkillDynamicInfo;
class SkillStaticInfo;
class RoleStoringInfo;
struct UserValueChangeEvent;
struct CollideInfo;
class UserInfo;

// What the battle's start asks of parts built elsewhere.
struct BattleLogicHooks {
  std::function<int()> mainPlayStep;              // the tutorial step; an ordinary start (5) when not set
  std::function<void(int)> setMainPlayStep;       // records the tutorial step
  std::function<void()> firstPlayInit;            // the first play's roles, items, gold, diamonds, bag size
  std::function<int()> currentStage;              // the stage being played; the player's stage when not set
  std::function<void(BattleLogic&)> enterField;   // the god, the deployed heroes and the fighting fairy
  std::function<void(BattleScene&)> addHudParts;  // the bottom, top and edge bars
  std::function<void(int step)> showHud;          // the HUD of step 3 for the tutorial step given
  std::function<void(BattleLogic&)> capturePass;  // one pass of the capture thread
};

// What the running battle asks of the interface bridge, the capture queue, the offline check, the HUD and the
// stage windows, which are built elsewhere; a hook not set is skipped (a window hook not set counts as a window
// that could not be made).
struct BattleFlowHooks {
  std::function<void(BattleLogic&)> checkOfflineReward;  // the offline step (step 4); the next step when not set
  std::function<void()> foregroundOfflineCheck;          // once, on the first frame after a return to the foreground
  std::function<void(float dt)> everyMinuteSave;         // the once-a-minute save of the offline start time
  std::function<void(float dt)> captureHandOver;         // the capture candidates of the thread, per frame
                                                         // (CaptureQueue::updateCaptureDealRoles)
  std::function<bool(CollideEnemy* enemy)> sendCapture;  // the capture mark (a tank slime is counted); true when run
  std::function<void(CollideObject* enemy)> enemyDied;   // the enemy being captured may have died
  std::function<void()> refreshButtons;                  // deploy and battle button enable flags from the state
  std::function<void()> disableButtons;                  // both off while the tornado switches
  std::function<void()> pressBattleButton;               // the battle button's cool-down starts
  std::function<void()> attackPhaseSuccessOrFailed;      // and restarts
  std::function<void(CollideRole* boss, bool appeared, bool killed)> bossAppearOrDisappear;
  std::function<void(float scaled, float dt)> hudStep;  // gift boxes, buff strip (scaled), top HUD (raw)
  std::function<bool()> showStageSuccess;               // the stage-clear window; false when not made
  std::function<bool()> showStageFailed;                // the stage-failed window; false when not made
  // The item-unlocked window of the item row; hidden runs when the window hides. False when not made.
  std::function<bool(const ItemStaticInfo& item, const std::function<void()>& hidden)> showPropsUnlock;
  std::function<void(const brio::Vec2& p, const SmartBigNum& amount)> miniGameCoin;  // a tap-for-gold coin
  std::function<void()> mainMenuClosed;
  std::function<void(const std::shared_ptr<RoleStoringInfo>& record, CollideObject* fairy)> changeFairy;  // "-IB-CF"
  // The fusion story's layer after theme 3, its closed callback set (null when not made), and its start.
  std::function<brio::Node*(const std::function<void()>& closed)> makeFusionStory;
  std::function<void(brio::Node* story)> startFusionStory;
};

class BattleLogic {
 public:
  static constexpr float kNoBoss = -3835.f;
  static constexpr float kLongPressSeconds = 0.3f;
  static constexpr int kWaterFairy = 1002;
  static constexpr int kFirstFairy = 1001;
  static constexpr int kTreasureRole = 6015;
  static constexpr int kSpecialBoss = 6023;
  static constexpr int kSlotMoveTag = 919;
  static constexpr const char* kStageEndWaitKey = "CheckGOS";
  static constexpr const char* kTapGoldTickKey = "ScheduleTouchToGold";
  static constexpr const char* kTapGoldDigits = "g_touch_to_gold_%c.png";
  static constexpr const char* kTapGoldGo = "a_mini_game_go";
  static constexpr const char* kTapGoldHands = "a_touch_to_gold_hands";
  static constexpr int kTapGoldZ = -100;       // the countdown, its big figures and the hands on the window layer
  static constexpr int kMiniGameGoldsZ = 999;  // the mini game's counter on the top HUD layer
  static constexpr const char* kPropsUnlockKey = "PropsUnlockStage%d";  // saved once a stage's item was shown
  static constexpr float kThemeWalkSpeed = 400.f;
  static constexpr float kFusionWalkSpeed = 300.f;
  static constexpr float kLeaveSpeed = 500.f;

  static BattleFlowHooks& flowHooks();
  static bool isTankSlime(int roleId) { return roleId >= 6005 && roleId <= 6008; }

  static constexpr float kNextStepDelay = 0.5f;
  static constexpr const char* kNextStepKey = "BL:NextStep";
  static constexpr int kCollisionsPerFrame = 30;

  static void setHooks(const BattleLogicHooks& hooks);
  static BattleLogicHooks& hooks();

  // Keeps the scene and its object layers, the gain texts' templates, the fairy's place, the step callback; then
  // step 1.
  void initLogic(BattleScene* scene);
  void onBattleLogicStepChanged(BattleLogicStepEnum step);
  BattleLogicStepEnum goNextLogicStep() { return step.goNextStep(); }

  void onStep_Init();
  void onStep_OnEnterScene();
  void onStep_OnEnterSceneFinished();
  void onStep_CheckOfflineReward();
  void onStep_StartBattle();
  // Only at tutorial step 0: the first play's data, then tutorial step 1.
  void dealFirstPlayInitData();
  // Loads the current stage row into the battle context.
  void onEvent_ChangeStage();
  // The stage being played (BattleLogicHooks::currentStage, else the player's stage, at least 1).
  int playerStage() const;
  void onBattleEvent(BattleEvent* event);
  // The battle's frame, nothing in the background: the collisions handed over, then the scaled battle clock while
  // a battle runs and is not frozen.
  void updateLogic(float dt);
  // Dispatches up to kCollisionsPerFrame handed-over collisions, taken from the end of the list: each to side b's
  // object with side a, then to side a's object with side b, when both areas still have an owner and both owners
  // are alive.
  void updateCheckCollide();

  // Starts the capture thread unless it runs; stops it (the flag, then the join).
  void startCaptureThread();
  void stopCaptureThread();
  void _threadForCapture();

  // The running battle: phases, spawning, boss, chests, wall, tornado, music.
  bool isWaterFairySpecialControl();
  void updateToCreateEnemy(float dt);
  CollideEnemy* createOneEnemy(const int* roleId = nullptr);
  CollideEnemy* createOneTreasure();
  void renewPreloadBoss();
  void goOutOneBoss();
  void clearPreloadBoss();
  void clearEnemies();
  void clearBlocks();
  void createWall(bool withSound);
  void removeWall();
  void createTornadoAndStartMove();
  void onEvent_ManualSwitchToAttackPhase();
  void onEvent_TornadoFinished();
  void checkToChangeBGM(bool force);

  // Deaths and stage results.
  void onRoleDieEvent(const std::shared_ptr<CollideObjectDieEvent>& event);
  void onBlockDieEvent(const std::shared_ptr<CollideObjectDieEvent>& event);
  void checkToGameOverNextFrame() { checkGameOverNextFrame = true; }
  void checkToGameOver();
  void startWaitToGameOverOrSuccess();
  void closeWaitToGameOverOrSuccess();
  void doGameOver();
  void onEvent_KillBoss();
  bool willGoToNextTheme() const;
  void skipStage(int stages);
  void reviveHeros();
  int getAliveHerosCount() const;
  bool isEnabledAttackPhase() const { return getAliveHerosCount() > 0; }
  void onUIShow_StageSuccess();
  void onUIHide_StageSuccess() { goToNextStageOnStageSuccess(); }
  void onUIShow_StageFailed();
  void onUIHide_StageFailed() { createTornadoAndStartMove(); }
  void goToNextStageOnStageSuccess();
  // The team walks out, then a black fade over the new theme's set-up and the next defence phase.
  void goToNextTheme();
  // Once a stage: the first item row unlocked at this stage, in its window; its icon flies off when it hides.
  void onUIShow_PropsUnlock();
  // The fusion story: the team walks right and jumps away, a black fade over the set-up, then the story layer,
  // whose end starts the battle again. Nothing waits for a hero or a fairy that is not on the field.
  void startFusionStory();
  void goToOutOfWindow();
  void onStep_PreStartMixPlot();
  void onStep_StartMixPlot();

  // The team on the field, kept in step with the player's team slots.
  void onUserValuesChangedEvent(const UserValueChangeEvent* event);
  void herosAndFairyGoIntoTheBattle();
  void onEvent_AddFightingHero(const std::shared_ptr<RoleStoringInfo>& record);
  void onEvent_RemoveFightingHero(const std::shared_ptr<RoleStoringInfo>& record);
  void onEvent_FightingHeroChangePosition(const std::shared_ptr<RoleStoringInfo>& record);
  void onEvent_AddFightingFairy(const std::shared_ptr<RoleStoringInfo>& record);
  void onEvent_RemoveFightingFairy(const std::shared_ptr<RoleStoringInfo>& record);
  // The battle position of team slot 1 to 4 (the origin for a slot without one).
  static brio::Vec2 slotPosition(int slot);

  // Taps, tap-for-gold and field effects.
  void updateLongPressAttack(float dt);
  void startTouchToGold(float seconds, const std::pair<float, float>& range);
  void closeTouchToGold();
  // A mini-game coin arrived (top HUD layer point): the counter is made there when there is none, and takes the
  // amount (null adds nothing); with no coin left in flight and the mode over, the counter flies.
  void onEvent_GainGoldsForMiniGame(const brio::Vec2& point, const SmartBigNum* amount);
  // The counter, when there is one, flies to the gold icon, which credits its sum.
  void onEvent_FinishedGainGoldsForMiniGame();
  // The gain text "+ <amount>" over the diamond or gold icon of the top HUD, yellow when highlighted.
  void onEvent_ShowGoldsDiamondsSplash(bool isDiamond, SmartBigNum* amount, bool highlighted);
  void onEvent_AddBlocks(const std::shared_ptr<SkillDynamicInfo>& skill, int count);
  CollideBlock* createOneBlock(const std::shared_ptr<SkillDynamicInfo>& skill, const brio::Vec2& point);
  void summonEnemies(CollideRole* summoner, const SkillStaticInfo* row);

  bool onEventTouchBegan(brio::Touch* touch, brio::Event* event);
  void onEventTouchMoved(brio::Touch* touch, brio::Event* event);
  void onEventTouchEnded(brio::Touch* touch, brio::Event* event);
  void onEventTouchCancelled(brio::Touch* touch, brio::Event* event);

  // The enemies on the field, and one more (added to the object layer).
  const std::set<CollideObject*>& getFightingEnemies() const { return fightingEnemies; }
  void addEnemy(CollideObject* enemy);
  const std::set<CollideObject*>& getFightingHeros() const { return fightingHeros; }
  CollideObject* getFightingFairy() const { return fightingFairy; }

  brio::EventListenerTouchOneByOne* touchListener = nullptr;
  BattleScene* scene = nullptr;
  brio::Layer* objectLayer = nullptr;
  brio::Layer* objectUILayer = nullptr;
  VerinValueMap goldSplashTemplate;     // layout node map "a_splash_gold" of the gain text
  VerinValueMap diamondSplashTemplate;  // and "a_splash_diam"
  BattleLogicStep step;
  CollidePool* collidePool = nullptr;
  std::vector<CollideInfo>* collisionResults = nullptr;
  BattleEnvironment* environment = nullptr;
  UserInfo* userInfo = nullptr;
  bool logicEnabled = false;
  bool stageEnding = false;
  bool spawningEnabled = true;
  bool skipping = false;
  bool stageFailed = false;
  std::string currentMusic;
  std::string attackMusic;
  std::vector<int> spawnList;
  float spawnInterval = 1.f;
  float spawnCountdown = 0.5f;
  float bossCountdown = 0.f;
  float treasureCountdown = 0.f;
  float treasureChance = 0.f;
  int bossRoleId = 0;
  std::int32_t tankSlimeCount = 0;
  std::set<CollideObject*> countedTankSlimes;  // the enemies that raised tankSlimeCount
  bool checkGameOverNextFrame = false;
  bool quickSpawnDone = true;
  bool deployRefreshPending = false;
  bool minuteSaveEnabled = false;
  bool foregroundCheckPending = false;  // back from the background: the offline check runs on the next frame
  bool longPressEnabled = false;
  float longPressCountdown = 0.f;
  bool waterFairySpecial = false;
  CollideEnemy* preloadedBoss = nullptr;  // retained, not on the field
  brio::Node* wall = nullptr;             // on the object layer while it stands
  std::set<CollideBlock*> blocks;         // on the object layer, which owns them
  bool tapGoldActive = false;
  float tapGoldRemaining = 0.f;
  std::pair<float, float> tapGoldRange;
  brio::Node* tapGoldCountdown = nullptr;         // on the window layer while the mode counts down or runs: the digits,
                                                  // or a plain node without their pictures
  brio::Node* tapGoldHands = nullptr;             // on the window layer while the mode runs (null without its layout)
  int tapGoldShown = 0;                           // the whole seconds the countdown shows
  brio::RefPtr<MiniGameShowGolds> miniGameGolds;  // the counter of the running mini game, on the top HUD layer
  std::map<const RoleStoringInfo*, CollideObject*> heroOfRecord;  // the owned-role record each hero was made of
  std::set<CollideObject*> fightingHeros;                         // on the object layer, which owns them
  std::set<CollideObject*> fightingEnemies;                       // on the object layer, which owns them
  CollideObject* fightingFairy = nullptr;
  std::int32_t pendingMiniCoins = 0;
  brio::Vec2 touchPoint;
  bool touchHeld = false;
  brio::Vec2 fairyPosition;
  bool battleInputEnabled = true;
  brio::Node* mixStoryLayer = nullptr;  // the fusion story on the guide layer while it runs
  std::atomic<bool> captureStop{false};
  std::unique_ptr<std::thread> captureThread;
  std::mutex captureMutex;
  float captureElapsed = 0.f;  // guarded by captureMutex

  BattleLogic(const BattleLogic&) = delete;
  BattleLogic& operator=(const BattleLogic&) = delete;

 protected:
  BattleLogic() = default;

 private:
  static BattleLogic* m_installed;  // the battle whose death callbacks and skill hooks are installed
  void _installSkillHooks();
  void _fillSpawnList();
  int _drawSpawnId();
  CollideEnemy* _placeNewEnemy(const std::shared_ptr<CollideRoleRecord>& record);
  void _checkStageEnd();
  void _fadeToStageSuccess();  // touch and keys off, the music out, then the stage-clear window
  void _enemiesLeave();
  float _sendEnemyAway(CollideEnemy* enemy);  // the walk's seconds
  // The role's move loop and a straight walk to x (seconds: the distance over speed), then its stand loop when
  // asked.
  static float _walkTo(CollideRole* role, float x, float speed, bool standAfter);
  // From x = -(its image width) at height y to the point, in the seconds given, then its stand loop.
  static void _enterFromLeft(CollideRole* role, float y, const brio::Vec2& to, float seconds);
  std::vector<CollideRole*> _herosBySlot() const;
  // A black layer on the guide layer: fade in 1 s, 0.3 s, setUp, fade out 1 s, then, then gone.
  void _fadeThroughBlack(int z, const std::function<void()>& setUp, const std::function<void()>& then);
  void _setUpNewTheme();
  void _jumpHerosToFusion();
  void _setUpFusion();
  void _flyItemIcon(const std::string& res);
  void _tapForGold(const brio::Vec2& p);
  void _startTapGold();
  void _tapGoldTick(float dt);
  brio::Node* _tapGoldHost() const;
  brio::Node* _makeTapGoldNumber(int value) const;
  void _popTapGoldFigure(brio::Node* figure) const;
  void _dropTapGoldCountdown(bool fading);
  void _endTapGold();

 protected:
  ~BattleLogic();
};
