// Role rows ("table/table_kri_role.json"): every hero, enemy, boss and fairy, with the parts of the role's layout
// template (image, collision shape, anchor points, effect scales) when its "res" names one in the layout layer
// group. Durations are held in seconds, rates as fractions. Engine thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/core/types.h"
#include "main/data/GameStaticInfo.h"
#include "main/data/RoleSkillLibs.h"

class CollideShape;

// The role's four sound texts; loaded, read by nothing.
struct RoleSound {
  std::array<std::string, 4> sounds;
};

class RoleStaticInfo : public GameStaticInfo<RoleStaticInfo> {
 public:
  static constexpr const char* m_infoFilePath = "table/table_kri_role.json";

  void _setByItemDataWithoutSetID(const VerinValueMap& row) override;

  std::string name;  // in the current language
  std::string icon;
  std::string res;  // the role's layout template
  std::string deadSfx;
  std::int8_t phyle = 0;  // family; kill records and capture conditions go by it
  int hpBase = 0;
  int hpCorrection = 0;
  float hpCoefficient = 0.f;
  int dpBase = 0;
  int dpCorrection = 0;
  float dpCoefficient = 0.f;
  std::uint32_t atkMode = 0;    // bit v for each value v (0 to 31) of the cell
  int maxLevel = 0;             // level cap of a newly made role
  std::int8_t monsterType = 0;  // 1 a boss
  int rareLevel = 0;            // stars
  float rareFactor = 0.f;       // 0.5 + (rareLevel + 1) x 0.5
  float atkInterval = 0.f;      // seconds between two attacks
  float moveSpeed = 0.f;        // points per second
  float dpCrit = 0.f;
  float critDamage = 0.f;
  float hitRate = 0.f;
  float dodgeRate = 0.f;
  float sightRange = 0.f;
  float atkRangeHero = 0.f;   // attack distance fighting for the player
  float atkRangeEnemy = 0.f;  // and as an enemy
  int bulletID = 0;
  RoleSkillLibs skillLibs;
  RoleSound roleSound;
  std::int8_t goldDropMode = 0;  // 1 pays goldDropAmount; any other mode the stage formula
  int goldDropAmount = 0;
  int diamondDropMin = 0;
  int diamondDropMax = 0;
  std::set<int> capture;

  // From the layout template; empty or zero without one. The views point into the layout layer group.
  VerinValueMap resMap;
  VerinValueMap imageMap;                      // child "g": the skeleton image
  std::shared_ptr<CollideShape> collideShape;  // child "a"; every object of the role gets its own copy
  brio::Vec2 shootPos;                         // child "s"
  brio::Vec2 hpBarPos;                         // child "h"
  brio::Vec2 statusPos;                        // child "i"
  float attackDelay = 0.f;        // child "qy": seconds from the attack's start to the shot; 0.2 by default
  float effectScale = 0.f;        // child "tb": scale of the death effect
  float summonEffectScale = 0.f;  // effectScale / 0.6, or 1 without a scale text
  brio::Vec2 deathEffectPos;      // child "ef"

 private:
  void _readSkillLibs(const VerinValueMap& row);
  void _readGroups(const VerinValueMap& row);
  void _readTemplate();
  static float _attackDelayOf(const VerinValueMap& qy);
};
