// Fixture of the action tests: a running scene in the headless director, a node on it, and frames of fixed length.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace brio::testing {

class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::resetForTests();
    scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    Director::getInstance().mainLoop(0.f);
    node = addNode();
  }
  void TearDown() override {
    Director::resetForTests();
    setLogSink(nullptr);
  }

  // A new node on the running scene (owned by the scene).
  Node* addNode() {
    Node* child = Node::create();
    scene->addChild(child);
    return child;
  }

  // Runs n frames of dt seconds (actions step once per frame).
  static void frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Director::getInstance().mainLoop(dt);
  }

  // Collects the error lines logged from now on.
  const std::vector<std::string>& captureErrors() {
    setLogSink([this](LogLevel level, const std::string&, const std::string& message) {
      if (level == LogLevel::Error) errors_.push_back(message);
    });
    return errors_;
  }

  Scene* scene = nullptr;
  Node* node = nullptr;

 private:
  std::vector<std::string> errors_;
};

// EXPECT_NEAR on both coordinates.
inline void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace brio::testing
