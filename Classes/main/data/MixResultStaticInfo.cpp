/*
 * Rebuilds one result's role list, turning each [role id, weight] group into a weight-first
 * MixResultRole.
 */
#include "main/data/MixResultStaticInfo.h"

#include "main/data/GameCells.h"

void MixResultStaticInfo::_setByItemDataWithoutSetID(const VerinValueMap& row) {
  mixresultGroup.clear();
  GameCells::forEachGroup(row["mixresultGroup"], 2, [this](const GameCells::Values& g) {
    mixresultGroup.push_back({g[1].asInt(), g[0].asInt()});
  });
}
