// The fusion formula table ("table/table_kri_mixformula.json"): from an ordered pair of the parents' role ids to a
// fusion-result row id. Its file is an object with one member per first role (named by its decimal id), each an
// object with one member per second role (named by its decimal id) whose text is the result id; members whose
// name begins with 'i' (such as "id") are skipped. Engine thread.
#pragma once

#include <map>

// An ordered pair of role ids, ordered by x, then y: (a, b) and (b, a) are different keys.
struct MixVec2 {
  int x = 0;
  int y = 0;

  bool operator<(const MixVec2& o) const { return x != o.x ? x < o.x : y < o.y; }
  bool operator==(const MixVec2& o) const { return x == o.x && y == o.y; }
};

class MixFormulaStaticInfo {
 public:
  static constexpr const char* m_infoFilePath = "table/table_kri_mixformula.json";

  // Empties the table and reads the file; of two entries for one pair the first stays. True when the file parsed,
  // also when it is missing or empty; false (the table empty) when it does not.
  static bool reloadStaticInfos();
  // The result id of the ordered pair; 0 when the pair has no formula.
  static int getMixResult(const MixVec2& pair);
  static int getMixResult(int x, int y) { return getMixResult(MixVec2{x, y}); }

  static std::map<MixVec2, int> m_infos;

  MixFormulaStaticInfo() = delete;
};
