// The battle context: the few values every part of the battle reads each frame (time scale, phase, pause and stop
// switches, open-window and capturable-enemy counters, the current and previous stage rows, the battle layers),
// and the battle event bus "_Be": any part of the program sends a BattleEvent record through the engine's event
// dispatcher, synchronously, on the engine thread.
//
// Threads: engine thread, except inBackground, which the collision pool and the capture thread read (atomic).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <set>

namespace brio {
class EventDispatcher;
class EventListenerCustom;
class Layer;
class Node;
}  // namespace brio

class BattleScene;
class SmartBigNum;
class CollideObject;
class StageStaticInfo;
class UserInfo;

// Kinds of battle event.
enum BattleEventType : std::int8_t {
  BattleEventType_TornadoFinished = 1,
  BattleEventType_ManualSwitchToAttackPhase = 2,
  BattleEventType_KillBoss = 3,
  BattleEventType_AddBlocks = 4,
  BattleEventType_EnterBackgroundOrForeground = 5,
  BattleEventType_StartGoldsForMiniGame = 6,
  BattleEventType_GainGoldsForMiniGame = 7,
  BattleEventType_ShowGoldsDiamondsSplash = 8,
};

// Sub-kinds of an event, per type.
enum BattleEventOccur : std::int8_t {
  BattleEventOccur_EnterBackground = 1,  // with BattleEventType_EnterBackgroundOrForeground
  BattleEventOccur_EnterForeground = 2,
};

// The record carried by "_Be". It and its payload (owned by the sender) live only during the dispatch.
struct BattleEvent {
  std::int8_t type;
  std::int8_t occur;
  void* data;
};

// The payload of BattleEventType_GainGoldsForMiniGame: the coin's arrival point and its amount.
struct GainGoldsForMiniGamePayload {
  float x;
  float y;
  SmartBigNum* amount;
};

class BattleEnvironment {
 public:
  static constexpr const char* kEventName = "_Be";
  using BattleEventCallback = std::function<void(BattleEvent* event)>;

  // The context, created on first use with every field zero; it then takes the engine's event dispatcher. Never
  // null; lives until the process ends. The fields hold their reset values only after the first reset().
  static BattleEnvironment* getInstance();

  // The battle's first step: caches the player data and the current battle scene, time scale and cool-down factor
  // 1, every switch, counter, clock, flag and stage pointer cleared.
  void reset();
  // frameDelta := dt x timeScale; totalTime += frameDelta.
  void updateTimestamp(float dt);

  // The battle scene's layers (null without a scene).
  brio::Layer* getObjectLayer() const;
  brio::Layer* getObjectUILayer() const;
  brio::Layer* getWindowLayer() const;
  brio::Layer* getTopUILayer() const;
  brio::Layer* getGuideUILayer() const;
  // The battle logic's heroes and enemies on the field (empty without a scene), and its fighting fairy (or null).
  const std::set<CollideObject*>& getFightingHeros() const;
  const std::set<CollideObject*>& getFightingEnemies() const;
  CollideObject* getFightingFairy() const;
  // The living or lying hero of team slot 1 to 4, or null.
  CollideObject* getHeroByPos(int slot) const;
  // Hands an enemy made outside the logic (a split piece) to the battle logic: object layer and enemy set.
  void forcedAddOneEnemy(CollideObject* enemy) const;
  // Every enemy on the field restarts its nearest-target search, so that enemies turn to a new block.
  void renewEnemiesSightWhenBlockAppear(CollideObject* block) const;

  // captureEnemyCount + 1, or - 1 and never below 0.
  void retainCaptureEnemiesCount();
  void releaseCaptureEnemiesCount();
  // openWindowCount + 1, or - 1 and never below 0.
  void retainOpenWindow();
  void releaseOpenWindow();

  // Dispatches "_Be" with a BattleEvent {type, occur, data} that lives only during this call; data may be null.
  void dispatchBattleEvent(std::int8_t type, std::int8_t occur, void* data) const;
  // A "_Be" listener with scene-graph priority on node; it lives and dies with the node.
  brio::EventListenerCustom* bindBattleEventListener(brio::Node* node, const BattleEventCallback& callback) const;

  BattleEnvironment(const BattleEnvironment&) = delete;
  BattleEnvironment& operator=(const BattleEnvironment&) = delete;

  float timeScale = 0.f;
  bool heroesInvincible = false;
  bool rolesStandStill = false;
  bool attacksStopped = false;
  bool frozen = false;
  bool fairyAutoAttack = false;
  float totalTime = 0.f;   // scaled battle seconds
  float frameDelta = 0.f;  // scaled seconds of this frame; the collision pool's hand-over takes it
  bool attackPhase = false;
  std::int32_t openWindowCount = 0;
  bool battleRunning = false;
  const StageStaticInfo* previousStage = nullptr;
  const StageStaticInfo* currentStage = nullptr;
  float manualSkillCdFactor = 0.f;
  std::int32_t captureEnemyCount = 0;
  std::atomic<bool> inBackground{false};  // read by the collision and capture threads
  bool offlineCheckSuppressed = false;
  UserInfo* userInfo = nullptr;
  brio::EventDispatcher* eventDispatcher = nullptr;
  BattleScene* scene = nullptr;

 private:
  BattleEnvironment() = default;
  void _init();
};
