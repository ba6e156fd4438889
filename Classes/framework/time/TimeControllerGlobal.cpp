/*
 * Fans one filtered frame time out to a list of retained controllers, while scale and pause are
 * pushed into each controller when they are set. This node's scale therefore affects only its own
 * timestamp during update().
 */
#include "framework/time/TimeControllerGlobal.h"

#include <algorithm>

TimeControllerGlobal* TimeControllerGlobal::create() { return brio::createAutoreleased<TimeControllerGlobal>(); }

bool TimeControllerGlobal::init() {
  if (!Node::init()) return false;
  m_timePaused = false;
  m_timestamp = 0.0;
  m_timeScale = 1.f;
  return true;
}

void TimeControllerGlobal::update(float dt) {
  if (m_timePaused) return;
  const float d = m_deltaTimeMethod ? m_deltaTimeMethod(dt) : dt;
  m_timestamp += d * m_timeScale;
  // A copy: a controller's update may change the list.
  const std::vector<brio::RefPtr<TimeController>> controllers = m_controllers;
  // Passed unscaled, because each controller multiplies by its own scale. With dt 0.1 filtered to
  // 0.05 and scale 2 everywhere, this timestamp and the controllers' each advance by 0.1.
  for (const brio::RefPtr<TimeController>& controller : controllers) controller->update(d);
  if (m_timestampCallback) m_timestampCallback(m_timestamp);
}

void TimeControllerGlobal::pushBackTimeController(TimeController* controller) {
  if (controller == nullptr) return;
  const auto found = std::find_if(
      m_controllers.begin(), m_controllers.end(),
      [controller](const brio::RefPtr<TimeController>& held) { return held.get() == controller; });
  if (found == m_controllers.end()) m_controllers.emplace_back(controller);
}

void TimeControllerGlobal::pauseAllTimeControllers(bool time, bool action) {
  if (time) m_timePaused = true;
  // Needed besides the flag: the controllers' private schedulers are driven by the engine, not by
  // update() here.
  for (const brio::RefPtr<TimeController>& controller : m_controllers) controller->pauseTimeOrAction(time, action);
}

void TimeControllerGlobal::resumeAllTimeControllers(bool time, bool action) {
  if (time) m_timePaused = false;
  for (const brio::RefPtr<TimeController>& controller : m_controllers) controller->resumeTimeOrAction(time, action);
}

void TimeControllerGlobal::setTimeScale(float scale) {
  m_timeScale = scale;
  for (const brio::RefPtr<TimeController>& controller : m_controllers) controller->setTimeScale(scale);
}
