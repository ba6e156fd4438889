/*
 * Keeps running sums rather than a list of modifiers, so a change is undone by passing the same
 * modifiers and extra again with reversed set.
 */
#include "main/battle/SkillRoleAttributeStore.h"

#include "main/data/SkillStaticInfo.h"

void SkillRoleAttributeStore::reset() {
  attributes.fill(0.f);
  extraTotal = 0.f;
  changedFrames = kChangedFrames;
}

void SkillRoleAttributeStore::change(bool reversed, const std::vector<GainRoleAttribute>& modifiers, float extra) {
  changedFrames = kChangedFrames;
  const float sign = reversed ? -1.f : 1.f;
  for (const GainRoleAttribute& modifier : modifiers) {
    if (modifier.attribute >= 0 && modifier.attribute < kAttributeCount) {
      attributes[modifier.attribute] += sign * modifier.value;
    }
  }
  if (extra != 0.f) {
    extraTotal += sign * extra;
  }
}

void SkillRoleAttributeStore::countDown() {
  // The mark is unsigned: counting below zero would wrap to 255 and read as a fresh change.
  if (changedFrames > 0) {
    --changedFrames;
  }
}
