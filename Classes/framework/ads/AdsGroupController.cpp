/*
 * Runs the ads of the app: a scene name leads to a queue of units, and units that share a
 * placement ID get their state changes together. reloadStaticInfos() builds the tables from
 * packaged files or from saved copies of a server order; requireServerAdsOrder() needs those
 * settings first and only saves what it receives, for a later reload to use. Showing goes from a
 * scene to its queue, and close events return by unit key to finish the pending callback.
 * m_tablesMutex guards the swap of tables, settings and switched-off types, and is held while a
 * placement's units are changed.
 */
#include "framework/ads/AdsGroupController.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <rapidjson/document.h>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scheduler.h"
#include "framework/ads/AdsGroupPlatformTool.h"
#include "framework/ads/AdsServerOrder.h"
#include "framework/net/HttpSender.h"
#include "framework/platform/EventTracker.h"
#include "framework/platform/SDKManager.h"
#include "framework/platform/TableSearchPath.h"
#include "framework/save/DataCoder.h"
#include "framework/tables/VerinValueMap.h"

namespace {

constexpr const char* kTag = "AdsGroupController";

// Atomic, so that getInstance() can read it without the mutex once the instance exists.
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
  // Checked again under the lock, because another thread may have made the instance between the
  // first check and here.
  if (s_instance.load() == nullptr) s_instance.store(new AdsGroupController());
  return s_instance.load();
}

void AdsGroupController::destroyInstance() {
  const std::lock_guard<std::mutex> lock(s_instanceMutex);
  AdsGroupController* instance = s_instance.load();
  if (instance == nullptr) return;
  // The loading threads reach the controller through getInstance() until they end: stop them while the instance is
  // still published, or one would wait on this lock (or make a new controller) while the destructor waits for it.
  instance->m_tables.cancelLoading();
  // The pointer is emptied before the destructor runs, so getInstance() no longer hands out the
  // object being destroyed.
  delete s_instance.exchange(nullptr);
}

// Covers deletion by any route: the threads must end before the tables they work on go away.
AdsGroupController::~AdsGroupController() { m_tables.cancelLoading(); }

// --- Tables ---------------------------------------------------------------------------------------------------

void AdsGroupController::reloadStaticInfos() {
  TableSearchPath::check();
  // The loading threads use units of the old tables, which are destroyed when this function ends,
  // so they are stopped before anything is replaced.
  m_tables.cancelLoading();
  std::set<AdsType> noAds = _readNoAds();
  _reloadAdsMuted();
  // Work starts from a copy of the current settings. If the packaged settings cannot be read, the
  // earlier ones stay, with the server copies switched off.
  AdsSetting setting = m_setting;
  setting.useServerCopies = false;
  AdsServerCopies::Tables copies;
  // The packaged settings are read first because their version decides whether the saved server
  // order may be used; without them the copies are not tried.
  const bool fromCopies = _readSettings(setting) && _refreshServerAdsVersionToAdsSetting(setting, copies);
  AdsTables tables;
  _readTables(fromCopies, copies, tables);
  {
    // Files are read before the lock is taken, and the lock covers only the swaps. Readers that
    // take it see either the whole old set or the whole new one.
    const std::unique_lock<std::shared_mutex> lock(m_tablesMutex);
    m_tables.swap(tables);
    m_setting = std::move(setting);
    m_noAds.swap(noAds);
  }
  // Set after the swap, since requireServerAdsOrder() takes it as the sign that m_setting is
  // filled.
  m_settingsLoaded = true;
  // The old tables go here; their loading threads have ended.
}

bool AdsGroupController::_readSettings(AdsSetting& setting) {
  rapidjson::Document doc;
  if (!DataCoder::getInstance()->readJsonDocFromEncodeFile(kSettingTable, doc, true, false, false)) return false;
  const VerinValueMap root(static_cast<const rapidjson::Value&>(doc));
  // The settings are the first value of the table. A root that is not a map is loaded as an empty
  // row and still counts as read.
  setting.loadWithRow(root.isMap() ? root.getFrontValue() : VerinValueMap());
  return true;
}

