// Fusion results ("table/table_kri_mixresult.json"): the roles a result id can yield, each with a weight.
// Engine thread.
#pragma once

#include <vector>

#include "main/data/GameStaticInfo.h"

// A weighted role of a fusion result.
struct MixResultRole {
  int weight = 0;
  int roleId = 0;
};

class MixResultStaticInfo : public GameStaticInfo<MixResultStaticInfo> {
 public:
  static constexpr const char* m_infoFilePath = "table/table_kri_mixresult.json";

  void _setByItemDataWithoutSetID(const VerinValueMap& row) override;

  std::vector<MixResultRole> mixresultGroup;  // one per group [role id, weight]
};
