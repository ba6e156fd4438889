// The day counters behind GameUtils, on day numbers of the web clock: per name the first and the last day with an
// impression and the count of such days, and per name a count of sub-impressions that a new day clears. Written
// to the save store on every change. Engine thread only.
#pragma once

#include <map>
#include <string>

#include "framework/save/EncodeNum.h"

class DayCounters {
 public:
  // Save-store keys.
  static constexpr const char* kKeyDayFirstImpressions = "_GU_DFI";
  static constexpr const char* kKeyDayLastImpressions = "_GU_DLI";
  static constexpr const char* kKeyDayImpressionCounts = "_GU_DTI";
  static constexpr const char* kKeyOneDaySubImpressions = "_GU_ODI";
  static constexpr const char* kKeyOneDaySubImpressionsDay = "_GU_PLS";

  void load();
  // Counts today's impression of name once; true when it counted.
  bool logImpression(const std::string& name, int today);
  int impressionDays(const std::string& name) const;
  // The count the next impression of name would make; 0 when today already has one.
  int nextImpressionIndex(const std::string& name, int today) const;
  // Days from the first impression through today; 0 before the first.
  int daysSinceFirstImpression(const std::string& name, int today) const;
  // The sub-impressions of name on today (webDay, or localDay when the web clock has no day yet and none was
  // counted); a later day clears every name first.
  int subImpressions(const std::string& name, int webDay, int localDay);
  void gainSubImpressions(const std::string& name, int n, int webDay, int localDay);

 private:
  EncodeNum& currentSubImpressions(const std::string& name, int webDay, int localDay, bool saveCleared);

  std::map<std::string, EncodeNum> m_firstDays;
  std::map<std::string, EncodeNum> m_lastDays;
  std::map<std::string, EncodeNum> m_dayCounts;
  std::map<std::string, EncodeNum> m_subImpressions;
  EncodeNum m_subImpressionsDay;
};
