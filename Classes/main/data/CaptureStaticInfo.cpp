/*
 * Turns one table row into the typed odds, timer and conditions of a capture entry. Range cells
 * pass through two local helpers that give GameCells::readInts the field addresses in the order
 * the values are authored, so an empty or short cell leaves zeros, which CaptureRange::holds takes
 * as no condition.
 */
#include "main/data/CaptureStaticInfo.h"

#include "main/data/GameCells.h"

namespace {

CaptureRange rangeOf(const VerinValueMap& cell) {
  CaptureRange range;
  GameCells::readInts(cell, {&range.lowest, &range.highest});
  return range;
}

CapturePhyleRange phyleRangeOf(const VerinValueMap& cell) {
  CapturePhyleRange range;
  // The list order is the cell order: "3|1|5" gives phyle 3, lowest 1, highest 5.
  GameCells::readInts(cell, {&range.phyle, &range.lowest, &range.highest});
  return range;
}

}  // namespace

void CaptureStaticInfo::_setByItemDataWithoutSetID(const VerinValueMap& row) {
  // An authored 2500 becomes odds of 0.25.
  triggerOdds = GameCells::rate(row["triggerOdds"]);
  internalTime = GameCells::seconds(row["internalTime"]);
  stageLvRange = rangeOf(row["stageLvRange"]);
  goldSumRange = rangeOf(row["goldSumRange"]);
  diamondSumRange = rangeOf(row["diamondSumRange"]);
  rechargeSumRange = rangeOf(row["rechargeSumRange"]);
  adsWatchSumRange = rangeOf(row["adsWatchSumRange"]);
  elementLvRange = rangeOf(row["elementLvRange"]);
  elementNumRange = rangeOf(row["elementNumRange"]);
  rolesNumRange = rangeOf(row["rolesNumRange"]);
  phyleNumRange = phyleRangeOf(row["phyleNumRange"]);
  fightPhyleRange = rangeOf(row["fightPhyleRange"]);
  StaticInfo::loadStringInfoToIntVector(GameCells::text(row["fightPhyle"]), &fightPhyle);
  killPhyleRange = phyleRangeOf(row["killPhyleRange"]);
  killSum = rangeOf(row["killSum"]);
}
