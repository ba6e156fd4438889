// The framework's utility singleton: the engine-thread work queue and per-frame functions, the web clock with its
// saved timers and day counters, the global touch and key blockers, the framework events and delayed calls.
//
// Threads: the first getInstance() must run on the engine thread; later calls may come from any thread. The queue
// and per-frame operations (runOnEngineThread, runOnEngineThreadPerFrame, stopRunOnEngineThreadPerFrame,
// stopAllRunOnEngineThreadPerFrame) may be called from any thread, also from inside a function the drain runs.
// Every other member is engine-thread only.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "framework/EncodeNum.h"
#include "framework/Series.h"

namespace brio {
class Action;
class EventCustom;
class EventListener;
class EventListenerCustom;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
}  // namespace brio

class EngineThreadNode;

class GameUtils {
 public:
  using Task = std::function<void()>;
  using GlobalEventFunction = std::function<void(int type, const std::string& name, void* data)>;
  using EnumEventFunction = std::function<void(int type, int enumValue, const std::string& name, void* data)>;
  using CustomEventFunction = std::function<void(brio::EventCustom* event)>;
  // A web-time result in ms since the Unix epoch, 0 when the request failed.
  using WebTimeCallback = std::function<void(long long webTimeMillis)>;

  // Save-store keys of the saved timers and day counters.
  static constexpr const char* kKeyDayFirstImpressions = "_GU_DFI";
  static constexpr const char* kKeyDayLastImpressions = "_GU_DLI";
  static constexpr const char* kKeyDayImpressionCounts = "_GU_DTI";
  static constexpr const char* kKeyOneDaySubImpressions = "_GU_ODI";
  static constexpr const char* kKeyOneDaySubImpressionsDay = "_GU_PLS";
  static constexpr const char* kKeyCountUpStarts = "_GU_SCT";
  static constexpr const char* kKeyCountDownStarts = "_GU_SAC";
  static constexpr const char* kKeyCountDownDurations = "_GU_SAD";
  // The web-clock file in the save folder, and its size.
  static constexpr const char* kWebClockFileName = "wt.atm";
  static constexpr std::size_t kWebClockFileSize = 32;
  // Dispatched (no data) whenever the web clock is set or re-synchronised.
  static constexpr const char* kEventWebTimeRefreshed = "RefreshWebTimeFin";
  static constexpr const char* kEventGlobal = "GU_EV";
  static constexpr const char* kEventEnum = "GU_EE";
  // Saved timers answer these while the web clock is unset / for a name they do not hold.
  static constexpr long long kNoWebTime = -1;
  static constexpr long long kNoTimer = -2;
  // Earliest web time taken as plausible: 2020-01-01 00:00:00 UTC, ms.
  static constexpr long long kEarliestWebTimeMillis = 1577836800000LL;

  // The singleton, created and initialised on the first call (see the thread note above).
  static GameUtils* getInstance();
  // Deletes the singleton (its blockers leave the event dispatcher, its node stops being the notification node);
  // a pending web-time reply is then ignored. The next getInstance() builds a fresh one. Engine thread; for tests.
  static void destroyInstance();

  // --- Engine-thread queue and per-frame functions ---------------------------------------------------------------
  // Installs the EngineThreadNode as the engine's notification node, once; a second call does nothing.
  void startEngineThreadCheck();
  // Clears the engine's notification node and forgets ours; queued work stays queued.
  void closeEngineThreadCheck();
  bool isEngineThreadCheckRunning() const { return threadNode.load() != nullptr; }
  // Any thread: fn (it must hold a target) runs once on the engine thread, in posting order, in the next drain.
  // Posting before the node is installed schedules its installation.
  void runOnEngineThread(const Task& fn);
  // Any thread: fn runs once in every drain, in byte order of names, until stopped. A name already registered
  // keeps its first function; the new one is discarded.
  void runOnEngineThreadPerFrame(const Task& fn, const std::string& name);
  // Any thread: once this returns, the function never runs again (a run already under way on the engine thread is
  // waited for, unless the caller is that run itself), so do not call it while holding a lock that the function
  // takes. An unknown name changes nothing.
  void stopRunOnEngineThreadPerFrame(const std::string& name);
  void stopAllRunOnEngineThreadPerFrame();
  // The drain, from the node's visit (engine thread): when the lock is free, runs the queued functions in arrival
  // order, then each per-frame function; when another thread holds the lock the frame is skipped, nothing lost.
  // Work posted while it runs waits for the next drain.
  void _checkOnceEngineThread();

  // --- Local time ---------------------------------------------------------------------------------------------
  // System clock, ms since the Unix epoch.
  static long long getLocalTime();
  // Whole hours of the local time zone, -12..12; refresh recomputes it first from the system's zone.
  int getTimeZone(bool refresh);
  // The zone rule on two hour fields: local - UTC, folded into -12..12.
  static int timeZoneHoursFrom(int localHour, int utcHour);
  // Day number: (ms + time zone x 3,600,000) / 86,400,000.
  int dayOf(long long millis) const;
  int getLocalDay() const { return dayOf(getLocalTime()); }
  // Splits seconds into the units given (s required; d, h, m optional: a unit not given folds into the next
  // smaller one). Returns the last unit computed (s).
  static int formatTimeWithSeconds(int seconds, int* s, int* m, int* h, int* d);
  // The same on milliseconds; every output optional; msRest gets the remaining milliseconds.
  static void formatTimeWithMilliSeconds(long long ms, int* s, int* m, int* h, int* d, long long* msRest);

