/*
 * Computes rewards, prices and fusion results from stages, levels and role records. The fusion
 * formulas only read the parents a and b and return numbers, while checkMixRoleSkill edits r's
 * skill list in place. The price and base-value formulas share private helpers that differ between
 * callers only in a constant.
 */
#include "main/data/CalcFormulaRelated.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "engine/core/random.h"

namespace {

constexpr int kHighestMixSkillLevel = 10;
constexpr double kMixHpConstant = 75000.0;
constexpr double kMixDpConstant = 15000.0;
constexpr float kLowestCaptureRate = 0.05f;
constexpr float kHighestCaptureRate = 0.95f;

// stage x stage in 32 bits (wrapping as the device does), then 10 + that x 0.7 truncated.
int tenPlusSevenTenthsOfSquare(int stage) {
  // From stage 46341 on the square exceeds a signed 32-bit int. Multiplying as unsigned keeps the
  // wrap defined, where signed overflow would be undefined behaviour.
  const auto square = static_cast<std::int32_t>(static_cast<std::uint32_t>(stage) * static_cast<std::uint32_t>(stage));
  return static_cast<int>(10 + static_cast<double>(square) * 0.7);
}

}  // namespace

SmartBigNum CalcFormulaRelated::m_TempFormula;

const SmartBigNum& CalcFormulaRelated::getEnemyDieRewardGold(int stage) {
  m_TempFormula = tenPlusSevenTenthsOfSquare(stage);
  return m_TempFormula;
}

int CalcFormulaRelated::getTouchToGold(int stage) { return tenPlusSevenTenthsOfSquare(stage); }

const SmartBigNum& CalcFormulaRelated::_levelPrice(int level, long long factor) {
  const double cube = static_cast<double>(level) * level * level;
  // The cast drops the fraction before the factor applies, so a price is a whole multiple of
  // factor: level 5 gives 13.5, cut to 13, hence 130 for a role and 325 for a fairy.
  m_TempFormula = static_cast<long long>(cube / 10 + 1) * factor;
  return m_TempFormula;
}

const SmartBigNum& CalcFormulaRelated::getRoleLvUpGolds(int level) { return _levelPrice(level, 10); }

const SmartBigNum& CalcFormulaRelated::getElementLvUpGolds(int level) { return _levelPrice(level, 25); }

const SmartBigNum& CalcFormulaRelated::getRoleSellDiam(const Role& role) {
  const RoleStaticInfo* row = role->getStaticInfo();
  const float x = row != nullptr ? row->rareFactor : 0.f;
  const double top = static_cast<double>(x) * x * role->growth.get() * role->nowLv.get();
  const float divisor = x * 10.f;
  m_TempFormula = static_cast<long long>(std::ceil(top / divisor + 1));
  // With x 2, growth 3 and level 12, top is 144 and divisor 20, so 8.2 is rounded up to 9.
  return m_TempFormula;
}

const SmartBigNum& CalcFormulaRelated::getOfflineRewardGold(int stage, int minutes) {
  // Widening the first operand makes the whole product 64-bit: stage 3000 over 600 minutes gives
  // 5,400,000,000, too large for an int.
  m_TempFormula = static_cast<long long>(stage) * stage * minutes;
  return m_TempFormula;
}

float CalcFormulaRelated::getCaptureRate(int a, int level, int b) {
  // For a 50, level 2 and b 10 this is 20 + 80, a rate of 0.5. Level 0 with b 0 gives zero, which
  // the next line answers without dividing.
  const float denominator = 2.f * b + static_cast<float>(level) * level * level * 10.f;
  if (denominator == 0.f) return kHighestCaptureRate;
  return std::clamp(static_cast<float>(a) / denominator, kLowestCaptureRate, kHighestCaptureRate);
}

// --- Fusion -------------------------------------------------------------------------------------------------------

const SmartBigNum& CalcFormulaRelated::getMixInitialHP(const Role& a, const Role& b, const Role& /*r*/) {
  m_TempFormula = a->formulaHP;
  m_TempFormula += b->formulaHP;
  m_TempFormula /= 2.0;
  return m_TempFormula;
}

const SmartBigNum& CalcFormulaRelated::getMixInitialDP(const Role& a, const Role& b, const Role& /*r*/) {
  m_TempFormula = a->formulaDP;
  m_TempFormula += b->formulaDP;
  m_TempFormula /= 2.0;
  return m_TempFormula;
}

