// Gives a group of scene nodes their own time: a private scheduler and action manager, handed to the nodes, under
// one time scale and pause. The controller's update() (called by its owner or by a TimeControllerGlobal) advances
// its timestamp and updates the nodes whose update is not scheduled.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/action_manager.h"
#include "engine/core/node.h"
#include "engine/core/scheduler.h"

// Engine thread only.
class TimeController : public brio::Node {
 public:
  // Autoreleased; nullptr on failure.
  static TimeController* create();
  // Gives every node the engine's main scheduler and action manager back, then releases them.
  ~TimeController() override;
  // Creates the private scheduler (driven every frame by the engine's main scheduler, priority 0) and action manager
  // (stepped by the private scheduler).
  bool init() override;

  // Timestamp += dt x scale unless time is paused; drops nodes without a parent when asked to; calls update(dt x
  // scale) of each node whose update is not scheduled (a scheduled one already runs once a frame on its scheduler),
  // then the timestamp callback.
  void update(float dt) override;

  // Retains the node and gives it the private scheduler and action manager (as far as each is enabled). A null node
  // or one already in the group is ignored.
  void pushBackNode(brio::Node* node);
  const std::vector<brio::RefPtr<brio::Node>>& getNodes() const { return m_nodes; }

  // Moves every node between the private scheduler (true) and the engine's main one (false).
  void setTimeManageEnabled(bool enabled);
  bool isTimeManageEnabled() const { return m_timeManageEnabled; }
  // The same for the private action manager.
  void setActionManageEnabled(bool enabled);
  bool isActionManageEnabled() const { return m_actionManageEnabled; }

  // Scales the private scheduler's time (schedules and actions) and the nodes' updates.
  void setTimeScale(float scale);
  float getTimeScale() const { return m_timeScale; }
  // Seconds of controller time.
  double getTimestamp() const { return m_timestamp; }
  void setTimestamp(double timestamp) { m_timestamp = timestamp; }

  // While set, update() releases every node that has lost its parent (also while paused); a dropped node gets the
  // engine's main scheduler and action manager back.
  void setAutoRemoveNoParentNodeEnable(bool enabled) { m_autoRemoveNoParentNode = enabled; }
  bool isAutoRemoveNoParentNode() const { return m_autoRemoveNoParentNode; }

  // time: stops the timestamp and pauses the nodes' schedules; action: pauses the nodes' actions.
  void pauseTimeOrAction(bool time, bool action);
  void resumeTimeOrAction(bool time, bool action);
  bool isTimePaused() const { return m_timePaused; }
  bool isActionPaused() const { return m_actionPaused; }

  // Called at the end of each unpaused update() with the timestamp; may be empty.
  void setTimestampCallback(std::function<void(double)> callback) { m_timestampCallback = std::move(callback); }

  brio::Scheduler* getOwnScheduler() const { return m_ownScheduler.get(); }
  brio::ActionManager* getOwnActionManager() const { return m_ownActionManager.get(); }

 private:
  void returnToEngine(brio::Node* node) const;
  void dropNodesWithoutParent();

  std::function<void(double)> m_timestampCallback;
  std::vector<brio::RefPtr<brio::Node>> m_nodes;
  brio::RefPtr<brio::Scheduler> m_ownScheduler;
  brio::RefPtr<brio::ActionManager> m_ownActionManager;
  bool m_actionManageEnabled = true;
  bool m_timeManageEnabled = true;
  bool m_timePaused = false;
  bool m_actionPaused = false;
  double m_timestamp = 0.0;
  float m_timeScale = 1.f;
  bool m_autoRemoveNoParentNode = false;
};
