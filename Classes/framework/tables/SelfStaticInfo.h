// The table-row base that its table's reader fills from one row: the reader sets the id, then calls
// _setByItemDataWithoutSetID with the row's view.
#pragma once

#include "framework/tables/StaticInfo.h"
#include "framework/tables/VerinValueMap.h"

class SelfStaticInfo : public StaticInfo {
 public:
  // Fills every field but the id from the row's cells.
  virtual void _setByItemDataWithoutSetID(const VerinValueMap& row) = 0;
};