const SmartBigNum& CalcFormulaRelated::_mixBase(const SmartBigNum& a, const SmartBigNum& b, const SmartBigNum& base,
                                                double k) {
  // The sum is built in a local copy and m_TempFormula is written last, so an argument referring
  // to that shared result is still read intact.
  SmartBigNum sum = a;
  sum += b;
  const int e = sum.getENum();
  const double baseValue = base.getMainNum() * std::pow(10.0, base.getENum());
  // K is scaled down by the sum's exponent instead of expanding the sum, and set puts the exponent
  // back. A sum of 75000 held as 7.5 and exponent 4, with K 75000 and base 100, gives 15 / 75000 x
  // 100 = 0.02, which at exponent 4 is 200.
  const double v = (sum.getMainNum() + k / std::pow(10.0, e)) / k * baseValue;
  sum.set(v, e);
  m_TempFormula = sum;
  return m_TempFormula;
}

const SmartBigNum& CalcFormulaRelated::getMixBaseHP(const Role& a, const Role& b, const Role& r) {
  return _mixBase(a->formulaHP, b->formulaHP, r->hpBase, kMixHpConstant);
}

const SmartBigNum& CalcFormulaRelated::getMixBaseDP(const Role& a, const Role& b, const Role& r) {
  return _mixBase(a->formulaDP, b->formulaDP, r->dpBase, kMixDpConstant);
}

int CalcFormulaRelated::getMixMaxLV(const Role& a, const Role& b, const Role& r) {
  const RoleStaticInfo* row = r->getStaticInfo();
  const float rowCap = row != nullptr ? static_cast<float>(row->maxLevel) : 0.f;
  // Dividing as float keeps the quarters until the final cut: levels 30 and 31 with a cap of 50
  // give 65.25, returned as 65 unless the row's cap is higher.
  const float raised = static_cast<float>(a->nowLv.get() + b->nowLv.get()) / 4.f + static_cast<float>(r->maxLv.get());
  return static_cast<int>(std::max(rowCap, raised));
}

const SkillStaticInfo* CalcFormulaRelated::_firstSkillOfGroup(const RoleStoringInfo& role, int group) {
  for (const SkillStaticInfo* skill : role.skills) {
    // Entries are read without a null test, so a skill list must hold no null pointers.
    if (skill->groupId == group) return skill;
  }
  return nullptr;
}

void CalcFormulaRelated::checkMixRoleSkill(const Role& a, const Role& b, const Role& r, bool* changed) {
  if (changed != nullptr) *changed = false;
  if (r->skills.empty()) return;
  // Taken before the raise, which may replace the front entry.
  const int group = r->skills.front()->groupId;
  const bool raised = _raiseFirstSkill(*a, *b, *r);
  if (changed != nullptr) *changed = raised;
  // Raising and appending exclude each other: without a skill of this group in a, _raiseFirstSkill
  // has already returned false. An append leaves *changed false.
  if (_firstSkillOfGroup(*a, group) == nullptr) _appendSkillOfFirstParent(*a, *r);
}

// The parents' skills of r's first group raise it: both summed (at most level 10), or a's alone when higher.
bool CalcFormulaRelated::_raiseFirstSkill(const RoleStoringInfo& a, const RoleStoringInfo& b, RoleStoringInfo& r) {
  const SkillStaticInfo* first = r.skills.front();
  const SkillStaticInfo* ofA = _firstSkillOfGroup(a, first->groupId);
  const SkillStaticInfo* ofB = _firstSkillOfGroup(b, first->groupId);
  // The parents' order matters: a matching skill held by b alone raises nothing.
  if (ofA == nullptr) return false;
  const SkillStaticInfo* raised = ofA;
  if (ofB != nullptr) {
    const int level = std::min(ofA->level + ofB->level, kHighestMixSkillLevel);
    // Levels 3 and 4 over a first skill of level 5 fetch level 7; 6 and 7 are held to 10. A sum
    // that is not above the first skill's level changes nothing.
    raised = ofA->level + ofB->level > first->level ? SkillStaticInfo::getSkillByGroupIdAndLevel(first->groupId, level)
                                                    : nullptr;
  } else if (ofA->level <= first->level) {
    raised = nullptr;
  }
  if (raised == nullptr) return false;
  r.skills.front() = raised;
  return true;
}

// One of a's skills, drawn uniformly, joins r unless r already holds a skill of its group.
void CalcFormulaRelated::_appendSkillOfFirstParent(const RoleStoringInfo& a, RoleStoringInfo& r) {
  // An empty list must leave here, since size() - 1 would wrap to a huge unsigned bound.
  if (a.skills.empty()) return;
  std::uniform_int_distribution<std::size_t> draw(0, a.skills.size() - 1);
  const SkillStaticInfo* drawn = a.skills[draw(brio::randomEngine())];
  // A drawn skill whose group r already holds is dropped without a second draw, so r may gain
  // nothing.
  if (_firstSkillOfGroup(r, drawn->groupId) == nullptr) r.skills.push_back(drawn);
}
