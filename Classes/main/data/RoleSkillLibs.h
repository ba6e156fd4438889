// The four weighted skill libraries of a role row: each gives a role at most one skill, drawn by weight.
// Engine thread.
#pragma once

#include <array>
#include <vector>

// One weighted entry of a skill library: a skill group and the range its level is drawn from. Group 0 stands for
// no skill.
struct RoleSkillLib {
  int weight = 0;
  int groupId = 0;
  int lowestLevel = 0;
  int highestLevel = 0;
};

class RoleSkillLibs {
 public:
  static constexpr int kLibraryCount = 4;

  // One entry per library, in library order: the first library's first entry when firstOwn is set (no draw),
  // otherwise one drawn by weight (an empty library, or one whose weights sum to 0, gives none). Entries of group
  // 0 are dropped. The pointers point into this object.
  std::vector<const RoleSkillLib*> getRandomSkills(bool firstOwn) const;

  std::array<std::vector<RoleSkillLib>, kLibraryCount> libs;
};
