// Diamond offers of the shop ("table/table_kri_recharge.json"): rewarded-video diamonds and store purchases with a
// first-purchase bonus and a limit. Engine thread.
#pragma once

#include <string>

#include "main/data/GameStaticInfo.h"

class RechargeStaticInfo : public GameStaticInfo<RechargeStaticInfo> {
 public:
  static constexpr const char* m_infoFilePath = "table/table_kri_recharge.json";

  void _setByItemDataWithoutSetID(const VerinValueMap& row) override;

  std::string name;  // in the current language
  std::string res;
  int rechargeType = 0;  // 1 diamonds for a rewarded video, 2 a store purchase
  float rechargePrice = 0.f;
  int rewardDiam = 0;
  float additional = 0.f;  // bonus fraction of rewardDiam on the offer's first purchase
  int limitCount = 0;      // rewarded-video offers: uses per period
  float limitTime = 0.f;   // and the period after which they come back, seconds
};
