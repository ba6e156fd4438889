// The invisible, motionless role built from role row 1001 that carries the battle's global and item skills. It
// never joins the collision pool, never moves, attacks or dies by itself. Engine thread.
#pragma once

#include "main/battle/CollideRole.h"

class CollideGod : public CollideRole {
 public:
  static constexpr int kGodRow = 1001;

  // Null (with one log line) without role row 1001.
  static CollideGod* create();

  virtual bool initOwn();
  void update(float dt) override;
  void statusSignAppear(const std::string& name) override { (void)name; }
  void statusSignDisappear(const std::string& name) override { (void)name; }
};
