#include "framework/util/GameUtils.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/render/gl_program_state.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "framework/net/HttpSender.h"
#include "framework/save/DataCoder.h"
#include "framework/util/EngineThreadNode.h"
#include "framework/util/GlobalEventHolder.h"

namespace {

constexpr const char* kTag = "GameUtils";
constexpr long long kMillisPerHour = 3600000LL;
constexpr long long kMillisPerDay = 86400000LL;
constexpr long long kNanosPerMilli = 1000000LL;
constexpr long long kWebClockFileTolerance = 9999;
constexpr std::uint8_t kBlockerSourceOwn = 0;
constexpr std::uint8_t kBlockerSourceShared = 1;

// Set once on the engine thread; read from any thread.
std::atomic<GameUtils*> s_instance{nullptr};

// Deletes the singleton at process exit.
struct InstanceOwner {
  ~InstanceOwner() { GameUtils::destroyInstance(); }
};

brio::EventDispatcher* dispatcher() { return brio::Director::getInstance()->getEventDispatcher(); }

// a + b, held at the 64-bit limits instead of overflowing (saved timers may hold any bits).
long long saturatingAdd(long long a, long long b) {
  long long sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? LLONG_MAX : LLONG_MIN;
}

long long saturatingSub(long long a, long long b) {
  long long difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? LLONG_MAX : LLONG_MIN;
}

void writeLittleEndian(unsigned char* out, std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int64_t readLittleEndian(const unsigned char* in) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  return static_cast<std::int64_t>(bits);
}

bool isPlausibleWebTime(std::uint64_t millis) {
  return millis >= static_cast<std::uint64_t>(GameUtils::kEarliestWebTimeMillis) &&
         millis <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
}

}  // namespace

// --- Singleton ------------------------------------------------------------------------------------------------

GameUtils* GameUtils::getInstance() {
  GameUtils* instance = s_instance.load();
  if (instance == nullptr) {
    static InstanceOwner owner;
    // Published before _init runs, so that anything _init reaches finds the instance instead of making another.
    instance = new GameUtils();
    s_instance.store(instance);
    instance->_init();
  }
  return instance;
}

void GameUtils::destroyInstance() { delete s_instance.exchange(nullptr); }

GameUtils::GameUtils() : lifeToken(std::make_shared<GameUtils*>(this)) {}

GameUtils::~GameUtils() {
  lifeToken.reset();
  closeEngineThreadCheck();
  for (brio::EventListener* listener : {static_cast<brio::EventListener*>(globalTouchListener),
                                        static_cast<brio::EventListener*>(globalKeyboardListener)}) {
    if (listener == nullptr) continue;
    if (dispatcher()->hasEventListener(listener)) dispatcher()->removeEventListener(listener);
    listener->release();
  }
}

void GameUtils::_init() {
  globalTouchSwitch.set({SeriesSet::kAllSources, true});
  globalKeyboardSwitch.set({SeriesSet::kAllSources, true});
  globalTouchListener = nullptr;
  globalKeyboardListener = nullptr;
  webTimeRequestsInFlight = 0;
  threadNode.store(nullptr);
  webBeginTime = 0;
  getTimeZone(true);
  refreshWebTime(
      [this](long long webTime) {
        if (webTime == 0) refreshWebTimeFromSaveData();
      },
      -1.f);
  loadSavedCounters();
}

// --- Engine-thread queue ----------------------------------------------------------------------------------------

void GameUtils::startEngineThreadCheck() {
  if (threadNode.load() != nullptr) return;
  EngineThreadNode* node = EngineThreadNode::create();
  if (node == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "the engine-thread node could not be made");
    return;
  }
  node->retain();
  threadNode.store(node);
  brio::Director::getInstance()->setNotificationNode(node);
}

void GameUtils::closeEngineThreadCheck() {
  EngineThreadNode* node = threadNode.exchange(nullptr);
  nodeInstallScheduled.store(false);
  if (node == nullptr) return;
  brio::Director* director = brio::Director::getInstance();
  if (director->getNotificationNode() == node) director->setNotificationNode(nullptr);
  node->release();
}

void GameUtils::scheduleNodeInstall() {
  if (threadNode.load() != nullptr || nodeInstallScheduled.exchange(true)) return;
  std::weak_ptr<GameUtils*> token = lifeToken;
  brio::Director::getInstance()->getScheduler()->postToEngineThread([token] {
    const auto alive = token.lock();
    if (!alive) return;
    (*alive)->nodeInstallScheduled.store(false);
    (*alive)->startEngineThreadCheck();
  });
}

void GameUtils::runOnEngineThread(const Task& fn) {
  BRIO_CHECK(fn);
  if (threadNode.load() == nullptr) scheduleNodeInstall();
  std::lock_guard<std::mutex> lock(threadQueueLock);
  threadQueue.push_back(fn);
  queuedCount.store(threadQueue.size());
}

void GameUtils::runOnEngineThreadPerFrame(const Task& fn, const std::string& name) {
  BRIO_CHECK(fn);
  if (threadNode.load() == nullptr) scheduleNodeInstall();
  std::lock_guard<std::mutex> lock(threadQueueLock);
  if (perFrameFunctions.count(name) != 0) return;
  auto entry = std::make_shared<PerFrameEntry>();
  entry->fn = fn;
  perFrameFunctions.emplace(name, std::move(entry));
  perFrameCount.store(perFrameFunctions.size());
}

void GameUtils::stopRunOnEngineThreadPerFrame(const std::string& name) {
  PerFrameList stopped;
  {
    std::lock_guard<std::mutex> lock(threadQueueLock);
    const auto it = perFrameFunctions.find(name);
    if (it == perFrameFunctions.end()) return;
    stopped.push_back(it->second);
    perFrameFunctions.erase(it);
    perFrameCount.store(perFrameFunctions.size());
  }
  markStoppedAndWait(stopped);
}

void GameUtils::stopAllRunOnEngineThreadPerFrame() {
  PerFrameList stopped;
  {
    std::lock_guard<std::mutex> lock(threadQueueLock);
    for (auto& entry : perFrameFunctions) stopped.push_back(entry.second);
    perFrameFunctions.clear();
    perFrameCount.store(0);
  }
  if (!stopped.empty()) markStoppedAndWait(stopped);
}

void GameUtils::markStoppedAndWait(const PerFrameList& entries) {
  std::unique_lock<std::mutex> lock(perFrameRunLock);
  for (const auto& entry : entries) entry->stopped = true;
  // The drain's own thread is either the stopped function itself (which may stop itself) or not in a run.
  if (std::this_thread::get_id() == drainThread) return;
  perFrameRunDone.wait(lock, [&] {
    return std::none_of(entries.begin(), entries.end(),
                        [this](const std::shared_ptr<PerFrameEntry>& entry) { return entry.get() == runningPerFrame; });
  });
}

