// The attack record of one shot: who fired it, its damage and critical values, side and height, the bullet-count
// and pierce choices the attack skills add, its knock-back, the instant-kill and reflectable flags and the statuses
// it carries to the roles it hurts. All bullets of one shot share it. This is the part of the bullet record that
// the fighting roles and their skills use; the bullets themselves build on it. Shared. Engine thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "main/data/SmartBigNum.h"

class BulletStaticInfo;
class CollideRole;
class SkillStaticInfo;

class BulletDynamicInfo {
 public:
  static constexpr int kSmallHitRow = 2014;  // its hit and end animations play at 0.7
  static constexpr float kSmallHitScale = 0.7f;

  // The record of a bullet row (null for a null row), with one bullet, one pierce and full hit rate.
  static std::shared_ptr<BulletDynamicInfo> create(const BulletStaticInfo* row);
  virtual ~BulletDynamicInfo() = default;

  // The status row goes with every bullet of the shot, once.
  void addCarryStatus(const SkillStaticInfo* row);

  const BulletStaticInfo* row = nullptr;
  CollideRole* owner = nullptr;  // the firing role; not owned
  SmartBigNum damage;
  float critMultiplier = 1.f;
  std::int8_t force = 0;
  float height = 0.f;
  bool critical = false;
  float hitRate = 1.f;
  int bulletCount = 1;
  int pierceCount = 1;
  std::vector<int> bulletCountChoices;
  std::vector<int> pierceChoices;
  bool scatter = false;
  int hitBack = 0;
  bool instantKill = false;
  bool reflectable = true;
  float hitScale = 1.f;
  std::vector<const SkillStaticInfo*> carryStatuses;
};
