/*
 * Tests a capture row against the player's values as a chain of small checks joined with &&, so
 * the first one that fails ends the test. Each helper answers true for an unset range or an empty
 * list, so a row without conditions holds. A second entry point copies plain numbers out of the
 * same values, for tests made elsewhere without touching them.
 */
#include "main/battle/CaptureConditions.h"

#include <algorithm>

#include "main/data/CaptureStaticInfo.h"
#include "main/data/RolePackage.h"
#include "main/data/RoleStaticInfo.h"
#include "main/data/UserValues.h"

namespace {

bool bigHolds(const CaptureRange& range, const SmartBigNum& value) {
  if (!range.isSet()) return true;
  // Both ends are tested with a negated operator<, so a value equal to either end passes.
  return !(value < SmartBigNum(range.lowest)) && !(SmartBigNum(range.highest) < value);
}

int phyleOf(const RoleStoringInfo::Shared& record) {
  const RoleStaticInfo* row = record ? record->getStaticInfo() : nullptr;
  // A missing record or row gives -1, which keeps it out of the count for any phyle of 0 or above.
  return row != nullptr ? row->phyle : -1;
}

bool fairyLevelHolds(const CaptureRange& range, const RolePackage& package) {
  if (!range.isSet()) return true;
  const auto& fairies = package.getFairies();
  // One fairy inside the range is enough; with a set range and no fairies the answer is false.
  return std::any_of(fairies.begin(), fairies.end(),
                     [&range](const auto& entry) { return range.holds(entry.second->nowLv.get()); });
}

bool ownedPhyleHolds(const CapturePhyleRange& range, const RolePackage& package) {
  // Two zero bounds pass whatever phyle the range names, so a row cannot ask for none owned.
  if (range.lowest == 0 && range.highest == 0) return true;
  const auto& roles = package.getRoles();
  const auto count = std::count_if(roles.begin(), roles.end(),
                                   [&range](const auto& entry) { return phyleOf(entry.second) == range.phyle; });
  return range.lowest <= count && count <= range.highest;
}

// The pair is not a span here: with lowest 3 and highest 2 the team needs at least two roles of
// phyle 3.
bool fightingPhyleHolds(const CaptureRange& range, const RolePackage& package) {
  // [phyle, lowest]: lowest in the second place.
  if (range.highest == 0) return true;
  const auto& team = package.getFightingRoles();
  const auto count = std::count_if(team.begin(), team.end(),
                                   [&range](const auto& entry) { return phyleOf(entry.second) == range.lowest; });
  return count >= range.highest;
}

bool teamHolds(const std::vector<int>& roleIds, const RolePackage& package) {
  // An empty list needs no test of its own, as std::all_of is true for it.
  return std::all_of(roleIds.begin(), roleIds.end(),
                     [&package](int id) { return package.isRoleFighting(id) != nullptr; });
}

bool killPhyleHolds(const CapturePhyleRange& range, const UserValues& values) {
  if (range.lowest == 0 && range.highest == 0) return true;
  const auto found = values.getKillPhyles().find(range.phyle);
  // A phyle without an entry fails any set range, even one that starts at 0.
  return found != values.getKillPhyles().end() && range.lowest <= found->second && found->second <= range.highest;
}

}  // namespace

bool CaptureConditions::holds(const CaptureStaticInfo& row, const UserValues& values) {
  const RolePackage& package = values.getRolePackage();
  return bigHolds(row.goldSumRange, values.getGolds()) && bigHolds(row.diamondSumRange, values.getDiamonds()) &&
         fairyLevelHolds(row.elementLvRange, package) && ownedPhyleHolds(row.phyleNumRange, package) &&
         fightingPhyleHolds(row.fightPhyleRange, package) && teamHolds(row.fightPhyle, package) &&
         killPhyleHolds(row.killPhyleRange, values);
}

CapturePlayerView CaptureConditions::viewOf(const UserValues& values) {
  CapturePlayerView view;
  view.stage = values.getStage();
  view.rechargeCount = values.getRechargeCount();
  view.videoCount = values.getWatchVideoCount();
  view.killCount = values.getKillEnemiesCount();
  view.fairyCount = static_cast<int>(values.getRolePackage().getFairies().size());
  view.roleCount = values.getRolePackage().getRolesCount();
  return view;
}
