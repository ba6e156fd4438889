// Analytics: forwards events to the Java tracker class "com/verinutils/lib/tracker/EventTracker" (one static call
// per event, run on the calling thread) and keeps six day and ads counters in the save store: install day, last
// active day, days since install, days of activity, ads today and ads in total, plus the set of named points
// already reported. Days are local day numbers (whole days since 1 January 1970 in the device's time zone).
//
// Threads: engine thread only; no lock.
#pragma once

#include <string>
#include <unordered_set>

#include "framework/save/EncodeNum.h"

class EventTracker {
 public:
  // Save-store keys.
  static constexpr const char* kKeyInstallDay = "ET_DI";
  static constexpr const char* kKeyLastActiveDay = "ET_DLA";
  static constexpr const char* kKeyDaysSinceInstall = "ET_DFI";
  static constexpr const char* kKeyDaysOfActivity = "ET_DTA";
  static constexpr const char* kKeyAdsToday = "ET_ODAC";
  static constexpr const char* kKeyAdsTotal = "ET_TAC";
  static constexpr const char* kKeyPointsSent = "ET__POI";

  // The tracker; the first call loads the counters and sends "Start_Game". Every call, the first included, then
  // advances the day counters when a new day has begun (and sends "Login_Day_Count").
  static EventTracker* getInstance();
  // Deletes the tracker; the next getInstance() loads it again from the save store, as a new run would. For tests.
  static void destroyInstance();

  // Ads today +1 and ads in total +1, both saved.
  void gainOneAdsCount();
  int getDaysSinceInstall() const { return m_daysSinceInstall.get(); }
  int getDaysTotalActivity() const { return m_daysOfActivity.get(); }
  int getOneDayAdsCount() const { return m_adsToday.get(); }
  int getTotalAdsCount() const { return m_adsTotal.get(); }
  int getInstallDay() const { return m_installDay.get(); }
  int getLastActiveDay() const { return m_lastActiveDay.get(); }

  // --- Events (each one Java call; texts are passed as Java strings made for the call) -------------------------
  void trackEvent(const std::string& name) const;
  void trackEvent(const std::string& name, const std::string& value) const;
  void trackEvent(const std::string& name, const char* value) const { trackEvent(name, std::string(value)); }
  // The value is sent as its decimal text.
  void trackEvent(const std::string& name, int value) const;
  void trackEvent(const std::string& name, const std::string& text1, const std::string& text2) const;
  void trackEvent(const std::string& name, const std::string& key1, const std::string& value1, const std::string& key2,
                  const std::string& value2) const;
  // Sends (name, name, value1, name + "_2", value2).
  void _trackEvent(const std::string& name, const std::string& value1, const std::string& value2) const;
  void trackSumValue(const std::string& name, double value) const;
  // Two amounts of a purchase, passed unchanged (the game passes the quantity granted and the price).
  void trackPurchase(double amount, double price) const;
  void trackPurchase(const std::string& name, int count, double amount, double price) const;
  void trackPlayerLevel(int level) const;
  void trackLimitStageStart(const std::string& stage) const;
  void trackLimitStageSuccess(const std::string& stage) const;
  void trackLimitStageFailed(const std::string& stage) const;
  void trackLimitUseItems(const std::string& name, int count, double value) const;
  void trackLimitBuyItems(const std::string& name, int count, double value) const;
  void trackLimitGetItems(const std::string& name, int count, double value) const;
  void trackLimitGetCoins(double coins) const;
  // Asks the Java tracker to send what it holds now.
  void sendReportImmediately() const;

  void doTrackAdsVideoClick() const { trackEvent("Video_Click"); }
  void doTrackAdsPageClick() const { trackEvent("Page_Click"); }

  // Sends "Point" with the name (or "<country>-<name>" with withCountry) and asks for an immediate report. With
  // onceOnly a name reported before (in any run) is not sent again: false. The set of reported names is saved
  // when it grows.
  bool trackPoint(const std::string& name, bool onceOnly, bool withCountry);

  EventTracker(const EventTracker&) = delete;
  EventTracker& operator=(const EventTracker&) = delete;

 private:
  EventTracker();

  void _init();
  void _refreshDayData();
  void _doTrackStartGame() const { trackEvent("Start_Game"); }
  void _doTrackDailyActivityCount() const;

  EncodeNum m_installDay{kKeyInstallDay, 0};
  EncodeNum m_lastActiveDay{kKeyLastActiveDay, 0};
  EncodeNum m_daysSinceInstall{kKeyDaysSinceInstall, 0};
  EncodeNum m_daysOfActivity{kKeyDaysOfActivity, 0};
  EncodeNum m_adsToday{kKeyAdsToday, 0};
  EncodeNum m_adsTotal{kKeyAdsTotal, 0};
  std::unordered_set<std::string> m_pointsSent;
};
