/*
 * Loads an ordered list of ad units window by window on a detached thread and shows the first
 * ready one. load() refreshes the units, stops an old run if needed and starts the thread, whose
 * steps check for a ready unit, open the next window when it is due, then wait a quarter of a
 * second. The same index mapping serves loading and the ready search, so units are told to load in
 * the order in which they are later preferred. Loading state passes between threads through
 * atomics, and m_threadRunning tells when a run has let go of the queue.
 */
#include "framework/ads/AdsQueue.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "framework/ads/AdsGroupController.h"
#include "framework/ads/AdsUnit.h"
#include "framework/save/DataCoder.h"
#include "framework/tables/StaticInfo.h"
#include "framework/tables/VerinValueMap.h"

namespace {

constexpr const char* kTag = "AdsGroupController";
// A wait of the loading thread ends after more than this many nanoseconds.
constexpr std::int64_t kWaitNanos = 249999999;
// Charged to the countdown per check, so it has to match the length of one wait, kWaitNanos;
// changing only one makes a window's seconds run fast or slow.
constexpr float kStepSeconds = 0.25f;
// A timed window with this much time left or less opens the next one at the next check.
constexpr float kLastStepSeconds = 0.15f;
// A showLoad queue loads again this long after a show attempt.
constexpr auto kShowLoadWait = std::chrono::milliseconds(400);

// value mod divisor in 0..divisor-1 (divisor > 0), for show counts of any sign.
std::int64_t positiveMod(std::int64_t value, std::int64_t divisor) {
  // The C++ remainder takes the sign of the dividend: -1 % 5 is -1, which the next line turns into
  // 4, a valid index.
  const std::int64_t rest = value % divisor;
  return rest < 0 ? rest + divisor : rest;
}

}  // namespace

AdsQueue::~AdsQueue() { _cancelThread(); }

void AdsQueue::initWithID(std::int32_t queueID) {
  id = queueID;
  m_showCountKey = "AQ" + std::to_string(queueID);
  int count = 0;
  DataCoder::getInstance()->loadValue(m_showCountKey, &count);
  m_showCount.store(count);
}

void AdsQueue::loadWithRow(const VerinValueMap& row) {
  type = static_cast<std::int8_t>(row.at("type").asInt());
  duration = row.at("duration").asInt();
  subQueue = std::max(1, row.at("subQueue").asInt());
  subTimeout = row.at("subTimeout").asInt();
  initLoad = row.at("initLoad").asBool();
  showLoad = row.at("showLoad").asBool();
  closeLoad = row.at("closeLoad").asBool();
  loadMethod = row.at("loadMethod").asBool();
  StaticInfo::loadStringInfoToIntVector(row.at("order").asString(), &order);
}

// --- Ready search ---------------------------------------------------------------------------------------------

bool AdsQueue::isReady(int windows, bool anyUnit) const { return type != 0 && getReadyUnit(windows, anyUnit); }

// Walks the windows from the front, whatever the loading thread has opened. With 5 units and
// subQueue 2 the passes cover positions 0-1, 2-3 and 4, and the search ends with null when
// _gainLoadingCount finds no further window.
AdsUnit* AdsQueue::getReadyUnit(int windows, bool anyUnit) const {
  if (type == 0) return nullptr;
  std::int32_t end = 0;
  while (true) {
    const std::int32_t start = end;
    if (!_gainLoadingCount(end)) return nullptr;
    for (std::int32_t i = start; i < end; ++i) {
      AdsUnit* unit = units[_unitIndexAt(i, start, end - start)];
      if (unit->isReady() && !isExcluded(unit, windows, anyUnit)) return unit;
    }
  }
}

// A limited unit counts only when it stands at one of the first windows x subQueue raw positions.
bool AdsQueue::isExcluded(const AdsUnit* unit, int windows, bool anyUnit) const {
  if (windows <= 0 || !(anyUnit || unit->invisibleMode)) return false;
  // Multiplied in 64 bits and capped at the unit count, so a large windows value cannot push the
  // search range past the end of the vector.
  const std::int64_t limit = std::min<std::int64_t>(std::int64_t(windowSize()) * windows, units.size());
  return std::find(units.begin(), units.begin() + limit, unit) == units.begin() + limit;
}

int AdsQueue::_unitIndexAt(int position, int start, int length) const {
  switch (type) {
    case 2:
      // Each show moves the start on by one whole window. With 5 units, subQueue 2 and show count
      // 1, positions 0, 1, 2, 3, 4 give units 2, 3, 4, 0, 1.
      return int(positiveMod(std::int64_t(windowSize()) * m_showCount.load() + position, std::int64_t(units.size())));
    // The rotation stays inside the window: for start 2, length 2 and show count 1, position 2
    // gives unit 3 and position 3 gives unit 2.
    case 3: return start + int(positiveMod(std::int64_t(m_showCount.load()) + position - start, length));
    default: return position;
  }
}

