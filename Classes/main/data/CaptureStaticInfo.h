// Capture rows ("table/table_kri_capture.json"): timed chances that an enemy turns up as capturable, each guarded
// by conditions on the player's progress. The row id is the captured role's id times 10 plus a digit. Engine
// thread; the capture thread reads the rows afterwards without changing them.
#pragma once

#include <vector>

#include "main/data/GameStaticInfo.h"

// A [lowest, highest] condition; both 0 is no condition.
struct CaptureRange {
  int lowest = 0;
  int highest = 0;

  bool isSet() const { return lowest != 0 || highest != 0; }
  // Unset, or lowest <= value <= highest.
  bool holds(long long value) const { return !isSet() || (lowest <= value && value <= highest); }
};

// A [phyle, lowest, highest] condition on a count of roles of one phyle.
struct CapturePhyleRange {
  int phyle = 0;
  int lowest = 0;
  int highest = 0;
};

class CaptureStaticInfo : public GameStaticInfo<CaptureStaticInfo> {
 public:
  static constexpr const char* m_infoFilePath = "table/table_kri_capture.json";

  // The captured role: id / 10.
  int getRoleId() const { return id / 10; }

  void _setByItemDataWithoutSetID(const VerinValueMap& row) override;

  float triggerOdds = 0.f;   // chance that the row fires when its timer runs out
  float internalTime = 0.f;  // period of the row's timer, seconds
  CaptureRange stageLvRange;
  CaptureRange goldSumRange;
  CaptureRange diamondSumRange;
  CaptureRange rechargeSumRange;
  CaptureRange adsWatchSumRange;
  CaptureRange elementLvRange;   // some owned fairy's level
  CaptureRange elementNumRange;  // number of owned fairies
  CaptureRange rolesNumRange;
  CapturePhyleRange phyleNumRange;  // owned roles of the phyle
  CaptureRange fightPhyleRange;     // [phyle, lowest]: roles of that phyle in team slots
  std::vector<int> fightPhyle;      // role ids that must all stand in team slots
  CapturePhyleRange killPhyleRange;
  CaptureRange killSum;
};
