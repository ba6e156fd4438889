// Shared set-up of the clock tests: a hand-moved steady clock, a running scene, and frames that move the clock and
// the director together.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"

class ClockFixture : public testing::Test {
 protected:
  void SetUp() override {
    brio::Director::resetForTests();
    clock = std::make_shared<brio::ManualClock>(5000000, 0);
    brio::Clock::setSource(clock);
    scene = brio::Scene::create();
    brio::Director::getInstance().runWithScene(scene);
    brio::Director::getInstance().mainLoop(0.f);
  }

  void TearDown() override {
    brio::Director::resetForTests();
    brio::Clock::resetSource();
  }

  // Moves the steady clock by ms, then runs one frame of that length.
  void frame(int ms) {
    clock->advance(ms);
    brio::Director::getInstance().mainLoop(static_cast<float>(ms) / 1000.f);
  }
  void frames(int count, int ms) {
    for (int i = 0; i < count; ++i) frame(ms);
  }

  std::shared_ptr<brio::ManualClock> clock;
  brio::Scene* scene = nullptr;
  std::vector<std::string> trace;
};
