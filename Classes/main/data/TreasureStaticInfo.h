// Treasure-box rows of the shop ("table/table_kri_treasure.json"): weighted item and role libraries, the price,
// and fixed rewards for chosen purchase counts. Engine thread.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "main/data/GameStaticInfo.h"

// A weighted entry of a treasure library: an item or role id.
struct TreasureLibrary {
  int weight = 0;
  int id = 0;
};

// The three item libraries of a box; each purchase draws one item from each.
class TreasureLibs {
 public:
  static constexpr int kLibraryCount = 3;

  // One entry drawn by weight from each library whose weights sum to more than 0, in library order. The pointers
  // point into this object.
  std::vector<const TreasureLibrary*> getRandomTreasures() const;

  std::array<std::vector<TreasureLibrary>, kLibraryCount> libs;
};

// The fixed reward of the purchase made when the box's purchase count equals count.
struct SpecialTreasure {
  int count = 0;
  int item1 = 0;
  int item2 = 0;
  int item3 = 0;
  std::vector<int> items;  // the non-zero ones of item1 to item3, in that order
  int roleId = 0;
};

class TreasureStaticInfo : public GameStaticInfo<TreasureStaticInfo> {
 public:
  static constexpr const char* m_infoFilePath = "table/table_kri_treasure.json";

  // The fixed reward for that purchase count, or null.
  const SpecialTreasure* getSpecialTreasure(int count) const;

  void _setByItemDataWithoutSetID(const VerinValueMap& row) override;

  std::string name;  // in the current language
  std::string res;
  TreasureLibs itemLibs;
  std::vector<TreasureLibrary> roleLibrary;  // each purchase draws one role
  int priceKind = 0;                         // 1 a rewarded video, 2 priceDiamonds diamonds, 3 free
  int priceDiamonds = 0;
  float priceCD = 0.f;                              // the box's cool-down after a purchase, seconds
  std::map<int, SpecialTreasure> specialTreasures;  // by purchase count; of two groups of one count the first stays

 private:
  void _readLibraries(const VerinValueMap& row);
  void _readSpecialTreasures(const VerinValueMap& row);
};
