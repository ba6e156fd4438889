// The battle's start as numbered steps, with a history of the newest ten. Only the chain 3 -> 4 -> 5 advances by
// itself (goNextStep). Engine thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

enum BattleLogicStepEnum : std::uint8_t {
  BattleLogicStepEnum_None = 0,
  BattleLogicStepEnum_Init = 1,
  BattleLogicStepEnum_OnEnterScene = 2,
  BattleLogicStepEnum_OnEnterSceneFinished = 3,
  BattleLogicStepEnum_CheckOfflineReward = 4,
  BattleLogicStepEnum_StartBattle = 5,
};

class BattleLogicStep {
 public:
  using StepCallback = std::function<void(BattleLogicStepEnum)>;
  static constexpr std::int32_t kMaxHistory = 10;

  // Records the step (0 is ignored), keeping the newest ten, then tells the callback.
  void goStep(BattleLogicStepEnum step);
  // The step after the newest (4 after 3, 5 after 4), gone to; 0 and nothing done otherwise.
  BattleLogicStepEnum goNextStep();
  // Tells the callback the newest step again without recording it; returns it (0 when none).
  BattleLogicStepEnum repeatNowStepWithoutRecord();
  // Goes to the second-newest step again; 0 with fewer than two.
  BattleLogicStepEnum goLastStep();
  void setOnStepChangedCallback(const StepCallback& callback) { m_onStepChanged = callback; }
  const std::deque<BattleLogicStepEnum>& getHistory() const { return m_history; }

 private:
  BattleLogicStepEnum _defineNextStep() const;

  std::deque<BattleLogicStepEnum> m_history;  // oldest first
  StepCallback m_onStepChanged;
  std::int32_t m_maxHistory = kMaxHistory;
};
