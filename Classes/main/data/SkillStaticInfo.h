// Skill rows ("table/table_kri_skill.json"): every skill and status, one row per level of a skill group, with the
// trigger and effect bits derived from its cells, and the map from skill group to its levels. The kind codes are
// read by the skill behaviours; this table converts their values (durations to seconds, rates to fractions) by
// kind. Engine thread.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "main/data/GameStaticInfo.h"

// When a skill acts (bits of SkillStaticInfo::triggerMask).
enum SkillTriggerType : std::uint32_t {
  SkillTriggerType_Manual = 0x1,
  SkillTriggerType_Enter = 0x2,
  SkillTriggerType_Attack = 0x4,
  SkillTriggerType_Hurt = 0x8,
  SkillTriggerType_Kill = 0x10,
  SkillTriggerType_OtherAlive = 0x40,
  SkillTriggerType_Time = 0x100,
  SkillTriggerType_Exit = 0x200,
  SkillTriggerType_Global = 0x400,
};

// What a skill does (bits of SkillStaticInfo::effectMask).
enum SkillEffectFlag : std::uint32_t {
  SkillEffectFlag_ChangeValue = 0x1,
  SkillEffectFlag_GiveStatus = 0x2,
  SkillEffectFlag_BulletEffect = 0x4,
  SkillEffectFlag_DynamicChange = 0x8,
  SkillEffectFlag_ImmuneChange = 0x10,
  SkillEffectFlag_NaturlDamage = 0x40,
  SkillEffectFlag_OnTime = 0x80,
  SkillEffectFlag_DirectDamage = 0x100,
  SkillEffectFlag_DirectTreatment = 0x200,
  SkillEffectFlag_Capture = 0x400,
  SkillEffectFlag_IceWall = 0x800,
  SkillEffectFlag_Stacking = 0x1000,
  SkillEffectFlag_SpecialItem = 0x2000,
  SkillEffectFlag_SelfBoom = 0x4000,
  SkillEffectFlag_Summon = 0x8000,
  SkillEffectFlag_Split = 0x10000,
};

// One attribute modifier of a skill row: attribute 0 to 7 of a role's attribute store, and the fraction it adds.
struct GainRoleAttribute {
  int attribute = 0;
  float value = 0.f;
};

class SkillStaticInfo : public GameStaticInfo<SkillStaticInfo> {
 public:
  static constexpr const char* m_infoFilePath = "table/table_kri_skill.json";
  using LevelMap = std::map<int, const SkillStaticInfo*>;

  // Skill group id to its rows by level. Of two rows of one group and level, the lower id is kept.
  static std::map<int, LevelMap> m_groupToLevelSkillMap;

  // Rebuilds the group map from the skill table; the loader runs it right after the table.
  static void reloadGroupToLevelSkillMap();
  // The levels of a group, or null.
  static const LevelMap* getSkillsByGroupId(int group);
  // The row of exactly that level of the group, or null.
  static const SkillStaticInfo* getSkillByGroupIdAndLevel(int group, int level);

  void _setByItemDataWithoutSetID(const VerinValueMap& row) override;

  int groupId = 0;
  int level = 0;
  std::string name;
  std::string des;
  std::int8_t skillType = 0;  // 1 manual, 2 global
  std::string icon;
  std::string stateRes;  // status sign resource
  std::array<int, 2> animEffect{};
  bool isGain = false;  // a buff rather than a debuff
  std::int8_t targetScope = 0;
  float cd = 0.f;  // cool-down, seconds
  std::int8_t triggerKind = 12;
  float triggerValue = 0.f;  // kinds 4, 5: seconds; kind 8: 2 to the power of the cell's value
  float triggerOdds = 0.f;
  std::int8_t skillTimeKind = 0;
  float skillTimeValue = 0.f;  // kind 1: seconds; kind 2: 1e9 (for ever)
  std::int8_t damageKind = 0;
  float damageValue = 0.f;  // kinds 1, 2: a fraction
  std::int8_t treatmentKind = 0;
  float treatmentValue = 0.f;  // kinds 1, 2: a fraction
  std::vector<GainRoleAttribute> gainRoleAttribute;
  int buffState = 0;
  std::vector<int> buffImmune;
  std::int8_t bulletSkillKind = 0;
  float bulletSkillValue = 1.f;
  int invokeId = 0;
  float invokeRate = 0.f;
  float invokeTime = 0.f;  // seconds
  int invokeCount = 0;
  std::int8_t specialKind = 20;
  float specialValue = 0.f;  // kinds 3, 4, 6, 7, 8, 9, 13, 14, 18: a fraction; kind 15: seconds
  std::int8_t itemGiftKind = 0;
  float itemGiftValue1 = 0.f;  // kind 11: a fraction
  float itemGiftValue2 = 0.f;  // kinds 1, 3, 6, 8, 9, 11, 12: a fraction
  bool aboutCD = false;
  std::uint32_t triggerMask = 0;  // SkillTriggerType bits
  std::uint32_t effectMask = 0;   // SkillEffectFlag bits

 private:
  void _readKindGroups(const VerinValueMap& row);
  void _readEffectGroups(const VerinValueMap& row);
  // Derives triggerMask and effectMask from the fields read, in the steps below.
  void _checkSkillTriggerType();
  void _maskByTypeTimeAndTrigger();
  void _maskByValueChanges();
  void _maskBySpecials();
  void _maskByItemGift();
};