bool AdsGroupController::_refreshServerAdsVersionToAdsSetting(AdsSetting& setting, AdsServerCopies::Tables& out) {
  const std::optional<AdsServerOrder::Version> saved = AdsServerCopies::readVersion();
  // The saved order must be at least as new as the packaged tables: with packaged version 12, a
  // saved 11 is passed over and a saved 12 is used.
  if (!saved || saved->server < setting.version) return false;
  // The tables are read before the settings are touched, so an incomplete copy leaves the packaged
  // settings as they were.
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
  // These documents own the parsed data that the views refer to, so they have to live until the
  // reads below are done.
  rapidjson::Document scenes;
  rapidjson::Document queues;
  rapidjson::Document units;
  const auto view = [](const rapidjson::Document& doc) {
    return VerinValueMap(static_cast<const rapidjson::Value&>(doc));
  };
  // All three tables come from the same source, never a mix, because scenes refer to queues by ID
  // and the IDs of one source need not fit the other.
  tables.readScenes(fromCopies ? view(copies.scenes) : packagedTable(kSceneTable, scenes));
  tables.readQueues(fromCopies ? view(copies.queues) : packagedTable(kGroupTable, queues));
  tables.readUnits(fromCopies ? view(copies.units) : packagedTable(kUnitsTable, units));
  // Comes last, once scenes, queues and units are all in place.
  tables.indexPlacements();
}

std::string AdsGroupController::getAdsSettingExtraArgs(const std::string& key) const {
  const std::shared_lock<std::shared_mutex> lock(m_tablesMutex);
  const auto found = m_setting.extraArgs.find(key);
  // Returned by value, so the text stays valid after a reload swaps the settings.
  return found == m_setting.extraArgs.end() ? std::string() : found->second;
}

void AdsGroupController::checkAllAdsQueueLoadOnInit() {
  for (auto& entry : m_tables.queues()) entry.second.checkLoadOnInit();
}

// --- Server order ---------------------------------------------------------------------------------------------

void AdsGroupController::requireServerAdsOrder() {
  // One request at a time: further calls are dropped until _onServerAdsOrder() clears the flag.
  if (m_requestInFlight) return;
  if (!m_settingsLoaded) {
    brio::logInfo(kTag, "The order is asked for once the ads settings are read.");
    return;
  }
  m_requestInFlight = true;
  // The reply may come after the controller is gone. The weak pointer expires with m_lifeToken,
  // and the callbacks test it before they touch this.
  const std::weak_ptr<char> alive = m_lifeToken;
  _sendOrderRequest(m_setting.mainServer, [this, alive](const rapidjson::Value* data) {
    if (alive.expired()) return;
    // Null data means the main server failed. The second server is then asked while
    // m_requestInFlight stays set, and its reply, null or not, ends the request.
    if (data != nullptr) return _onServerAdsOrder(data);
    brio::log(brio::LogLevel::Warn, kTag, "Main server request failed!");
    _sendOrderRequest(m_setting.secondServer, [this, alive](const rapidjson::Value* second) {
      if (!alive.expired()) _onServerAdsOrder(second);
    });
  });
}

void AdsGroupController::_sendOrderRequest(const std::string& server,
                                           std::function<void(const rapidjson::Value* data)> onReply) {
  // A missing address counts as a failed request and replies at once, so an empty mainServer leads
  // straight to the second one.
  if (server.empty()) return onReply(nullptr);
  HttpSender* http = HttpSender::getInstance();
  // The address is a setting of the shared HttpSender. It is changed for this one request and put
  // back right after sending, so that other requests keep their own server.
  const std::string previous = http->getServerURL();
  http->setServerURL(server);
  http->sendServerRequest(
      AdsServerOrder::kPath, AdsServerOrder::requestBody(m_setting.appID),
      [onReply = std::move(onReply)](const rapidjson::Value* data, const std::string&) { onReply(data); },
      AdsServerOrder::kTimeoutSeconds);
  http->setServerURL(previous);
}

void AdsGroupController::_onServerAdsOrder(const rapidjson::Value* data) {
  // Cleared before the result is looked at, so a failed order can be asked for again.
  m_requestInFlight = false;
  if (data == nullptr) {
    brio::log(brio::LogLevel::Warn, kTag, "Request order failed!");
    return;
  }
  brio::logInfo(kTag, "Request order succeed!");
  _saveServerOrder(*data);
}