void GameUtils::_checkOnceEngineThread() {
  if (queuedCount.load() == 0 && perFrameCount.load() == 0) return;
  std::unique_lock<std::mutex> lock(threadQueueLock, std::try_to_lock);
  if (!lock.owns_lock()) return;
  std::deque<Task> tasks;
  tasks.swap(threadQueue);
  queuedCount.store(0);
  PerFrameList entries;
  entries.reserve(perFrameFunctions.size());
  for (const auto& entry : perFrameFunctions) entries.push_back(entry.second);
  lock.unlock();

  for (const Task& task : tasks) {
    if (task) task();
  }
  runPerFrameSnapshot(entries);
}

void GameUtils::runPerFrameSnapshot(const PerFrameList& entries) {
  {
    std::lock_guard<std::mutex> lock(perFrameRunLock);
    drainThread = std::this_thread::get_id();
  }
  for (const auto& entry : entries) {
    {
      std::lock_guard<std::mutex> lock(perFrameRunLock);
      if (entry->stopped) continue;
      runningPerFrame = entry.get();
    }
    if (entry->fn) entry->fn();
    {
      std::lock_guard<std::mutex> lock(perFrameRunLock);
      runningPerFrame = nullptr;
    }
    perFrameRunDone.notify_all();
  }
}

// --- Local time -------------------------------------------------------------------------------------------------

long long GameUtils::getLocalTime() { return brio::Clock::systemMillis(); }

int GameUtils::getTimeZone(bool refresh) {
  if (refresh) {
    const std::time_t now = static_cast<std::time_t>(brio::Clock::systemSeconds());
    std::tm local{};
    std::tm utc{};
    if (localtime_r(&now, &local) != nullptr && gmtime_r(&now, &utc) != nullptr) {
      timeZoneHours = timeZoneHoursFrom(local.tm_hour, utc.tm_hour);
    }
  }
  return timeZoneHours;
}

int GameUtils::timeZoneHoursFrom(int localHour, int utcHour) {
  int hours = localHour - utcHour;
  if (hours < -12) hours += 24;
  if (hours > 12) hours -= 24;
  return hours;
}

int GameUtils::dayOf(long long millis) const {
  return static_cast<int>(saturatingAdd(millis, timeZoneHours * kMillisPerHour) / kMillisPerDay);
}

int GameUtils::formatTimeWithSeconds(int seconds, int* s, int* m, int* h, int* d) {
  int rest = seconds;
  if (d != nullptr) {
    *d = rest / 86400;
    rest %= 86400;
  }
  if (h != nullptr) {
    *h = rest / 3600;
    rest %= 3600;
  }
  if (m != nullptr) {
    *m = rest / 60;
    rest %= 60;
  }
  BRIO_CHECK(s != nullptr);
  if (s != nullptr) *s = rest;
  return rest;
}

void GameUtils::formatTimeWithMilliSeconds(long long ms, int* s, int* m, int* h, int* d, long long* msRest) {
  long long rest = ms;
  const auto take = [&rest](int* out, long long unit) {
    if (out == nullptr) return;
    *out = static_cast<int>(rest / unit);
    rest %= unit;
  };
  take(d, kMillisPerDay);
  take(h, kMillisPerHour);
  take(m, 60000);
  take(s, 1000);
  if (msRest != nullptr) *msRest = rest;
}

// --- Web clock --------------------------------------------------------------------------------------------------

long long GameUtils::getWebTime() const {
  if (webBeginTime == 0) return 0;
  return saturatingAdd(webBeginTime, saturatingSub(brio::Clock::steadyNanos(), webSyncSteadyTime) / kNanosPerMilli);
}

int GameUtils::getLocalDayByWebTime() const { return webBeginTime == 0 ? 0 : dayOf(getWebTime()); }

void GameUtils::refreshWebTime(const WebTimeCallback& callback, float timeoutSeconds) {
  if (webTimeRequestsInFlight > 0 && !callback) return;
  ++webTimeRequestsInFlight;
  std::weak_ptr<GameUtils*> token = lifeToken;
  HttpSender::getInstance()->checkWebTime(
      [token, callback](std::uint64_t millis) {
        const auto alive = token.lock();
        if (!alive) return;
        (*alive)->onWebTimeReply(isPlausibleWebTime(millis) ? static_cast<long long>(millis) : 0, callback);
      },
      timeoutSeconds);
}

void GameUtils::onWebTimeReply(long long webTime, const WebTimeCallback& callback) {
  if (webTimeRequestsInFlight > 0) --webTimeRequestsInFlight;
  if (webTime != 0) {
    setWebClock(webTime, brio::Clock::steadyNanos());
    dispatchCustomEvent(kEventWebTimeRefreshed, nullptr);
    saveWebClockFile();
  } else {
    brio::log(brio::LogLevel::Warn, kTag, "web time request failed");
  }
  if (callback) callback(webTime);
}

void GameUtils::setWebClock(long long webTime, std::int64_t steadyNanos) {
  webBeginTime = webTime;
  webSyncSteadyTime = steadyNanos;
}

void GameUtils::refreshSimpleClockAvailable() {
  if (webBeginTime == 0 && webTimeRequestsInFlight == 0) refreshWebTime(WebTimeCallback(), -1.f);
}

void GameUtils::useLocalTimeInsteadOfWebTime() {
  if (webBeginTime != 0) return;
  setWebClock(getLocalTime(), brio::Clock::steadyNanos());
  dispatchCustomEvent(kEventWebTimeRefreshed, nullptr);
}

std::string GameUtils::webClockFilePath() { return DataCoder::getInstance()->getUserDataPath() + kWebClockFileName; }

void GameUtils::saveWebClockFile() {
  unsigned char bytes[kWebClockFileSize];
  writeLittleEndian(bytes, brio::Clock::steadyMillis());
  writeLittleEndian(bytes + 8, brio::Clock::systemMillis());
  writeLittleEndian(bytes + 16, webBeginTime);
  writeLittleEndian(bytes + 24, webSyncSteadyTime / kNanosPerMilli);
  const std::string path = webClockFilePath();
  std::lock_guard<std::mutex> lock(webClockFileLock);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    brio::log(brio::LogLevel::Warn, kTag, "cannot write the web clock file");
    return;
  }
  const bool written = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
  if (std::fclose(file) != 0 || !written) brio::log(brio::LogLevel::Warn, kTag, "web clock file write failed");
}

