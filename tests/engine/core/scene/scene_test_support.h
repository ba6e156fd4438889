// Helpers of the scene-graph tests: a fixture that resets the director, a trace that records what ran, and
// nodes and actions that write into it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace brio::testing {

using Trace = std::vector<std::string>;

// Every test starts and ends with a fresh director (no scene, no schedules, no listeners).
class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override { Director::resetForTests(); }
  void TearDown() override { Director::resetForTests(); }

  Director* director() const { return &Director::getInstance(); }

  // Runs a new scene as the running scene (entered after one frame).
  static Scene* runScene() { return kri_test::runNewScene(); }

  // Collects the error lines logged from now on until the test ends.
  const kri_test::LogCapture& captureErrors() { return m_errors.emplace(LogLevel::Error); }

  std::optional<kri_test::LogCapture> m_errors;
  // Outlives the nodes that write into it: TearDown ends the scene before the fixture goes.
  Trace trace;
};

// A node that writes its life hooks, updates and draws into a trace, prefixed with its name.
class TracingNode : public Node {
 public:
  static TracingNode* create(const std::string& name, Trace* trace) {
    auto* node = new TracingNode();
    node->setName(name);
    node->m_trace = trace;
    node->autorelease();
    return node;
  }
  ~TracingNode() override {
    if (m_destroyed != nullptr) *m_destroyed = true;
  }

  void onEnter() override {
    write("enter");
    Node::onEnter();
  }
  void onEnterTransitionDidFinish() override {
    write("enterDone");
    Node::onEnterTransitionDidFinish();
  }
  void onExitTransitionDidStart() override {
    write("exitStart");
    Node::onExitTransitionDidStart();
  }
  void onExit() override {
    write("exit");
    Node::onExit();
  }
  void update(float) override { write("update"); }
  void draw(Renderer*, const Mat4&, uint32_t) override { write("draw"); }

  void watchDestruction(bool* destroyed) { m_destroyed = destroyed; }

 private:
  void write(const std::string& what) {
    if (m_trace != nullptr) m_trace->push_back(getName() + ":" + what);
  }

  Trace* m_trace = nullptr;
  bool* m_destroyed = nullptr;
};

// A scene whose hooks are traced like TracingNode's.
class TracingScene : public Scene {
 public:
  static TracingScene* create(const std::string& name, Trace* trace) {
    auto* scene = new TracingScene();
    scene->init();
    scene->setName(name);
    scene->m_trace = trace;
    scene->autorelease();
    return scene;
  }
  ~TracingScene() override {
    if (m_trace != nullptr) m_trace->push_back(getName() + ":destroyed");
  }
  void onEnter() override {
    m_trace->push_back(getName() + ":enter");
    Scene::onEnter();
  }
  void onEnterTransitionDidFinish() override {
    m_trace->push_back(getName() + ":enterDone");
    Scene::onEnterTransitionDidFinish();
  }
  void onExitTransitionDidStart() override {
    m_trace->push_back(getName() + ":exitStart");
    Scene::onExitTransitionDidStart();
  }
  void onExit() override {
    m_trace->push_back(getName() + ":exit");
    Scene::onExit();
  }
  void cleanup() override {
    m_trace->push_back(getName() + ":cleanup");
    Scene::cleanup();
  }

 private:
  Trace* m_trace = nullptr;
};

// Done after a number of steps; calls onStep (if set) on each step, and counts stop() calls.
class StepAction : public Action {
 public:
  static StepAction* create(int steps, std::function<void(StepAction*)> onStep = {}) {
    auto* action = new StepAction();
    action->m_stepsLeft = steps;
    action->m_onStep = std::move(onStep);
    action->autorelease();
    return action;
  }
  void step(float dt) override {
    ++steps;
    elapsed += dt;
    if (m_stepsLeft > 0) --m_stepsLeft;
    if (m_onStep) m_onStep(this);
  }
  bool isDone() const override { return m_stepsLeft == 0; }
  void stop() override {
    ++stops;
    Action::stop();
  }

  int steps = 0;
  int stops = 0;
  float elapsed = 0.f;

 private:
  int m_stepsLeft = -1;
  std::function<void(StepAction*)> m_onStep;
};

}  // namespace brio::testing
