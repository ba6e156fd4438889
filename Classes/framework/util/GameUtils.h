// The framework's utility singleton: the engine-thread work queue and per-frame functions, the web clock with its
// saved timers and day counters, the global touch and key blockers, the framework events and delayed calls, and the
// node, texture-cache, sprite-effect and screenshot utilities (static: they keep no state of their own).
//
// The work is done by the classes beside it (see util.h): EngineThreadQueue, WebClockFile, SavedTimers, DayCounters,
// InputBlockers, SpriteEffectShaders.
//
// Threads: the first getInstance() must run on the engine thread; later calls may come from any thread. The queue
// and per-frame operations (runOnEngineThread, runOnEngineThreadPerFrame, stopRunOnEngineThreadPerFrame,
// stopAllRunOnEngineThreadPerFrame) may be called from any thread, also from inside a function the drain runs;
// EngineThreadQueue says which lock guards what. sleepFor may be called from any thread. Every other member is
// engine-thread only.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/types.h"
#include "framework/util/DayCounters.h"
#include "framework/util/EngineThreadQueue.h"
#include "framework/util/InputBlockers.h"
#include "framework/util/SavedTimers.h"
#include "framework/util/WebClockFile.h"

namespace brio {
class Action;
class EventCustom;
class EventListener;
class EventListenerCustom;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
class Sprite;
class Texture2D;
enum class PixelFormat;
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

  // callback(ok, path) of a screenshot saved to a file: the full path when saved, else the name as given.
  using ScreenShotCallback = std::function<void(bool ok, const std::string& path)>;

  // Save-store keys of the saved timers and day counters.
  static constexpr const char* kKeyDayFirstImpressions = DayCounters::kKeyDayFirstImpressions;
  static constexpr const char* kKeyDayLastImpressions = DayCounters::kKeyDayLastImpressions;
  static constexpr const char* kKeyDayImpressionCounts = DayCounters::kKeyDayImpressionCounts;
  static constexpr const char* kKeyOneDaySubImpressions = DayCounters::kKeyOneDaySubImpressions;
  static constexpr const char* kKeyOneDaySubImpressionsDay = DayCounters::kKeyOneDaySubImpressionsDay;
  static constexpr const char* kKeyCountUpStarts = SavedTimers::kKeyCountUpStarts;
  static constexpr const char* kKeyCountDownStarts = SavedTimers::kKeyCountDownStarts;
  static constexpr const char* kKeyCountDownDurations = SavedTimers::kKeyCountDownDurations;
  // The web-clock file in the save folder, and its size.
  static constexpr const char* kWebClockFileName = WebClockFile::kFileName;
  static constexpr std::size_t kWebClockFileSize = WebClockFile::kFileSize;
  // Dispatched (no data) whenever the web clock is set or re-synchronised.
  static constexpr const char* kEventWebTimeRefreshed = "RefreshWebTimeFin";
  static constexpr const char* kEventGlobal = "GU_EV";
  static constexpr const char* kEventEnum = "GU_EE";
  // Saved timers answer these while the web clock is unset / for a name they do not hold.
  static constexpr long long kNoWebTime = -1;
  static constexpr long long kNoTimer = SavedTimers::kNoTimer;
  // Earliest web time taken as plausible: 2020-01-01 00:00:00 UTC, ms.
  static constexpr long long kEarliestWebTimeMillis = 1577836800000LL;
  // Scheduler keys and the action tag of the automatic rotation.
  static constexpr const char* kAutoRotationKey = "GU:AutoRotation";
  static constexpr const char* kAutoRotationEffectKey = "GU:AutoRotationEffect";
  static constexpr int kAutoRotationActionTag = 54329534;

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
  bool isGlobalTouchEnabled() const { return inputBlockers.isTouchEnabled(); }
  bool isGlobalKeyboardEnabled() const { return inputBlockers.isKeyboardEnabled(); }
  // The blockers, created (disabled) on the first call at the lowest fixed priority. Owned by the dispatcher and
  // this object.
  brio::EventListenerTouchOneByOne* getGlobalTouchEventListener();
  brio::EventListenerKeyboard* getGlobalKeyboardEventListener();
  // Whether a blocker was made yet (without making one).
  bool hasGlobalTouchEventListener() const { return inputBlockers.hasTouchListener(); }
  bool hasGlobalKeyboardEventListener() const { return inputBlockers.hasKeyboardListener(); }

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

