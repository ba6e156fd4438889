#include "framework/ads/AdsGroupController.h"

#include <utility>

#include <rapidjson/document.h>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "framework/ads/AdsGroupPlatformTool.h"
#include "framework/ads/AdsServerOrder.h"
#include "framework/net/HttpSender.h"
#include "framework/platform/EventTracker.h"
#include "framework/platform/TableSearchPath.h"
#include "framework/save/DataCoder.h"
#include "framework/tables/VerinValueMap.h"

namespace {

constexpr const char* kTag = "AdsGroupController";

std::atomic<AdsGroupController*> s_instance{nullptr};
std::mutex s_instanceMutex;  // guards making the instance

// A packaged table as a view of doc; the empty view when the file is missing or does not parse.
VerinValueMap packagedTable(const char* path, rapidjson::Document& doc) {
  if (!DataCoder::getInstance()->readJsonDocFromEncodeFile(path, doc, true, false, false)) return VerinValueMap();
  return VerinValueMap(static_cast<const rapidjson::Value&>(doc));
}

}  // namespace

// --- Singleton ------------------------------------------------------------------------------------------------

AdsGroupController* AdsGroupController::getInstance() {
  AdsGroupController* instance = s_instance.load();
  if (instance != nullptr) return instance;
  const std::lock_guard<std::mutex> lock(s_instanceMutex);
  if (s_instance.load() == nullptr) s_instance.store(new AdsGroupController());
  return s_instance.load();
}

void AdsGroupController::destroyInstance() {
  const std::lock_guard<std::mutex> lock(s_instanceMutex);
  delete s_instance.exchange(nullptr);
}

AdsGroupController::~AdsGroupController() { m_tables.cancelLoading(); }

// --- Tables ---------------------------------------------------------------------------------------------------

void AdsGroupController::reloadStaticInfos() {
  TableSearchPath::check();
  m_tables.cancelLoading();
  std::set<int> noAds;
  DataCoder::getInstance()->loadSet(kKeyNoAds, noAds);
  _reloadAdsMuted();
  AdsSetting setting = m_setting;
  setting.useServerCopies = false;
  AdsServerCopies::Tables copies;
  const bool fromCopies = _readSettings(setting) && _refreshServerAdsVersionToAdsSetting(setting, copies);
  AdsTables tables;
  _readTables(fromCopies, copies, tables);
  {
    const std::unique_lock<std::shared_mutex> lock(m_tablesMutex);
    m_tables.swap(tables);
    m_setting = std::move(setting);
    m_noAds.clear();
    for (const int type : noAds) m_noAds.insert(static_cast<AdsType>(static_cast<std::int8_t>(type)));
  }
  m_settingsLoaded = true;
  // The old tables go here; their loading threads have ended.
}

bool AdsGroupController::_readSettings(AdsSetting& setting) {
  rapidjson::Document doc;
  if (!DataCoder::getInstance()->readJsonDocFromEncodeFile(kSettingTable, doc, true, false, false)) return false;
  const VerinValueMap root(static_cast<const rapidjson::Value&>(doc));
  setting.loadWithRow(root.isMap() ? root.getFrontValue() : VerinValueMap());
  return true;
}

bool AdsGroupController::_refreshServerAdsVersionToAdsSetting(AdsSetting& setting, AdsServerCopies::Tables& out) {
  const std::optional<AdsServerOrder::Version> saved = AdsServerCopies::readVersion();
  if (!saved || saved->server < setting.version) return false;
  if (!AdsServerCopies::readTables(out)) {
    brio::log(brio::LogLevel::Warn, kTag, "Saved server order is incomplete, the packaged tables stay!");
    return false;
  }
  setting.version = saved->server;
  setting.useServerCopies = true;
  setting.versionNeed = saved->need;
  setting.controlVersion = saved->control;
  setting.refreshAdsSettingWithExtraArgsStr(out.args);
  return true;
}

void AdsGroupController::_readTables(bool fromCopies, AdsServerCopies::Tables& copies, AdsTables& tables) {
  rapidjson::Document scenes;
  rapidjson::Document queues;
  rapidjson::Document units;
  const auto view = [](const rapidjson::Document& doc) {
    return VerinValueMap(static_cast<const rapidjson::Value&>(doc));
  };
  tables.readScenes(fromCopies ? view(copies.scenes) : packagedTable(kSceneTable, scenes));
  tables.readQueues(fromCopies ? view(copies.queues) : packagedTable(kGroupTable, queues));
  tables.readUnits(fromCopies ? view(copies.units) : packagedTable(kUnitsTable, units));
  tables.indexPlacements();
}

