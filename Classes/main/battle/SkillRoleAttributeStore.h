// The attribute modifiers that skills put on one role or on a whole side: eight float totals by attribute index
// (0 hit points factor, 1 attack factor, 2 critical rate, 3 critical damage, 4 action speed factor, 5 hit rate,
// 6 dodge rate, 7 move speed factor), the extra total (gold-drop factor), and a mark that stays above zero for two
// frames after a change, while the roles recompute their attributes. A plain record. Engine thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct GainRoleAttribute;

struct SkillRoleAttributeStore {
  static constexpr int kAttributeCount = 8;
  static constexpr std::uint8_t kChangedFrames = 2;

  enum Attribute : int {
    HitPoints = 0,
    Attack = 1,
    CriticalRate = 2,
    CriticalDamage = 3,
    ActionSpeed = 4,
    HitRate = 5,
    DodgeRate = 6,
    MoveSpeed = 7,
  };

  // Every total zero, the mark set.
  void reset();
  // Adds (or, reversed, subtracts) each modifier with an index 0 to 7 and the extra; the mark set.
  void change(bool reversed, const std::vector<GainRoleAttribute>& modifiers, float extra);
  // The mark counted down by one while above zero.
  void countDown();
  float at(int index) const { return index >= 0 && index < kAttributeCount ? attributes[index] : 0.f; }

  std::array<float, kAttributeCount> attributes{};
  float extraTotal = 0.f;
  std::uint8_t changedFrames = 0;
};