bool GameUtils::refreshWebTimeFromSaveData() {
  unsigned char bytes[kWebClockFileSize];
  std::size_t got = 0;
  {
    const std::string path = webClockFilePath();
    std::lock_guard<std::mutex> lock(webClockFileLock);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
  }
  if (got != sizeof bytes || !acceptWebClockFile(bytes)) return false;
  dispatchCustomEvent(kEventWebTimeRefreshed, nullptr);
  return true;
}

bool GameUtils::acceptWebClockFile(const unsigned char* bytes) {
  const std::int64_t savedSteady = readLittleEndian(bytes);
  const std::int64_t savedSystem = readLittleEndian(bytes + 8);
  const std::int64_t savedBegin = readLittleEndian(bytes + 16);
  const std::int64_t savedSyncMillis = readLittleEndian(bytes + 24);
  std::int64_t steadyMoved = 0;
  std::int64_t systemMoved = 0;
  std::int64_t drift = 0;
  std::int64_t syncNanos = 0;
  if (savedBegin <= 0 || __builtin_sub_overflow(brio::Clock::steadyMillis(), savedSteady, &steadyMoved) ||
      __builtin_sub_overflow(brio::Clock::systemMillis(), savedSystem, &systemMoved) ||
      __builtin_sub_overflow(steadyMoved, systemMoved, &drift) || drift < -kWebClockFileTolerance ||
      drift > kWebClockFileTolerance || __builtin_mul_overflow(savedSyncMillis, kNanosPerMilli, &syncNanos)) {
    return false;
  }
  setWebClock(savedBegin, syncNanos);
  return true;
}

// --- Saved counters ---------------------------------------------------------------------------------------------

void GameUtils::loadSavedCounters() {
  DataCoder* coder = DataCoder::getInstance();
  coder->loadMap(kKeyDayFirstImpressions, dayFirstImpressions);
  coder->loadMap(kKeyDayLastImpressions, dayLastImpressions);
  coder->loadMap(kKeyDayImpressionCounts, dayImpressionCounts);
  coder->loadMap(kKeyOneDaySubImpressions, oneDaySubImpressions);
  oneDaySubImpressionsDay.load(kKeyOneDaySubImpressionsDay);
  reloadSimpleTimers();
  reloadSimpleAntiTimers();
}

void GameUtils::saveCountDownStarts() const { DataCoder::getInstance()->saveMap(kKeyCountDownStarts, countDownTimerStarts); }

void GameUtils::saveCountDownDurations() const {
  DataCoder::getInstance()->saveMap(kKeyCountDownDurations, countDownTimerDurations);
}

void GameUtils::saveCountUpStarts() const { DataCoder::getInstance()->saveMap(kKeyCountUpStarts, countUpTimerStarts); }

// --- Count-down timers ------------------------------------------------------------------------------------------

void GameUtils::startSimpleAntiClockTimerWithMilliSeconds(const std::string& name, long long ms, bool restart) {
  if (!isSimpleClockAvailable()) return;
  const long long now = getWebTime();
  const auto start = countDownTimerStarts.find(name);
  const auto duration = countDownTimerDurations.find(name);
  if (start == countDownTimerStarts.end() || duration == countDownTimerDurations.end()) {
    countDownTimerStarts[name] = now;
    countDownTimerDurations[name] = ms;
    saveCountDownStarts();
    saveCountDownDurations();
    return;
  }
  if (duration->second != ms) {
    duration->second = ms;
    saveCountDownDurations();
  }
  if (restart) {
    start->second = now;
    saveCountDownStarts();
  }
}

void GameUtils::startSimpleAntiClockTimerWithSeconds(const std::string& name, int seconds, bool restart) {
  startSimpleAntiClockTimerWithMilliSeconds(name, static_cast<long long>(seconds) * 1000, restart);
}

long long GameUtils::getSimpleAntiClockTime(const std::string& name) const {
  if (!isSimpleClockAvailable()) return kNoWebTime;
  const auto start = countDownTimerStarts.find(name);
  const auto duration = countDownTimerDurations.find(name);
  if (start == countDownTimerStarts.end() || duration == countDownTimerDurations.end()) return kNoTimer;
  return std::max(0LL, saturatingSub(saturatingAdd(start->second, duration->second), getWebTime()));
}

long long GameUtils::setSimpleAntiClockTimerLeftDuration(const std::string& name, long long ms) {
  if (!isSimpleClockAvailable()) return kNoWebTime;
  const auto start = countDownTimerStarts.find(name);
  const auto duration = countDownTimerDurations.find(name);
  if (start == countDownTimerStarts.end() || duration == countDownTimerDurations.end()) return kNoTimer;
  const long long left = ms < 0 ? 0 : std::min(ms, duration->second);
  start->second = saturatingSub(saturatingAdd(getWebTime(), left), duration->second);
  saveCountDownStarts();
  return left;
}

long long GameUtils::cutSimpleAntiClockTimerLeftDuration(const std::string& name, long long ms) {
  if (!isSimpleClockAvailable()) return kNoWebTime;
  const auto start = countDownTimerStarts.find(name);
  const auto duration = countDownTimerDurations.find(name);
  if (start == countDownTimerStarts.end() || duration == countDownTimerDurations.end()) return kNoTimer;
  const long long now = getWebTime();
  start->second = std::min(saturatingSub(start->second, ms), now);
  saveCountDownStarts();
  return std::max(0LL, saturatingSub(saturatingAdd(start->second, duration->second), now));
}

void GameUtils::removeSimpleAntiClockTimer(const std::string& name) {
  if (countDownTimerStarts.erase(name) != 0) saveCountDownStarts();
  if (countDownTimerDurations.erase(name) != 0) saveCountDownDurations();
}

void GameUtils::reloadSimpleAntiTimers() {
  DataCoder::getInstance()->loadMap(kKeyCountDownStarts, countDownTimerStarts);
  DataCoder::getInstance()->loadMap(kKeyCountDownDurations, countDownTimerDurations);
}

// --- Count-up timers --------------------------------------------------------------------------------------------

void GameUtils::startSimpleClockTimer(const std::string& name, bool restart) {
  if (!isSimpleClockAvailable()) return;
  const auto it = countUpTimerStarts.find(name);
  if (it != countUpTimerStarts.end() && !restart) return;
  countUpTimerStarts[name] = getWebTime();
  saveCountUpStarts();
}

long long GameUtils::getSimpleClockTime(const std::string& name) const {
  if (!isSimpleClockAvailable()) return kNoWebTime;
  const auto it = countUpTimerStarts.find(name);
  if (it == countUpTimerStarts.end()) return kNoTimer;
  return std::max(0LL, saturatingSub(getWebTime(), it->second));
}

