/*
 * Keeps the skills and the statuses of one role in two sets with one entry per group, and turns
 * battle events into trigger calls on those entries. Adding runs an enter trigger and removing an
 * exit trigger; attack, hurt, kill, other-alive and time events pass through one walk that skips
 * disabled entries. Triggers may add or remove entries while a loop runs, so the loops work on
 * copies or look their place up again by group. Silence is a manager-wide flag plus the enabled
 * mark of each skill, and it leaves statuses running.
 */
#include "main/battle/SkillManager.h"

#include <random>
#include <vector>

#include "engine/core/random.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/CollideRole.h"
#include "main/battle/SkillBase.h"
#include "main/battle/SkillDynamicInfo.h"
#include "main/battle/SkillEvent.h"
#include "main/battle/SkillGlobalManager.h"

// Adding: a status lands unless the manager refuses statuses; a held status of the same group is refreshed in
// place when it is the same row or the new one stacks (no triggers run). Anything else replaces the held entry of
// its group (exit trigger) and gets its enter trigger, except a skill added while silenced, which waits disabled.

namespace {
constexpr int kFreezingGroup = 105;
constexpr int kSilenceKind = 17;

// A silencing skill keeps acting while its silence lasts: silencing itself would undo the silence in its own exit.
bool silenceable(const SkillUnitKey& entry) { return entry.skill->getRow()->specialKind != kSilenceKind; }
}  // namespace

// Shared by all managers and null until resetBattleEnvironment has run.
BattleEnvironment* SkillManager::m_battleEnvironment = nullptr;
SkillGlobalManager* SkillManager::m_skillGlobalManager = nullptr;

void SkillManager::resetBattleEnvironment() {
  m_battleEnvironment = BattleEnvironment::getInstance();
  m_skillGlobalManager = SkillGlobalManager::getInstance();
}

// The manager has to live in a shared_ptr, because adding, clearing and walking call
// shared_from_this. The owner is kept as a plain pointer and is not owned.
std::shared_ptr<SkillManager> SkillManager::create(CollideRole* owner) {
  auto manager = std::make_shared<SkillManager>();
  manager->m_attributeStore.reset();
  manager->m_owner = owner;
  return manager;
}

// No exit triggers run here. They have to be run earlier through the remove methods, since
// shared_from_this no longer works in a destructor.
SkillManager::~SkillManager() {
  m_immunities.clear();
  m_skills.clear();
  m_statuses.clear();
}

// With separate sets, a skill and a status of the same group id can be held side by side.
SkillUnitSet& SkillManager::_setOf(const SkillBase& instance) { return instance.isStatus() ? m_statuses : m_skills; }

// The lookup matches on the group alone, which is why the key can carry a null instance and row id
// 0. The returned pointer does not keep the skill alive.
SkillBase* SkillManager::findSkill(int groupId) const {
  const auto found = m_skills.find(SkillUnitKey{nullptr, groupId, 0});
  return found == m_skills.end() ? nullptr : found->skill.get();
}

SkillBase* SkillManager::findStatus(int groupId) const {
  const auto found = m_statuses.find(SkillUnitKey{nullptr, groupId, 0});
  return found == m_statuses.end() ? nullptr : found->skill.get();
}

void SkillManager::addSkillStatus(const std::shared_ptr<SkillBase>& instance) {
  if (instance == nullptr || instance->getRow() == nullptr) {
    return;
  }
  const SkillStaticInfo* row = instance->getRow();
  SkillUnitSet& set = _setOf(*instance);
  if (instance->isStatus()) {
    if (m_immunedAllStatus) {
      return;
    }
    const auto held = set.find(SkillUnitKey{nullptr, row->groupId, 0});
    const bool stacking = (instance->getInfo()->effectMask & SkillEffectFlag_Stacking) != 0;
    // If group 7 holds row 71, another 71 refreshes it, and so does a stacking 72; a 72 that does
    // not stack goes on to replace it. After a refresh the held instance stays in the set and the
    // passed one is not stored.
    if (held != set.end() && (held->skillId == row->id || stacking)) {
      held->skill->resetStatus(instance->getInfo().get());
      return;
    }
  }
  instance->setSkillManager(shared_from_this());
  const auto held = set.find(SkillUnitKey{nullptr, row->groupId, 0});
  if (held != set.end()) {
    // The old entry exits before the new one enters, so its exit cannot undo what the new one has
    // just applied.
    _erase(set, held);
  }
  set.insert(SkillUnitKey{instance, row->groupId, row->id});
  if (m_allSkillsDisabled && !instance->isStatus()) {
    instance->enabled = false;
    return;
  }
  instance->triggerSkillEnter(SkillEvent::createEvent(SkillTriggerType_Enter, nullptr, nullptr));
}

