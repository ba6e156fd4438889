/*
 * Starts the record that the bullets of a shot share and gathers the statuses they carry.
 */
#include "main/battle/BulletDynamicInfo.h"

#include <algorithm>

#include "main/data/BulletStaticInfo.h"

std::shared_ptr<BulletDynamicInfo> BulletDynamicInfo::create(const BulletStaticInfo* row) {
  if (row == nullptr) {
    return nullptr;
  }
  auto record = std::make_shared<BulletDynamicInfo>();
  record->row = row;
  record->hitScale = row->id == kSmallHitRow ? kSmallHitScale : 1.f;
  return record;
}

void BulletDynamicInfo::addCarryStatus(const SkillStaticInfo* row) {
  // Rows are compared by pointer, so the same row added twice stays one entry.
  if (row != nullptr && std::find(carryStatuses.begin(), carryStatuses.end(), row) == carryStatuses.end()) {
    carryStatuses.push_back(row);
  }
}
