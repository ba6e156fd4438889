/*
 * Loads the saved counters on first use, brings the day counters up to date whenever the tracker
 * is fetched, and passes events to static Java methods by name and signature. The day step runs
 * only through getInstance(), so code that holds the pointer past midnight still sees the old
 * day's counts. Counters are saved right after each change, and a point's name is remembered so
 * that a once-only report can be refused later.
 */
#include "framework/platform/EventTracker.h"

#include <memory>

#include "engine/jni/static_call.h"
#include "framework/platform/SDKManager.h"
#include "framework/save/DataCoder.h"
#include "framework/util/GameUtils.h"

namespace {

constexpr const char* kClass = "com/verinutils/lib/tracker/EventTracker";
constexpr const char* kS = "(Ljava/lang/String;)V";
constexpr const char* kSS = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kSSS = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kSSSSS =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kSID = "(Ljava/lang/String;ID)V";

std::unique_ptr<EventTracker>& holder() {
  static std::unique_ptr<EventTracker> instance;
  return instance;
}

// A loaded counter that is missing or damaged counts from 0.
void loadCounter(EncodeNum& counter) {
  if (counter.load() != UserFileKeyStatus_Saved) counter.set(0);
}

}  // namespace

EventTracker* EventTracker::getInstance() {
  std::unique_ptr<EventTracker>& instance = holder();
  if (instance == nullptr) {
    instance.reset(new EventTracker());
    // The holder already owns the tracker here, so a getInstance() call made during _init() would
    // find it instead of building a second one.
    instance->_init();
  } else {
    instance->_refreshDayData();
  }
  return instance.get();
}

void EventTracker::destroyInstance() { holder().reset(); }

EventTracker::EventTracker() = default;

void EventTracker::_init() {
  for (EncodeNum* counter :
       {&m_installDay, &m_lastActiveDay, &m_daysSinceInstall, &m_daysOfActivity, &m_adsToday, &m_adsTotal}) {
    loadCounter(*counter);
  }
  DataCoder::getInstance()->loadSet(kKeyPointsSent, m_pointsSent);
  _doTrackStartGame();
  // Needs the loaded counters: with m_installDay still 0 it would take today for the install day
  // and save that over the real one.
  _refreshDayData();
}

void EventTracker::_refreshDayData() {
  const int today = GameUtils::getInstance()->getLocalDay();
  // 0 means no install day is stored yet, as on a first run.
  if (m_installDay.get() == 0) {
    m_installDay.set(today);
    m_installDay.save();
  }
  // The install day counts as day 1: installed on day 20000, day 20003 gives 4. A clock set to
  // before the install would give 0 or less, so 1 is the least.
  int sinceInstall = today - m_installDay.get() + 1;
  if (sinceInstall < 1) sinceInstall = 1;
  if (sinceInstall != m_daysSinceInstall.get()) {
    m_daysSinceInstall.set(sinceInstall);
    m_daysSinceInstall.save();
  }
  // A clock set back does not start a new day.
  if (m_lastActiveDay.get() >= today) return;
  // Reached on the first fetch of a later day. On a first run m_lastActiveDay is 0, so this also
  // opens day one, with an activity count of 1.
  m_adsToday.set(0);
  m_adsToday.save();
  m_daysOfActivity.gain(1);
  m_daysOfActivity.save();
  m_lastActiveDay.set(today);
  m_lastActiveDay.save();
  _doTrackDailyActivityCount();
}

void EventTracker::_doTrackDailyActivityCount() const {
  trackSumValue("Login_Day_Count", static_cast<double>(m_daysOfActivity.get()));
}

void EventTracker::gainOneAdsCount() {
  // Adds to the day last opened by _refreshDayData(), which is not called here.
  m_adsToday.gain(1);
  m_adsToday.save();
  m_adsTotal.gain(1);
  m_adsTotal.save();
}

