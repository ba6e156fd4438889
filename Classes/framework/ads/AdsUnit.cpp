/*
 * Keeps one ad unit's state in step with the Java side and decides when it may load or show.
 * Methods here mostly check and ask: a change of state goes to the controller, which applies it to
 * all units of the placement through the underscore-named setters at the end. Those setters touch
 * only this object and order their atomic writes for readers without a lock. load() runs its
 * checks and its request under the controller's loading mutex, while show() falls back to load()
 * when the ad turns out to be gone.
 */
#include "framework/ads/AdsUnit.h"

#include <cstdint>

#include "engine/core/log.h"
#include "framework/ads/AdsGroupController.h"
#include "framework/ads/AdsGroupPlatformTool.h"
#include "framework/tables/VerinValueMap.h"

namespace {

// "-" in a text cell means no text.
std::string textCell(const VerinValueMap& row, const char* key) {
  std::string text = row.at(key).asString();
  return text == "-" ? std::string() : text;
}

// Holds the controller's loading mutex for a scope.
class LoadingLock {
 public:
  // Taking the mutex in the constructor and giving it back in the destructor covers every early
  // return of load().
  explicit LoadingLock(AdsGroupController* ads) : m_ads(ads) { m_ads->enterLoadingMutex(); }
  ~LoadingLock() { m_ads->exitLoadingMutex(); }
  LoadingLock(const LoadingLock&) = delete;
  LoadingLock& operator=(const LoadingLock&) = delete;

 private:
  AdsGroupController* const m_ads;
};

}  // namespace

AdsUnit::AdsUnit(const AdsUnit& other)
    : cloneKey(other.cloneKey),
      name(other.name),
      appID(other.appID),
      placementID(other.placementID),
      limitMinutes(other.limitMinutes),
      type(other.type),
      platform(other.platform),
      prior(other.prior),
      isAutoLoad(other.isAutoLoad),
      noFillWait(other.noFillWait),
      invisibleMode(other.invisibleMode),
      m_queueID(other.m_queueID) {
  // Atomics cannot be copied, which is why both copy operations are written out; a new table cell
  // must be added to each of them by hand.
  copyStateFrom(other);
}

AdsUnit& AdsUnit::operator=(const AdsUnit& other) {
  if (this == &other) return *this;
  cloneKey = other.cloneKey;
  name = other.name;
  appID = other.appID;
  placementID = other.placementID;
  limitMinutes = other.limitMinutes;
  type = other.type;
  platform = other.platform;
  prior = other.prior;
  isAutoLoad = other.isAutoLoad;
  noFillWait = other.noFillWait;
  invisibleMode = other.invisibleMode;
  m_queueID = other.m_queueID;
  copyStateFrom(other);
  return *this;
}

void AdsUnit::copyStateFrom(const AdsUnit& other) {
  // Each field is copied atomically, but the group is not one snapshot if other changes the while.
  m_destroyed.store(other.m_destroyed.load());
  m_ready.store(other.m_ready.load());
  m_loading.store(other.m_loading.load());
  m_noFill.store(other.m_noFill.load());
  m_readyMinute.store(other.m_readyMinute.load());
  m_noFillSecond.store(other.m_noFillSecond.load());
}

void AdsUnit::loadWithRow(const VerinValueMap& row) {
  name = row.at("name").asString();
  platform = static_cast<std::int8_t>(row.at("platform").asInt());
  // Narrowed to 8 bits before it becomes the enum, so a cell of 300 ends up as 44.
  type = static_cast<AdsType>(static_cast<std::int8_t>(row.at("type").asInt()));
  limitMinutes = row.at("limitMinutes").asInt();
  appID = textCell(row, "appID");
  placementID = textCell(row, "placementID");
  prior = row.at("prior").asBool();
  isAutoLoad = row.at("isAutoLoad").asBool();
  noFillWait = row.at("noFillWait").asInt();
  invisibleMode = row.at("invisibleMode").asBool();
}

bool AdsUnit::isTimeout() const {
  if (isDestroyed() || cloneKey == 0 || !m_ready.load() || limitMinutes == 0) return false;
  // Widened before subtracting so the difference cannot overflow. With a limit of 30 and ready
  // minute 1000, the ad is still good at 1030 and expired at 1031.
  const std::int64_t age = std::int64_t(AdsGroupController::getNowTimeInMinute()) - m_readyMinute.load();
  return age > limitMinutes;
}

bool AdsUnit::isReady() const {
  if (isDestroyed() || cloneKey == 0 || !m_ready.load()) return false;
  return !isTimeout();
}

