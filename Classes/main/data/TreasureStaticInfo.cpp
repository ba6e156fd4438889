/*
 * Turns one table row into a box's texts, price, weighted libraries and fixed rewards, then
 * answers draws and lookups from them. Library cells share one reader, and each list or map is
 * emptied before it is filled, so reading a row again replaces the old entries. Results are
 * pointers into these containers, so they must not be kept across such a reload.
 */
#include "main/data/TreasureStaticInfo.h"

#include "main/data/GameCells.h"
#include "main/data/WeightedDraw.h"

namespace {

void readLibrary(const VerinValueMap& cell, std::vector<TreasureLibrary>& out) {
  out.clear();
  // The cell lists the id before the weight, the reverse of the struct: the group 7, 30 becomes
  // weight 30, id 7.
  GameCells::forEachGroup(cell, 2, [&out](const GameCells::Values& g) { out.push_back({g[1].asInt(), g[0].asInt()}); });
}

}  // namespace

std::vector<const TreasureLibrary*> TreasureLibs::getRandomTreasures() const {
  std::vector<const TreasureLibrary*> chosen;
  for (const std::vector<TreasureLibrary>& lib : libs) {
    const int taken = WeightedDraw::pick(lib, [](const TreasureLibrary& entry) { return entry.weight; });
    // A negative index means nothing was drawn. That library is skipped, so a position in the
    // result does not tell which library it came from.
    if (taken >= 0) chosen.push_back(&lib[std::size_t(taken)]);
  }
  return chosen;
}

const SpecialTreasure* TreasureStaticInfo::getSpecialTreasure(int count) const {
  const auto found = specialTreasures.find(count);
  return found == specialTreasures.end() ? nullptr : &found->second;
}

void TreasureStaticInfo::_setByItemDataWithoutSetID(const VerinValueMap& row) {
  name = GameCells::localisedText(row["name"]);
  res = GameCells::text(row["res"]);
  _readLibraries(row);
  int cdMilliseconds = 0;
  GameCells::readInts(row["treasurePrice"], {&priceKind, &priceDiamonds, &cdMilliseconds});
  priceCD = float(cdMilliseconds) / GameCells::kMilliseconds;
  _readSpecialTreasures(row);
}

void TreasureStaticInfo::_readLibraries(const VerinValueMap& row) {
  for (int i = 0; i < TreasureLibs::kLibraryCount; ++i) {
    // Columns count from 1 and the array from 0: "itemLibrary1" fills libs[0].
    readLibrary(row["itemLibrary" + std::to_string(i + 1)], itemLibs.libs[std::size_t(i)]);
  }
  readLibrary(row["roleLibrary"], roleLibrary);
}

void TreasureStaticInfo::_readSpecialTreasures(const VerinValueMap& row) {
  specialTreasures.clear();
  GameCells::forEachGroup(row["specialTreasure"], 5, [this](const GameCells::Values& g) {
    // The group 10, 7, 0, 9, 3 gives count 10, items {7, 9} and role 3.
    SpecialTreasure special{g[0].asInt(), g[1].asInt(), g[2].asInt(), g[3].asInt(), {}, g[4].asInt()};
    for (int item : {special.item1, special.item2, special.item3}) {
      if (item != 0) special.items.push_back(item);
    }
    specialTreasures.emplace(special.count, special);
  });
}