  // --- Web clock ----------------------------------------------------------------------------------------------
  // ms since the Unix epoch advanced by the steady clock since the last synchronisation; 0 while unset.
  long long getWebTime() const;
  long long getWebBeginTime() const { return webBeginTime; }
  // Day number of getWebTime(), 0 while the web clock is unset.
  int getLocalDayByWebTime() const;
  // True while at least one web-time request runs.
  bool isInRefreshWebTime() const { return webTimeRequestsInFlight > 0; }
  bool isWebDayImpressionAvailable() const { return webBeginTime != 0; }
  bool isSimpleClockAvailable() const { return webBeginTime != 0; }
  // Asks the time service; while a request runs a call without a callback does nothing. A plausible answer sets
  // the web clock, dispatches kEventWebTimeRefreshed and saves the web-clock file; then callback (may be empty)
  // gets the time in ms, or 0 when the request failed or its answer was implausible. timeoutSeconds <= 0 leaves
  // the HTTP time-outs unchanged.
  void refreshWebTime(const WebTimeCallback& callback, float timeoutSeconds);
  // When the web clock is unset and no request runs: refreshWebTime without a callback; else nothing.
  void refreshSimpleClockAvailable();
  void refreshWebDayImpressionAvailableIfNeeded() { refreshSimpleClockAvailable(); }
  // When the web clock is unset: adopts the local clock and dispatches kEventWebTimeRefreshed (no file written).
  void useLocalTimeInsteadOfWebTime();
  // Reads the web-clock file; true when it was whole (32 bytes), held a web time above 0, and the steady and
  // system clocks have moved together (within 9,999 ms) since it was saved.
  bool refreshWebTimeFromSaveData();
  // Absolute path of the web-clock file.
  static std::string webClockFilePath();

  // --- Count-down timers (ms; kNoWebTime, kNoTimer) -----------------------------------------------------------
  void startSimpleAntiClockTimerWithMilliSeconds(const std::string& name, long long ms, bool restart);
  void startSimpleAntiClockTimerWithSeconds(const std::string& name, int seconds, bool restart);
  // Milliseconds left, never below 0.
  long long getSimpleAntiClockTime(const std::string& name) const;
  // Sets the time left to ms clamped to 0..duration; returns it.
  long long setSimpleAntiClockTimerLeftDuration(const std::string& name, long long ms);
  // Moves the start ms earlier (never after now); returns the time left.
  long long cutSimpleAntiClockTimerLeftDuration(const std::string& name, long long ms);
  void removeSimpleAntiClockTimer(const std::string& name);
  void reloadSimpleAntiTimers();

  // --- Count-up timers (ms; kNoWebTime, kNoTimer) -------------------------------------------------------------
  void startSimpleClockTimer(const std::string& name, bool restart);
  long long getSimpleClockTime(const std::string& name) const;
  long long setSimpleClockTimer(const std::string& name, long long ms);
  long long gainSimpleClockTimer(const std::string& name, long long ms);
  void removeSimpleClockTimer(const std::string& name);
  void reloadSimpleTimers();

  // --- Day impressions (days of the web clock) ----------------------------------------------------------------
  // Counts today's impression of name once; true when it counted.
  bool logWebDayImpression(const std::string& name);
  int getWebDayImpressionsCount(const std::string& name) const;
  int getTodayNextWebDayImpressionIndex(const std::string& name) const;
  int getWebDaysSinceFirstImpression(const std::string& name) const;
  // Today's sub-impression count of name; a new day clears the counts first.
  int getOneDaySubImpressionCount(const std::string& name);
  void gainOneDaySubImpressionCount(const std::string& name, int n);

  // --- Input blockers -----------------------------------------------------------------------------------------
  // Source 0 of the touch / key switch, source 1 of both.
  void setGlobalTouchEnabled(bool enabled);
  void setGlobalKeyboardEnabled(bool enabled);
  void setGlobalTouchAndKeyEnabled(bool enabled);
  bool isGlobalTouchEnabled() const { return globalTouchSwitch.isAllOn(); }
  bool isGlobalKeyboardEnabled() const { return globalKeyboardSwitch.isAllOn(); }
  // The blockers, created (disabled) on the first call at the lowest fixed priority. Owned by the dispatcher and
  // this object.
  brio::EventListenerTouchOneByOne* getGlobalTouchEventListener();
  brio::EventListenerKeyboard* getGlobalKeyboardEventListener();
  // Whether a blocker was made yet (without making one).
  bool hasGlobalTouchEventListener() const { return globalTouchListener != nullptr; }
  bool hasGlobalKeyboardEventListener() const { return globalKeyboardListener != nullptr; }