long long GameUtils::setSimpleClockTimer(const std::string& name, long long ms) {
  if (!isSimpleClockAvailable()) return kNoWebTime;
  const auto it = countUpTimerStarts.find(name);
  if (it == countUpTimerStarts.end()) return kNoTimer;
  const long long elapsed = std::max(ms, 0LL);
  it->second = saturatingSub(getWebTime(), elapsed);
  saveCountUpStarts();
  return elapsed;
}

long long GameUtils::gainSimpleClockTimer(const std::string& name, long long ms) {
  if (!isSimpleClockAvailable()) return kNoWebTime;
  const auto it = countUpTimerStarts.find(name);
  if (it == countUpTimerStarts.end()) return kNoTimer;
  const long long now = getWebTime();
  it->second = std::min(saturatingSub(it->second, ms), now);
  saveCountUpStarts();
  return saturatingSub(now, it->second);
}

void GameUtils::removeSimpleClockTimer(const std::string& name) {
  if (countUpTimerStarts.erase(name) != 0) saveCountUpStarts();
}

void GameUtils::reloadSimpleTimers() { DataCoder::getInstance()->loadMap(kKeyCountUpStarts, countUpTimerStarts); }

// --- Day impressions --------------------------------------------------------------------------------------------

bool GameUtils::logWebDayImpression(const std::string& name) {
  if (!isWebDayImpressionAvailable()) return false;
  DataCoder* coder = DataCoder::getInstance();
  const int today = getLocalDayByWebTime();
  if (dayFirstImpressions.count(name) == 0) {
    dayFirstImpressions[name] = EncodeNum(today);
    coder->saveMap(kKeyDayFirstImpressions, dayFirstImpressions);
  }
  const auto last = dayLastImpressions.find(name);
  if (last != dayLastImpressions.end() && last->second.get() >= today) return false;
  dayLastImpressions[name] = EncodeNum(today);
  const auto count = dayImpressionCounts.find(name);
  if (count == dayImpressionCounts.end()) {
    dayImpressionCounts[name] = EncodeNum(1);
  } else {
    count->second.gain(1);
  }
  coder->saveMap(kKeyDayLastImpressions, dayLastImpressions);
  coder->saveMap(kKeyDayImpressionCounts, dayImpressionCounts);
  return true;
}

int GameUtils::getWebDayImpressionsCount(const std::string& name) const {
  const auto count = dayImpressionCounts.find(name);
  return count == dayImpressionCounts.end() ? 0 : count->second.get();
}

int GameUtils::getTodayNextWebDayImpressionIndex(const std::string& name) const {
  if (!isWebDayImpressionAvailable()) return 0;
  const auto last = dayLastImpressions.find(name);
  if (last != dayLastImpressions.end() && last->second.get() >= getLocalDayByWebTime()) return 0;
  return getWebDayImpressionsCount(name) + 1;
}

int GameUtils::getWebDaysSinceFirstImpression(const std::string& name) const {
  if (!isWebDayImpressionAvailable()) return 0;
  const auto first = dayFirstImpressions.find(name);
  if (first == dayFirstImpressions.end()) return 0;
  return std::max(0, getLocalDayByWebTime() - first->second.get() + 1);
}

EncodeNum& GameUtils::currentDaySubImpression(const std::string& name, bool saveCleared) {
  int today = getLocalDayByWebTime();
  if (today == 0 && oneDaySubImpressionsDay.get() == 0) today = getLocalDay();
  if (oneDaySubImpressionsDay.get() < today) {
    oneDaySubImpressionsDay.set(today);
    oneDaySubImpressionsDay.save(kKeyOneDaySubImpressionsDay);
    oneDaySubImpressions.clear();
    if (saveCleared) DataCoder::getInstance()->saveMap(kKeyOneDaySubImpressions, oneDaySubImpressions);
  }
  return oneDaySubImpressions.emplace(name, EncodeNum(0)).first->second;
}

int GameUtils::getOneDaySubImpressionCount(const std::string& name) {
  return currentDaySubImpression(name, true).get();
}

void GameUtils::gainOneDaySubImpressionCount(const std::string& name, int n) {
  if (n == 0) return;
  currentDaySubImpression(name, false).gain(n);
  DataCoder::getInstance()->saveMap(kKeyOneDaySubImpressions, oneDaySubImpressions);
}

// --- Input blockers ---------------------------------------------------------------------------------------------

void GameUtils::setGlobalTouchEnabled(bool enabled) {
  if (globalTouchSwitch.set({kBlockerSourceOwn, enabled})) updateTouchBlocker();
}

void GameUtils::setGlobalKeyboardEnabled(bool enabled) {
  if (globalKeyboardSwitch.set({kBlockerSourceOwn, enabled})) updateKeyboardBlocker();
}

void GameUtils::setGlobalTouchAndKeyEnabled(bool enabled) {
  if (globalTouchSwitch.set({kBlockerSourceShared, enabled})) updateTouchBlocker();
  if (globalKeyboardSwitch.set({kBlockerSourceShared, enabled})) updateKeyboardBlocker();
}

void GameUtils::updateTouchBlocker() { getGlobalTouchEventListener()->setEnabled(!globalTouchSwitch.isAllOn()); }

void GameUtils::updateKeyboardBlocker() {
  getGlobalKeyboardEventListener()->setEnabled(!globalKeyboardSwitch.isAllOn());
}

brio::EventListenerTouchOneByOne* GameUtils::getGlobalTouchEventListener() {
  if (globalTouchListener == nullptr) {
    globalTouchListener = brio::EventListenerTouchOneByOne::create();
    globalTouchListener->retain();
    globalTouchListener->setSwallowTouches(true);
    globalTouchListener->onTouchBegan = [](brio::Touch*, brio::Event*) { return true; };
    globalTouchListener->setEnabled(false);
  }
  // Registered again when the dispatcher was emptied since (an engine reset).
  if (!dispatcher()->hasEventListener(globalTouchListener)) {
    dispatcher()->addEventListenerWithFixedPriority(globalTouchListener, INT_MIN);
  }
  return globalTouchListener;
}

brio::EventListenerKeyboard* GameUtils::getGlobalKeyboardEventListener() {
  if (globalKeyboardListener == nullptr) {
    globalKeyboardListener = brio::EventListenerKeyboard::create();
    globalKeyboardListener->retain();
    globalKeyboardListener->onKeyPressed = [](brio::KeyCode, brio::Event* event) { event->stopPropagation(); };
    globalKeyboardListener->onKeyReleased = [](brio::KeyCode, brio::Event* event) { event->stopPropagation(); };
    globalKeyboardListener->setEnabled(false);
  }
  if (!dispatcher()->hasEventListener(globalKeyboardListener)) {
    dispatcher()->addEventListenerWithFixedPriority(globalKeyboardListener, INT_MIN);
  }
  return globalKeyboardListener;
}

