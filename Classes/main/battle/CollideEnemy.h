// An enemy: walks in from the right with an entry dash, turns to the nearest hero when close, attacks in range, may
// split into two smaller pieces, may escape to the right, and when it dies plays its dying show and drops its gold
// and diamonds. Only the last piece of a split boss closes the boss bar and pays.
//
// The flying coins and the boss bar belong to later parts of the game: they come through setRewardHook and
// setBossBarHook and are skipped while unset. Engine thread.
#pragma once

#include <functional>
#include <memory>

#include "main/battle/CollideRole.h"

class CollideEnemy : public CollideRole {
 public:
  static constexpr float kEntryDash = 300.f;
  static constexpr float kEntryDashDecay = 428.5714f;
  static constexpr float kSplitScale = 0.75f;
  static constexpr float kAppearSeconds = 0.5f;
  static constexpr float kAppearBrightness = 6.f;  // a split piece's brightness when it appears
  static constexpr float kFacingDeadZone = 0.015f;

  // The coins of a death: parent node, centre, y, pieces, amount, diamonds (else gold), boosted.
  using RewardHook = std::function<void(brio::Node* parent, const brio::Vec2& centre, float y, int pieces,
                                        const SmartBigNum& amount, bool isDiamond, bool boosted)>;
  // The boss bar: the boss, whether it appears, whether it went by a cause other than the system.
  using BossBarHook = std::function<void(CollideRole* boss, bool appear, bool byCause)>;
  static void setRewardHook(const RewardHook& hook) { m_rewardHook = hook; }
  static void setBossBarHook(const BossBarHook& hook) { m_bossBarHook = hook; }
  static RewardHook m_rewardHook;
  static BossBarHook m_bossBarHook;

  static CollideEnemy* create(const std::shared_ptr<CollideRoleRecord>& record);

  bool initWithStroingInfo(const std::shared_ptr<CollideRoleRecord>& record) override;
  bool updateOnAlive(float dt) override;
  void onDieBySystem(const std::shared_ptr<CollideObjectDieEvent>& event) override;
  void onDieByNaturl(const std::shared_ptr<CollideObjectDieEvent>& event) override;
  void onDieByFoe(const std::shared_ptr<CollideObjectDieEvent>& event) override;
  void doActionDie() override;
  bool doSplit() override;

  virtual void doDieReward();
  virtual void doActionDieReward(const SmartBigNum& amount, int pieces, bool isDiamond);
  virtual void updateMoveUnitAngleWhenNotFindHero(float dt);
  virtual void updateMoveUnitAngleWhenFindHero(float dt);
  virtual void refreshInvalidDieAndSplitOwner();

  bool appearing = false;
  float deathRewardFactor = 1.f;
  bool invalidDeath = false;

 private:
  void _onDeathByCause(const std::shared_ptr<CollideObjectDieEvent>& event);
  void _faceTravel();
  bool _escapeStep(float dt);
  void _closeBossBar(CollideRole* boss) const;
  void _playDyingShow();
  void _placePiece(CollideEnemy* piece, const brio::Vec2& to);
  // A new piece shines from brightness 6 back to 1 over the appearing time, taking no damage until it is back.
  void _brightenWhileAppearing();
};