  // --- Subtrees: the node and its descendants, depth first, the node before its children, children in order ------
  static void setGlobalZOrderRecursively(brio::Node* node, float z);
  // As above, but a node named excludedName is skipped with its whole subtree.
  static void setGlobalZOrderRecursivelyExclude(brio::Node* node, float z, const std::string& excludedName);
  static void setCascadeOpacityEnabledRecursively(brio::Node* node, bool enabled);
  // Pauses / resumes the actions and scheduled functions of every node of the subtree.
  static void pauseRecursively(brio::Node* node);
  static void resumeRecursively(brio::Node* node);
  // True when the node and every ancestor up to the root are visible; false for null.
  static bool isVisibleRecursively(const brio::Node* node);
  // The first node of root's subtree named name (root itself first); root null: the running scene. Null when none.
  static brio::Node* findNodeByName(const std::string& name, brio::Node* root = nullptr);
  // Moves node under newParent (default order and tag), keeping it alive meanwhile; with keepWorldPosition its
  // position is first converted into newParent's space; cleanup is passed to the removal from the old parent.
  // Refused (logged) for a null node or parent, or a newParent inside node's own subtree.
  static void changeNodeParent(brio::Node* node, brio::Node* newParent, bool keepWorldPosition, bool cleanup);
  // node's position taken to world space through its parent, then into other's node space (world when null).
  static brio::Vec2 convertNodePosToOtherNodePosSystem(const brio::Node* node, const brio::Node* other);
  // Origin: node's local (0, 0) in world space. Size: the content size with rawSize, else the world position of the
  // local (width, height) minus the origin (negative under a mirroring scale).
  static brio::Rect getWorldBoundingBox(const brio::Node* node, bool rawSize);
  // The same for a rectangle in node's space.
  static brio::Rect convertToWorldBoundingBox(const brio::Node* node, const brio::Rect& rect, bool rawSize);
  static brio::Rect makeRectWithTwoPoints(const brio::Vec2& a, const brio::Vec2& b);
  // Overlap of two rectangles, unclamped: rectangles apart give a negative width or height.
  static brio::Rect getIntersectionByTwoRects(const brio::Rect& r1, const brio::Rect& r2);

  // --- Node motion ----------------------------------------------------------------------------------------------
  // Runs (tagged tag) 2 x count scale steps of stepDuration seconds: peakScale, then pulses shrinking linearly to end
  // at baseScale. stopPrevious first stops node's action of that tag. count below 1 is refused (logged).
  static void shakeNode(brio::Node* node, int tag, float baseScale, float peakScale, int count, float stepDuration,
                        bool stopPrevious);
  // Turns node every frame towards its direction of travel plus angleOffset (degrees), at turnSpeed degrees per
  // second (0: at once). A second start while running does nothing. Stop leaves a turn under way to finish.
  static void startAutoRotation(brio::Node* node, float angleOffset, float turnSpeed);
  static void stopAutoRotation(brio::Node* node);
  // Blocks the calling thread (any thread); nothing for a negative count.
  static void sleepFor(int microseconds);
  // Always false in this system.
  static bool isInDebugModeUnderWin32() { return false; }

  // --- Texture and sprite-sheet caches ----------------------------------------------------------------------------
  // Loads image into the texture cache; when it loaded, registers plist's sprite frames on that texture.
  static void addImageToTextureCache(const std::string& plist, const std::string& image);
  // Removes plist's sprite frames, then the texture cached under image.
  static void removeImageFromeTextureCache(const std::string& plist, const std::string& image);
  // name + ".plist" on name + ".pvr.ccz".
  static void addPVRToTextureCache(const std::string& name);
  static void removePVRFromTextureCache(const std::string& name);
  static void addPVRGroupToTextureCache(const std::vector<std::string>& names);
  static void removePVRGroupFromTextureCache(const std::vector<std::string>& names);
  // Removes every cached texture whose key contains part.
  static void removeAllTexturesWithPartKey(const std::string& part);
  static void removeAllPngTexturesCache() { removeAllTexturesWithPartKey(".png"); }
  // Puts path first in the file search paths (also when it is already in the list).
  static void insertSearchPathToTop(const std::string& path);

