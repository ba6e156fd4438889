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
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/types.h"
#include "framework/tables/VerinValueMap.h"
#include "main/battle/BattleLogicStep.h"

namespace brio {
class EventListenerTouchOneByOne;
class Layer;
class Touch;
class Event;
}  // namespace brio

struct BattleEvent;
class BattleEnvironment;
class BattleLogic;
class BattleScene;
class CollideObject;
class CollidePool;
struct CollideInfo;
class UserInfo;

// What the battle's start asks of parts built elsewhere.
struct BattleLogicHooks {
  std::function<int()> mainPlayStep;              // the tutorial step; an ordinary start (5) when not set
  std::function<void(int)> setMainPlayStep;       // records the tutorial step
  std::function<void()> firstPlayInit;            // the first play's roles, items, gold, diamonds, bag size
  std::function<int()> currentStage;              // the stage being played; 1 when not set
  std::function<void(BattleLogic&)> enterField;   // the god, the deployed heroes and the fighting fairy
  std::function<void(BattleScene&)> addHudParts;  // the bottom, top and edge bars
  std::function<void(int step)> showHud;          // the HUD of step 3 for the tutorial step given
  std::function<void(BattleLogic&)> capturePass;  // one pass of the capture thread
  // The engine thread's capture hand-over of a frame's scaled seconds (CaptureQueue::updateCaptureDealRoles); the
  // seconds are only added to captureElapsed when not set.
  std::function<void(BattleLogic&, float scaledDt)> captureHandOver;
  std::function<void(BattleLogic&)>
      checkOfflineReward;                               // the offline step (OfflineRewardCheck); next step when not set
  std::function<void(BattleLogic&)> enteredForeground;  // the offline check's foreground mark
};

class BattleLogic {
 public:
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
  std::set<CollideObject*> fightingHeros;    // on the object layer, which owns them
  std::set<CollideObject*> fightingEnemies;  // on the object layer, which owns them
  CollideObject* fightingFairy = nullptr;
  std::int32_t pendingMiniCoins = 0;
  brio::Vec2 touchPoint;
  bool touchHeld = false;
  brio::Vec2 fairyPosition;
  bool battleInputEnabled = true;
  std::atomic<bool> captureStop{false};
  std::unique_ptr<std::thread> captureThread;
  std::mutex captureMutex;
  float captureElapsed = 0.f;  // guarded by captureMutex

  BattleLogic(const BattleLogic&) = delete;
  BattleLogic& operator=(const BattleLogic&) = delete;

 protected:
  BattleLogic() = default;
  ~BattleLogic();
};