bool AdsUnit::refreshReadyState(bool force) {
  if (isDestroyed() || cloneKey == 0) return false;
  // An expired ad counts as not ready here, so if the Java side still has it, the placement is
  // reported ready again below.
  const bool ready = isReady();
  if (!force && isAutoLoad) return ready;
  if (AdsGroupPlatformTool::getInstance()->isAdsReady(*this) == ready) return ready;
  AdsGroupController* ads = AdsGroupController::getInstance();
  if (ready) {
    ads->_onPlacementLoadError(placementID, false, force);  // the Java side has lost the ad
  } else {
    ads->_onPlacementReady(placementID, force);
  }
  // Read afresh, because the controller call above may have changed this unit's state.
  return isReady();
}

bool AdsUnit::isInNoFillWithRefreshNoFillState() {
  if (!m_noFill.load() || cloneKey == 0) return false;
  const std::int64_t waited = std::int64_t(AdsGroupController::getNowTimeInSecond()) - m_noFillSecond.load();
  // With a wait of 60 and a failure at second 500, second 559 is still blocked and 560 clears the
  // state. A wait of 0 clears at the first check unless the clock has gone back.
  if (waited >= noFillWait) {
    AdsGroupController::getInstance()->_onUnitClearNoFillState(this);
    return false;
  }
  AdsGroupController::_postLog(name + " load fail by In No Fill Status!");
  return true;
}

bool AdsUnit::load() {
  if (isDestroyed() || cloneKey == 0) return false;
  AdsGroupController* ads = AdsGroupController::getInstance();
  const LoadingLock lock(ads);
  if (isInNoFillWithRefreshNoFillState()) return false;
  // An auto-load unit can become ready without a request from here, so its state is fetched before
  // the next check relies on it.
  if (isAutoLoad) refreshReadyState(true);
  // Under the lock, a second load() cannot slip between this check and the loading mark, so a unit
  // that is not auto-load is not requested twice.
  if (isLoading() || isReady()) return false;
  // Marked before the request goes out: _setLoading(true) clears the ready flag, so marking later
  // could wipe out a result already reported.
  if (!isAutoLoad) ads->_onUnitChangeLoading(this, true);  // an auto-load network loads by itself
  AdsGroupController::_postLog(name + " -> Load");
  AdsGroupPlatformTool::getInstance()->loadAds(*this);
  return true;
}

bool AdsUnit::show() {
  if (isDestroyed() || cloneKey == 0) return false;
  AdsGroupController* ads = AdsGroupController::getInstance();
  AdsGroupPlatformTool* java = AdsGroupPlatformTool::getInstance();
  // The local check comes first and spares the Java call when the unit is known not to be ready.
  if (isReady() && java->isAdsReady(*this)) {
    brio::logInfo("AdsGroupController", "%s -> Show", name.c_str());
    // The ready state is taken away before the Java call, so the same ad cannot be offered again
    // while it is being shown.
    ads->_onUnitShow(this);
    java->showAds(*this);
    return true;
  }
  // The Java side no longer has the ad: it is not ready here either (so a callback that asks again finds nothing,
  // and the load below goes out), then the close path without the reward.
  ads->_onPlacementLoadError(placementID, false, true);
  ads->_onUnitClosed(this, false);
  load();
  return false;
}

bool AdsUnit::destroy() {
  if (isDestroyed() || cloneKey == 0) return false;
  // Marked first, so that load(), show() and isReady() already refuse the unit while the Java side
  // destroys it.
  AdsGroupController::getInstance()->_onUnitChangeDestroy(this, true);
  AdsGroupPlatformTool::getInstance()->destroyAds(*this);
  return true;
}

void AdsUnit::_markReady(std::int32_t minute) {
  m_loading.store(false);
  // The minute is stored before the ready flag, so a reader that sees the flag newly set does not
  // measure the age from the old minute.
  m_readyMinute.store(minute);
  m_ready.store(true);
}

void AdsUnit::_markNotReady() {
  m_loading.store(false);
  // The reverse order of _markReady: the flag falls before the minute is zeroed.
  m_ready.store(false);
  m_readyMinute.store(0);
}

void AdsUnit::_setLoading(bool loading) {
  // Only starting to load drops the ready flag; ending it leaves readiness as it is.
  if (loading) m_ready.store(false);
  m_loading.store(loading);
}

void AdsUnit::_markNoFill(std::int32_t second) {
  // The second goes first, so a reader that sees the new flag counts the wait from this failure.
  m_noFillSecond.store(second);
  m_noFill.store(true);
}

void AdsUnit::_clearNoFill() {
  m_noFill.store(false);
  m_noFillSecond.store(0);
}