  // --- Sprite effects: each call installs a newly built program state on the sprite (logged when it fails) ------
  // Weighted box blur of radius texels; resolution (texture pixels) defaults to the sprite texture's size.
  static void makeSpriteBlur(brio::Sprite* sprite, float radius, float sampleNum,
                             const std::optional<brio::Size>& resolution = std::nullopt);
  // An outline of color around the opaque parts: the texture sampled at the four diagonal offsets of radius
  // (texture coordinates), times threshold.
  static void makeSpriteOutline(brio::Sprite* sprite, const brio::Color3B& color, float threshold, float radius);
  // The outline around a grey picture.
  static void makeSpriteGrayAndOutline(brio::Sprite* sprite, const brio::Color3B& color, float threshold, float radius);
  // Grey picture; the sprite's colour and opacity are not applied.
  static void makeSpriteGray(brio::Sprite* sprite);
  // The normal look (texture times vertex colour) at low precision.
  static void makeSpriteGrayReplay(brio::Sprite* sprite);
  static void setSpriteIsGray(brio::Sprite* sprite, bool gray);
  // Grey-and-outline when gray, else outline.
  static void setSpriteIsGrayAndOutline(brio::Sprite* sprite, const brio::Color3B& color, bool gray, float threshold,
                                        float radius);
  // Texture colour times f, alpha kept, then the vertex colour (uniform "lightly").
  static void makeSpriteLightly(brio::Sprite* sprite, float f);
  // The same under the uniform "brightness"; node must be a Sprite (logged otherwise).
  static void makeSpriteBrightness(brio::Node* node, float f);
  // Changes "brightness" of the program state installed by makeSpriteBrightness.
  static void setSpriteBrightness(brio::Node* node, float f);
  // The picture flipped vertically, fading out from the top by depth (texture coordinates), plus lightly.
  static void makeSpriteReflective(brio::Sprite* sprite, float lightly, float depth);

  // --- Screenshots ------------------------------------------------------------------------------------------------
  // Draws node (the running scene when null) at its current transform into a new render texture of the visible
  // size in format (RGBA8888 or RGBA4444) and returns its texture, autoreleased. Null (logged) when none can be made.
  static brio::Texture2D* screenShot(brio::Node* node, brio::PixelFormat format);
  // Draws node (the running scene when null), its origin at (0, 0) and its scale multiplied by scale, into a render
  // texture of the window size times both scales, and saves it as a PNG with alpha under fileName (in the writable
  // folder); the node's position, scale and anchor are put back. With clip (design points) the texture is the clip's
  // size times both scales and the window-to-visible width ratio, and the drawing is moved by -(clip origin x scale).
  // callback (may be empty) gets (true, full path) once written, or (false, path) when the file could not be
  // written or the save could not start. Queued drawing is flushed, so this is done before returning when called
  // outside a frame.
  static void screenShot(const std::string& fileName, const ScreenShotCallback& callback, float scale = 1.f,
                         const std::optional<brio::Rect>& clip = std::nullopt, brio::Node* node = nullptr);

  GameUtils(const GameUtils&) = delete;
  GameUtils& operator=(const GameUtils&) = delete;

 private:
  GameUtils();
  ~GameUtils();
  void _init();

  void scheduleNodeInstall();
  void onWebTimeReply(long long webTime, const WebTimeCallback& callback);
  void setWebClock(long long webTime, std::int64_t steadyNanos);
  void loadSavedCounters();

  // Any thread: the queue keeps its own locks (see EngineThreadQueue).
  EngineThreadQueue threadQueue;
  // Read by posting threads without a lock; set and cleared on the engine thread, which also holds its reference.
  std::atomic<EngineThreadNode*> threadNode{nullptr};
  std::atomic<bool> nodeInstallScheduled{false};

  // --- Web clock and saved counters: engine thread (the clock file keeps its own lock) ---
  int timeZoneHours = 0;
  long long webBeginTime = 0;
  std::int64_t webSyncSteadyTime = 0;  // steady-clock ns at the last synchronisation
  int webTimeRequestsInFlight = 0;
  bool webTimeFailureTold = false;  // the log said the web time is missing; said again only after a success
  WebClockFile webClockFile;
  SavedTimers timers;
  DayCounters dayCounters;

  // --- Input blockers: engine thread ---
  InputBlockers inputBlockers;

  // Replies and hand-overs still on their way hold a weak copy; they do nothing once this object is gone.
  std::shared_ptr<GameUtils*> lifeToken;
};