  // --- Framework events (synchronous on the engine thread) ----------------------------------------------------
  void dispatchGlobalEvent(int type, const std::string& name, void* data);
  void dispatchEnumEvent(int type, int enumValue, const std::string& name, void* data);
  // Listeners bound to a node end with it; the returned listeners are owned by the dispatcher.
  brio::EventListenerCustom* bindGlobalListener(brio::Node* node, const GlobalEventFunction& fn);
  // At a fixed priority; the caller removes it.
  brio::EventListenerCustom* bindGlobalListener(const GlobalEventFunction& fn, int priority);
  brio::EventListenerCustom* bindEnumListener(brio::Node* node, const EnumEventFunction& fn);
  brio::EventListenerCustom* bindCustomListener(brio::Node* node, const std::string& eventName,
                                                const CustomEventFunction& fn);
  // Removes itself after its first event; it is also stored as the node's user data, which is cleared then when
  // it still holds this listener.
  brio::EventListenerCustom* bindCustomListenerForUseOnce(brio::Node* node, const std::string& eventName,
                                                          const CustomEventFunction& fn);
  void dispatchCustomEvent(const std::string& eventName, void* data);

  // --- Delayed calls ------------------------------------------------------------------------------------------
  // node runs "wait delay seconds, then fn"; lost when the node's actions stop first. Returns the action (null
  // for a null node).
  brio::Action* delayCall(brio::Node* node, float delay, const Task& fn);
  void _delayCallOnNowScene(float delay, const Task& fn);
  void _delayCallOnNotify(float delay, const Task& fn);

  GameUtils(const GameUtils&) = delete;
  GameUtils& operator=(const GameUtils&) = delete;

 private:
  struct PerFrameEntry {
    Task fn;
    bool stopped = false;  // guarded by perFrameRunLock
  };
  using PerFrameList = std::vector<std::shared_ptr<PerFrameEntry>>;

  GameUtils();
  ~GameUtils();
  void _init();

  void scheduleNodeInstall();
  void runPerFrameSnapshot(const PerFrameList& entries);
  void markStoppedAndWait(const PerFrameList& entries);

  void onWebTimeReply(long long webTime, const WebTimeCallback& callback);
  void setWebClock(long long webTime, std::int64_t steadyNanos);
  void saveWebClockFile();
  bool acceptWebClockFile(const unsigned char* bytes);

  void loadSavedCounters();
  void saveCountDownStarts() const;
  void saveCountDownDurations() const;
  void saveCountUpStarts() const;
  EncodeNum& currentDaySubImpression(const std::string& name, bool saveCleared);

  void updateTouchBlocker();
  void updateKeyboardBlocker();

  // --- Queue: any thread, guarded by threadQueueLock ---
  std::mutex threadQueueLock;
  std::deque<Task> threadQueue;
  std::map<std::string, std::shared_ptr<PerFrameEntry>> perFrameFunctions;
  // Sizes of the two containers, written under threadQueueLock, read without it by the drain's empty check.
  std::atomic<std::size_t> queuedCount{0};
  std::atomic<std::size_t> perFrameCount{0};
  // Which per-frame entry the drain is running, guarded by perFrameRunLock; stops wait on perFrameRunDone.
  std::mutex perFrameRunLock;
  std::condition_variable perFrameRunDone;
  PerFrameEntry* runningPerFrame = nullptr;
  std::thread::id drainThread;
  // Read by posting threads without a lock; set and cleared on the engine thread, which also holds its reference.
  std::atomic<EngineThreadNode*> threadNode{nullptr};
  std::atomic<bool> nodeInstallScheduled{false};

  // --- Web clock and saved counters: engine thread ---
  int timeZoneHours = 0;
  long long webBeginTime = 0;
  std::int64_t webSyncSteadyTime = 0;  // steady-clock ns at the last synchronisation
  int webTimeRequestsInFlight = 0;
  std::mutex webClockFileLock;  // around reading and writing the web-clock file
  std::map<std::string, EncodeNum> dayFirstImpressions;
  std::map<std::string, EncodeNum> dayLastImpressions;
  std::map<std::string, EncodeNum> dayImpressionCounts;
  std::map<std::string, EncodeNum> oneDaySubImpressions;
  EncodeNum oneDaySubImpressionsDay;
  std::unordered_map<std::string, long long> countUpTimerStarts;
  std::unordered_map<std::string, long long> countDownTimerStarts;
  std::unordered_map<std::string, long long> countDownTimerDurations;

  // --- Input blockers: engine thread; the listeners are retained here and by the dispatcher ---
  Series globalTouchSwitch;
  Series globalKeyboardSwitch;
  brio::EventListenerTouchOneByOne* globalTouchListener = nullptr;
  brio::EventListenerKeyboard* globalKeyboardListener = nullptr;

  // Replies and hand-overs still on their way hold a weak copy; they do nothing once this object is gone.
  std::shared_ptr<GameUtils*> lifeToken;
};
