/*
 * Keeps a short history of battle steps and reports every recorded or repeated step to one
 * callback; the newest entry alone decides where goNextStep leads.
 */
#include "main/battle/BattleLogicStep.h"

void BattleLogicStep::goStep(BattleLogicStepEnum step) {
  if (step == BattleLogicStepEnum_None) return;
  m_history.push_back(step);
  if (static_cast<std::int32_t>(m_history.size()) > m_maxHistory) m_history.pop_front();
  // The step is recorded before the callback runs, so a goNextStep made inside the callback
  // already continues from this step.
  if (m_onStepChanged) m_onStepChanged(step);
}

BattleLogicStepEnum BattleLogicStep::goNextStep() {
  const BattleLogicStepEnum next = _defineNextStep();
  if (next != BattleLogicStepEnum_None) goStep(next);
  return next;
}

BattleLogicStepEnum BattleLogicStep::repeatNowStepWithoutRecord() {
  if (m_history.empty()) return BattleLogicStepEnum_None;
  const BattleLogicStepEnum now = m_history.back();
  if (m_onStepChanged) m_onStepChanged(now);
  return now;
}

BattleLogicStepEnum BattleLogicStep::goLastStep() {
  if (m_history.size() < 2) return BattleLogicStepEnum_None;
  // goStep records the step again: a history of 3, 4 becomes 3, 4, 3, and another call then goes
  // to 4.
  const BattleLogicStepEnum last = m_history[m_history.size() - 2];
  goStep(last);
  return last;
}

BattleLogicStepEnum BattleLogicStep::_defineNextStep() const {
  if (m_history.empty()) return BattleLogicStepEnum_None;
  switch (m_history.back()) {
    case BattleLogicStepEnum_OnEnterSceneFinished: return BattleLogicStepEnum_CheckOfflineReward;
    case BattleLogicStepEnum_CheckOfflineReward: return BattleLogicStepEnum_StartBattle;
    default: return BattleLogicStepEnum_None;
  }
}
