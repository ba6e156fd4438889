// The battle context and its event bus "_Be". This first form carries the bus only: any part of the program sends
// a BattleEvent record through the engine's event dispatcher, synchronously, on the engine thread.
#pragma once

#include <cstdint>

namespace brio {
class EventDispatcher;
}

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

// Engine thread only.
class BattleEnvironment {
 public:
  static constexpr const char* kEventName = "_Be";

  // The context, created on first use; it then takes the engine's event dispatcher. Never null; lives until the
  // process ends.
  static BattleEnvironment* getInstance();

  // Dispatches "_Be" with a BattleEvent {type, occur, data} that lives only during this call; data may be null.
  void dispatchBattleEvent(std::int8_t type, std::int8_t occur, void* data) const;

  BattleEnvironment(const BattleEnvironment&) = delete;
  BattleEnvironment& operator=(const BattleEnvironment&) = delete;

 private:
  BattleEnvironment() = default;
  void _init();

  brio::EventDispatcher* m_eventDispatcher = nullptr;
};
