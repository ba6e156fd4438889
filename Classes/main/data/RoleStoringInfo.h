// One owned hero, captured enemy or fairy: bound to its role row, with the player's own data (uuid, nickname,
// level and cap, growth, hit-point and attack-power big numbers, the skills it rolled). Records are shared: the
// package, the battle objects and the windows hold the same one. Its saved record is a value map (the team slot is
// saved by the package). Engine thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/value.h"
#include "framework/save/EncodeNum.h"
#include "framework/tables/DynamicInfo.h"
#include "framework/tables/VerinValueMap.h"
#include "main/data/RoleStaticInfo.h"
#include "main/data/SkillStaticInfo.h"
#include "main/data/SmartBigNum.h"

class RoleStoringInfo : public DynamicInfo<RoleStaticInfo> {
 public:
  using Shared = std::shared_ptr<RoleStoringInfo>;

  // A new record made from the row (which must exist) by initWithStaticInfo(row, checkFirstOwn, forceFirst).
  static Shared createWithStaticInfo(StaticInfo* row, bool checkFirstOwn, bool forceFirst);
  // The same from the row of that id; null when the table lacks it.
  static Shared createWithStaticID(int roleId, bool checkFirstOwn, bool forceFirst);
  // A record from a saved record; null when its "id" names no role row.
  static Shared createWithDataMap(const VerinValueMap& map);

  using DynamicInfo<RoleStaticInfo>::initWithStaticInfo;
  // A fresh record of the row: its name, new, growth 1, its level cap and bases, no extra values, the skills drawn
  // from its libraries (the first library's top entry at its highest level when first owned), then level 1. With
  // checkFirstOwn the role is first owned when its id was never owned, else when forceFirst is set.
  virtual void initWithStaticInfo(StaticInfo* row, bool checkFirstOwn, bool forceFirst);
  // Level 0 with no attack power; the hit points stay.
  virtual void setLevelZero();
  // The level and the hit points and attack power of that level.
  virtual void setLevel(int level);
  virtual void levelUp();  // one level, held at the cap
  virtual bool isReachMaxLevel() const { return nowLv.get() >= maxLv.get(); }

  // Writes the saved record into map (emptied first).
  void exportToValueMap(brio::ValueMap& map) const;

  int uuid = 0;  // given by the package; fairies keep 0
  std::string nickname;
  bool newRole = false;  // not looked at yet
  int fightingPos = 0;   // team slot 1 to 4, 0 on the bench; a fairy: 1 while it fights
  EncodeNum growth;
  EncodeNum nowLv;
  EncodeNum maxLv;
  SmartBigNum hpBase;
  SmartBigNum initialHP;
  SmartBigNum formulaHP;
  SmartBigNum dpBase;
  SmartBigNum initialDP;
  SmartBigNum formulaDP;
  std::vector<const SkillStaticInfo*> skills;

 private:
  void _drawSkills(bool firstOwn);
  void _readDataMap(const VerinValueMap& map);
  static bool _isFirstOwn(int roleId, bool checkFirstOwn, bool forceFirst);
};
