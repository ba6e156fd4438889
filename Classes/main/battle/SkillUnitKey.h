// An entry of a skill manager's two sets: the shared skill or status with its row's group and id. The sets are
// ordered by group alone, so a manager holds at most one skill and one status of each group. Engine thread.
#pragma once

#include <memory>
#include <set>

class SkillBase;

struct SkillUnitKey {
  std::shared_ptr<SkillBase> skill;
  int groupId = 0;
  int skillId = 0;

  bool operator<(const SkillUnitKey& other) const { return groupId < other.groupId; }
};

using SkillUnitSet = std::set<SkillUnitKey>;

// A place in one of the sets: where a walk goes on after the entry it stood on left.
struct SkillSetPosition {
  SkillUnitSet::const_iterator position;
};
