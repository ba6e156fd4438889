// Shared set-up of the clock tests: a hand-moved steady clock, a running scene, and frames that move the clock and
// the director together.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "framework/time/ClockTimer.h"
#include "support/frames.h"
#include "support/manual_clock_scope.h"

class ClockFixture : public testing::Test {
 protected:
  void SetUp() override {
    brio::Director::resetForTests();
    scene = kri_test::runNewScene();
  }

  void TearDown() override { brio::Director::resetForTests(); }

  // Moves the steady clock by ms, then runs one frame of that length.
  void frame(int ms) {
    clock->advance(ms);
    kri_test::pumpFrames(1, static_cast<float>(ms) / 1000.f);
  }
  void frames(int count, int ms) {
    for (int i = 0; i < count; ++i) frame(ms);
  }

  // A time event that adds name to the trace.
  ClockTimer::TimeEventFunction record(const std::string& name) {
    return [this, name](double, double) { trace.push_back(name); };
  }

  const kri_test::ManualClockScope clock{5000000, 0};
  brio::Scene* scene = nullptr;
  std::vector<std::string> trace;
};
