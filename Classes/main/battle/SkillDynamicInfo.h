// The run-time copy of a skill row's masks in one of two forms: a skill (a lasting ability with a cool-down and a
// target scope) or a status (a timed effect given to a role, with its duration). Shared. Engine thread.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/tables/DynamicInfo.h"
#include "main/data/SkillStaticInfo.h"
#include "main/data/SmartBigNum.h"

class SkillDynamicInfo : public DynamicInfo<SkillStaticInfo> {
 public:
  // Target scopes.
  enum Scope : std::int8_t {
    ScopeHolder = 0,
    ScopeHolderSide = 1,
    ScopeTarget = 2,
    ScopeTargetSide = 3,
    ScopeFairy = 4,
    ScopeHolderAndTargetSide = 5,
  };
  static constexpr float kForever = 99999.f;

  // A skill record of the row, or a status one; null for a null row.
  static std::shared_ptr<SkillDynamicInfo> create(const SkillStaticInfo* row, bool status = false);

  // Binds the row, then changeToSkill().
  void initWithStaticInfo(StaticInfo* row) override;
  virtual void changeToStatus();
  virtual void changeToSkill();
  const SkillStaticInfo* row() const { return m_staticInfo; }

  std::uint32_t triggerMask = 0;
  std::uint32_t effectMask = 0;
  std::int8_t targetScope = 0;
  bool isStatus = false;
  float cooldown = 0.f;
  float duration = 0.f;
  SmartBigNum value;  // an ice-wall block's hit points, a periodic status's fixed amount
};