// --- Framework events -------------------------------------------------------------------------------------------

void GameUtils::dispatchGlobalEvent(int type, const std::string& name, void* data) {
  dispatcher()->dispatchCustomEvent(kEventGlobal, __GlobalEventHolder::create(name, type, data, 0));
}

void GameUtils::dispatchEnumEvent(int type, int enumValue, const std::string& name, void* data) {
  dispatcher()->dispatchCustomEvent(kEventEnum, __GlobalEventHolder::create(name, type, data, enumValue));
}

namespace {

brio::EventListenerCustom* makeGlobalListener(const GameUtils::GlobalEventFunction& fn) {
  return brio::EventListenerCustom::create(GameUtils::kEventGlobal, [fn](brio::EventCustom* event) {
    const auto* holder = static_cast<const __GlobalEventHolder*>(event->getUserData());
    if (holder != nullptr && fn) fn(holder->getEventType(), holder->getEventName(), holder->getEventData());
  });
}

}  // namespace

brio::EventListenerCustom* GameUtils::bindGlobalListener(brio::Node* node, const GlobalEventFunction& fn) {
  if (node == nullptr) return nullptr;
  brio::EventListenerCustom* listener = makeGlobalListener(fn);
  dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
  return listener;
}

brio::EventListenerCustom* GameUtils::bindGlobalListener(const GlobalEventFunction& fn, int priority) {
  brio::EventListenerCustom* listener = makeGlobalListener(fn);
  dispatcher()->addEventListenerWithFixedPriority(listener, priority);
  return listener;
}

brio::EventListenerCustom* GameUtils::bindEnumListener(brio::Node* node, const EnumEventFunction& fn) {
  if (node == nullptr) return nullptr;
  auto* listener = brio::EventListenerCustom::create(kEventEnum, [fn](brio::EventCustom* event) {
    const auto* holder = static_cast<const __GlobalEventHolder*>(event->getUserData());
    if (holder != nullptr && fn) {
      fn(holder->getEventType(), holder->getEnumValue(), holder->getEventName(), holder->getEventData());
    }
  });
  dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
  return listener;
}

brio::EventListenerCustom* GameUtils::bindCustomListener(brio::Node* node, const std::string& eventName,
                                                         const CustomEventFunction& fn) {
  if (node == nullptr) return nullptr;
  auto* listener = brio::EventListenerCustom::create(eventName, fn);
  dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
  return listener;
}

brio::EventListenerCustom* GameUtils::bindCustomListenerForUseOnce(brio::Node* node, const std::string& eventName,
                                                                   const CustomEventFunction& fn) {
  if (node == nullptr) return nullptr;
  auto* listener = brio::EventListenerCustom::create(eventName, nullptr);
  // The handler removes its own listener, never whatever the node's user data holds by then: a second one-shot
  // listener on the same node replaces the user data but keeps the first one's binding intact.
  listener->onEvent = [node, listener, fn](brio::EventCustom* event) {
    node->retain();
    if (fn) fn(event);
    if (dispatcher()->hasEventListener(listener)) dispatcher()->removeEventListener(listener);
    if (node->getUserData() == listener) node->setUserData(nullptr);
    node->release();
  };
  node->setUserData(listener);
  dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
  return listener;
}

void GameUtils::dispatchCustomEvent(const std::string& eventName, void* data) {
  dispatcher()->dispatchCustomEvent(eventName, data);
}

// --- Delayed calls ----------------------------------------------------------------------------------------------

brio::Action* GameUtils::delayCall(brio::Node* node, float delay, const Task& fn) {
  if (node == nullptr || !fn) return nullptr;
  brio::Sequence* sequence = brio::Sequence::create(brio::DelayTime::create(delay), brio::CallFunc::create(fn));
  return sequence == nullptr ? nullptr : node->runAction(sequence);
}

void GameUtils::_delayCallOnNowScene(float delay, const Task& fn) {
  if (brio::Scene* scene = brio::Director::getInstance()->getRunningScene()) delayCall(scene, delay, fn);
}

void GameUtils::_delayCallOnNotify(float delay, const Task& fn) {
  if (brio::Node* node = brio::Director::getInstance()->getNotificationNode()) delayCall(node, delay, fn);
}

// --- Subtrees ---------------------------------------------------------------------------------------------------

namespace {

// Calls visit on node and its descendants, depth first, the node before its children, children in their order;
// a node for which visit returns false is not descended into.
void walkSubtree(brio::Node* node, const std::function<bool(brio::Node*)>& visit) {
  if (node == nullptr || !visit(node)) return;
  // Over a copy of the children, so that a visitor that changes them cannot break the loop.
  const std::vector<brio::Node*> children = node->getChildren();
  for (brio::Node* child : children) walkSubtree(child, visit);
}

bool isInSubtreeOf(const brio::Node* node, const brio::Node* root) {
  for (const brio::Node* at = node; at != nullptr; at = at->getParent()) {
    if (at == root) return true;
  }
  return false;
}

}  // namespace

void GameUtils::setGlobalZOrderRecursively(brio::Node* node, float z) {
  walkSubtree(node, [z](brio::Node* at) {
    at->setGlobalZOrder(z);
    return true;
  });
}

void GameUtils::setGlobalZOrderRecursivelyExclude(brio::Node* node, float z, const std::string& excludedName) {
  walkSubtree(node, [z, &excludedName](brio::Node* at) {
    if (at->getName() == excludedName) return false;
    at->setGlobalZOrder(z);
    return true;
  });
}

void GameUtils::setCascadeOpacityEnabledRecursively(brio::Node* node, bool enabled) {
  walkSubtree(node, [enabled](brio::Node* at) {
    at->setCascadeOpacityEnabled(enabled);
    return true;
  });
}

void GameUtils::pauseRecursively(brio::Node* node) {
  walkSubtree(node, [](brio::Node* at) {
    at->pause();
    return true;
  });
}

void GameUtils::resumeRecursively(brio::Node* node) {
  walkSubtree(node, [](brio::Node* at) {
    at->resume();
    return true;
  });
}

bool GameUtils::isVisibleRecursively(const brio::Node* node) {
  if (node == nullptr) return false;
  for (const brio::Node* at = node; at != nullptr; at = at->getParent()) {
    if (!at->isVisible()) return false;
  }
  return true;
}

brio::Node* GameUtils::findNodeByName(const std::string& name, brio::Node* root) {
  if (root == nullptr) root = brio::Director::getInstance()->getRunningScene();
  if (root == nullptr) return nullptr;
  if (root->getName() == name) return root;
  return root->findChildByNameRecursive(name);
}