// Changes only the saved copies. The tables and settings in use stay as they are until
// reloadStaticInfos() reads the copies.
void AdsGroupController::_saveServerOrder(const rapidjson::Value& json) const {
  const VerinValueMap data(json);
  AdsServerCopies::Order order;
  order.version = AdsServerOrder::readVersion(data);
  const std::int32_t local = m_setting.version;
  // The order names the lowest local version it works with: a need of 7 is refused at local
  // version 5 and accepted at 7.
  if (local < order.version.need) {
    brio::log(brio::LogLevel::Warn, kTag, "Server version need %d, but this version is %d, exit!", order.version.need,
              local);
    return;
  }
  // An order older than the local tables is refused, but an equal version is saved again: at local
  // 5, a server 4 is dropped and a server 5 is kept.
  if (order.version.server < local) {
    brio::log(brio::LogLevel::Warn, kTag, "Server version is %d, but this version is higher %d, exit!",
              order.version.server, local);
    return;
  }
  // A missing queue part changes nothing; any other missing part removes the copies.
  const VerinValueMap four = data.at("four");
  if (four.hasError()) return;
  // As the conversions below show, thr holds the units, one the scenes, two the extra arguments,
  // and four the queues.
  const VerinValueMap thr = data.at("thr");
  const VerinValueMap one = data.at("one");
  const VerinValueMap two = data.at("two");
  if (thr.hasError() || one.hasError() || two.hasError()) {
    AdsServerCopies::_deleteServerAdsInfos();
    return;
  }
  // Both conversions come before the save, so a refused order leaves the earlier copies untouched.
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

std::set<AdsType> AdsGroupController::_readNoAds() {
  std::set<int> saved;
  DataCoder::getInstance()->loadSet(kKeyNoAds, saved);
  std::set<AdsType> types;
  // Saved integers pass through eight bits on their way to a type, so 255 would come back as -1.
  for (const int type : saved) types.insert(static_cast<AdsType>(static_cast<std::int8_t>(type)));
  return types;
}

void AdsGroupController::loadNoAds() {
  // Storage is read before the lock is taken, so readers of m_noAds do not wait for it.
  std::set<AdsType> types = _readNoAds();
  const std::unique_lock<std::shared_mutex> lock(m_tablesMutex);
  m_noAds.swap(types);
}

void AdsGroupController::setNoAds(AdsType type, bool on) {
  std::set<int> saved;
  {
    const std::unique_lock<std::shared_mutex> lock(m_tablesMutex);
    // insert() and erase() both tell whether the set really changed, and an unchanged set is not
    // written again.
    const bool changed = on ? m_noAds.insert(type).second : m_noAds.erase(type) != 0;
    if (!changed) return;
    // The set is copied under the lock and saved after it is released, which keeps storage work
    // out of the locked part.
    for (const AdsType each : m_noAds) saved.insert(int(each));
  }
  DataCoder::getInstance()->saveSet(kKeyNoAds, saved);
}

void AdsGroupController::clearNoAds() {
  {
    const std::unique_lock<std::shared_mutex> lock(m_tablesMutex);
    m_noAds.clear();
  }
  DataCoder::getInstance()->removeKey(kKeyNoAds);
}

void AdsGroupController::setAdsMuted(bool muted) {
  AdsGroupPlatformTool::getInstance()->setAdsMuted(muted);
  // The platform is told on every call, but the value is saved only when it differs from the old
  // one. exchange() compares and stores in one step, so of two threads setting the same new value
  // only one saves it.
  if (m_muted.exchange(muted) != muted) DataCoder::getInstance()->saveValue(kKeyMuted, muted);
}

void AdsGroupController::_reloadAdsMuted() {
  // False is the result if loadValue() writes nothing.
  bool muted = false;
  DataCoder::getInstance()->loadValue(kKeyMuted, &muted);
  m_muted.store(muted);
}

// --- Placement-wide changes -----------------------------------------------------------------------------------

template <typename Change>
void AdsGroupController::forEachUnitOfPlacement(const std::string& placementID, Change change) const {
  // The shared lock keeps the tables from being swapped or shortened during the walk, though other
  // holders of a shared lock can run alongside. The change is called with the lock held, so it
  // must not take m_tablesMutex again.
  const std::shared_lock<std::shared_mutex> lock(m_tablesMutex);
  for (AdsUnit* unit : m_tables.getPlacementUnits(placementID)) change(*unit);
}

void AdsGroupController::_onPlacementReady(const std::string& placementID, bool force) {
  // Read once before the walk, so that all units marked here carry the same minute.
  const std::int32_t minute = getNowTimeInMinute();
  const AdsUnit* first = nullptr;
  const std::shared_lock<std::shared_mutex> lock(m_tablesMutex);
  for (AdsUnit* unit : m_tables.getPlacementUnits(placementID)) {
    // Without force, the first auto-load unit ends the walk. For units A, B and C where only B
    // loads by itself, A alone is marked; with force all three are.
    if (!force && unit->isAutoLoad) break;
    unit->_markReady(minute);
    if (first == nullptr) first = unit;
  }
  // Still under the shared lock, because first points into the tables.
  if (first != nullptr) brio::logInfo(kTag, "%s -> Ready", first->name.c_str());
}

void AdsGroupController::_onPlacementLoadError(const std::string& placementID, bool noFill, bool force) {
  const std::int32_t second = getNowTimeInSecond();
  const AdsUnit* first = nullptr;
  const std::shared_lock<std::shared_mutex> lock(m_tablesMutex);
  for (AdsUnit* unit : m_tables.getPlacementUnits(placementID)) {
    if (!force && unit->isAutoLoad) break;
    // A unit whose noFillWait is 0 never enters the no-fill state here; it is only marked as not
    // ready.
    if (noFill && unit->noFillWait != 0) unit->_markNoFill(second);
    unit->_markNotReady();
    if (first == nullptr) first = unit;
  }
  if (first == nullptr) return;
  // The state of the unit is asked, not the noFill argument, since the two can differ when the
  // unit has no wait.
  if (first->isInNoFill()) {
    brio::logInfo(kTag, "%s -> Load Fail by No Fill", first->name.c_str());
  } else {
    brio::logInfo(kTag, "%s -> Load Fail", first->name.c_str());
  }
}

void AdsGroupController::_onUnitChangeLoading(const AdsUnit* unit, bool loading) {
  // The unit passed in only supplies the placement ID; the change goes to the units listed under
  // it.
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
  // Cleared before the callback runs, so a callback that turns to this queue again finds it no
  // longer marked as showing.
  queue->_setShowing(false);
  queue->_callPendingCallback(unit, rewarded);
  // The next load starts only after the callback has had its answer, and only for queues that ask
  // for one on close.
  if (queue->closeLoad) queue->load(false, true);
}

void AdsGroupController::_onUnitClosedEvent(std::int32_t cloneKey, bool rewarded) {
  // The event carries a key instead of a pointer, so a report for a unit that is no longer in the
  // tables is dropped.
  AdsUnit* unit = getAdsUnit(cloneKey);
  if (unit != nullptr) _onUnitClosed(unit, rewarded);
}

void AdsGroupController::_onUnitClicked(const AdsUnit* unit) const {
  brio::logInfo(kTag, "%s -> Click", unit->name.c_str());
  // Only videos and pages report clicks to the tracker; for other types the log line is all.
  if (unit->type == AdsType_Video) EventTracker::getInstance()->doTrackAdsVideoClick();
  if (unit->type == AdsType_Page) EventTracker::getInstance()->doTrackAdsPageClick();
}

void AdsGroupController::_onUnitClickedEvent(std::int32_t cloneKey) {
  const AdsUnit* unit = getAdsUnit(cloneKey);
  if (unit != nullptr) _onUnitClicked(unit);
}

// --- Showing --------------------------------------------------------------------------------------------------

bool AdsGroupController::showAdsScene(const std::string& sceneName, const std::string& byText,
                                      const AdsCloseCallback& callback) {
  AdsQueue* queue = _sceneQueue(sceneName);
  if (queue == nullptr) {
    // The callback is answered here too, with no unit and no reward, so a caller waiting for the
    // close is not left hanging when the scene has no queue.
    if (callback) callback(nullptr, false);
    return false;
  }
  // Stored before the show, because _countAdsShow() reads the scene name and by-text back from the
  // queue for its event.
  queue->_setLastRequest(sceneName, byText);
  return queue->show(callback);
}

void AdsGroupController::_onUnitShow(const AdsUnit* unit) {
  // One show uses up the ready state of the whole placement, so its other units must not go on
  // reporting an ad.
  forEachUnitOfPlacement(unit->placementID, [](AdsUnit& each) { each._markNotReady(); });
  _countAdsShow(unit);
}

void AdsGroupController::closeAdsUnit(const AdsUnit* unit) const {
  if (unit != nullptr) AdsGroupPlatformTool::getInstance()->doAdsClose(*unit);
}

// --- Scene queries --------------------------------------------------------------------------------------------

AdsQueue* AdsGroupController::_sceneQueue(const std::string& name) {
  const AdsScene* scene = getAdsScene(name);
  // A queueID of 0 marks a scene without a queue.
  if (scene == nullptr || scene->queueID == 0) return nullptr;
  return getQueue(scene->queueID);
}

bool AdsGroupController::isAdsSceneReady(const std::string& name, int windows) {
  const AdsQueue* queue = _sceneQueue(name);
  return queue != nullptr && queue->isReady(windows, false);
}

bool AdsGroupController::refreshAdsSceneReadyStatusSmartly(const std::string& name, bool force) {
  const AdsQueue* queue = _sceneQueue(name);
  if (queue == nullptr) return false;
  AdsType firstType = AdsType_Video;
  // The type of the first unit stands for the whole queue: if that type is switched off, the units
  // are not asked and the scene counts as not ready.
  if (queue->getFirstUnitType(&firstType) && isNoAds(firstType)) return false;
  bool anyReady = false;
  for (AdsUnit* unit : queue->units) anyReady = unit->refreshReadyState(force) || anyReady;  // every unit is asked
  return anyReady;
}

void AdsGroupController::cancelAdsSceneLoading(const std::string& name) {
  AdsQueue* queue = _sceneQueue(name);
  if (queue != nullptr) queue->cancelLoading();
}

float AdsGroupController::getAdsSceneLoadingPercent(const std::string& name, int* loaded, int* count, int* windows) {
  const AdsQueue* queue = _sceneQueue(name);
  // getLoadingProgress() gives a fraction, turned into percent here: 0.25 becomes 25.
  if (queue != nullptr) return 100.f * queue->getLoadingProgress(loaded, count, windows);
  // A scene without a queue reports zeros and 100 percent, so a caller waiting for the end of
  // loading does not wait for ever. The output pointers may be null.
  for (int* output : {loaded, count, windows}) {
    if (output != nullptr) *output = 0;
  }
  return 100.f;
}

int AdsGroupController::getAdsSceneSubQueueCount(const std::string& name) {
  const AdsQueue* queue = _sceneQueue(name);
  return queue == nullptr ? 0 : queue->getSubQueueCount();
}

int AdsGroupController::getAdsSceneSubQueueMembersCount(const std::string& name) {
  const AdsQueue* queue = _sceneQueue(name);
  return queue == nullptr ? 0 : queue->subQueue;
}

int AdsGroupController::getAdsSceneSubQueueTimeout(const std::string& name) {
  const AdsQueue* queue = _sceneQueue(name);
  return queue == nullptr ? 0 : queue->subTimeout;
}

int AdsGroupController::getAdsSceneLoadingDuration(const std::string& name) {
  const AdsQueue* queue = _sceneQueue(name);
  return queue == nullptr ? 0 : queue->duration;
}

int AdsGroupController::getAdsSceneSubQueueCountExcludePureAutoLoadUnitsQueue(const std::string& name,
                                                                              bool countInvisible) {
  const AdsQueue* queue = _sceneQueue(name);
  // A window length of 0 must stop here, as the loop below would never advance.
  if (queue == nullptr || queue->subQueue <= 0) return 0;
  // A unit that loads by itself does not count. With countInvisible set, a unit in invisibleMode
  // does not count either.
  const auto counts = [countInvisible](const AdsUnit* unit) {
    return !unit->isAutoLoad && !(countInvisible && unit->invisibleMode);
  };
  const std::size_t size = queue->units.size();
  const auto window = static_cast<std::size_t>(queue->subQueue);
  int windows = 0;
  // Walks the queue in windows of subQueue units and counts those with at least one unit that
  // counts. Seven units with a subQueue of 3 make windows of 3, 3 and 1; if units four to six all
  // load by themselves, the result is 2.
  for (std::size_t start = 0; start < size; start += window) {
    const auto first = queue->units.begin() + std::ptrdiff_t(start);
    // The last window may be shorter, so its end is held to the size of the list.
    const auto end = queue->units.begin() + std::ptrdiff_t(std::min(size, start + window));
    if (std::any_of(first, end, counts)) ++windows;
  }
  return windows;
}

void AdsGroupController::loadAdsScene(const std::string& name, bool forced, bool restart) {
  AdsQueue* queue = _sceneQueue(name);
  if (queue != nullptr) queue->load(forced, restart);
}

void AdsGroupController::loadAllAdsScene() {
  // The names are copied first, so the scene map is not being walked while the loads run.
  std::vector<std::string> names;
  for (const auto& entry : m_tables.scenes()) names.push_back(entry.first);
  for (const std::string& name : names) loadAdsScene(name, false, false);
}

void AdsGroupController::destroyAdsScene(const std::string& name) {
  const AdsScene* scene = getAdsScene(name);
  // A scene without a queue is left in the table.
  if (scene == nullptr || scene->queueID == 0) return;
  AdsQueue* queue = getQueue(scene->queueID);
  // Done before the lock is taken; the lock then covers only the removal of the scene entry.
  if (queue != nullptr) queue->removeFromParent();
  const std::unique_lock<std::shared_mutex> lock(m_tablesMutex);
  m_tables.removeScene(name);
}

void AdsGroupController::removeQueue(std::int32_t id) {
  AdsQueue* queue = getQueue(id);
  if (queue == nullptr) return;
  queue->cancelLoading();  // outside the lock: the loading thread takes it to mark units
  const std::unique_lock<std::shared_mutex> lock(m_tablesMutex);
  m_tables.removeQueue(id);
}

// --- Events ---------------------------------------------------------------------------------------------------

namespace {

// The event names of an ad type's requests and shows; null for a type without events.
const char* typedEvent(AdsType type, bool show) {
  switch (type) {
    case AdsType_Video: return show ? "Ads_Video_Show" : "Ads_Video_Require";
    case AdsType_Page: return show ? "Ads_Page_Show" : "Ads_Page_Require";
    case AdsType_Native: return show ? "Ads_Native_Show" : "Ads_Native_Require";
    case AdsType_Other: return show ? "Ads_Other_Show" : "Ads_Other_Require";
  }
  return nullptr;
}

// The all-types event with text, then the typed one with text and " by " byText when there is a by-text.
void trackAdsEvents(const char* allEvent, AdsType type, bool show, std::string text, const std::string& byText) {
  EventTracker* tracker = EventTracker::getInstance();
  // The all-types event gets the plain text and only the typed one gets the by-part: for "Shop"
  // and "button" they carry "Shop" and "Shop by button".
  tracker->trackEvent(allEvent, text);
  if (!byText.empty()) text += " by " + byText;
  const char* event = typedEvent(type, show);
  if (event == nullptr) return;
  brio::logInfo(kTag, "%s: %s", event, text.c_str());
  tracker->trackEvent(event, text);
}

}  // namespace

void AdsGroupController::countAdsSceneRequire(const std::string& sceneName, const std::string& byText) {
  const AdsQueue* queue = _sceneQueue(sceneName);
  AdsType firstType = AdsType_Video;
  // A request is tracked only if the scene has a queue with a first unit, whose type picks the
  // event whichever unit is shown later.
  if (queue == nullptr || !queue->getFirstUnitType(&firstType)) return;
  trackAdsEvents("Ads_All_Require", firstType, false, sceneName, byText);
}

void AdsGroupController::_countAdsShow(const AdsUnit* unit) {
  const AdsQueue* queue = getQueue(unit->getQueueID());
  if (queue == nullptr) return;
  // Joins the unit with the request stored by showAdsScene(), as in "U1 at Shop by button" for the
  // typed event.
  trackAdsEvents("Ads_All_Show", unit->type, true, unit->name + " at " + queue->getLastSceneName(),
                 queue->getLastByText());
}

void AdsGroupController::trackTypicalCompleteRewardedVideo() const {
  EventTracker* tracker = EventTracker::getInstance();
  // Counted before the total is read, so the tracked sum includes this video.
  tracker->gainOneAdsCount();
  tracker->trackSumValue("Daily_Video", double(tracker->getOneDayAdsCount()));
}

// --- Background page ------------------------------------------------------------------------------------------

void AdsGroupController::setBackgroundPageEnabled(bool on) { AdsGroupPlatformTool::getInstance()->doPageMode(on); }

bool AdsGroupController::isBackgroundPageEnabled() const { return AdsGroupPlatformTool::getInstance()->isPageMode(); }

void AdsGroupController::trackAndShowTypicalPageWithNoAdsCheck(const std::string& sceneName,
                                                               const std::string& byText) {
  // Checked before counting, so a player with pages switched off adds no request events.
  if (isNoPageAds()) return;
  countAdsSceneRequire(sceneName, byText);
  // The refresh is forced and the show depends on its answer, so the request above is counted even
  // when no page appears.
  if (refreshAdsSceneReadyStatusSmartly(sceneName, true)) showAdsScene(sceneName, byText);
}

// --- Typical rewarded video -----------------------------------------------------------------------------------

TypicalRewardedVideoPreloadStatus AdsGroupController::trackAndPreloadTypicalRewardedVideo(
    const TypicalRewardedVideoDynamicInfo& info) {
  // Counted before the checks, so requests made without a network are tracked as well.
  countAdsSceneRequire(info.sceneName, info.byText);
  // Tested before the queue, so NoNetwork is the answer when both are missing.
  if (!SDKManager::getInstance()->getNetworkState()) return TypicalRewardedVideoPreloadStatus_NoNetwork;
  if (info.queue == nullptr) return TypicalRewardedVideoPreloadStatus_NoQueue;
  refreshAdsSceneReadyStatusSmartly(info.sceneName, false);
  // Readiness is read before the loading is cancelled. The cancel follows in both cases, and a new
  // load then begins with startLoadTypicalRewardedVideo().
  const bool ready = isAdsSceneReady(info.sceneName, info.windowLimit ? 1 : 0);
  cancelAdsSceneLoading(info.sceneName);
  return ready ? TypicalRewardedVideoPreloadStatus_Ready : TypicalRewardedVideoPreloadStatus_NotReady;
}

void AdsGroupController::startLoadTypicalRewardedVideo(const TypicalRewardedVideoDynamicInfo& info,
                                                       const TypicalRewardedVideoBar& bar,
                                                       const TypicalRewardedVideoLoadCallback& callback) {
  // Without a queue or a bar nothing is scheduled, and the failure is reported before this method
  // returns.
  if (info.queue == nullptr || bar.node == nullptr) {
    if (bar.node == nullptr && info.queue != nullptr) brio::log(brio::LogLevel::Warn, kTag, "no bar to load behind");
    if (callback) callback(TypicalRewardedVideoLoadResult_Failed);
    return;
  }
  bar.setPercent(0.f);
  AdsGroupPlatformTool::getInstance()->doPageMode(false);  // no interstitial of the Java side meanwhile
  info.queue->load(true, false);
  // These three are copied into the mutable lambda and live there from step to step, so each start
  // begins again at zero.
  float phase = 0.f;
  float total = 0.f;
  float remaining = 0.f;
  bar.node->schedule(
      [info, bar, callback, phase, total, remaining](float dt) mutable {
        getInstance()->_stepOfLoadTypicalRewardedVideo(dt, info, bar, callback, phase, total, remaining);
      },
      kTypicalLoadStepSeconds, kTypicalLoadKey);
}

void AdsGroupController::_stepOfLoadTypicalRewardedVideo(float dt, const TypicalRewardedVideoDynamicInfo& info,
                                                         const TypicalRewardedVideoBar& bar,
                                                         const TypicalRewardedVideoLoadCallback& callback, float& phase,
                                                         float& total, float& remaining) {
  // One step of the wait: it moves the bar, then either returns to wait on, fails once the bar is
  // full, or ends with an ad ready. The last two unschedule the step and switch page mode back on.
  AdsQueue* queue = info.queue;
  int loaded = 0;
  int count = 0;
  int windows = 0;
  const float progress = 100.f * queue->getLoadingProgress(&loaded, &count, &windows);
  bool ready = queue->isReady(info.windowLimit ? windows : 0, false);
  // Without a timeout for each window there is no time to fill the bar by, so it follows the
  // number of units passed instead.
  if (queue->subTimeout == 0) {
    _moveBarByCount(*queue, bar, loaded, count, progress, phase);
  } else {
    _moveBarByTime(dt, info, bar, progress, phase, total, remaining);
  }
  AdsGroupPlatformTool* java = AdsGroupPlatformTool::getInstance();
  brio::Node* node = bar.node;
  if (!ready) {
    // Not being ready is final only when the bar shows 100; until then the step just returns and
    // is called again.
    if (bar.getPercentShown() != 100.f) return;
    ready = refreshAdsSceneReadyStatusSmartly(info.sceneName, true);  // the Java side may hold one
  }
  if (!ready) {
    // Only queues that load on show or on close begin afresh after a failure.
    if (queue->showLoad || queue->closeLoad) queue->load(false, true);
    java->doPageMode(true);
    // The callback parameter refers to the copy inside the scheduled lambda, which unschedule()
    // may destroy, so a local copy is kept for the call.
    const TypicalRewardedVideoLoadCallback failed = callback;
    node->unschedule(kTypicalLoadKey);  // before the call, which may remove the bar
    if (failed) failed(TypicalRewardedVideoLoadResult_Failed);
    return;
  }
  // One ready ad is enough, so the rest of the queue need not load.
  queue->cancelLoading();
  if (callback) {
    // The answer waits a tenth of a second, and page mode is switched back on just before it. The
    // action holds its own copy of the callback, since the scheduled lambda is dropped below.
    node->runAction(brio::Sequence::create(brio::DelayTime::create(0.1f), brio::CallFunc::create([java, callback] {
                                             java->doPageMode(true);
                                             callback(TypicalRewardedVideoLoadResult_Ready);
                                           })));
  } else {
    java->doPageMode(true);
  }
  // Comes last because info, bar and callback refer to the scheduled lambda, which may end here.
  node->unschedule(kTypicalLoadKey);
}

// The bar creeps at 5 % a second towards the end of the window being loaded, and runs at 100 % a second to the
// progress whenever it changes (a window passed, the loading ended).
void AdsGroupController::_moveBarByCount(const AdsQueue& queue, const TypicalRewardedVideoBar& bar, int loaded,
                                         int count, float progress, float& phase) {
  float target = 99.f;
  // The target is the end of the current window: with 4 of 20 units passed and a subQueue of 3 it
  // is 35 percent. It is capped at 99, so the creep alone cannot fill the bar.
  if (count != 0) target = std::min(99.f, float(loaded + queue.subQueue) * 100.f / float(count));
  // The creep starts only when the last progress lies below the target, the bar is not there yet
  // and no other run is under way.
  if (phase < target && bar.getPercent() != target && !bar.isInChangeRate()) bar.setPercentInRate(target, 5.f);
  // Here phase holds the last progress seen, so the fast run starts once for each change.
  if (phase != progress) {
    phase = progress;
    bar.setPercentInRate(progress, 100.f);
  }
}

// The bar fills linearly over the load's total time, and runs to 100 at 100 % a second once the loading ends.
void AdsGroupController::_moveBarByTime(float dt, const TypicalRewardedVideoDynamicInfo& info,
                                        const TypicalRewardedVideoBar& bar, float progress, float& phase, float& total,
                                        float& remaining) {
  // Here phase is a state: 0 before the first step, then kRunning, then kFinished, after which the
  // bar is left alone.
  constexpr float kRunning = 100.f;
  constexpr float kFinished = -1.f;
  if (phase == 0.f) {
    phase = kRunning;
    total = float(info.queue->duration);
    // Without a set duration, the time is the window timeout times the number of windows that
    // count, plus one second: a timeout of 5 and 3 windows give 16.
    if (info.queue->duration == 0) {
      total = float(info.queue->subTimeout) *
                  float(getAdsSceneSubQueueCountExcludePureAutoLoadUnitsQueue(info.sceneName, false)) +
              1.f;
    }
    remaining = total;
  } else if (phase == kRunning && progress >= 100.f) {
    bar.setPercentInRate(100.f, 100.f);
    phase = kFinished;
  } else if (phase == kRunning) {
    remaining -= dt;
    // With a total of 16 and 12 left, the bar stands at 25 percent. A total of zero or less shows
    // a full bar at once.
    float percent = total > 0.f ? (total - remaining) * 100.f / total : 100.f;
    // Time has run out: the value is capped and the state set to finished, so later steps do not
    // set the bar again.
    if (percent > 100.f) {
      percent = 100.f;
      phase = kFinished;
    }
    bar.setPercent(percent);
  }
}

// --- Clocks and log -------------------------------------------------------------------------------------------

std::int32_t AdsGroupController::getNowTimeInMinute() {
  // Whole minutes, rounded down: 119999 ms gives 1.
  return static_cast<std::int32_t>(brio::Clock::systemMillis() / 60000);
}

std::int32_t AdsGroupController::getNowTimeInSecond() {
  return static_cast<std::int32_t>(brio::Clock::systemMillis() / 1000);
}

void AdsGroupController::_postLog(const std::string& message) {
  // Hands the line to the engine thread. The message is captured by copy, so it outlives the
  // caller's string.
  brio::Director::getInstance().getScheduler()->postToEngineThread(
      [message] { brio::logInfo(kTag, "%s", message.c_str()); });
}
