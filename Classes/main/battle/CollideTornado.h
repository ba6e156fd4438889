// A wall that moves: after a short wait it sweeps once to beyond the right edge of the screen, carries every enemy
// role it touches along (each once) and absorbs enemy bullets; at the end of its sweep it announces the switch of the
// battle's phases and vanishes. Engine thread.
#pragma once

#include "main/battle/CollideWall.h"

class CollideTornado : public CollideWall {
 public:
  static constexpr float kWaitSeconds = 0.5f;
  static constexpr float kSweepSeconds = 1.4f;
  static constexpr float kCarrySeconds = 2.6f;
  static constexpr float kBeyondEdge = 420.f;
  static constexpr const char* kLayout = "a_tornado";

  static CollideTornado* create();

  bool init() override;
  virtual void startMove();
  virtual const float* getTornadoSpeed() const { return &tornadoSpeed; }
  void onCollideWithRole(CollideRole* role) override;

  float tornadoSpeed = 0.f;
};
