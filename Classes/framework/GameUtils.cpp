/*
 * Keeps one shared object for running functions on the engine thread, a clock synchronised with
 * web time, named timers and day counts saved through DataCoder, switches that block input, and
 * helpers for events and delayed calls. The timers rest on the web clock, which is set by a web
 * reply, by the saved clock file or from the local time. Functions for the engine thread are
 * queued under a lock, and _checkOnceEngineThread takes them out and runs them unlocked. Callbacks
 * that may outlive the object hold a weak copy of lifeToken and give up once it has expired.
 */
#include "framework/GameUtils.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <ctime>
#include <limits>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "framework/DataCoder.h"
#include "framework/EngineThreadNode.h"
#include "framework/GlobalEventHolder.h"
#include "framework/HttpSender.h"

namespace {

constexpr const char* kTag = "GameUtils";
constexpr long long kMillisPerHour = 3600000LL;
constexpr long long kMillisPerDay = 86400000LL;
constexpr long long kNanosPerMilli = 1000000LL;
// In milliseconds: how far the steady and the system clock may disagree on the time passed since
// the clock file was written.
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
  // An addition overflows only when both numbers have the same sign, so the sign of b tells which
  // limit was passed: LLONG_MAX + 5 stays at LLONG_MAX.
  return b > 0 ? LLONG_MAX : LLONG_MIN;
}

long long saturatingSub(long long a, long long b) {
  long long difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  // Here a negative b means the result was too large: 0 - LLONG_MIN gives LLONG_MAX.
  return b < 0 ? LLONG_MAX : LLONG_MIN;
}

void writeLittleEndian(unsigned char* out, std::int64_t value) {
  // The unsigned form keeps sign bits out of the shifts. The value 258 is stored as 2, 1 and six
  // zero bytes, whatever the machine's byte order.
  const auto bits = static_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int64_t readLittleEndian(const unsigned char* in) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  return static_cast<std::int64_t>(bits);
}

bool isPlausibleWebTime(std::uint64_t millis) {
  // The upper bound keeps the later cast to long long from turning negative. A time outside the
  // range is handled as 0, like a failed request.
  return millis >= static_cast<std::uint64_t>(GameUtils::kEarliestWebTimeMillis) &&
         millis <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
}

}  // namespace

// --- Singleton ------------------------------------------------------------------------------------------------