bool AdsQueue::_gainLoadingCount(std::int32_t& position) const {
  const auto count = static_cast<std::int32_t>(units.size());
  if (position >= count) return false;
  // The last window may be short: 5 units with subQueue 2 give the ends 2, 4 and 5.
  position = std::min<std::int64_t>(std::int64_t(position) + windowSize(), count);
  return true;
}

// --- Queries --------------------------------------------------------------------------------------------------

float AdsQueue::getLoadingProgress(int* loaded, int* count, int* windows) const {
  const int total = getUnitsCount();
  const int opened = m_loadingCount.load();
  // The newest window still counts as loading, so only the ones before it are reported: with 4 of
  // 5 units opened and subQueue 2, 2 are loaded and the progress is 0.4.
  const int before = std::max(0, opened - windowSize());
  if (loaded != nullptr) *loaded = before;
  if (count != nullptr) *count = total;
  if (windows != nullptr) *windows = (opened + windowSize() - 1) / windowSize();
  if (total == 0) return 1.f;
  return float(m_loadingFlag.load() ? before : total) / float(total);
}

bool AdsQueue::getFirstUnitType(AdsType* firstType) const {
  if (units.empty()) return false;
  if (firstType != nullptr) *firstType = units.front()->type;
  return true;
}

int AdsQueue::getSubQueueCount() const { return (getUnitsCount() + windowSize() - 1) / windowSize(); }

// --- Load and cancel ------------------------------------------------------------------------------------------

void AdsQueue::load(bool forced, bool restart) {
  if (type == 0) return;
  if (!units.empty() && AdsGroupController::getInstance()->isNoAds(units.front()->type)) return;
  for (AdsUnit* unit : units) {
    // Refreshed before the ready check below, which reads the units' state. Prior units are told
    // to load here, outside the windows, even if that check then ends the call.
    unit->refreshReadyState(false);
    if (unit->prior) unit->load();
  }
  if (isReady(1, loadMethod && !forced)) return;
  const std::lock_guard<std::mutex> lock(m_openMutex);
  if (restart || forced) _cancelThread();
  if (m_loadingFlag.load()) return;  // a thread runs and neither flag was given: it goes on
  // The flag may be down while the old thread is still finishing. Waiting for its end keeps its
  // closing stores from wiping the state set for the new run below.
  _cancelThread();
  m_countMode.store(false);
  m_loadingFlag.store(true);
  m_loadingCount.store(0);
  m_windowCountdown.store(0.f);
  _openLoadingThread(forced);
}

void AdsQueue::cancelLoading() {
  const std::lock_guard<std::mutex> lock(m_openMutex);
  _cancelThread();
  m_loadingCount.store(0);
}

void AdsQueue::checkLoadOnInit() {
  if (initLoad) load(false, false);
}

void AdsQueue::_cancelLoading() {
  m_loadingFlag.store(false);
  m_loadingCount.store(0);
}

void AdsQueue::_cancelThread() {
  m_loadingFlag.store(false);
  // Must not be reached on the loading thread itself, which would wait for its own end. The
  // destructor relies on this wait, since the detached thread uses the queue's members until it
  // clears m_threadRunning.
  while (m_threadRunning.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_loadingFlag.store(false);
  }
}

void AdsQueue::_openLoadingThread(bool forced) {
  // Set before the thread exists, so a cancel that follows at once waits for it instead of taking
  // the queue for idle.
  m_threadRunning.store(true);
  try {
    std::thread([this, forced] { _loadingThread(forced); }).detach();
  } catch (const std::system_error& error) {
    brio::log(brio::LogLevel::Error, kTag, "queue %d: no loading thread (%s)", id, error.what());
    // No thread will clear m_threadRunning in this case; left set, it would keep the next
    // _cancelThread() waiting forever.
    _finishLoadingThread();
  }
}

// --- The loading thread ---------------------------------------------------------------------------------------

void AdsQueue::_loadingThread(bool forced) {
  // In count mode the countdown is ignored and the next window opens once no told unit is loading.
  // A subTimeout of 0 selects it even for a forced load.
  m_countMode.store((loadMethod && !forced) || subTimeout == 0);
  LoadingRun run;
  run.anyUnit = loadMethod && !forced;
  while (_stepOfLoadingThread(run)) {
  }
  _finishLoadingThread();
}

