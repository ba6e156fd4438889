// The game's economy and growth formulas: the gold of a kill, level-up prices of roles and fairies, the diamonds of
// a sold role, the offline gold, the values of a fused role and its skill, and the fixed diamond prices. Formulas
// that give a big number write it into the one shared result m_TempFormula and return it: copy it before calling
// another formula. Static only; engine thread.
#pragma once

#include "main/data/RoleStoringInfo.h"
#include "main/data/SmartBigNum.h"

class CalcFormulaRelated {
 public:
  using Role = RoleStoringInfo::Shared;

  // The shared result of the big-number formulas.
  static SmartBigNum m_TempFormula;

  // int(10 + stage^2 x 0.7): the gold of a kill when the role row does not fix it.
  static const SmartBigNum& getEnemyDieRewardGold(int stage);
  // (level^3 / 10 + 1) x 10, and the same with the factor 25 for a fairy: the price of the next level.
  static const SmartBigNum& getRoleLvUpGolds(int level);
  static const SmartBigNum& getElementLvUpGolds(int level);
  // ceil(x^2 x growth x level / (x x 10) + 1), x the row's rarity factor: the diamonds paid for a sold role.
  static const SmartBigNum& getRoleSellDiam(const Role& role);
  // stage^2 x minutes.
  static const SmartBigNum& getOfflineRewardGold(int stage, int minutes);

  // Fusion of a (first) and b (second) into the new record r; the fusion page calls them in the order base DP,
  // initial DP, base HP, initial HP, level cap, skill.
  static const SmartBigNum& getMixInitialHP(const Role& a, const Role& b, const Role& r);
  static const SmartBigNum& getMixInitialDP(const Role& a, const Role& b, const Role& r);
  // (S + K) / K x r's base, S the parents' sum at their levels; K 75000 for hit points, 15000 for attack power.
  static const SmartBigNum& getMixBaseHP(const Role& a, const Role& b, const Role& r);
  static const SmartBigNum& getMixBaseDP(const Role& a, const Role& b, const Role& r);
  // max(r's row cap, (a's level + b's level) / 4 + r's cap).
  static int getMixMaxLV(const Role& a, const Role& b, const Role& r);
  // Raises r's first skill from the parents' skills of its group, or appends one of a's skills of another group
  // (one r lacks). *changed (may be null) tells whether r's first skill was replaced. r without skills is left
  // as it is.
  static void checkMixRoleSkill(const Role& a, const Role& b, const Role& r, bool* changed);

  static int getCutSkillCDDiamond() { return 10; }
  static int getCutBattleCDDiamond() { return 50; }
  static int getOfflineReward3TimesDiamond() { return 10; }

  // Present for the design's completeness; nothing calls them.
  static int getTouchToGold(int stage);
  static float getCaptureRate(int a, int level, int b);  // held within [0.05, 0.95]
  static int getMixRoleGrowth(int a, int b) { return a + b; }

  CalcFormulaRelated() = delete;

 private:
  static const SmartBigNum& _levelPrice(int level, long long factor);
  static const SmartBigNum& _mixBase(const SmartBigNum& a, const SmartBigNum& b, const SmartBigNum& base, double k);
  static const SkillStaticInfo* _firstSkillOfGroup(const RoleStoringInfo& role, int group);
  static bool _raiseFirstSkill(const RoleStoringInfo& a, const RoleStoringInfo& b, RoleStoringInfo& r);
  static void _appendSkillOfFirstParent(const RoleStoringInfo& a, RoleStoringInfo& r);
};
