// Gift-box rows ("table/table_kri_giftBox.json"): the boxes that float in from time to time, with the conditions
// for one to come and its waiting and showing times. Engine thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/data/GameStaticInfo.h"

// A condition for a gift box to come: type 1 the current stage in [minValue, maxValue], type 2 a reachable
// network, any other type always holds.
struct s_giftBoxTrigger {
  std::int8_t type = 3;
  float maxValue = 0.f;
  float minValue = 0.f;

  bool holds(int stage, bool networkReachable) const;
};

class GiftBoxStaticInfo : public GameStaticInfo<GiftBoxStaticInfo> {
 public:
  static constexpr const char* m_infoFilePath = "table/table_kri_giftBox.json";

  // The seconds to wait before the box comes: uniform in [nextTime[0], nextTime[1]] (the bounds in either
  // order; one entry is that many seconds, none is 0).
  int drawNextTime() const;

  void _setByItemDataWithoutSetID(const VerinValueMap& row) override;

  int boxId = 0;  // "id" read once more
  std::string note;
  std::string rewardDes;  // shown in the offer
  std::string des;
  std::string res;                        // icon base name: the offer shows res + ".png"
  std::vector<int> skillID;               // skills granted: entry 0 without a rewarded video, entry 1 after one
  int adsMode = 0;                        // the offer's buttons: 0 OK only, 1 cancel and ads, 2 OK and ads
  std::vector<s_giftBoxTrigger> trigger;  // all must hold
  std::vector<int> nextTime;              // [lowest, highest] waiting time, whole seconds
  float disappear = 0.f;                  // seconds a shown box stays
};