void GameUtils::changeNodeParent(brio::Node* node, brio::Node* newParent, bool keepWorldPosition, bool cleanup) {
  if (node == nullptr || newParent == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "changeNodeParent: null %s", node == nullptr ? "node" : "new parent");
    return;
  }
  if (isInSubtreeOf(newParent, node)) {
    brio::log(brio::LogLevel::Error, kTag, "changeNodeParent: the new parent is inside the node's own subtree");
    return;
  }
  const brio::RefPtr<brio::Node> keepAlive(node);
  if (node->getParent() != nullptr) {
    if (keepWorldPosition) node->setPosition(convertNodePosToOtherNodePosSystem(node, newParent));
    node->removeFromParentAndCleanup(cleanup);
  }
  newParent->addChild(node);
}

brio::Vec2 GameUtils::convertNodePosToOtherNodePosSystem(const brio::Node* node, const brio::Node* other) {
  if (node == nullptr) return brio::Vec2();
  const brio::Node* parent = node->getParent();
  const brio::Vec2 world = parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
  return other != nullptr ? other->convertToNodeSpace(world) : world;
}

brio::Rect GameUtils::getWorldBoundingBox(const brio::Node* node, bool rawSize) {
  if (node == nullptr) return brio::Rect();
  const brio::Size& size = node->getContentSize();
  return convertToWorldBoundingBox(node, brio::Rect(0.f, 0.f, size.width, size.height), rawSize);
}

brio::Rect GameUtils::convertToWorldBoundingBox(const brio::Node* node, const brio::Rect& rect, bool rawSize) {
  if (node == nullptr) return rect;
  const brio::Vec2 origin = node->convertToWorldSpace(rect.origin);
  if (rawSize) return brio::Rect(origin, rect.size);
  const brio::Vec2 corner = node->convertToWorldSpace(brio::Vec2(rect.getMaxX(), rect.getMaxY()));
  return brio::Rect(origin, brio::Size(corner.x - origin.x, corner.y - origin.y));
}

brio::Rect GameUtils::makeRectWithTwoPoints(const brio::Vec2& a, const brio::Vec2& b) {
  const float minX = std::min(a.x, b.x);
  const float minY = std::min(a.y, b.y);
  return brio::Rect(minX, minY, std::max(a.x, b.x) - minX, std::max(a.y, b.y) - minY);
}

brio::Rect GameUtils::getIntersectionByTwoRects(const brio::Rect& r1, const brio::Rect& r2) {
  const float x = std::max(r1.getMinX(), r2.getMinX());
  const float y = std::max(r1.getMinY(), r2.getMinY());
  return brio::Rect(x, y, std::min(r1.getMaxX(), r2.getMaxX()) - x, std::min(r1.getMaxY(), r2.getMaxY()) - y);
}

// --- Node motion ------------------------------------------------------------------------------------------------

void GameUtils::shakeNode(brio::Node* node, int tag, float baseScale, float peakScale, int count, float stepDuration,
                          bool stopPrevious) {
  if (node == nullptr || count < 1) {
    brio::log(brio::LogLevel::Error, kTag, "shakeNode: %s", node == nullptr ? "null node" : "count below 1");
    return;
  }
  float amplitude = peakScale - baseScale;
  const float step = amplitude / static_cast<float>(count);
  std::vector<brio::FiniteTimeAction*> steps;
  steps.reserve(2 * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    steps.push_back(brio::ScaleTo::create(stepDuration, baseScale + amplitude));
    amplitude -= step;
    steps.push_back(brio::ScaleTo::create(stepDuration, baseScale - amplitude));
  }
  if (stopPrevious) node->stopActionByTag(tag);
  brio::Sequence* sequence = brio::Sequence::create(steps);
  if (sequence == nullptr) return;
  sequence->setTag(tag);
  node->runAction(sequence);
}

namespace {

// Degrees clockwise that turn a node drawn facing +x towards the motion d, plus offset; fmod keeps the sign.
float autoRotationAngle(const brio::Vec2& d, float angleOffset) {
  return std::fmod(std::atan2(d.x, d.y) * 180.f / 3.14159f - 90.f + angleOffset, 360.f);
}

// The evaluation one frame after p0 was read: turns towards the motion since then, when there was any.
void evaluateAutoRotation(brio::Node* node, const brio::Vec2& p0, float angleOffset, float turnSpeed) {
  const brio::Vec2 d(node->getPositionX() - p0.x, node->getPositionY() - p0.y);
  if (std::fabs(d.x) < 0.001f && std::fabs(d.y) < 0.001f) return;
  const float angle = autoRotationAngle(d, angleOffset);
  float duration = 0.f;
  if (turnSpeed != 0.f) {
    duration = std::fmod(std::fabs(angle - node->getRotation()), 360.f) / turnSpeed;
    if (duration == 0.f) {
      node->setRotation(angle);
      return;
    }
  }
  brio::Action* turn = brio::RotateTo::create(duration, angle);  // null (logged) for a negative speed
  if (turn == nullptr) return;
  turn->setTag(GameUtils::kAutoRotationActionTag);
  node->runAction(turn);
}

}  // namespace

void GameUtils::startAutoRotation(brio::Node* node, float angleOffset, float turnSpeed) {
  if (node == nullptr || node->isScheduled(kAutoRotationKey)) return;
  node->schedule(
      [node, angleOffset, turnSpeed](float) {
        if (node->isScheduled(kAutoRotationEffectKey) || node->getActionByTag(kAutoRotationActionTag) != nullptr) {
          return;
        }
        const brio::Vec2 p0 = node->getPosition();
        node->scheduleOnce([node, p0, angleOffset, turnSpeed](float) {
          evaluateAutoRotation(node, p0, angleOffset, turnSpeed);
        }, 0.f, kAutoRotationEffectKey);
      },
      0.f, kAutoRotationKey);
}

void GameUtils::stopAutoRotation(brio::Node* node) {
  if (node != nullptr && node->isScheduled(kAutoRotationKey)) node->unschedule(kAutoRotationKey);
}

