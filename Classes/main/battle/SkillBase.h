// One skill or status held by a role's skill manager. There are no kinds of skill: the row's trigger and effect
// masks (through its SkillDynamicInfo) say when the instance acts and what it does; the instance carries the
// run-time state (cool-down, lifetime, periodic ticks, one-shot time condition). Effects act on the holder, on the
// event's target, on an attack's bullet record, or through the battle-wide skill service. Shared. Engine thread.
#pragma once

#include <memory>

#include "main/data/SmartBigNum.h"

class CollideRole;
class SkillDynamicInfo;
class SkillEvent;
class SkillGlobalManager;
class SkillManager;
class SkillStaticInfo;
struct GlobalSkillStatus;

class SkillBase {
 public:
  static void renewSkillGlobalManager();
  static SkillGlobalManager* m_skillGlobalManager;

  // A new enabled instance on the record, or null without one.
  static std::shared_ptr<SkillBase> create(const std::shared_ptr<SkillDynamicInfo>& info);
  SkillBase() = default;
  virtual ~SkillBase() = default;
  SkillBase(const SkillBase&) = delete;
  SkillBase& operator=(const SkillBase&) = delete;

  virtual void initWithDynamicInfo(const std::shared_ptr<SkillDynamicInfo>& info);
  // The status lands again: cool-down 0, lifetime restarted (or, stacking, extended by newer's duration), the
  // tick limit of a periodic status raised. newer null: the instance's own record.
  void resetStatus(const SkillDynamicInfo* newer);
  void setSkillManager(const std::shared_ptr<SkillManager>& manager);
  CollideRole* getOwner() const { return m_owner; }
  std::shared_ptr<SkillManager> getSkillManager() const { return m_skillManager; }
  const SkillStaticInfo* getRow() const { return m_row; }
  const std::shared_ptr<SkillDynamicInfo>& getInfo() const { return m_info; }
  bool isStatus() const;
  // True, and the cool-down restarted, when it had run out.
  bool checkAndResetColdAntiTimer();

  virtual void triggerManual(const std::shared_ptr<SkillEvent>& event);
  virtual void triggerSkillEnter(const std::shared_ptr<SkillEvent>& event);
  virtual void triggerAttack(const std::shared_ptr<SkillEvent>& event);
  virtual void triggerHurt(const std::shared_ptr<SkillEvent>& event);
  virtual void triggerKill(const std::shared_ptr<SkillEvent>& event);
  virtual void triggerOtherAlive(const std::shared_ptr<SkillEvent>& event);
  virtual void triggerDead(const std::shared_ptr<SkillEvent>& event) { (void)event; }
  virtual void triggerOtherDead(const std::shared_ptr<SkillEvent>& event) { (void)event; }
  virtual void triggerTime(const std::shared_ptr<SkillEvent>& event);
  virtual void triggerSkillExit(const std::shared_ptr<SkillEvent>& event);

  virtual void onTriggerChangeValue(const std::shared_ptr<SkillEvent>& event);
  virtual void onTriggerGiveStatus(const std::shared_ptr<SkillEvent>& event);
  virtual void onTriggerBulletEffect(const std::shared_ptr<SkillEvent>& event);
  virtual void onTriggerImmuneChange(const std::shared_ptr<SkillEvent>& event);
  virtual void onTriggerDynamicChange(const std::shared_ptr<SkillEvent>& event);
  virtual void onTriggerSilent(const std::shared_ptr<SkillEvent>& event);
  virtual void onTriggerSelfBoom(const std::shared_ptr<SkillEvent>& event);
  // Counts the lifetime down; true (and the status removed) when it ran out.
  virtual bool checkAndCutStatusLifetime(const std::shared_ptr<SkillEvent>& event);
  virtual void onTriggerDealWithGraph(const std::shared_ptr<SkillEvent>& event);
  virtual void onTriggerDealNaturlDamage(const std::shared_ptr<SkillEvent>& event);
  virtual void onTriggerDealDirectDamage(const std::shared_ptr<SkillEvent>& event);
  virtual void onTriggerOnTime(const std::shared_ptr<SkillEvent>& event);
  virtual void onTriggerSpecialItem(const std::shared_ptr<SkillEvent>& event);
  virtual void onTriggerReflect(const std::shared_ptr<SkillEvent>& event);
  virtual void onTriggerSummon(const std::shared_ptr<SkillEvent>& event);
  virtual void onTriggerSplit(const std::shared_ptr<SkillEvent>& event);

  bool enabled = true;
  float cooldownTimer = 0.f;
  bool summonReady = false;
  float lifetime = 0.f;
  float tickTimer = 1.f;
  float tickPeriod = 1.f;
  int ticks = 0;
  int tickLimit = 0;
  std::shared_ptr<GlobalSkillStatus> globalStatus;
  int lastAliveCount = 0;
  float onTimeElapsed = 0.f;
  bool onTimeFired = false;

 private:
  bool _passesGate(const SkillEvent& event);
  // dt, times the owner's action speed when the row says so.
  float _scaledDt(float dt) const;
  void _removeSelf(const std::shared_ptr<SkillEvent>& event);
  void _giveStatus(CollideRole* target, bool wholeSide, bool showEffect);
  void _showFreezing(bool reversed);

  std::shared_ptr<SkillManager> m_skillManager;
  CollideRole* m_owner = nullptr;  // owns the manager
  const SkillStaticInfo* m_row = nullptr;
  std::shared_ptr<SkillDynamicInfo> m_info;
  SmartBigNum m_scratchAmount;
};
