/*
 * Walks the libraries in order, settles on one index in each and collects pointers to the chosen
 * entries, so the result can be shorter than the library count.
 */
#include "main/data/RoleSkillLibs.h"

#include "main/data/WeightedDraw.h"

std::vector<const RoleSkillLib*> RoleSkillLibs::getRandomSkills(bool firstOwn) const {
  std::vector<const RoleSkillLib*> skills;
  for (std::size_t i = 0; i < libs.size(); ++i) {
    const std::vector<RoleSkillLib>& lib = libs[i];
    int taken = i == 0 && firstOwn && !lib.empty() ? 0 : -1;
    if (taken < 0) taken = WeightedDraw::pick(lib, [](const RoleSkillLib& entry) { return entry.weight; });
    if (taken >= 0 && lib[std::size_t(taken)].groupId != 0) skills.push_back(&lib[std::size_t(taken)]);
  }
  return skills;
}
