// A list of time controllers under one global time scale, pause and delta-time filter. Its own per-frame update is
// scheduled by its owner (e.g. scheduleUpdate()); each update passes the filtered frame time to every controller.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/node.h"
#include "framework/time/TimeController.h"

// Engine thread only.
class TimeControllerGlobal : public brio::Node {
 public:
  // Autoreleased; nullptr on failure.
  static TimeControllerGlobal* create();
  bool init() override;

  // Nothing while paused; otherwise d = the delta-time method of dt (dt when none), timestamp += d x scale, update(d)
  // of every controller (each applies its own scale), then the timestamp callback.
  void update(float dt) override;

  // Retains the controller. A null controller or one already in the list is ignored.
  void pushBackTimeController(TimeController* controller);
  const std::vector<brio::RefPtr<TimeController>>& getTimeControllers() const { return m_controllers; }

  // time also pauses (resumes) this node's own timestamp; both are passed on to every controller.
  void pauseAllTimeControllers(bool time, bool action);
  void resumeAllTimeControllers(bool time, bool action);
  bool isTimePaused() const { return m_timePaused; }

  // Stored, and set on every controller in the list.
  void setTimeScale(float scale);
  float getTimeScale() const { return m_timeScale; }
  double getTimestamp() const { return m_timestamp; }
  void setTimestamp(double timestamp) { m_timestamp = timestamp; }

  // Filters each frame's dt (for example a clamp against long frames); may be empty.
  void setMethodForDeltaTime(std::function<float(float)> method) { m_deltaTimeMethod = std::move(method); }
  void setTimestampCallback(std::function<void(double)> callback) { m_timestampCallback = std::move(callback); }

 private:
  std::function<float(float)> m_deltaTimeMethod;
  std::function<void(double)> m_timestampCallback;
  std::vector<brio::RefPtr<TimeController>> m_controllers;
  bool m_timePaused = false;
  float m_timeScale = 1.f;
  double m_timestamp = 0.0;
};
