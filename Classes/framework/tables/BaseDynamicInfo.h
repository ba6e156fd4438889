// Base of run-time records made from a table row; it copies the row's id.
#pragma once

#include "framework/tables/StaticInfo.h"

class BaseDynamicInfo {
 public:
  virtual ~BaseDynamicInfo() = default;
  // Copies the row's id (0 for a null row).
  virtual void initWithStaticInfo(StaticInfo* row) { id = row != nullptr ? row->id : 0; }

  int getID() const { return id; }

  int id = 0;
};