std::shared_ptr<SkillSetPosition> SkillManager::_erase(SkillUnitSet& set, SkillUnitSet::const_iterator found) {
  const std::shared_ptr<SkillBase> held = found->skill;  // lives through its exit trigger
  const int groupId = found->groupId;
  // A disabled entry has either had its exit trigger in disableAllSkills or never entered, so
  // running it here would undo its effect twice.
  if (held->enabled) {
    held->triggerSkillExit(SkillEvent::createEvent(SkillTriggerType_Exit, nullptr, nullptr));
  }
  // The exit trigger may have changed the set: erase the entry only when it still holds this instance.
  const auto again = set.find(SkillUnitKey{nullptr, groupId, 0});
  if (again != set.end() && again->skill == held) {
    return std::make_shared<SkillSetPosition>(SkillSetPosition{set.erase(again)});
  }
  // The entry is already gone or another instance took the group during the exit trigger; that
  // newcomer stays, and the position returned is the one after the group.
  return std::make_shared<SkillSetPosition>(SkillSetPosition{set.upper_bound(SkillUnitKey{nullptr, groupId, 0})});
}

// Goes by group: whichever instance holds the group is removed, even if it is not the one passed.
// The overload with a plain pointer removes only that very instance.
std::shared_ptr<SkillSetPosition> SkillManager::removeSkillStatus(const std::shared_ptr<SkillBase>& instance) {
  if (instance == nullptr || instance->getRow() == nullptr) {
    return nullptr;
  }
  SkillUnitSet& set = _setOf(*instance);
  const auto found = set.find(SkillUnitKey{nullptr, instance->getRow()->groupId, 0});
  return found == set.end() ? nullptr : _erase(set, found);
}

std::shared_ptr<SkillSetPosition> SkillManager::removeSkillStatus(SkillBase* instance) {
  if (instance == nullptr) {
    return nullptr;
  }
  SkillUnitSet& set = _setOf(*instance);
  for (auto entry = set.begin(); entry != set.end(); ++entry) {
    if (entry->skill.get() == instance) {
      return _erase(set, entry);
    }
  }
  return nullptr;
}

void SkillManager::_removeAll(SkillUnitSet& set) {
  const std::shared_ptr<SkillManager> self = shared_from_this();  // an exit trigger may drop the owner's hold
  std::vector<std::shared_ptr<SkillBase>> held;
  for (const SkillUnitKey& entry : set) {
    held.push_back(entry.skill);
  }
  for (const auto& instance : held) {
    if (instance->enabled) {
      instance->triggerSkillExit(SkillEvent::createEvent(SkillTriggerType_Exit, nullptr, nullptr));
    }
  }
  // Clearing comes last, so entries that the exit triggers added go as well, without an exit
  // trigger of their own.
  set.clear();
}

void SkillManager::removeAllSkills() { _removeAll(m_skills); }
void SkillManager::removeAllStatus() { _removeAll(m_statuses); }

void SkillManager::removeAllSkillsStatus() {
  removeAllSkills();
  removeAllStatus();
}

void SkillManager::clearWithoutTriggers() {
  // Moving the sets into locals delays the release of the instances until return, when both
  // members are already empty.
  const SkillUnitSet skills = std::move(m_skills);
  const SkillUnitSet statuses = std::move(m_statuses);
  m_skills.clear();
  m_statuses.clear();
}

void SkillManager::removeDebuffStatus() {
  const SkillUnitSet copy = m_statuses;
  for (const SkillUnitKey& entry : copy) {
    const SkillStaticInfo* row = entry.skill->getRow();
    // A nonzero buffState marks a status for removal; the freezing group goes even when its row
    // has 0.
    if (row->buffState != 0 || entry.groupId == kFreezingGroup) {
      removeSkillStatus(entry.skill);
    }
  }
}

