// An ordered group of ad units with its loading policy: the units are asked to load in windows of subQueue
// consecutive positions, on a detached loading thread of the queue's own, until a unit of the opened windows is
// ready; the window order rotates with the show count for queue types 2 and 3.
//
// Threads: the table cells and the units vector are written only while the tables are read (engine thread, while no
// loading thread runs) and read from any thread afterwards. load() and cancelLoading() may be called from any
// thread: m_openMutex makes each one's stop-and-start of the loading thread one step, so one thread at most runs per
// queue. The loading state below is shared with that thread without a lock: each field is atomic on its own.
// The show state (showing, the pending close callback, the last request's texts) belongs to the engine thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "framework/ads/AdsTypes.h"

class VerinValueMap;

class AdsQueue {
 public:
  // A queue with every number 0, every flag false, empty vectors, texts and callback.
  AdsQueue() = default;
  // Stops the loading thread and waits for it to end.
  ~AdsQueue();
  AdsQueue(const AdsQueue&) = delete;
  AdsQueue& operator=(const AdsQueue&) = delete;

  // Sets the id and the show-count key "AQ<id>", and loads the show count from the save store (0 when not stored).
  void initWithID(std::int32_t queueID);
  // Takes the cells of a queue row other than "id"; a "subQueue" of 0 or less counts as 1.
  void loadWithRow(const VerinValueMap& row);

  // --- Table cells ----------------------------------------------------------------------------------------------
  std::int32_t id = 0;
  std::int32_t duration = 0;        // seconds of the rewarded video's progress bar in timed mode; 0 derives it
  std::int32_t subQueue = 0;        // units per loading window
  bool initLoad = false;            // loaded when the ads system starts
  bool showLoad = false;            // loads again 400 ms after every show attempt
  bool closeLoad = false;           // loads again from the first window when its ad closes
  bool loadMethod = false;          // an unforced load counts only the opened windows' units as ready, and moves on as
                                    // soon as none of them is loading
  std::int32_t subTimeout = 0;      // seconds a window may load before the next opens; 0: only when none is loading
  std::vector<AdsUnit*> units;      // in "order" order; they point into the controller's unit map
  std::vector<std::int32_t> order;  // the row ids of the "order" cell; 0 is an empty slot
  std::int8_t type = 0;  // 0 off; 1 in order; 2 rotated over all units by the show count; 3 rotated in each window

  // --- Loading --------------------------------------------------------------------------------------------------
  // Refreshes every unit and loads the prior ones; unless a unit of the first window is then ready, starts the
  // loading thread from the first window, or leaves a running one alone when neither forced nor restart is given.
  // Nothing for a queue that is off or whose first unit's type is switched off.
  void load(bool forced, bool restart);
  // A unit found by getReadyUnit (never for a queue that is off).
  bool isReady(int windows, bool anyUnit) const;
  // The first ready unit in visiting order. With windows > 0, the limited units (every unit with anyUnit, else the
  // invisible-mode ones) count only when they stand inside the first windows x subQueue positions.
  AdsUnit* getReadyUnit(int windows, bool anyUnit) const;
  // Loading progress in 0..1 (1 for an idle queue or one without units); the outputs may be null: the units of the
  // windows before the current one, the number of units, and the windows opened so far.
  float getLoadingProgress(int* loaded, int* count, int* windows) const;
  // The first unit's type; false for a queue without units.
  bool getFirstUnitType(AdsType* firstType) const;
  int getSubQueueCount() const;  // windows of the units
  int getUnitsCount() const { return static_cast<int>(units.size()); }
  // Stops the loading thread, waits for it, and forgets the opened windows.
  void cancelLoading();
  // load(false, false) for a queue with initLoad.
  void checkLoadOnInit();

  std::int32_t getLoadingCount() const { return m_loadingCount.load(); }
  bool isLoadingFlagSet() const { return m_loadingFlag.load(); }
  bool isCountMode() const { return m_countMode.load(); }
  float getWindowCountdown() const { return m_windowCountdown.load(); }
  bool isThreadRunning() const { return m_threadRunning.load(); }
  std::int32_t getShowCount() const { return m_showCount.load(); }
  const std::string& getShowCountKey() const { return m_showCountKey; }