void GameUtils::sleepFor(int microseconds) {
  if (microseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

// --- Texture and sprite-sheet caches ----------------------------------------------------------------------------

void GameUtils::addImageToTextureCache(const std::string& plist, const std::string& image) {
  brio::Texture2D* texture = brio::TextureCache::getInstance().addImage(image);
  if (texture != nullptr) brio::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist, texture);
}

void GameUtils::removeImageFromeTextureCache(const std::string& plist, const std::string& image) {
  brio::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(plist);
  brio::TextureCache::getInstance().removeTextureForKey(image);
}

void GameUtils::addPVRToTextureCache(const std::string& name) {
  addImageToTextureCache(name + ".plist", name + ".pvr.ccz");
}

void GameUtils::removePVRFromTextureCache(const std::string& name) {
  removeImageFromeTextureCache(name + ".plist", name + ".pvr.ccz");
}

void GameUtils::addPVRGroupToTextureCache(const std::vector<std::string>& names) {
  for (const std::string& name : names) addPVRToTextureCache(name);
}

void GameUtils::removePVRGroupFromTextureCache(const std::vector<std::string>& names) {
  for (const std::string& name : names) removePVRFromTextureCache(name);
}

void GameUtils::removeAllTexturesWithPartKey(const std::string& part) {
  brio::TextureCache& cache = brio::TextureCache::getInstance();
  std::vector<std::string> matching;
  for (const std::string& key : cache.getAllKeys()) {
    if (key.find(part) != std::string::npos) matching.push_back(key);
  }
  for (const std::string& key : matching) cache.removeTextureForKey(key);
}

void GameUtils::insertSearchPathToTop(const std::string& path) {
  brio::FileUtils& files = brio::FileUtils::getInstance();
  std::vector<std::string> paths = files.getOriginalSearchPaths();
  paths.insert(paths.begin(), path);
  files.setSearchPaths(paths);
}

// --- Sprite effects ---------------------------------------------------------------------------------------------

namespace {

// Fragment shaders over the standard position-texture-colour vertex shader. Those without a precision statement
// get the engine's medium precision.
constexpr const char* kBlurFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;

vec4 blurred(vec2 p) {
  if (blurRadius > 0.0 && sampleNum > 1.0) {
    float r = blurRadius;
    float stepSize = r / sampleNum;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (float x = -r; x < r; x += stepSize) {
      for (float y = -r; y < r; y += stepSize) {
        float weight = (r - abs(x)) * (r - abs(y));
        sum += texture2D(u_texture, p + vec2(x / resolution.x, y / resolution.y)) * weight;
        weights += weight;
      }
    }
    return sum / weights;
  }
  return texture2D(u_texture, p);
}

void main() {
  gl_FragColor = blurred(v_texCoord) * v_fragmentColor;
}
)";

// The outline body; GREY_PICTURE turns the picture itself grey first.
constexpr const char* kOutlineFragBody = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec3 u_outlineColor;
uniform float u_threshold;
uniform float u_radius;

void main() {
  float r = u_radius;
  vec4 picture = texture2D(u_texture, v_texCoord);
#ifdef GREY_PICTURE
  picture.rgb = vec3((picture.r + picture.g + picture.b) * 0.3333);
#endif
  vec4 around = texture2D(u_texture, v_texCoord + vec2(-r, -r)) + texture2D(u_texture, v_texCoord + vec2(r, -r)) +
                texture2D(u_texture, v_texCoord + vec2(r, r)) + texture2D(u_texture, v_texCoord + vec2(-r, r));
  around *= u_threshold;
  around.rgb = u_outlineColor * around.a;
  gl_FragColor = (around * (1.0 - picture.a) + picture * picture.a) * v_fragmentColor;
}
)";

constexpr const char* kGrayFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main() {
  vec4 c = texture2D(u_texture, v_texCoord);
  gl_FragColor = vec4(vec3((c.r + c.g + c.b) * 0.3333), c.a);
}
)";

constexpr const char* kNormalLowpFrag = R"(precision lowp float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main() {
  gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

// Texture colour times the uniform UNIFORM_NAME, alpha kept, then the vertex colour.
constexpr const char* kScaledColorFragBody = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float UNIFORM_NAME;

void main() {
  vec4 c = texture2D(u_texture, v_texCoord);
  gl_FragColor = vec4(c.rgb * UNIFORM_NAME, c.a) * v_fragmentColor;
}
)";

constexpr const char* kReflectiveFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float lightly;
uniform float depth;

void main() {
  vec4 c = texture2D(u_texture, vec2(v_texCoord.x, 1.0 - v_texCoord.y));
  float p = (depth - v_texCoord.y) / depth + lightly;
  p = p < 0.0 ? 0.0 : p * p;
  c.a *= p;
  gl_FragColor = c * v_fragmentColor;
}
)";

constexpr const char* kUniformLightly = "lightly";
constexpr const char* kUniformBrightness = "brightness";

std::string outlineFrag(bool greyPicture) {
  return std::string(greyPicture ? "#define GREY_PICTURE\n" : "") + kOutlineFragBody;
}

std::string scaledColorFrag(const std::string& uniformName) {
  return "#define UNIFORM_NAME " + uniformName + "\n" + kScaledColorFragBody;
}

// A new program state of the fragment source, or null (logged) when there is no sprite or it does not build.
brio::GLProgramState* newEffectState(const brio::Sprite* sprite, const std::string& fragmentSource,
                                     const char* effect) {
  if (sprite == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "%s: no sprite", effect);
    return nullptr;
  }
  brio::GLProgramState* state = brio::GLProgramState::createWithFragmentSource(fragmentSource);
  if (state == nullptr) brio::log(brio::LogLevel::Error, kTag, "%s: the shader does not build", effect);
  return state;
}

brio::Sprite* asSprite(brio::Node* node, const char* effect) {
  auto* sprite = dynamic_cast<brio::Sprite*>(node);
  if (sprite == nullptr) brio::log(brio::LogLevel::Error, kTag, "%s: the node is not a sprite", effect);
  return sprite;
}

void installOutline(brio::Sprite* sprite, const brio::Color3B& color, float threshold, float radius, bool grey) {
  brio::GLProgramState* state = newEffectState(sprite, outlineFrag(grey), "outline");
  if (state == nullptr) return;
  state->setUniformVec3("u_outlineColor", brio::Vec3(color.r / 255.f, color.g / 255.f, color.b / 255.f));
  state->setUniformFloat("u_threshold", threshold);
  state->setUniformFloat("u_radius", radius);
  sprite->setGLProgramState(state);
}

void installScaledColor(brio::Sprite* sprite, const char* uniformName, float f) {
  brio::GLProgramState* state = newEffectState(sprite, scaledColorFrag(uniformName), uniformName);
  if (state == nullptr) return;
  state->setUniformFloat(uniformName, f);
  sprite->setGLProgramState(state);
}

void installPlain(brio::Sprite* sprite, const char* fragmentSource, const char* effect) {
  if (brio::GLProgramState* state = newEffectState(sprite, fragmentSource, effect)) sprite->setGLProgramState(state);
}

}  // namespace

