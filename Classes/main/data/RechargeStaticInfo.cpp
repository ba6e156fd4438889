/*
 * Copies one offer row into typed fields, splitting the rechargeLimit cell into a whole use count
 * and a period converted from its millisecond unit.
 */
#include "main/data/RechargeStaticInfo.h"

#include "main/data/GameCells.h"

void RechargeStaticInfo::_setByItemDataWithoutSetID(const VerinValueMap& row) {
  name = GameCells::localisedText(row["name"]);
  res = GameCells::text(row["res"]);
  rechargeType = row["rechargeType"].asInt();
  rechargePrice = row["rechargePrice"].asFloat();
  rewardDiam = row["rewardDiam"].asInt();
  additional = GameCells::rate(row["additional"]);
  GameCells::readIntAndFloat(row["rechargeLimit"], limitCount, {&limitTime, GameCells::kMilliseconds});
}