void SkillManager::disableAllSkills() {
  // Set before the loop, so that a skill added by one of the exit triggers is parked disabled too.
  m_allSkillsDisabled = true;
  const SkillUnitSet copy = m_skills;
  for (const SkillUnitKey& entry : copy) {
    if (entry.skill->enabled && silenceable(entry)) {
      // Cleared before the exit trigger, so that a removal from inside it does not run the exit a
      // second time.
      entry.skill->enabled = false;
      entry.skill->triggerSkillExit(SkillEvent::createEvent(SkillTriggerType_Exit, nullptr, nullptr));
    }
  }
}

void SkillManager::enableAllSkills() {
  // The calls do not nest: one enable ends the silence however many disables came before.
  m_allSkillsDisabled = false;
  const SkillUnitSet copy = m_skills;
  for (const SkillUnitKey& entry : copy) {
    if (!entry.skill->enabled && silenceable(entry)) {
      entry.skill->enabled = true;
      entry.skill->triggerSkillEnter(SkillEvent::createEvent(SkillTriggerType_Enter, nullptr, nullptr));
    }
  }
}

// Chances for one buffState add up: 0.3 and then 0.5 give 0.8. A negative chance takes an earlier
// one back.
void SkillManager::addImmune(int buffState, float chance) { m_immunities[buffState] += chance; }

bool SkillManager::checkStatusImmune(int buffState) const {
  const auto found = m_immunities.find(buffState);
  if (found == m_immunities.end()) {
    return false;
  }
  std::uniform_real_distribution<float> draw(0.f, 1.f);
  // A sum of 0.8 refuses about four draws in five, and a sum of 0 or less refuses none.
  // addSkillStatus does not make this draw itself.
  return draw(brio::randomEngine()) < found->second;
}

void SkillManager::triggerManual(int groupId) {
  const auto found = m_skills.find(SkillUnitKey{nullptr, groupId, 0});
  if (found == m_skills.end()) {
    return;
  }
  const std::shared_ptr<SkillBase> held = found->skill;
  held->triggerManual(SkillEvent::createEvent(SkillTriggerType_Manual, nullptr, nullptr));
}

void SkillManager::_walk(SkillUnitSet& set, SkillCall call, const std::shared_ptr<SkillEvent>& event) {
  const std::shared_ptr<SkillManager> self = shared_from_this();
  auto entry = set.begin();
  while (entry != set.end()) {
    // This hold keeps the skill alive if its own trigger removes it from the set.
    const std::shared_ptr<SkillBase> held = entry->skill;
    const SkillUnitKey key{nullptr, entry->groupId, 0};
    if (held->enabled) {
      ((*held).*call)(event);
    }
    if (event->resumePosition != nullptr) {
      event->resumePosition.reset();
    }
    // The next entry is found by group because the call may have invalidated the iterator. With
    // groups 3, 5 and 9 in that order, a call on 3 that removes 5 goes on to 9; an entry added
    // further on is still reached in this pass.
    entry = set.upper_bound(key);
  }
}

void SkillManager::triggerAttack(const std::shared_ptr<SkillEvent>& event) {
  _walk(m_skills, &SkillBase::triggerAttack, event);
}

void SkillManager::triggerHurt(const std::shared_ptr<SkillEvent>& event) {
  _walk(m_skills, &SkillBase::triggerHurt, event);
}

void SkillManager::triggerKill(const std::shared_ptr<SkillEvent>& event) {
  _walk(m_skills, &SkillBase::triggerKill, event);
}

void SkillManager::triggerOtherAlive(const std::shared_ptr<SkillEvent>& event) {
  _walk(m_skills, &SkillBase::triggerOtherAlive, event);
}

void SkillManager::triggerTime(const std::shared_ptr<SkillEvent>& event) {
  _walk(m_skills, &SkillBase::triggerTime, event);
  // Statuses come second, so one that a skill lands during its time trigger already receives this
  // event.
  _walk(m_statuses, &SkillBase::triggerTime, event);
}

void SkillManager::update(float dt) {
  if (m_owner == nullptr) {
    return;
  }
  SkillGlobalManager* service = SkillGlobalManager::getInstance();
  const bool heroMark = m_owner->force == CollideForce_Player && service->heroAliveChanged > 0;
  const bool enemyMark = m_owner->force == CollideForce_Enemy && service->enemyAliveChanged > 0;
  if (heroMark || enemyMark) {
    // Placed before the alive test, so the skills of a dead role still hear of a changed count.
    // The request repeats on each update while the mark of the owner's side is above 0.
    service->requestOtherAliveEvent(this);
  }
  if (!m_owner->alive) {
    return;
  }
  triggerTime(SkillEvent::createTimeEvent(dt));
}