void GameUtils::makeSpriteBlur(brio::Sprite* sprite, float radius, float sampleNum,
                               const std::optional<brio::Size>& resolution) {
  if (sprite != nullptr && !resolution && sprite->getTexture() == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "blur: the sprite has no texture to take the resolution from");
    return;
  }
  brio::GLProgramState* state = newEffectState(sprite, kBlurFrag, "blur");
  if (state == nullptr) return;
  const brio::Size size = resolution ? *resolution : sprite->getTexture()->getContentSize();
  state->setUniformVec2("resolution", brio::Vec2(size.width, size.height));
  state->setUniformFloat("blurRadius", radius);
  state->setUniformFloat("sampleNum", sampleNum);
  sprite->setGLProgramState(state);
}

void GameUtils::makeSpriteOutline(brio::Sprite* sprite, const brio::Color3B& color, float threshold, float radius) {
  installOutline(sprite, color, threshold, radius, false);
}

void GameUtils::makeSpriteGrayAndOutline(brio::Sprite* sprite, const brio::Color3B& color, float threshold,
                                         float radius) {
  installOutline(sprite, color, threshold, radius, true);
}

void GameUtils::makeSpriteGray(brio::Sprite* sprite) { installPlain(sprite, kGrayFrag, "gray"); }

void GameUtils::makeSpriteGrayReplay(brio::Sprite* sprite) { installPlain(sprite, kNormalLowpFrag, "gray replay"); }

void GameUtils::setSpriteIsGray(brio::Sprite* sprite, bool gray) {
  if (gray) {
    makeSpriteGray(sprite);
  } else {
    makeSpriteGrayReplay(sprite);
  }
}

void GameUtils::setSpriteIsGrayAndOutline(brio::Sprite* sprite, const brio::Color3B& color, bool gray,
                                          float threshold, float radius) {
  installOutline(sprite, color, threshold, radius, gray);
}

void GameUtils::makeSpriteLightly(brio::Sprite* sprite, float f) { installScaledColor(sprite, kUniformLightly, f); }

void GameUtils::makeSpriteBrightness(brio::Node* node, float f) {
  if (brio::Sprite* sprite = asSprite(node, kUniformBrightness)) installScaledColor(sprite, kUniformBrightness, f);
}

void GameUtils::setSpriteBrightness(brio::Node* node, float f) {
  brio::Sprite* sprite = asSprite(node, kUniformBrightness);
  if (sprite == nullptr) return;
  brio::GLProgramState* state = sprite->getGLProgramState();
  if (state == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "setSpriteBrightness: the sprite has no brightness effect");
    return;
  }
  state->setUniformFloat(kUniformBrightness, f);
}

void GameUtils::makeSpriteReflective(brio::Sprite* sprite, float lightly, float depth) {
  brio::GLProgramState* state = newEffectState(sprite, kReflectiveFrag, "reflective");
  if (state == nullptr) return;
  state->setUniformFloat(kUniformLightly, lightly);
  state->setUniformFloat("depth", depth);
  sprite->setGLProgramState(state);
}

// --- Screenshots ------------------------------------------------------------------------------------------------

namespace {

// Draws whatever the renderer has queued now, so that a capture queued during a frame happens at once.
void flushQueuedDrawing() {
  auto* renderer = dynamic_cast<brio::GLRenderer*>(brio::Director::getInstance()->getRenderer());
  if (renderer != nullptr && renderer->isInFrame()) renderer->flush();
}

int pixelsOf(float points) { return static_cast<int>(std::lround(points)); }

// Draws target into texture with its origin at offset and the given scale, then puts its geometry back.
void drawInto(brio::RenderTexture* texture, brio::Node* target, const brio::Vec2& offset, float scale) {
  const brio::Vec2 anchor = target->getAnchorPoint();
  const brio::Vec2 position = target->getPosition();
  const float scaleX = target->getScaleX();
  const float scaleY = target->getScaleY();
  target->setPosition(offset);
  target->setScale(scale);
  target->setAnchorPoint(brio::Vec2(0.f, 0.f));
  texture->begin();
  target->visit(brio::Director::getInstance()->getRenderer(), brio::Mat4(), brio::kVisitTransformDirty);
  texture->end();
  target->setPosition(position);
  target->setScale(scaleX, scaleY);
  target->setAnchorPoint(anchor);
}

}  // namespace

brio::Texture2D* GameUtils::screenShot(brio::Node* node, brio::PixelFormat format) {
  brio::Director* director = brio::Director::getInstance();
  if (node == nullptr) node = director->getRunningScene();
  if (node == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "screenShot: nothing to draw");
    return nullptr;
  }
  const brio::Size visible = director->getVisibleSize();
  brio::RenderTexture* target = brio::RenderTexture::create(pixelsOf(visible.width), pixelsOf(visible.height), format);
  if (target == nullptr) return nullptr;
  const brio::Node* parent = node->getParent();
  target->begin();
  node->visit(director->getRenderer(), parent != nullptr ? parent->getNodeToWorldTransform() : brio::Mat4(),
              brio::kVisitTransformDirty);
  target->end();
  flushQueuedDrawing();
  brio::Texture2D* texture = target->getTexture();
  if (texture == nullptr) return nullptr;
  texture->retain();
  texture->autorelease();
  return texture;
}

void GameUtils::screenShot(const std::string& fileName, const ScreenShotCallback& callback, float scale,
                           const std::optional<brio::Rect>& clip, brio::Node* node) {
  brio::Director* director = brio::Director::getInstance();
  brio::Node* target = node != nullptr ? node : director->getRunningScene();
  const brio::Size win = director->getWinSize();
  const float visibleWidth = director->getVisibleSize().width;
  brio::RenderTexture* texture = nullptr;
  if (target != nullptr && visibleWidth > 0.f) {
    const float s = target->getScale();
    brio::Size size(scale * win.width * s, scale * win.height * s);
    brio::Vec2 offset;
    if (clip) {
      const float ratio = win.width / visibleWidth;
      size = brio::Size(clip->size.width * scale * s * ratio, clip->size.height * scale * s * ratio);
      offset = brio::Vec2(-clip->origin.x * scale, -clip->origin.y * scale);
    }
    texture = brio::RenderTexture::create(pixelsOf(size.width), pixelsOf(size.height));
    if (texture != nullptr) drawInto(texture, target, offset, scale * s);
  }
  if (texture == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "screenShot: no picture of the size asked for could be made");
    if (callback) callback(false, fileName);
    return;
  }
  // Held until the save has finished; the pool then releases it.
  texture->retain();
  const bool started = texture->saveToFile(fileName, true, [texture, callback](bool ok, const std::string& path) {
    if (callback) callback(ok, path);
    texture->autorelease();
  });
  if (!started) {
    if (callback) callback(false, fileName);
    texture->autorelease();
  }
  flushQueuedDrawing();
}
