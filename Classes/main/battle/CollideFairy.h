// The player's fighting fairy: hovers around the team slots of the deployed heroes, never takes damage, and while
// the automatic attack is on shoots at the nearest enemy with a combo whose fourth quick attack is the heavy one.
// Engine thread.
#pragma once

#include <cstdint>
#include <memory>

#include "main/battle/CollideRole.h"

class CollideFairy : public CollideRole {
 public:
  static constexpr int kSelfAimingRow = 1001;
  static constexpr float kComboWindow = 0.2f;
  static constexpr float kHeavyLock = 0.4f;
  static constexpr float kHoverSpeed = 60.f;
  static constexpr int kFairyZ = -10;

  static CollideFairy* create(const std::shared_ptr<CollideRoleRecord>& record);

  bool init() override;
  bool initWithStroingInfo(const std::shared_ptr<CollideRoleRecord>& record) override;
  bool doHurt(const std::shared_ptr<CollideObjectHurtEvent>& event) override;
  void updateZOrderByY() override {}
  bool updateOnAlive(float dt) override;
  void updatePosition(float dt) override;
  void doAttack(const brio::Vec2& point) override;
  void doActionAttackStand() override;
  void doActionStandLoop() override;

  float comboWindow = 0.f;
  float heavyLock = 0.f;
  int comboCount = 0;
  float wanderTimer = 0.f;
  brio::Vec2 anchor;
  float orbitRadius = 0.f;
  std::int8_t orbitDirection = 1;

 private:
  void _pickAnchor();
};
