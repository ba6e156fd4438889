/*
 * Time reaches a grouped node by two routes that share one scale. The engine's main scheduler
 * drives the private scheduler, which scales its own time and steps the private action manager;
 * update() is called separately, scales its dt itself and serves the nodes without a scheduled
 * update. init() has to succeed before nodes are paused or the scale is set, because those paths
 * dereference the private objects.
 */
#include "framework/time/TimeController.h"

#include <algorithm>

#include "engine/core/director.h"

namespace {

brio::Scheduler* mainScheduler() { return brio::Director::getInstance().getScheduler(); }
brio::ActionManager* mainActionManager() { return brio::Director::getInstance().getActionManager(); }

}  // namespace

TimeController* TimeController::create() { return brio::createAutoreleased<TimeController>(); }

TimeController::~TimeController() {
  setTimeManageEnabled(false);
  setActionManageEnabled(false);
  // Null when init() failed before creating the scheduler; the group is then empty, so the two
  // calls above touch no node.
  if (m_ownScheduler) mainScheduler()->unscheduleUpdate(m_ownScheduler.get());
}

bool TimeController::init() {
  if (!Node::init()) return false;
  m_ownScheduler = brio::Scheduler::create();
  m_ownActionManager = brio::ActionManager::create();
  mainScheduler()->scheduleUpdate(m_ownScheduler.get(), 0, false);
  m_ownScheduler->scheduleUpdate(m_ownActionManager.get(), brio::Scheduler::kPrioritySystem, false);
  m_actionManageEnabled = m_timeManageEnabled = true;
  m_timePaused = m_actionPaused = false;
  m_timestamp = 0.0;
  m_timeScale = 1.f;
  m_autoRemoveNoParentNode = false;
  return true;
}

void TimeController::update(float dt) {
  // The caller passes unscaled time: with dt 0.02 and scale 0.5 the timestamp and the nodes
  // advance by 0.01.
  const float scaled = dt * m_timeScale;
  if (!m_timePaused) m_timestamp += scaled;
  if (m_autoRemoveNoParentNode) dropNodesWithoutParent();
  if (m_timePaused) return;
  // A copy: an update may change the group.
  const std::vector<brio::RefPtr<brio::Node>> nodes = m_nodes;
  for (const brio::RefPtr<brio::Node>& node : nodes) {
    if (!node->getScheduler()->isUpdateScheduled(node.get())) node->update(scaled);
  }
  if (m_timestampCallback) m_timestampCallback(m_timestamp);
}

void TimeController::dropNodesWithoutParent() {
  // Keeps each node alive after its erase from the group, which may release the last other
  // reference, until returnToEngine() is done with it.
  std::vector<brio::RefPtr<brio::Node>> dropped;
  for (auto it = m_nodes.begin(); it != m_nodes.end();) {
    if ((*it)->getParent() == nullptr) {
      dropped.push_back(*it);
      it = m_nodes.erase(it);
    } else {
      ++it;
    }
  }
  for (const brio::RefPtr<brio::Node>& node : dropped) returnToEngine(node.get());
}

// A node that leaves the group while someone else keeps it must not stay on a scheduler that nothing may drive.
void TimeController::returnToEngine(brio::Node* node) const {
  // Replaced only while it is still the private one, so a scheduler or manager that someone else
  // has set since stays in place.
  if (node->getScheduler() == m_ownScheduler.get()) node->setScheduler(mainScheduler());
  if (node->getActionManager() == m_ownActionManager.get()) node->setActionManager(mainActionManager());
}

void TimeController::pushBackNode(brio::Node* node) {
  if (node == nullptr) return;
  const auto found = std::find_if(m_nodes.begin(), m_nodes.end(),
                                  [node](const brio::RefPtr<brio::Node>& held) { return held.get() == node; });
  if (found != m_nodes.end()) return;
  if (m_timeManageEnabled) node->setScheduler(m_ownScheduler.get());
  if (m_actionManageEnabled) node->setActionManager(m_ownActionManager.get());
  m_nodes.emplace_back(node);
}

void TimeController::setTimeManageEnabled(bool enabled) {
  if (enabled == m_timeManageEnabled) return;
  m_timeManageEnabled = enabled;
  brio::Scheduler* scheduler = enabled ? m_ownScheduler.get() : mainScheduler();
  for (const brio::RefPtr<brio::Node>& node : m_nodes) node->setScheduler(scheduler);
}

void TimeController::setActionManageEnabled(bool enabled) {
  if (enabled == m_actionManageEnabled) return;
  m_actionManageEnabled = enabled;
  brio::ActionManager* manager = enabled ? m_ownActionManager.get() : mainActionManager();
  for (const brio::RefPtr<brio::Node>& node : m_nodes) node->setActionManager(manager);
}

void TimeController::setTimeScale(float scale) {
  m_timeScale = scale;
  m_ownScheduler->setTimeScale(scale);
}

void TimeController::pauseTimeOrAction(bool time, bool action) {
  if (time) {
    m_timePaused = true;
    for (const brio::RefPtr<brio::Node>& node : m_nodes) {
      // Both schedulers are told, since the node's schedules sit on the private or the main one
      // depending on setTimeManageEnabled(). The private scheduler itself keeps running and still
      // steps the action manager, so pausing time alone does not stop the actions.
      m_ownScheduler->pauseTarget(node.get());
      mainScheduler()->pauseTarget(node.get());
    }
  }
  if (action) {
    m_actionPaused = true;
    for (const brio::RefPtr<brio::Node>& node : m_nodes) {
      m_ownActionManager->pauseTarget(node.get());
      mainActionManager()->pauseTarget(node.get());
    }
  }
}

void TimeController::resumeTimeOrAction(bool time, bool action) {
  if (time) {
    m_timePaused = false;
    for (const brio::RefPtr<brio::Node>& node : m_nodes) {
      // Mirrors the pause on both schedulers; the timestamp continues from its old value, as
      // update() added nothing meanwhile.
      m_ownScheduler->resumeTarget(node.get());
      mainScheduler()->resumeTarget(node.get());
    }
  }
  if (action) {
    m_actionPaused = false;
    for (const brio::RefPtr<brio::Node>& node : m_nodes) {
      m_ownActionManager->resumeTarget(node.get());
      mainActionManager()->resumeTarget(node.get());
    }
  }
}
