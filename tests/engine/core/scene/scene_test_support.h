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
    node->trace_ = trace;
    node->autorelease();
    return node;
  }
  ~TracingNode() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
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

  void watchDestruction(bool* destroyed) { destroyed_ = destroyed; }

 private:
  void write(const std::string& what) {
    if (trace_ != nullptr) trace_->push_back(getName() + ":" + what);
  }

  Trace* trace_ = nullptr;
  bool* destroyed_ = nullptr;
};

// A scene whose hooks are traced like TracingNode's.
class TracingScene : public Scene {
 public:
  static TracingScene* create(const std::string& name, Trace* trace) {
    auto* scene = new TracingScene();
    scene->init();
    scene->setName(name);
    scene->trace_ = trace;
    scene->autorelease();
    return scene;
  }
  ~TracingScene() override {
    if (trace_ != nullptr) trace_->push_back(getName() + ":destroyed");
  }
  void onEnter() override {
    trace_->push_back(getName() + ":enter");
    Scene::onEnter();
  }
  void onEnterTransitionDidFinish() override {
    trace_->push_back(getName() + ":enterDone");
    Scene::onEnterTransitionDidFinish();
  }
  void onExitTransitionDidStart() override {
    trace_->push_back(getName() + ":exitStart");
    Scene::onExitTransitionDidStart();
  }
  void onExit() override {
    trace_->push_back(getName() + ":exit");
    Scene::onExit();
  }
  void cleanup() override {
    trace_->push_back(getName() + ":cleanup");
    Scene::cleanup();
  }

 private:
  Trace* trace_ = nullptr;
};

// Done after a number of steps; calls onStep (if set) on each step, and counts stop() calls.
class StepAction : public Action {
 public:
  static StepAction* create(int steps, std::function<void(StepAction*)> onStep = {}) {
    auto* action = new StepAction();
    action->stepsLeft_ = steps;
    action->onStep_ = std::move(onStep);
    action->autorelease();
    return action;
  }
  void step(float dt) override {
    ++steps;
    elapsed += dt;
    if (stepsLeft_ > 0) --stepsLeft_;
    if (onStep_) onStep_(this);
  }
  bool isDone() const override { return stepsLeft_ == 0; }
  void stop() override {
    ++stops;
    Action::stop();
  }

  int steps = 0;
  int stops = 0;
  float elapsed = 0.f;

 private:
  int stepsLeft_ = -1;
  std::function<void(StepAction*)> onStep_;
};

}  // namespace brio::testing
