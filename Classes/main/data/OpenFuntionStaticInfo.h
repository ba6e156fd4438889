// Function rows ("table/table_kri_function.json"): loaded with the other tables, read by nothing yet.
// Engine thread.
#pragma once

#include <cstdint>

#include "main/data/GameStaticInfo.h"

class OpenFuntionStaticInfo : public GameStaticInfo<OpenFuntionStaticInfo> {
 public:
  static constexpr const char* m_infoFilePath = "table/table_kri_function.json";

  void _setByItemDataWithoutSetID(const VerinValueMap& row) override;

  int functionType = 0;
  std::int8_t openLimitKind = 0;  // "openLimit": [kind, value]
  int openLimitValue = 0;
};