std::string AdsGroupController::getAdsSettingExtraArgs(const std::string& key) const {
  const std::shared_lock<std::shared_mutex> lock(m_tablesMutex);
  const auto found = m_setting.extraArgs.find(key);
  return found == m_setting.extraArgs.end() ? std::string() : found->second;
}

void AdsGroupController::checkAllAdsQueueLoadOnInit() {
  for (auto& entry : m_tables.queues()) entry.second.checkLoadOnInit();
}

// --- Server order ---------------------------------------------------------------------------------------------

void AdsGroupController::requireServerAdsOrder() {
  if (m_requestInFlight) return;
  if (!m_settingsLoaded) {
    brio::logInfo(kTag, "The order is asked for once the ads settings are read.");
    return;
  }
  m_requestInFlight = true;
  const std::weak_ptr<char> alive = m_lifeToken;
  _sendOrderRequest(m_setting.mainServer, [this, alive](const rapidjson::Value* data) {
    if (alive.expired()) return;
    if (data != nullptr) return _onServerAdsOrder(data);
    brio::log(brio::LogLevel::Warn, kTag, "Main server request failed!");
    _sendOrderRequest(m_setting.secondServer, [this, alive](const rapidjson::Value* second) {
      if (!alive.expired()) _onServerAdsOrder(second);
    });
  });
}

void AdsGroupController::_sendOrderRequest(const std::string& server,
                                           std::function<void(const rapidjson::Value* data)> onReply) {
  if (server.empty()) return onReply(nullptr);
  HttpSender* http = HttpSender::getInstance();
  const std::string previous = http->getServerURL();
  http->setServerURL(server);
  http->sendServerRequest(
      AdsServerOrder::kPath, AdsServerOrder::requestBody(m_setting.appID),
      [onReply = std::move(onReply)](const rapidjson::Value* data, const std::string&) { onReply(data); },
      AdsServerOrder::kTimeoutSeconds);
  http->setServerURL(previous);
}

void AdsGroupController::_onServerAdsOrder(const rapidjson::Value* data) {
  m_requestInFlight = false;
  if (data == nullptr) {
    brio::log(brio::LogLevel::Warn, kTag, "Request order failed!");
    return;
  }
  brio::logInfo(kTag, "Request order succeed!");
  _saveServerOrder(*data);
}

void AdsGroupController::_saveServerOrder(const rapidjson::Value& json) const {
  const VerinValueMap data(json);
  AdsServerCopies::Order order;
  order.version = AdsServerOrder::readVersion(data);
  const std::int32_t local = m_setting.version;
  if (local < order.version.need) {
    brio::log(brio::LogLevel::Warn, kTag, "Server version need %d, but this version is %d, exit!", order.version.need,
              local);
    return;
  }
  if (order.version.server < local) {
    brio::log(brio::LogLevel::Warn, kTag, "Server version is %d, but this version is higher %d, exit!",
              order.version.server, local);
    return;
  }
  // A missing queue part changes nothing; any other missing part removes the copies.
  const VerinValueMap four = data.at("four");
  if (four.hasError()) return;
  const VerinValueMap thr = data.at("thr");
  const VerinValueMap one = data.at("one");
  const VerinValueMap two = data.at("two");
  if (thr.hasError() || one.hasError() || two.hasError()) {
    AdsServerCopies::_deleteServerAdsInfos();
    return;
  }
  if (!AdsServerOrder::convertQueues(four, order.queues) || !AdsServerOrder::convertUnits(thr, order.units)) {
    brio::log(brio::LogLevel::Warn, kTag, "Server order refused: a cell nests deeper than %d levels!",
              AdsServerOrder::kMaxCellDepth);
    return;
  }
  AdsServerOrder::convertScenes(one, order.scenes);
  order.args = AdsServerOrder::argsText(two);
  if (!AdsServerCopies::save(order)) brio::log(brio::LogLevel::Error, kTag, "Server order could not be saved!");
}

// --- Switched-off ad types and mute ---------------------------------------------------------------------------

bool AdsGroupController::isNoAds(AdsType type) const {
  const std::shared_lock<std::shared_mutex> lock(m_tablesMutex);
  return m_noAds.count(type) != 0;
}

void AdsGroupController::setAdsMuted(bool muted) {
  AdsGroupPlatformTool::getInstance()->setAdsMuted(muted);
  if (m_muted.exchange(muted) != muted) DataCoder::getInstance()->saveValue(kKeyMuted, muted);
}

