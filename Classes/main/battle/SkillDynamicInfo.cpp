/*
 * Derives a record's masks, times and scope from its row, first in the skill form and then, on
 * request, in the status form. Both forms start again from the row's own masks, so switching
 * between them loses nothing.
 */
#include "main/battle/SkillDynamicInfo.h"

std::shared_ptr<SkillDynamicInfo> SkillDynamicInfo::create(const SkillStaticInfo* row, bool status) {
  if (row == nullptr) {
    return nullptr;
  }
  auto info = std::make_shared<SkillDynamicInfo>();
  // The record never writes to its row; the table hands rows out as const.
  info->initWithStaticInfo(const_cast<SkillStaticInfo*>(row));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
  if (status) {
    info->changeToStatus();
  }
  return info;
}

void SkillDynamicInfo::initWithStaticInfo(StaticInfo* row) {
  DynamicInfo<SkillStaticInfo>::initWithStaticInfo(row);
  changeToSkill();
}

void SkillDynamicInfo::changeToSkill() {
  if (m_staticInfo == nullptr) {
    return;
  }
  triggerMask = m_staticInfo->triggerMask;
  effectMask = m_staticInfo->effectMask;
  cooldown = m_staticInfo->cd;
  duration = 0.f;
  targetScope = m_staticInfo->targetScope;
  // In this form a status-giving row does not act on time events; the status form keeps the time
  // trigger and drops the giving flag instead, so a status cannot give itself on.
  if ((effectMask & SkillEffectFlag_GiveStatus) != 0) {
    triggerMask &= ~static_cast<std::uint32_t>(SkillTriggerType_Time);
  }
  isStatus = false;
}

void SkillDynamicInfo::changeToStatus() {
  if (m_staticInfo == nullptr) {
    return;
  }
  triggerMask = m_staticInfo->triggerMask;
  effectMask = m_staticInfo->effectMask & ~static_cast<std::uint32_t>(SkillEffectFlag_GiveStatus);
  targetScope = ScopeHolder;
  cooldown = 0.f;
  if (m_staticInfo->skillTimeKind == 1) {
    duration = m_staticInfo->skillTimeValue;
  } else if (m_staticInfo->skillTimeKind == 3) {
    duration = kForever;
  } else {
    duration = 0.f;
  }
  isStatus = true;
}