GameUtils* GameUtils::getInstance() {
  GameUtils* instance = s_instance.load();
  if (instance == nullptr) {
    // Made with the first instance, it deletes the object at process exit. The first call belongs
    // on the engine thread: load and store are separate steps, so two first calls at once would
    // each make an object.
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
  // The token only points to this object and does not own it. It is dropped first, so that a
  // posted function or web reply arriving from now on fails to lock its weak copy and does
  // nothing.
  lifeToken.reset();
  closeEngineThreadCheck();
  for (brio::EventListener* listener : {static_cast<brio::EventListener*>(globalTouchListener),
                                        static_cast<brio::EventListener*>(globalKeyboardListener)}) {
    if (listener == nullptr) continue;
    // The dispatcher may have been emptied since, so removal is only for a registered listener;
    // the release matches the retain at creation and is due either way.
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
  // When the reply is 0, the clock is taken from the saved file if that passes its checks.
  // Capturing this relies on refreshWebTime, whose reply handler checks lifeToken before it calls
  // back.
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
  // Our own reference, so that threadNode stays valid whatever the director does with the node;
  // closeEngineThreadCheck releases it.
  node->retain();
  threadNode.store(node);
  brio::Director::getInstance()->setNotificationNode(node);
}

void GameUtils::closeEngineThreadCheck() {
  // exchange hands the node to one caller, so it is released once even if this runs twice.
  // Clearing nodeInstallScheduled lets a later queued function install a new node.
  EngineThreadNode* node = threadNode.exchange(nullptr);
  nodeInstallScheduled.store(false);
  if (node == nullptr) return;
  brio::Director* director = brio::Director::getInstance();
  if (director->getNotificationNode() == node) director->setNotificationNode(nullptr);
  node->release();
}

void GameUtils::scheduleNodeInstall() {
  // exchange lets one caller through: three threads queuing their first function together make one
  // post. The posted function clears the flag again, so after a failed installation the next
  // queued function tries once more.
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
  // Updated under the lock, so that the per-frame check can read the count without taking it.
  queuedCount.store(threadQueue.size());
}

void GameUtils::runOnEngineThreadPerFrame(const Task& fn, const std::string& name) {
  BRIO_CHECK(fn);
  if (threadNode.load() == nullptr) scheduleNodeInstall();
  std::lock_guard<std::mutex> lock(threadQueueLock);
  // A name already in use keeps its old function and the new one is dropped; stop the name first
  // to replace it.
  if (perFrameFunctions.count(name) != 0) return;
  // Shared, because a frame that has copied the list may still hold the entry after it leaves the
  // map; the stopped flag then keeps it from running.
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
  // Waits until a run in progress is over, so the caller may then free what the function uses. The
  // queue lock is already released here: the running function may itself queue work, which needs
  // that lock, and both sides would wait for ever.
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
  // Only per-frame functions are stopped; single tasks waiting in threadQueue still run.
  if (!stopped.empty()) markStoppedAndWait(stopped);
}

void GameUtils::markStoppedAndWait(const PerFrameList& entries) {
  std::unique_lock<std::mutex> lock(perFrameRunLock);
  // runPerFrameSnapshot checks this flag and sets runningPerFrame under the same lock. So either
  // the drain sees the flag and skips the entry, or this side sees it running and waits.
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
  // When another thread holds the lock, the frame goes on and the queue is left for the next call.
  if (!lock.owns_lock()) return;
  std::deque<Task> tasks;
  // Taken out whole and run after the unlock, so a task may queue another without deadlock. The
  // new one waits for the next call, and a task that queues itself again cannot hold up this frame
  // for ever.
  tasks.swap(threadQueue);
  queuedCount.store(0);
  PerFrameList entries;
  entries.reserve(perFrameFunctions.size());
  for (const auto& entry : perFrameFunctions) entries.push_back(entry.second);
  lock.unlock();

  for (const Task& task : tasks) {
    if (task) task();
  }
  // The tasks have run first and one may have stopped a function of this snapshot; the flag is
  // therefore checked again before each run.
  runPerFrameSnapshot(entries);
}

void GameUtils::runPerFrameSnapshot(const PerFrameList& entries) {
  {
    std::lock_guard<std::mutex> lock(perFrameRunLock);
    // Recorded before the first function runs, so that markStoppedAndWait recognises a function
    // stopping itself; otherwise it would wait for its own end.
    drainThread = std::this_thread::get_id();
  }
  for (const auto& entry : entries) {
    {
      std::lock_guard<std::mutex> lock(perFrameRunLock);
      if (entry->stopped) continue;
      runningPerFrame = entry.get();
    }
    // Called with no lock held, so the function may queue, add or stop others.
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
    // If either conversion fails, the former offset stays.
    if (localtime_r(&now, &local) != nullptr && gmtime_r(&now, &utc) != nullptr) {
      timeZoneHours = timeZoneHoursFrom(local.tm_hour, utc.tm_hour);
    }
  }
  return timeZoneHours;
}

int GameUtils::timeZoneHoursFrom(int localHour, int utcHour) {
  // The hours of day differ by too much when the two dates differ. Local 1 and UTC 20 give -19,
  // corrected to 5; local 23 and UTC 4 give 19, corrected to -5.
  int hours = localHour - utcHour;
  if (hours < -12) hours += 24;
  if (hours > 12) hours -= 24;
  return hours;
}

int GameUtils::dayOf(long long millis) const {
  // The zone is added before dividing, so days change at local midnight. With zone 8,
  // 1700000000000 ms becomes 1700028800000 and day 19676; unshifted it would be day 19675.
  return static_cast<int>(saturatingAdd(millis, timeZoneHours * kMillisPerHour) / kMillisPerDay);
}

int GameUtils::formatTimeWithSeconds(int seconds, int* s, int* m, int* h, int* d) {
  // A null pointer leaves its unit out and the time goes into the next smaller one: 90061 seconds
  // give 1 day, 1 hour, 1 minute and 1 second, but 25 hours, 1 minute and 1 second when d is null.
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
  // Must be called from the largest unit to the smallest, as each call leaves only the remainder.
  // 90061500 ms ends with 500 in msRest, or 1500 when s is null.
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
  // 0 stands for no clock yet. Otherwise the time moves on with the steady clock, so changing the
  // device's date does not shift it: a sync at 5000 ms, read 2000 steady ms later, gives 7000.
  if (webBeginTime == 0) return 0;
  return saturatingAdd(webBeginTime, saturatingSub(brio::Clock::steadyNanos(), webSyncSteadyTime) / kNanosPerMilli);
}

int GameUtils::getLocalDayByWebTime() const { return webBeginTime == 0 ? 0 : dayOf(getWebTime()); }

void GameUtils::refreshWebTime(const WebTimeCallback& callback, float timeoutSeconds) {
  // A request without a callback adds nothing while another is under way. One with a callback is
  // sent anyway, since its caller waits for an answer.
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
    // The clock is set before the event goes out, so listeners already read the new time. The
    // callback comes last, with 0 after a failure; a failure leaves an earlier clock as it was.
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
  // With a clock set or a request under way there is nothing to ask for, so repeated calls do not
  // pile up requests.
  if (webBeginTime == 0 && webTimeRequestsInFlight == 0) refreshWebTime(WebTimeCallback(), -1.f);
}

void GameUtils::useLocalTimeInsteadOfWebTime() {
  // A clock already set is never replaced by the local time. The local time is not written to the
  // clock file either, so a later start cannot take it for web time.
  if (webBeginTime != 0) return;
  setWebClock(getLocalTime(), brio::Clock::steadyNanos());
  dispatchCustomEvent(kEventWebTimeRefreshed, nullptr);
}

std::string GameUtils::webClockFilePath() { return DataCoder::getInstance()->getUserDataPath() + kWebClockFileName; }

void GameUtils::saveWebClockFile() {
  unsigned char bytes[kWebClockFileSize];
  // Four 64-bit numbers, all in milliseconds: steady and system time now, then web time and steady
  // time at the sync. The first two let acceptWebClockFile compare how far both clocks have moved.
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
  // fclose stands first so that it runs even after a short write; its own failure counts because
  // buffered bytes may reach the disk only then.
  if (std::fclose(file) != 0 || !written) brio::log(brio::LogLevel::Warn, kTag, "web clock file write failed");
}

bool GameUtils::refreshWebTimeFromSaveData() {
  unsigned char bytes[kWebClockFileSize];
  std::size_t got = 0;
  {
    const std::string path = webClockFilePath();
    // Held for the file access alone. A listener of the event below may cause the file to be
    // written again, which needs this lock.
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
  // The saved clock is taken only if steady and system time have moved alike since the write. Both
  // 60000 ms further give a drift of 0; a system clock set an hour ahead in between gives
  // -3600000, and the file is refused.
  const std::int64_t savedSteady = readLittleEndian(bytes);
  const std::int64_t savedSystem = readLittleEndian(bytes + 8);
  const std::int64_t savedBegin = readLittleEndian(bytes + 16);
  const std::int64_t savedSyncMillis = readLittleEndian(bytes + 24);
  std::int64_t steadyMoved = 0;
  std::int64_t systemMoved = 0;
  std::int64_t drift = 0;
  std::int64_t syncNanos = 0;
  // The file may hold any bits, so each difference is checked for overflow, and drift is worked
  // out only once both differences are known. The object's clock is not touched until all tests
  // have passed.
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
  // A timer exists only when both maps hold the name; if either lacks it, both are written anew.
  if (start == countDownTimerStarts.end() || duration == countDownTimerDurations.end()) {
    countDownTimerStarts[name] = now;
    countDownTimerDurations[name] = ms;
    saveCountDownStarts();
    saveCountDownDurations();
    return;
  }
  // A new duration moves the end and keeps the start: a timer begun at 1000 with 60000 ms and
  // called again at 21000 with 30000 ms, without restart, has 1000 + 30000 - 21000 = 10000 ms
  // left.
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
  // Widened before multiplying, as an int product would overflow above 2147483 seconds.
  startSimpleAntiClockTimerWithMilliSeconds(name, static_cast<long long>(seconds) * 1000, restart);
}

long long GameUtils::getSimpleAntiClockTime(const std::string& name) const {
  if (!isSimpleClockAvailable()) return kNoWebTime;
  const auto start = countDownTimerStarts.find(name);
  const auto duration = countDownTimerDurations.find(name);
  if (start == countDownTimerStarts.end() || duration == countDownTimerDurations.end()) return kNoTimer;
  // An expired timer stays in the maps and gives 0 until it is removed or restarted.
  return std::max(0LL, saturatingSub(saturatingAdd(start->second, duration->second), getWebTime()));
}

long long GameUtils::setSimpleAntiClockTimerLeftDuration(const std::string& name, long long ms) {
  if (!isSimpleClockAvailable()) return kNoWebTime;
  const auto start = countDownTimerStarts.find(name);
  const auto duration = countDownTimerDurations.find(name);
  if (start == countDownTimerStarts.end() || duration == countDownTimerDurations.end()) return kNoTimer;
  const long long left = ms < 0 ? 0 : std::min(ms, duration->second);
  // The duration is kept and the start moved instead. At time 100000 with a duration of 60000,
  // 15000 left puts the start at 55000 and the end at 115000.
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
  // Holding the start at now keeps a negative ms from giving more than the full duration. With
  // start 80000, duration 60000 and now 100000, a cut of 10000 leaves 30000, and a cut of -50000
  // leaves 60000 instead of 90000.
  start->second = std::min(saturatingSub(start->second, ms), now);
  saveCountDownStarts();
  return std::max(0LL, saturatingSub(saturatingAdd(start->second, duration->second), now));
}

void GameUtils::removeSimpleAntiClockTimer(const std::string& name) {
  // Works without web time, and saves only a map that held the name.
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
  // Held at 0, since a later sync may set the web clock to before the saved start.
  return std::max(0LL, saturatingSub(getWebTime(), it->second));
}

long long GameUtils::setSimpleClockTimer(const std::string& name, long long ms) {
  if (!isSimpleClockAvailable()) return kNoWebTime;
  const auto it = countUpTimerStarts.find(name);
  if (it == countUpTimerStarts.end()) return kNoTimer;
  const long long elapsed = std::max(ms, 0LL);
  // Only the start is stored, so an elapsed time is set by placing the start that far back.
  it->second = saturatingSub(getWebTime(), elapsed);
  saveCountUpStarts();
  return elapsed;
}

long long GameUtils::gainSimpleClockTimer(const std::string& name, long long ms) {
  if (!isSimpleClockAvailable()) return kNoWebTime;
  const auto it = countUpTimerStarts.find(name);
  if (it == countUpTimerStarts.end()) return kNoTimer;
  const long long now = getWebTime();
  // A negative ms takes time off, but the start may not pass now: with 5000 ms elapsed, a gain of
  // -8000 gives 0.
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
  // Counts one impression per name and day; >= also turns away a day before the last one, as after
  // the clock was set back. Logged on days 100, 100 and 101, the answers are true, false and true,
  // and the count is 2.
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
  // 0 tells that today is already counted. Otherwise today would be the next one: after 2 counted
  // days the index is 3.
  if (last != dayLastImpressions.end() && last->second.get() >= getLocalDayByWebTime()) return 0;
  return getWebDayImpressionsCount(name) + 1;
}

int GameUtils::getWebDaysSinceFirstImpression(const std::string& name) const {
  if (!isWebDayImpressionAvailable()) return 0;
  const auto first = dayFirstImpressions.find(name);
  if (first == dayFirstImpressions.end()) return 0;
  // The first day itself counts as 1: first seen on day 98, day 100 gives 3.
  return std::max(0, getLocalDayByWebTime() - first->second.get() + 1);
}

// Gives the name's counter for today, made with 0 if absent, after clearing all counters when a
// new day has begun. Callers use the reference at once, as a later call may clear the map.
EncodeNum& GameUtils::currentDaySubImpression(const std::string& name, bool saveCleared) {
  int today = getLocalDayByWebTime();
  // The local day serves only while there is neither web time nor a stored day. With a stored day
  // but no web time, today stays 0, the test below fails and the counters are kept.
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
  // Passes false because the map is saved right below, after the change; the cleared map need not
  // be written first.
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

// The listener is the blocker, so it is enabled exactly while the switch is not all on.
void GameUtils::updateTouchBlocker() { getGlobalTouchEventListener()->setEnabled(!globalTouchSwitch.isAllOn()); }

void GameUtils::updateKeyboardBlocker() {
  getGlobalKeyboardEventListener()->setEnabled(!globalKeyboardSwitch.isAllOn());
}

brio::EventListenerTouchOneByOne* GameUtils::getGlobalTouchEventListener() {
  if (globalTouchListener == nullptr) {
    globalTouchListener = brio::EventListenerTouchOneByOne::create();
    // Held in a member beyond this call, hence the retain; the destructor releases it. It claims
    // and swallows each touch, so it starts disabled.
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
    // Key events are held back by stopping their propagation, for presses and releases alike.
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
  // Uses the same holder as dispatchGlobalEvent under another event name, so listeners for global
  // events do not receive it.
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
  // Tied to no node, so the caller must keep the pointer and remove the listener when done.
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
  // Made without a handler, because the handler has to capture the listener's own pointer.
  auto* listener = brio::EventListenerCustom::create(eventName, nullptr);
  // The handler removes its own listener, never whatever the node's user data holds by then: a second one-shot
  // listener on the same node replaces the user data but keeps the first one's binding intact.
  listener->onEvent = [node, listener, fn](brio::EventCustom* event) {
    // fn may drop the last other reference to the node; this one keeps it alive until its user
    // data has been looked at.
    node->retain();
    if (fn) fn(event);
    if (dispatcher()->hasEventListener(listener)) dispatcher()->removeEventListener(listener);
    if (node->getUserData() == listener) node->setUserData(nullptr);
    node->release();
  };
  // Replaces any user data the node had, so the node must not carry data of its own.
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
  // The call is tied to the scene running now; with no running scene it is dropped.
  if (brio::Scene* scene = brio::Director::getInstance()->getRunningScene()) delayCall(scene, delay, fn);
}

void GameUtils::_delayCallOnNotify(float delay, const Task& fn) {
  // The notification node is not the running scene, so the call is not tied to that scene; with no
  // such node set, the call is dropped.
  if (brio::Node* node = brio::Director::getInstance()->getNotificationNode()) delayCall(node, delay, fn);
}