void AdsGroupController::_reloadAdsMuted() {
  bool muted = false;
  DataCoder::getInstance()->loadValue(kKeyMuted, &muted);
  m_muted.store(muted);
}

// --- Placement-wide changes -----------------------------------------------------------------------------------

template <typename Change>
void AdsGroupController::forEachUnitOfPlacement(const std::string& placementID, Change change) const {
  const std::shared_lock<std::shared_mutex> lock(m_tablesMutex);
  for (AdsUnit* unit : m_tables.getPlacementUnits(placementID)) change(*unit);
}

void AdsGroupController::_onPlacementReady(const std::string& placementID, bool force) {
  const std::int32_t minute = getNowTimeInMinute();
  const AdsUnit* first = nullptr;
  const std::shared_lock<std::shared_mutex> lock(m_tablesMutex);
  for (AdsUnit* unit : m_tables.getPlacementUnits(placementID)) {
    if (!force && unit->isAutoLoad) break;
    unit->_markReady(minute);
    if (first == nullptr) first = unit;
  }
  if (first != nullptr) brio::logInfo(kTag, "%s -> Ready", first->name.c_str());
}

void AdsGroupController::_onPlacementLoadError(const std::string& placementID, bool noFill, bool force) {
  const std::int32_t second = getNowTimeInSecond();
  const AdsUnit* first = nullptr;
  const std::shared_lock<std::shared_mutex> lock(m_tablesMutex);
  for (AdsUnit* unit : m_tables.getPlacementUnits(placementID)) {
    if (!force && unit->isAutoLoad) break;
    if (noFill && unit->noFillWait != 0) unit->_markNoFill(second);
    unit->_markNotReady();
    if (first == nullptr) first = unit;
  }
  if (first == nullptr) return;
  if (first->isInNoFill()) {
    brio::logInfo(kTag, "%s -> Load Fail by No Fill", first->name.c_str());
  } else {
    brio::logInfo(kTag, "%s -> Load Fail", first->name.c_str());
  }
}

void AdsGroupController::_onUnitChangeLoading(const AdsUnit* unit, bool loading) {
  forEachUnitOfPlacement(unit->placementID, [loading](AdsUnit& each) { each._setLoading(loading); });
}

void AdsGroupController::_onUnitChangeDestroy(const AdsUnit* unit, bool destroyed) {
  forEachUnitOfPlacement(unit->placementID, [destroyed](AdsUnit& each) { each._setDestroyed(destroyed); });
}

void AdsGroupController::_onUnitClearNoFillState(const AdsUnit* unit) {
  forEachUnitOfPlacement(unit->placementID, [](AdsUnit& each) { each._clearNoFill(); });
}

// --- Close and click reports ----------------------------------------------------------------------------------

void AdsGroupController::_onUnitClosed(AdsUnit* unit, bool rewarded) {
  brio::logInfo(kTag, "%s -> Close", unit->name.c_str());
  AdsQueue* queue = getQueue(unit->getQueueID());
  if (queue == nullptr) return;
  queue->_setShowing(false);
  queue->_callPendingCallback(unit, rewarded);
  if (queue->closeLoad) queue->load(false, true);
}

void AdsGroupController::_onUnitClosedEvent(std::int32_t cloneKey, bool rewarded) {
  AdsUnit* unit = getAdsUnit(cloneKey);
  if (unit != nullptr) _onUnitClosed(unit, rewarded);
}

void AdsGroupController::_onUnitClicked(const AdsUnit* unit) const {
  brio::logInfo(kTag, "%s -> Click", unit->name.c_str());
  if (unit->type == AdsType_Video) EventTracker::getInstance()->doTrackAdsVideoClick();
  if (unit->type == AdsType_Page) EventTracker::getInstance()->doTrackAdsPageClick();
}

void AdsGroupController::_onUnitClickedEvent(std::int32_t cloneKey) {
  const AdsUnit* unit = getAdsUnit(cloneKey);
  if (unit != nullptr) _onUnitClicked(unit);
}

// --- Clocks and log -------------------------------------------------------------------------------------------

std::int32_t AdsGroupController::getNowTimeInMinute() {
  return static_cast<std::int32_t>(brio::Clock::systemMillis() / 60000);
}

std::int32_t AdsGroupController::getNowTimeInSecond() {
  return static_cast<std::int32_t>(brio::Clock::systemMillis() / 1000);
}

void AdsGroupController::_postLog(const std::string& message) {
  brio::Director::getInstance().getScheduler()->postToEngineThread(
      [message] { brio::logInfo(kTag, "%s", message.c_str()); });
}