bool AdsQueue::_stepOfLoadingThread(LoadingRun& run) {
  if (!m_loadingFlag.load() || isReady(run.windows, run.anyUnit)) return false;
  const bool anyLoading = _isAnyToldUnitLoading(run);
  if (_isNextWindowDue(anyLoading) && !_openNextWindow(run)) return false;
  if ((m_countMode.load() || !anyLoading) && run.emptyWindow) {
    // A window of empty slots only is passed without a wait.
    m_windowCountdown.store(0.f);
    run.emptyWindow = false;
    return true;
  }
  _waitOneStep();
  return true;
}

bool AdsQueue::_isAnyToldUnitLoading(const LoadingRun& run) const {
  if (m_loadingCount.load() == 0) return false;
  return std::any_of(run.told.begin(), run.told.end(), [this](int index) {
    const AdsUnit* unit = units[index];
    return unit->cloneKey != 0 && unit->isLoading();
  });
}

bool AdsQueue::_isNextWindowDue(bool anyLoading) {
  if (m_countMode.load()) return !anyLoading;
  // The countdown starts at 0, so the first window opens at the first check. With subTimeout 1,
  // later checks leave 0.75, 0.5, 0.25 and 0, and the fourth opens the next window after about a
  // second, or sooner if nothing is loading.
  if (m_windowCountdown.load() <= kLastStepSeconds || !anyLoading) return true;
  const float left = m_windowCountdown.load() - kStepSeconds;
  m_windowCountdown.store(left);
  return left <= 0.f;
}

bool AdsQueue::_openNextWindow(LoadingRun& run) {
  if (!run.first) {
    ++run.windows;
    // Raising the window number can admit a limited unit that was ready already but stood too far
    // back, so this is checked before more units are told to load.
    if (isReady(run.windows, run.anyUnit)) return false;
  }
  const std::int32_t start = m_loadingCount.load();
  std::int32_t end = start;
  if (!_gainLoadingCount(end)) return false;
  m_loadingCount.store(end);
  run.emptyWindow = true;
  for (std::int32_t i = start; i < end; ++i) {
    const int index = _unitIndexAt(i, start, end - start);
    run.told.push_back(index);
    m_windowCountdown.store(float(subTimeout));
    AdsUnit* unit = units[index];
    // An empty slot uses up a position in the window but starts no load; a window of nothing else
    // leaves emptyWindow true.
    if (unit->cloneKey == 0) continue;
    unit->load();
    run.emptyWindow = false;
  }
  run.first = false;
  return true;
}

void AdsQueue::_waitOneStep() const {
  const std::int64_t start = brio::Clock::steadyNanos();
  // Watching the flag keeps a cancel short: _cancelThread() need not sit out the whole step.
  while (m_loadingFlag.load() && brio::Clock::steadyNanos() - start <= kWaitNanos) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void AdsQueue::_finishLoadingThread() {
  m_loadingFlag.store(false);
  m_loadingCount.store(0);
  m_countMode.store(false);
  m_threadRunning.store(false);  // last: a new thread may start from here on
}

// --- Showing --------------------------------------------------------------------------------------------------

bool AdsQueue::show(const AdsCloseCallback& callback) {
  if (type == 0) {
    if (callback) callback(nullptr, false);
    return false;
  }
  AdsUnit* unit = getReadyUnit(0, false);
  bool shown = false;
  if (!isShowing() && unit != nullptr) {
    // Stored before show(), so a close report raised during that call already finds it.
    m_pendingCallback = callback;
    shown = unit->show();
    if (shown) {
      m_showing.store(true);
      const std::int32_t count = m_showCount.fetch_add(1) + 1;
      DataCoder::getInstance()->saveValue(m_showCountKey, int(count));
    }
  } else if (callback) {
    callback(nullptr, false);
  }
  if (showLoad) {
    std::this_thread::sleep_for(kShowLoadWait);
    load(false, false);
  }
  return shown;
}

void AdsQueue::removeFromParent() { AdsGroupController::getInstance()->removeQueue(id); }

void AdsQueue::_setLastRequest(const std::string& sceneName, const std::string& byText) {
  m_lastSceneName = sceneName;
  m_lastByText = byText;
}

void AdsQueue::_callPendingCallback(AdsUnit* unit, bool rewarded) {
  // The slot is emptied before the call, so a callback that shows the next ad can store a new one
  // without it being cleared afterwards. The explicit null is needed because a moved-from
  // std::function has an unspecified state.
  AdsCloseCallback callback = std::move(m_pendingCallback);
  m_pendingCallback = nullptr;
  if (callback) callback(unit, rewarded);
}
