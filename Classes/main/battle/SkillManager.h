// The skills and statuses of one fighting role: at most one skill and one status of each skill group, the enter
// and exit triggers as they come and go, the role's trigger events fanned out to them, the per-frame time walk,
// the role's own attribute modifiers and its status immunities. Held by its role through a shared pointer (and by
// its skills). Engine thread.
#pragma once

#include <map>
#include <memory>

#include "main/battle/SkillRoleAttributeStore.h"
#include "main/battle/SkillUnitKey.h"

class BattleEnvironment;
class CollideRole;
class SkillEvent;
class SkillGlobalManager;

class SkillManager : public std::enable_shared_from_this<SkillManager> {
 public:
  // Refreshes the class-wide pointers; the battle's first step calls it.
  static void resetBattleEnvironment();
  static BattleEnvironment* m_battleEnvironment;
  static SkillGlobalManager* m_skillGlobalManager;

  // Empty sets and immunities, both flags false, the store reset.
  static std::shared_ptr<SkillManager> create(CollideRole* owner);
  SkillManager() = default;
  // Empties the immunities and both sets without running any trigger.
  virtual ~SkillManager();
  SkillManager(const SkillManager&) = delete;
  SkillManager& operator=(const SkillManager&) = delete;

  // A skill or a status (the instance's record says which): see the class comment of the source.
  void addSkillStatus(const std::shared_ptr<SkillBase>& instance);
  // The held entry of this instance's group (or that very instance), exit trigger first when enabled; the position
  // after it, or null when nothing was held.
  std::shared_ptr<SkillSetPosition> removeSkillStatus(const std::shared_ptr<SkillBase>& instance);
  std::shared_ptr<SkillSetPosition> removeSkillStatus(SkillBase* instance);
  void removeAllSkills();
  void removeAllStatus();
  void removeAllSkillsStatus();
  // Both sets emptied without triggers (the owner is gone).
  void clearWithoutTriggers();
  // Every status with a debuff state, and the freezing group 105.
  void removeDebuffStatus();
  // Silence: every enabled skill disabled with its exit trigger; and back with the enter trigger.
  void disableAllSkills();
  void enableAllSkills();
  void addImmune(int buffState, float chance);
  // False without an entry; else a draw in [0, 1) below the entry's chance.
  bool checkStatusImmune(int buffState) const;
  void setImmunedAllStatus(bool immuned) { m_immunedAllStatus = immuned; }
  bool isImmunedAllStatus() const { return m_immunedAllStatus; }
  bool isAllSkillsDisabled() const { return m_allSkillsDisabled; }
  void setOwner(CollideRole* owner) { m_owner = owner; }
  CollideRole* getOwner() const { return m_owner; }
  SkillRoleAttributeStore& getAttributeStore() { return m_attributeStore; }
  const SkillUnitSet& getSkills() const { return m_skills; }
  const SkillUnitSet& getStatuses() const { return m_statuses; }
  // The held skill or status of a group, or null.
  SkillBase* findSkill(int groupId) const;
  SkillBase* findStatus(int groupId) const;

  virtual void update(float dt);
  // The first held skill of the group gets a manual event (enabled or not).
  virtual void triggerManual(int groupId);
  // The same event to every enabled skill, in group order; statuses get none of these.
  virtual void triggerAttack(const std::shared_ptr<SkillEvent>& event);
  virtual void triggerHurt(const std::shared_ptr<SkillEvent>& event);
  virtual void triggerKill(const std::shared_ptr<SkillEvent>& event);
  virtual void triggerOtherAlive(const std::shared_ptr<SkillEvent>& event);
  // Enabled skills, then enabled statuses; a status may leave the set during its step.
  virtual void triggerTime(const std::shared_ptr<SkillEvent>& event);

 private:
  using SkillCall = void (SkillBase::*)(const std::shared_ptr<SkillEvent>&);
  SkillUnitSet& _setOf(const SkillBase& instance);
  // Calls call on every enabled entry of set in order. Each entry is held while its call runs and the walk goes on
  // after its group, so entries may come and go during a call.
  void _walk(SkillUnitSet& set, SkillCall call, const std::shared_ptr<SkillEvent>& event);
  std::shared_ptr<SkillSetPosition> _erase(SkillUnitSet& set, SkillUnitSet::const_iterator found);
  void _removeAll(SkillUnitSet& set);

  SkillRoleAttributeStore m_attributeStore;
  SkillUnitSet m_skills;
  SkillUnitSet m_statuses;
  std::map<int, float> m_immunities;
  bool m_allSkillsDisabled = false;
  bool m_immunedAllStatus = false;
  CollideRole* m_owner = nullptr;  // owns this manager
};
