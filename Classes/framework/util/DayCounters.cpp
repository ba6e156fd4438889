/*
 * Keeps impression counts per name in maps loaded by load and written back when they change.
 * logImpression feeds the first-day, last-day and day-count maps that the query methods read.
 * Sub-impressions live in a separate map for one day, and currentSubImpressions clears it when a
 * later day comes.
 */
#include "framework/util/DayCounters.h"

#include <algorithm>

#include "framework/save/DataCoder.h"

void DayCounters::load() {
  DataCoder* coder = DataCoder::getInstance();
  coder->loadMap(kKeyDayFirstImpressions, m_firstDays);
  coder->loadMap(kKeyDayLastImpressions, m_lastDays);
  coder->loadMap(kKeyDayImpressionCounts, m_dayCounts);
  coder->loadMap(kKeyOneDaySubImpressions, m_subImpressions);
  m_subImpressionsDay.load(kKeyOneDaySubImpressionsDay);
}

bool DayCounters::logImpression(const std::string& name, int today) {
  DataCoder* coder = DataCoder::getInstance();
  if (m_firstDays.count(name) == 0) {
    m_firstDays[name] = EncodeNum(today);
    coder->saveMap(kKeyDayFirstImpressions, m_firstDays);
  }
  const auto last = m_lastDays.find(name);
  // A day equal to or before the last one counts nothing: after day 100, neither a second call on
  // 100 nor a clock set back to 99 adds to the count.
  if (last != m_lastDays.end() && last->second.get() >= today) return false;
  m_lastDays[name] = EncodeNum(today);
  const auto count = m_dayCounts.find(name);
  if (count == m_dayCounts.end()) {
    m_dayCounts[name] = EncodeNum(1);
  } else {
    count->second.gain(1);
  }
  coder->saveMap(kKeyDayLastImpressions, m_lastDays);
  coder->saveMap(kKeyDayImpressionCounts, m_dayCounts);
  return true;
}

int DayCounters::impressionDays(const std::string& name) const {
  const auto count = m_dayCounts.find(name);
  return count == m_dayCounts.end() ? 0 : count->second.get();
}

int DayCounters::nextImpressionIndex(const std::string& name, int today) const {
  const auto last = m_lastDays.find(name);
  if (last != m_lastDays.end() && last->second.get() >= today) return 0;
  return impressionDays(name) + 1;
}

int DayCounters::daysSinceFirstImpression(const std::string& name, int today) const {
  const auto first = m_firstDays.find(name);
  if (first == m_firstDays.end()) return 0;
  // The first day itself counts: first day 100 and today 102 give 3. A today before the first day
  // gives 0.
  return std::max(0, today - first->second.get() + 1);
}

int DayCounters::subImpressions(const std::string& name, int webDay, int localDay) {
  return currentSubImpressions(name, webDay, localDay, true).get();
}

void DayCounters::gainSubImpressions(const std::string& name, int n, int webDay, int localDay) {
  if (n == 0) return;
  currentSubImpressions(name, webDay, localDay, false).gain(n);
  DataCoder::getInstance()->saveMap(kKeyOneDaySubImpressions, m_subImpressions);
}

EncodeNum& DayCounters::currentSubImpressions(const std::string& name, int webDay, int localDay, bool saveCleared) {
  // Without a web day, a stored day of 500 makes today 0, which is not later, so the counts stay.
  const int today = webDay == 0 && m_subImpressionsDay.get() == 0 ? localDay : webDay;
  if (m_subImpressionsDay.get() < today) {
    m_subImpressionsDay.set(today);
    m_subImpressionsDay.save(kKeyOneDaySubImpressionsDay);
    m_subImpressions.clear();
    // gainSubImpressions passes false because it saves the map itself after adding.
    if (saveCleared) DataCoder::getInstance()->saveMap(kKeyOneDaySubImpressions, m_subImpressions);
  }
  return m_subImpressions.emplace(name, EncodeNum(0)).first->second;
}