bool EventTracker::trackPoint(const std::string& name, bool onceOnly, bool withCountry) {
  // The name goes in without the country and whatever onceOnly is, so a point sent with onceOnly
  // false still blocks a later call with onceOnly true.
  const bool isNew = m_pointsSent.insert(name).second;
  if (onceOnly && !isNew) return false;
  // Country "US" and name "shop" give "US-shop".
  const std::string value = withCountry ? SDKManager::getInstance()->getCountry() + "-" + name : name;
  trackEvent("Point", value);
  sendReportImmediately();
  if (isNew) DataCoder::getInstance()->saveSet(kKeyPointsSent, m_pointsSent);
  return true;
}

void EventTracker::trackEvent(const std::string& name) const {
  brio::jni::callStaticVoid(kClass, "trackEvent", kS, name);
}

void EventTracker::trackEvent(const std::string& name, const std::string& value) const {
  brio::jni::callStaticVoid(kClass, "trackEvent", kSS, name, value);
}

void EventTracker::trackEvent(const std::string& name, int value) const { trackEvent(name, std::to_string(value)); }

void EventTracker::trackEvent(const std::string& name, const std::string& text1, const std::string& text2) const {
  brio::jni::callStaticVoid(kClass, "trackEvent", kSSS, name, text1, text2);
}

void EventTracker::trackEvent(const std::string& name, const std::string& key1, const std::string& value1,
                              const std::string& key2, const std::string& value2) const {
  brio::jni::callStaticVoid(kClass, "trackEvent", kSSSSS, name, key1, value1, key2, value2);
}

void EventTracker::_trackEvent(const std::string& name, const std::string& value1, const std::string& value2) const {
  // For name "Buy" with values "a" and "b" the Java side gets "Buy", "Buy", "a", "Buy_2", "b": the
  // first key is the event's own name.
  trackEvent(name, name, value1, name + "_2", value2);
}

void EventTracker::trackSumValue(const std::string& name, double value) const {
  brio::jni::callStaticVoid(kClass, "trackSumValue", "(Ljava/lang/String;D)V", name, value);
}

void EventTracker::trackPurchase(double amount, double price) const {
  brio::jni::callStaticVoid(kClass, "trackPurchase", "(DD)V", amount, price);
}

void EventTracker::trackPurchase(const std::string& name, int count, double amount, double price) const {
  brio::jni::callStaticVoid(kClass, "trackPurchase", "(Ljava/lang/String;IDD)V", name, count, amount, price);
}

void EventTracker::trackPlayerLevel(int level) const {
  brio::jni::callStaticVoid(kClass, "trackPlayerLevel", "(I)V", level);
}

void EventTracker::trackLimitStageStart(const std::string& stage) const {
  brio::jni::callStaticVoid(kClass, "trackLimitStageStart", kS, stage);
}

void EventTracker::trackLimitStageSuccess(const std::string& stage) const {
  brio::jni::callStaticVoid(kClass, "trackLimitStageSuccess", kS, stage);
}

void EventTracker::trackLimitStageFailed(const std::string& stage) const {
  brio::jni::callStaticVoid(kClass, "trackLimitStageFailed", kS, stage);
}

void EventTracker::trackLimitUseItems(const std::string& name, int count, double value) const {
  brio::jni::callStaticVoid(kClass, "trackLimitUseItems", kSID, name, count, value);
}

void EventTracker::trackLimitBuyItems(const std::string& name, int count, double value) const {
  brio::jni::callStaticVoid(kClass, "trackLimitBuyItems", kSID, name, count, value);
}

void EventTracker::trackLimitGetItems(const std::string& name, int count, double value) const {
  brio::jni::callStaticVoid(kClass, "trackLimitGetItems", kSID, name, count, value);
}

void EventTracker::trackLimitGetCoins(double coins) const {
  brio::jni::callStaticVoid(kClass, "trackLimitGetCoins", "(D)V", coins);
}

void EventTracker::sendReportImmediately() const { brio::jni::callStaticVoid(kClass, "sendReportImmediately", "()V"); }
