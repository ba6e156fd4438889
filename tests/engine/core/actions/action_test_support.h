// Fixture of the action tests: a running scene in the headless director, a node on it, and frames of fixed length.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace brio::testing {

class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::resetForTests();
    scene = kri_test::runNewScene();
    node = addNode();
  }
  void TearDown() override { Director::resetForTests(); }

  // A new node on the running scene (owned by the scene).
  Node* addNode() {
    Node* child = Node::create();
    scene->addChild(child);
    return child;
  }

  // Runs n frames of dt seconds (actions step once per frame).
  static void frames(int n, float dt) { kri_test::pumpFrames(n, dt); }

  // Collects the error lines logged from now on until the test ends.
  const kri_test::LogCapture& captureErrors() { return m_errors.emplace(LogLevel::Error); }

  Scene* scene = nullptr;
  Node* node = nullptr;

 private:
  std::optional<kri_test::LogCapture> m_errors;
};

// EXPECT_NEAR on both coordinates.
inline void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace brio::testing