  // --- Showing (engine thread) ---------------------------------------------------------------------------------
  // Shows the first ready unit unless an ad of the queue is on screen: the callback becomes the pending one (a
  // callback still pending is dropped uncalled) and gets the close report; a successful show raises the show count
  // and saves it. Otherwise the callback gets (null, false) at once. After every attempt a showLoad queue waits
  // 400 ms on the calling thread and loads again. True when an ad went to the screen.
  bool show(const AdsCloseCallback& callback);
  bool show() { return show(AdsCloseCallback()); }
  // Removes this queue from the controller's queue map (after its loading thread has ended): it is deleted.
  void removeFromParent();

  bool isShowing() const { return m_showing.load(); }
  void _setShowing(bool showing) { m_showing.store(showing); }
  const std::string& getLastSceneName() const { return m_lastSceneName; }
  const std::string& getLastByText() const { return m_lastByText; }
  // The scene name and by-text of the show request, for the show events.
  void _setLastRequest(const std::string& sceneName, const std::string& byText);
  // Takes the pending close callback out of its slot and calls it once; nothing when none is pending. A callback
  // stored while it runs stays pending.
  void _callPendingCallback(AdsUnit* unit, bool rewarded);

  // --- Steps of the loading ---------------------------------------------------------------------------------------
  // Opens the next window: position moves subQueue further (at most to the end); false when none is left.
  bool _gainLoadingCount(std::int32_t& position) const;
  // The unit index of position i in the window [start, start + length), by the queue's type and show count.
  int _unitIndexAt(int position, int start, int length) const;
  void _cancelLoading();  // loading flag false, loading count 0
  // Clears the loading flag until the loading thread has ended; returns only then.
  void _cancelThread();
  // Marks the thread running, then starts and detaches it.
  void _openLoadingThread(bool forced);

 private:
  // What one run of the loading thread keeps for itself.
  struct LoadingRun {
    bool anyUnit = false;
    int windows = 1;
    bool first = true;
    bool emptyWindow = false;
    std::vector<int> told;  // indexes of the units told to load
  };

  int windowSize() const { return subQueue > 0 ? subQueue : 1; }
  bool isExcluded(const AdsUnit* unit, int windows, bool anyUnit) const;
  void _loadingThread(bool forced);
  // One pass of the thread's loop: false when the run is over.
  bool _stepOfLoadingThread(LoadingRun& run);
  bool _isAnyToldUnitLoading(const LoadingRun& run) const;
  bool _isNextWindowDue(bool anyLoading);
  // False when no window is left or a unit became ready in the windows opened so far.
  bool _openNextWindow(LoadingRun& run);
  // 250 ms on the steady clock in 1 ms sleeps, ended early when the loading flag is cleared.
  void _waitOneStep() const;
  void _finishLoadingThread();

  std::string m_showCountKey;  // "AQ<id>"; set by initWithID

  std::mutex m_openMutex;  // held by load() and cancelLoading() while they stop and start the thread
  // Shared with the loading thread.
  std::atomic<std::int32_t> m_loadingCount{0};  // end (exclusive) of the windows opened so far
  std::atomic<bool> m_loadingFlag{false};       // the loading thread's run flag
  std::atomic<bool> m_countMode{false};
  std::atomic<float> m_windowCountdown{0.f};  // seconds left for the current window
  std::atomic<std::int32_t> m_showCount{0};   // ads shown by this queue, saved under m_showCountKey
  std::atomic<bool> m_threadRunning{false};   // set by the opener, cleared by the thread as its last step

  // Engine thread.
  std::atomic<bool> m_showing{false};  // an ad of this queue is on screen
  AdsCloseCallback m_pendingCallback;
  std::string m_lastSceneName;
  std::string m_lastByText;
};
