/*
 * Gives the game its shared services through one singleton: work handed to the engine thread, a
 * web clock with saved timers and day counters on top, events, and helpers for nodes, textures,
 * sprite effects and screenshots. Posted work waits in threadQueue until the notification node's
 * visit calls _checkOnceEngineThread. The web clock is a pair, the web time of the last sync and
 * the steady-clock reading at that moment, set by a time-service reply, the saved sync or the
 * local time. Timers and day impressions depend on that clock. Late callbacks reach the singleton
 * through a weak lifeToken.
 */
#include "framework/util/GameUtils.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <limits>
#include <thread>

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
#include "framework/util/EngineThreadNode.h"
#include "framework/util/GlobalEventHolder.h"
#include "framework/util/SaturatingMath.h"
#include "framework/util/SpriteEffectShaders.h"

namespace {

constexpr const char* kTag = "GameUtils";
constexpr long long kMillisPerHour = 3600000LL;
constexpr long long kMillisPerDay = 86400000LL;
constexpr long long kNanosPerMilli = 1000000LL;
// The separate touch and keyboard switches report under the first id and the combined switch under
// the second, so the input blockers can tell the two sources apart.
constexpr std::uint8_t kBlockerSourceOwn = 0;
constexpr std::uint8_t kBlockerSourceShared = 1;

// Set once on the engine thread; read from any thread.
std::atomic<GameUtils*> s_instance{nullptr};

// Deletes the singleton at process exit.
struct InstanceOwner {
  ~InstanceOwner() { GameUtils::destroyInstance(); }
};

brio::EventDispatcher* dispatcher() { return brio::Director::getInstance().getEventDispatcher(); }

// The upper bound keeps the later cast to long long from turning negative. A reply outside the
// range is passed on as 0, the value that stands for no web time.
bool isPlausibleWebTime(std::uint64_t millis) {
  return millis >= static_cast<std::uint64_t>(GameUtils::kEarliestWebTimeMillis) &&
         millis <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
}

}  // namespace

// --- Singleton ------------------------------------------------------------------------------------------------

GameUtils* GameUtils::getInstance() {
  GameUtils* instance = s_instance.load();
  if (instance == nullptr) {
    // Built together with the first instance and just once, so its destructor at exit deletes
    // whichever instance is published then, even one made after an earlier destroyInstance.
    static InstanceOwner owner;
    // Published before _init runs, so that anything _init reaches finds the instance instead of making another.
    instance = new GameUtils();
    s_instance.store(instance);
    instance->_init();
  }
  return instance;
}

// The exchange empties the pointer before the delete, so a second call deletes null, which does
// nothing.
void GameUtils::destroyInstance() { delete s_instance.exchange(nullptr); }

// The token shares nothing but this object's address. A late callback keeps a weak pointer to it
// and locks that before touching the object; once the token is reset, the lock fails and the
// callback returns.
GameUtils::GameUtils() : lifeToken(std::make_shared<GameUtils*>(this)) {}

GameUtils::~GameUtils() {
  // Reset first, so that a callback which locks its token from here on finds no object while the
  // rest is taken down.
  lifeToken.reset();
  closeEngineThreadCheck();
}

void GameUtils::_init() {
  webTimeRequestsInFlight = 0;
  threadNode.store(nullptr);
  webBeginTime = 0;
  getTimeZone(true);
  // The saved sync is just the fallback: it is read when the reply brings 0, so a fresh web time
  // is not overwritten by an older one. Capturing this is enough here, because refreshWebTime
  // checks the life token before it hands the reply on.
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
  // This reference belongs to threadNode and is given back in closeEngineThreadCheck. It keeps the
  // pointer valid there even if the director has let go of the node by then.
  node->retain();
  threadNode.store(node);
  brio::Director::getInstance().setNotificationNode(node);
}

void GameUtils::closeEngineThreadCheck() {
  // Taking the pointer out in one step makes a repeated call harmless: it gets null and returns
  // before the release.
  EngineThreadNode* node = threadNode.exchange(nullptr);
  nodeInstallScheduled.store(false);
  if (node == nullptr) return;
  brio::Director& director = brio::Director::getInstance();
  // The director's slot is cleared only while it still holds this node, so a notification node
  // that someone else has set since stays in place.
  if (director.getNotificationNode() == node) director.setNotificationNode(nullptr);
  node->release();
}

void GameUtils::scheduleNodeInstall() {
  // exchange returns the earlier value, so of several threads that find no node at the same time
  // just one posts the install. The flag is lowered when the install runs, so if the node could
  // not be made then, a later call can ask again.
  if (threadNode.load() != nullptr || nodeInstallScheduled.exchange(true)) return;
  std::weak_ptr<GameUtils*> token = lifeToken;
  brio::Director::getInstance().getScheduler()->postToEngineThread([token] {
    const auto alive = token.lock();
    if (!alive) return;
    (*alive)->nodeInstallScheduled.store(false);
    (*alive)->startEngineThreadCheck();
  });
}

void GameUtils::runOnEngineThread(const Task& fn) {
  BRIO_CHECK(fn);
  // The node has to be made on the engine thread, so a caller on another thread can only schedule
  // that. The work is queued regardless and waits there until the installed node is visited for
  // the first time.
  if (threadNode.load() == nullptr) scheduleNodeInstall();
  threadQueue.post(fn);
}

void GameUtils::runOnEngineThreadPerFrame(const Task& fn, const std::string& name) {
  BRIO_CHECK(fn);
  if (threadNode.load() == nullptr) scheduleNodeInstall();
  threadQueue.addPerFrame(fn, name);
}

void GameUtils::stopRunOnEngineThreadPerFrame(const std::string& name) { threadQueue.stopPerFrame(name); }

void GameUtils::stopAllRunOnEngineThreadPerFrame() { threadQueue.stopAllPerFrame(); }

void GameUtils::_checkOnceEngineThread() { threadQueue.drain(); }

// --- Local time -------------------------------------------------------------------------------------------------

long long GameUtils::getLocalTime() { return brio::Clock::systemMillis(); }

int GameUtils::getTimeZone(bool refresh) {
  if (refresh) {
    const std::time_t now = static_cast<std::time_t>(brio::Clock::systemSeconds());
    std::tm local{};
    std::tm utc{};
    // When either conversion fails, the offset of the last successful refresh stays in use.
    if (localtime_r(&now, &local) != nullptr && gmtime_r(&now, &utc) != nullptr) {
      timeZoneHours = timeZoneHoursFrom(local.tm_hour, utc.tm_hour);
    }
  }
  return timeZoneHours;
}

// Takes the difference of two hours of the day and wraps it over midnight into -12 to 12. Local 1
// and UTC 23 give -22, which becomes 2; local 23 and UTC 4 give 19, which becomes -5.
int GameUtils::timeZoneHoursFrom(int localHour, int utcHour) {
  int hours = localHour - utcHour;
  if (hours < -12) hours += 24;
  if (hours > 12) hours -= 24;
  return hours;
}

int GameUtils::dayOf(long long millis) const {
  // Shifting by the zone before dividing makes the day change at local midnight. At offset 2, a
  // time 23 hours into day 0 is 82800000 ms; adding 7200000 gives 90000000, and the division gives
  // day 1. The saturating add keeps an extreme time from overflowing.
  return static_cast<int>(SaturatingMath::add(millis, timeZoneHours * kMillisPerHour) / kMillisPerDay);
}

// Splits from the largest unit down, and a null output leaves its share to the next smaller unit.
// 90061 seconds give 1 day, 1 hour, 1 minute and 1 second; with d null they give 25 hours, 1
// minute and 1 second.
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
  // Takes whole units out of rest and leaves the remainder for the calls below, which therefore
  // have to run from the largest unit to the smallest. 61500 ms give 1 minute, 1 second and 500
  // ms; with s null, msRest gets 1500.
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
  // The time since the sync comes from the steady clock, so changing the device's date does not
  // move the web time. A sync at 1000000 ms followed by 2500000000 ns of steady time gives 1002500
  // ms.
  const long long sinceSync = SaturatingMath::sub(brio::Clock::steadyNanos(), webSyncSteadyTime) / kNanosPerMilli;
  return SaturatingMath::add(webBeginTime, sinceSync);
}

int GameUtils::getLocalDayByWebTime() const { return webBeginTime == 0 ? 0 : dayOf(getWebTime()); }

void GameUtils::refreshWebTime(const WebTimeCallback& callback, float timeoutSeconds) {
  // A request without a callback is only there to set the clock, so one already under way serves
  // for it. A request with a callback is sent in any case, since that callback waits for a reply
  // of its own.
  if (webTimeRequestsInFlight > 0 && !callback) return;
  ++webTimeRequestsInFlight;
  // The reply can arrive after the singleton is gone; the weak token lets it notice that, and then
  // neither the clock nor the callback is touched.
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
  // The count goes down before the event and the callback, so that code reached from them can
  // start a new request without this finished one being counted.
  if (webTimeRequestsInFlight > 0) --webTimeRequestsInFlight;
  if (webTime != 0) {
    // The clock is set before the event goes out, so listeners already read the new time. A failed
    // reply skips this and leaves a running clock as it was.
    setWebClock(webTime, brio::Clock::steadyNanos());
    dispatchCustomEvent(kEventWebTimeRefreshed, nullptr);
    webClockFile.save({webBeginTime, webSyncSteadyTime});
    webTimeFailureTold = false;
  } else if (!webTimeFailureTold) {
    webTimeFailureTold = true;
    brio::logInfo(kTag, "the time service gave no web time");
  } else {
    brio::log(brio::LogLevel::Debug, kTag, "web time request failed");
  }
  if (callback) callback(webTime);
}

void GameUtils::setWebClock(long long webTime, std::int64_t steadyNanos) {
  webBeginTime = webTime;
  webSyncSteadyTime = steadyNanos;
}

void GameUtils::refreshSimpleClockAvailable() {
  // May be called again and again: it sends a request only while there is no web time and no
  // request is under way.
  if (webBeginTime == 0 && webTimeRequestsInFlight == 0) refreshWebTime(WebTimeCallback(), -1.f);
}

void GameUtils::useLocalTimeInsteadOfWebTime() {
  if (webBeginTime != 0) return;
  // Used only when no web time is set, and replaced by the next good reply. It is not written to
  // webClockFile, so a later start cannot read the device's time back as a web sync.
  setWebClock(getLocalTime(), brio::Clock::steadyNanos());
  dispatchCustomEvent(kEventWebTimeRefreshed, nullptr);
}

std::string GameUtils::webClockFilePath() { return WebClockFile::path(); }

bool GameUtils::refreshWebTimeFromSaveData() {
  const std::optional<WebClockFile::Sync> saved = webClockFile.read();
  // Without a readable sync the clock stays as it is and no event goes out.
  if (!saved) return false;
  setWebClock(saved->webTime, saved->steadyNanos);
  dispatchCustomEvent(kEventWebTimeRefreshed, nullptr);
  return true;
}

// --- Saved counters ---------------------------------------------------------------------------------------------

void GameUtils::loadSavedCounters() {
  dayCounters.load();
  reloadSimpleTimers();
  reloadSimpleAntiTimers();
}

// --- Count-down timers ------------------------------------------------------------------------------------------

void GameUtils::startSimpleAntiClockTimerWithMilliSeconds(const std::string& name, long long ms, bool restart) {
  // Without an available clock the start is dropped, not postponed, so the caller has to start the
  // timer again later. The calls below that return a time answer kNoWebTime in that case.
  if (isSimpleClockAvailable()) timers.startCountDown(name, ms, restart, getWebTime());
}

void GameUtils::startSimpleAntiClockTimerWithSeconds(const std::string& name, int seconds, bool restart) {
  // Widened before the multiplication: 2147484 seconds are 2147484000 ms, already more than a
  // 32-bit int holds.
  startSimpleAntiClockTimerWithMilliSeconds(name, static_cast<long long>(seconds) * 1000, restart);
}

long long GameUtils::getSimpleAntiClockTime(const std::string& name) const {
  return isSimpleClockAvailable() ? timers.countDownLeft(name, getWebTime()) : kNoWebTime;
}

long long GameUtils::setSimpleAntiClockTimerLeftDuration(const std::string& name, long long ms) {
  return isSimpleClockAvailable() ? timers.setCountDownLeft(name, ms, getWebTime()) : kNoWebTime;
}

long long GameUtils::cutSimpleAntiClockTimerLeftDuration(const std::string& name, long long ms) {
  return isSimpleClockAvailable() ? timers.cutCountDown(name, ms, getWebTime()) : kNoWebTime;
}

// Removing needs no current time, so unlike the other timer calls it also works while the clock is
// not available.
void GameUtils::removeSimpleAntiClockTimer(const std::string& name) { timers.removeCountDown(name); }

void GameUtils::reloadSimpleAntiTimers() { timers.reloadCountDowns(); }

// --- Count-up timers --------------------------------------------------------------------------------------------

void GameUtils::startSimpleClockTimer(const std::string& name, bool restart) {
  if (isSimpleClockAvailable()) timers.startCountUp(name, restart, getWebTime());
}

long long GameUtils::getSimpleClockTime(const std::string& name) const {
  return isSimpleClockAvailable() ? timers.countUpTime(name, getWebTime()) : kNoWebTime;
}

long long GameUtils::setSimpleClockTimer(const std::string& name, long long ms) {
  return isSimpleClockAvailable() ? timers.setCountUp(name, ms, getWebTime()) : kNoWebTime;
}

long long GameUtils::gainSimpleClockTimer(const std::string& name, long long ms) {
  return isSimpleClockAvailable() ? timers.gainCountUp(name, ms, getWebTime()) : kNoWebTime;
}

void GameUtils::removeSimpleClockTimer(const std::string& name) { timers.removeCountUp(name); }

void GameUtils::reloadSimpleTimers() { timers.reloadCountUps(); }

// --- Day impressions --------------------------------------------------------------------------------------------

bool GameUtils::logWebDayImpression(const std::string& name) {
  // The availability check comes first, so nothing is written under a day number that is not known
  // yet.
  return isWebDayImpressionAvailable() && dayCounters.logImpression(name, getLocalDayByWebTime());
}

int GameUtils::getWebDayImpressionsCount(const std::string& name) const { return dayCounters.impressionDays(name); }

int GameUtils::getTodayNextWebDayImpressionIndex(const std::string& name) const {
  return isWebDayImpressionAvailable() ? dayCounters.nextImpressionIndex(name, getLocalDayByWebTime()) : 0;
}

int GameUtils::getWebDaysSinceFirstImpression(const std::string& name) const {
  return isWebDayImpressionAvailable() ? dayCounters.daysSinceFirstImpression(name, getLocalDayByWebTime()) : 0;
}

int GameUtils::getOneDaySubImpressionCount(const std::string& name) {
  // Both days are passed because the choice depends on the stored day, which DayCounters holds.
  // This is why sub-impressions can be counted before the first web time, unlike the day
  // impressions above.
  return dayCounters.subImpressions(name, getLocalDayByWebTime(), getLocalDay());
}

void GameUtils::gainOneDaySubImpressionCount(const std::string& name, int n) {
  dayCounters.gainSubImpressions(name, n, getLocalDayByWebTime(), getLocalDay());
}

// --- Input blockers ---------------------------------------------------------------------------------------------

void GameUtils::setGlobalTouchEnabled(bool enabled) { inputBlockers.setTouch(kBlockerSourceOwn, enabled); }

void GameUtils::setGlobalKeyboardEnabled(bool enabled) { inputBlockers.setKeyboard(kBlockerSourceOwn, enabled); }

void GameUtils::setGlobalTouchAndKeyEnabled(bool enabled) {
  inputBlockers.setTouch(kBlockerSourceShared, enabled);
  inputBlockers.setKeyboard(kBlockerSourceShared, enabled);
}

brio::EventListenerTouchOneByOne* GameUtils::getGlobalTouchEventListener() { return inputBlockers.touchListener(); }

brio::EventListenerKeyboard* GameUtils::getGlobalKeyboardEventListener() { return inputBlockers.keyboardListener(); }

// --- Framework events -------------------------------------------------------------------------------------------

void GameUtils::dispatchGlobalEvent(int type, const std::string& name, void* data) {
  // The enum value is 0 here, as listeners made by makeGlobalListener do not receive it; they get
  // the type, the name and the data.
  dispatcher()->dispatchCustomEvent(kEventGlobal, __GlobalEventHolder::create(name, type, data, 0));
}

void GameUtils::dispatchEnumEvent(int type, int enumValue, const std::string& name, void* data) {
  dispatcher()->dispatchCustomEvent(kEventEnum, __GlobalEventHolder::create(name, type, data, enumValue));
}

namespace {

// The listener keeps its own copy of fn, so the caller's function object may go away. An event of
// this name sent without a holder, as dispatchCustomEvent can do, is ignored.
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

// No node is tied to this listener, so the caller should keep the returned pointer to remove it
// when it is no longer wanted.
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
  // Created without a handler, because the handler has to capture the listener's own pointer,
  // which exists only after this line.
  auto* listener = brio::EventListenerCustom::create(eventName, nullptr);
  // The handler removes its own listener, never whatever the node's user data holds by then: a second one-shot
  // listener on the same node replaces the user data but keeps the first one's binding intact.
  listener->onEvent = [node, listener, fn](brio::EventCustom* event) {
    // fn may remove the node from its parent and so drop the last other reference; this one keeps
    // the node valid for the user-data check below.
    node->retain();
    if (fn) fn(event);
    // fn may already have removed the listener itself, so it is taken out only if the dispatcher
    // still has it.
    if (dispatcher()->hasEventListener(listener)) dispatcher()->removeEventListener(listener);
    if (node->getUserData() == listener) node->setUserData(nullptr);
    node->release();
  };
  // The node's user data is taken over here, so a node used with this call must not keep data of
  // its own there.
  node->setUserData(listener);
  dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
  return listener;
}

void GameUtils::dispatchCustomEvent(const std::string& eventName, void* data) {
  dispatcher()->dispatchCustomEvent(eventName, data);
}

// --- Delayed calls ----------------------------------------------------------------------------------------------

brio::Action* GameUtils::delayCall(brio::Node* node, float delay, const Task& fn) {
  // Gives null, and runs nothing, for a null node or an empty function. Otherwise the action
  // belongs to node, and the returned pointer lets the caller stop the call before the delay is
  // over.
  if (node == nullptr || !fn) return nullptr;
  brio::Sequence* sequence = brio::Sequence::create(brio::DelayTime::create(delay), brio::CallFunc::create(fn));
  return sequence == nullptr ? nullptr : node->runAction(sequence);
}

void GameUtils::_delayCallOnNowScene(float delay, const Task& fn) {
  // Tied to the scene that runs now, not to the one running when the delay ends. Without a running
  // scene the call is dropped.
  if (brio::Scene* scene = brio::Director::getInstance().getRunningScene()) delayCall(scene, delay, fn);
}

void GameUtils::_delayCallOnNotify(float delay, const Task& fn) {
  // For calls that should not depend on a scene. They need the notification node to be in place:
  // before it is installed the call is dropped, not queued.
  if (brio::Node* node = brio::Director::getInstance().getNotificationNode()) delayCall(node, delay, fn);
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

// A node counts as part of its own subtree, because the walk up the parents starts at the node
// itself.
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
    // Returning false leaves out the named node and also everything below it. If the start node
    // has that name, nothing changes.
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

// Looks at the visible flags up to the topmost parent, since one hidden ancestor hides the node.
// Being in the running scene is not asked for: a detached tree with its flags set also gives true.
bool GameUtils::isVisibleRecursively(const brio::Node* node) {
  if (node == nullptr) return false;
  for (const brio::Node* at = node; at != nullptr; at = at->getParent()) {
    if (!at->isVisible()) return false;
  }
  return true;
}

brio::Node* GameUtils::findNodeByName(const std::string& name, brio::Node* root) {
  // A null root means the running scene. The root's own name is compared before its descendants
  // are searched, so the root can be the result.
  if (root == nullptr) root = brio::Director::getInstance().getRunningScene();
  if (root == nullptr) return nullptr;
  if (root->getName() == name) return root;
  return root->findChildByNameRecursive(name);
}

void GameUtils::changeNodeParent(brio::Node* node, brio::Node* newParent, bool keepWorldPosition, bool cleanup) {
  if (node == nullptr || newParent == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "changeNodeParent: null %s", node == nullptr ? "node" : "new parent");
    return;
  }
  // Refused because it would make the node its own ancestor, and walks up or down the tree would
  // no longer end. Passing the node itself as the new parent is caught here too.
  if (isInSubtreeOf(newParent, node)) {
    brio::log(brio::LogLevel::Error, kTag, "changeNodeParent: the new parent is inside the node's own subtree");
    return;
  }
  // The old parent may hold the last reference; without this one, the removal could delete the
  // node before it is added to the new parent.
  const brio::RefPtr<brio::Node> keepAlive(node);
  if (node->getParent() != nullptr) {
    // Has to happen before the removal, because the conversion goes through the old parent. Only
    // the position is carried over; scale and rotation then follow the new parent. A node without
    // a parent skips this and keeps its position as it stands.
    if (keepWorldPosition) node->setPosition(convertNodePosToOtherNodePosSystem(node, newParent));
    node->removeFromParentAndCleanup(cleanup);
  }
  newParent->addChild(node);
}

brio::Vec2 GameUtils::convertNodePosToOtherNodePosSystem(const brio::Node* node, const brio::Node* other) {
  if (node == nullptr) return brio::Vec2();
  const brio::Node* parent = node->getParent();
  // A position is given in the parent's space, so it is the parent that converts it to world
  // space. Without a parent it is taken as a world position, and with a null other the world
  // position itself is the result.
  const brio::Vec2 world = parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
  return other != nullptr ? other->convertToNodeSpace(world) : world;
}

brio::Rect GameUtils::getWorldBoundingBox(const brio::Node* node, bool rawSize) {
  if (node == nullptr) return brio::Rect();
  const brio::Size& size = node->getContentSize();
  return convertToWorldBoundingBox(node, brio::Rect(0.f, 0.f, size.width, size.height), rawSize);
}

// Converts two opposite corners and measures between them, which fits nodes that are not rotated.
// A 10 by 20 rectangle at the origin of a node placed at (100, 50) with scale 2 gives origin (100,
// 50) and size 20 by 40; with rawSize the size stays 10 by 20.
brio::Rect GameUtils::convertToWorldBoundingBox(const brio::Node* node, const brio::Rect& rect, bool rawSize) {
  if (node == nullptr) return rect;
  const brio::Vec2 origin = node->convertToWorldSpace(rect.origin);
  if (rawSize) return brio::Rect(origin, rect.size);
  const brio::Vec2 corner = node->convertToWorldSpace(brio::Vec2(rect.getMaxX(), rect.getMaxY()));
  return brio::Rect(origin, brio::Size(corner.x - origin.x, corner.y - origin.y));
}

// The points may be opposite corners in either order: (5, 1) and (2, 7) give origin (2, 1), width
// 3 and height 6.
brio::Rect GameUtils::makeRectWithTwoPoints(const brio::Vec2& a, const brio::Vec2& b) {
  const float minX = std::min(a.x, b.x);
  const float minY = std::min(a.y, b.y);
  return brio::Rect(minX, minY, std::max(a.x, b.x) - minX, std::max(a.y, b.y) - minY);
}

// Rectangles that do not meet give a negative width or height: x ranges 0 to 10 and 15 to 20 give
// x 15 and width -5. Callers have to check the size before using the result as an area.
brio::Rect GameUtils::getIntersectionByTwoRects(const brio::Rect& r1, const brio::Rect& r2) {
  const float x = std::max(r1.getMinX(), r2.getMinX());
  const float y = std::max(r1.getMinY(), r2.getMinY());
  return brio::Rect(x, y, std::min(r1.getMaxX(), r2.getMaxX()) - x, std::min(r1.getMaxY(), r2.getMaxY()) - y);
}

// --- Node motion ------------------------------------------------------------------------------------------------

namespace {

// 2 x count scale steps: peakScale, then pulses around baseScale shrinking linearly to end at it.
std::vector<brio::FiniteTimeAction*> shakeSteps(float baseScale, float peakScale, int count, float stepDuration) {
  float amplitude = peakScale - baseScale;
  const float step = amplitude / static_cast<float>(count);
  std::vector<brio::FiniteTimeAction*> steps;
  steps.reserve(2 * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    steps.push_back(brio::ScaleTo::create(stepDuration, baseScale + amplitude));
    amplitude -= step;
    steps.push_back(brio::ScaleTo::create(stepDuration, baseScale - amplitude));
  }
  return steps;
}

}  // namespace

void GameUtils::shakeNode(brio::Node* node, int tag, float baseScale, float peakScale, int count, float stepDuration,
                          bool stopPrevious) {
  // A count of 0 would divide the amplitude by zero in shakeSteps, so it is turned away here.
  if (node == nullptr || count < 1) {
    brio::log(brio::LogLevel::Error, kTag, "shakeNode: %s", node == nullptr ? "null node" : "count below 1");
    return;
  }
  const std::vector<brio::FiniteTimeAction*> steps = shakeSteps(baseScale, peakScale, count, stepDuration);
  // The steps scale to absolute values and not relative to the current scale, so a shake started
  // after one was cut off midway still ends at baseScale.
  if (stopPrevious) node->stopActionByTag(tag);
  brio::Sequence* sequence = brio::Sequence::create(steps);
  if (sequence == nullptr) return;
  sequence->setTag(tag);
  node->runAction(sequence);
}

namespace {

// Degrees clockwise that turn a node drawn facing +x towards the motion d, plus offset; fmod keeps the sign.
float autoRotationAngle(const brio::Vec2& d, float angleOffset) {
  // With x passed first, atan2 measures clockwise from straight up, and the 90 moves the zero to
  // the right. With no offset, motion to the right gives 0, upwards -90 and to the left -180.
  return std::fmod(std::atan2(d.x, d.y) * 180.f / 3.14159f - 90.f + angleOffset, 360.f);
}

// The evaluation one frame after p0 was read: turns towards the motion since then, when there was any.
void evaluateAutoRotation(brio::Node* node, const brio::Vec2& p0, float angleOffset, float turnSpeed) {
  const brio::Vec2 d(node->getPositionX() - p0.x, node->getPositionY() - p0.y);
  // A node that has hardly moved has no usable direction, so it keeps the rotation it has.
  if (std::fabs(d.x) < 0.001f && std::fabs(d.y) < 0.001f) return;
  const float angle = autoRotationAngle(d, angleOffset);
  float duration = 0.f;
  if (turnSpeed != 0.f) {
    // turnSpeed is in degrees per second: from rotation 0 to angle -90 at speed 180 the turn takes
    // 0.5 seconds. A node already at the angle, or a full circle away from it, gets the rotation
    // set directly without an action.
    duration = std::fmod(std::fabs(angle - node->getRotation()), 360.f) / turnSpeed;
    if (duration == 0.f) {
      node->setRotation(angle);
      return;
    }
  }
  brio::Action* turn = brio::RotateTo::create(duration, angle);  // null (logged) for a negative speed
  if (turn == nullptr) return;
  // The tag is how the sampling in startAutoRotation sees that a turn is still under way.
  turn->setTag(GameUtils::kAutoRotationActionTag);
  node->runAction(turn);
}

}  // namespace

void GameUtils::startAutoRotation(brio::Node* node, float angleOffset, float turnSpeed) {
  if (node == nullptr || node->isScheduled(kAutoRotationKey)) return;
  node->schedule(
      [node, angleOffset, turnSpeed](float) {
        // Works in two beats: one call notes the position, and a one-shot call on a later frame
        // compares it with the new one. No new sample is taken while that call is pending or a
        // turn is running, so turns do not pile up.
        if (node->isScheduled(kAutoRotationEffectKey) || node->getActionByTag(kAutoRotationActionTag) != nullptr) {
          return;
        }
        const brio::Vec2 p0 = node->getPosition();
        node->scheduleOnce(
            [node, p0, angleOffset, turnSpeed](float) { evaluateAutoRotation(node, p0, angleOffset, turnSpeed); }, 0.f,
            kAutoRotationEffectKey);
      },
      0.f, kAutoRotationKey);
}

void GameUtils::stopAutoRotation(brio::Node* node) {
  // Ends the sampling only; an evaluation already scheduled and a turn under way still run to
  // their end.
  if (node != nullptr && node->isScheduled(kAutoRotationKey)) node->unschedule(kAutoRotationKey);
}

void GameUtils::sleepFor(int microseconds) {
  // Blocks the calling thread, so on the engine thread it holds up the frame. Zero and negative
  // times return at once.
  if (microseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

// --- Texture and sprite-sheet caches ----------------------------------------------------------------------------

void GameUtils::addImageToTextureCache(const std::string& plist, const std::string& image) {
  brio::Texture2D* texture = brio::TextureCache::getInstance().addImage(image);
  // The frames refer to the texture, so it is loaded first; when the image does not load, no
  // frames are added.
  if (texture != nullptr) brio::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist, texture);
}

void GameUtils::removeImageFromeTextureCache(const std::string& plist, const std::string& image) {
  brio::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(plist);
  brio::TextureCache::getInstance().removeTextureForKey(image);
}

void GameUtils::addPVRToTextureCache(const std::string& name) {
  // name is the path without an extension; the sheet and its image have to lie side by side under
  // that same name.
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
  // The matching keys are gathered first, so that removing textures does not disturb the search.
  // An empty part is found in every key and would remove all textures.
  std::vector<std::string> matching;
  for (const std::string& key : cache.getAllKeys()) {
    if (key.find(part) != std::string::npos) matching.push_back(key);
  }
  for (const std::string& key : matching) cache.removeTextureForKey(key);
}

void GameUtils::insertSearchPathToTop(const std::string& path) {
  brio::FileUtils& files = brio::FileUtils::getInstance();
  // setSearchPaths replaces the whole list, so the present one is read and written back with path
  // in front, where its files win over files of the same name further down.
  std::vector<std::string> paths = files.getOriginalSearchPaths();
  paths.insert(paths.begin(), path);
  files.setSearchPaths(paths);
}

// --- Sprite effects ---------------------------------------------------------------------------------------------

namespace {

constexpr const char* kUniformLightly = "lightly";
constexpr const char* kUniformBrightness = "brightness";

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

// A sprite holds one program state, so a new effect takes the place of the one before. Making a
// sprite gray and then outlining it would lose the gray; the grey flag picks a shader that does
// both.
void installOutline(brio::Sprite* sprite, const brio::Color3B& color, float threshold, float radius, bool grey) {
  brio::GLProgramState* state = newEffectState(sprite, SpriteEffectShaders::outline(grey), "outline");
  if (state == nullptr) return;
  // Colour bytes are scaled from 0..255 to the shader's 0..1, so 51 becomes 0.2.
  state->setUniformVec3("u_outlineColor", brio::Vec3(color.r / 255.f, color.g / 255.f, color.b / 255.f));
  state->setUniformFloat("u_threshold", threshold);
  state->setUniformFloat("u_radius", radius);
  sprite->setGLProgramState(state);
}

void installScaledColor(brio::Sprite* sprite, const char* uniformName, float f) {
  // The one name does three jobs: it goes into the shader source, labels the log message and
  // addresses the uniform set below, so the three cannot drift apart.
  brio::GLProgramState* state = newEffectState(sprite, SpriteEffectShaders::scaledColor(uniformName), uniformName);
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
  // Checked before the shader is built, as the resolution below would be read from that missing
  // texture. A null sprite is let through here because newEffectState logs it.
  if (sprite != nullptr && !resolution && sprite->getTexture() == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "blur: the sprite has no texture to take the resolution from");
    return;
  }
  brio::GLProgramState* state = newEffectState(sprite, SpriteEffectShaders::blur(), "blur");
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

void GameUtils::makeSpriteGray(brio::Sprite* sprite) { installPlain(sprite, SpriteEffectShaders::gray(), "gray"); }

void GameUtils::makeSpriteGrayReplay(brio::Sprite* sprite) {
  // Gray is ended by installing another program, not by bringing back the state the sprite had
  // before; an effect that was on it earlier has to be applied again.
  installPlain(sprite, SpriteEffectShaders::normalLowp(), "gray replay");
}

void GameUtils::setSpriteIsGray(brio::Sprite* sprite, bool gray) {
  if (gray) {
    makeSpriteGray(sprite);
  } else {
    makeSpriteGrayReplay(sprite);
  }
}

void GameUtils::setSpriteIsGrayAndOutline(brio::Sprite* sprite, const brio::Color3B& color, bool gray, float threshold,
                                          float radius) {
  installOutline(sprite, color, threshold, radius, gray);
}

void GameUtils::makeSpriteLightly(brio::Sprite* sprite, float f) { installScaledColor(sprite, kUniformLightly, f); }

void GameUtils::makeSpriteBrightness(brio::Node* node, float f) {
  if (brio::Sprite* sprite = asSprite(node, kUniformBrightness)) installScaledColor(sprite, kUniformBrightness, f);
}

void GameUtils::setSpriteBrightness(brio::Node* node, float f) {
  brio::Sprite* sprite = asSprite(node, kUniformBrightness);
  if (sprite == nullptr) return;
  // Changes the value in the state the sprite already has, without building a shader, which suits
  // changing it often. makeSpriteBrightness has to come first, as it installs the state with this
  // uniform.
  brio::GLProgramState* state = sprite->getGLProgramState();
  if (state == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "setSpriteBrightness: the sprite has no brightness effect");
    return;
  }
  state->setUniformFloat(kUniformBrightness, f);
}

void GameUtils::makeSpriteReflective(brio::Sprite* sprite, float lightly, float depth) {
  brio::GLProgramState* state = newEffectState(sprite, SpriteEffectShaders::reflective(), "reflective");
  if (state == nullptr) return;
  state->setUniformFloat(kUniformLightly, lightly);
  state->setUniformFloat("depth", depth);
  sprite->setGLProgramState(state);
}

// --- Screenshots ------------------------------------------------------------------------------------------------

namespace {

// Draws whatever the renderer has queued now, so that a capture queued during a frame happens at once.
void flushQueuedDrawing() {
  auto* renderer = dynamic_cast<brio::GLRenderer*>(brio::Director::getInstance().getRenderer());
  if (renderer != nullptr && renderer->isInFrame()) renderer->flush();
}

// Rounds to the nearest whole pixel, so a product that comes out as 639.9999 still gives 640 and
// not 639.
int pixelsOf(float points) { return static_cast<int>(std::lround(points)); }

// Draws target into texture with its origin at offset and the given scale, then puts its geometry back.
void drawInto(brio::RenderTexture* texture, brio::Node* target, const brio::Vec2& offset, float scale) {
  // The two scales are kept apart because setScale below overwrites both, and the node may be
  // stretched differently in x and y. The anchor is set to the corner so that offset places the
  // lower left of the target. All of it is put back after the drawing.
  const brio::Vec2 anchor = target->getAnchorPoint();
  const brio::Vec2 position = target->getPosition();
  const float scaleX = target->getScaleX();
  const float scaleY = target->getScaleY();
  target->setPosition(offset);
  target->setScale(scale);
  target->setAnchorPoint(brio::Vec2(0.f, 0.f));
  texture->begin();
  // The identity matrix takes the place of the parent's transform, so where the target sits in its
  // scene does not affect the picture. The dirty flag tells the visit that this transform is not
  // the one of the normal frame.
  target->visit(brio::Director::getInstance().getRenderer(), brio::Mat4(), brio::kVisitTransformDirty);
  texture->end();
  target->setPosition(position);
  target->setScale(scaleX, scaleY);
  target->setAnchorPoint(anchor);
}

// Draws node at its current transform into target.
void drawWhereItIs(brio::RenderTexture* target, brio::Node* node) {
  const brio::Node* parent = node->getParent();
  target->begin();
  node->visit(brio::Director::getInstance().getRenderer(),
              parent != nullptr ? parent->getNodeToWorldTransform() : brio::Mat4(), brio::kVisitTransformDirty);
  target->end();
}

// A render texture with target drawn as the saved screenshot has it (see screenShot), or null.
brio::RenderTexture* pictureOf(brio::Node* target, float scale, const std::optional<brio::Rect>& clip) {
  brio::Director& director = brio::Director::getInstance();
  const brio::Size win = director.getWinSize();
  const float visibleWidth = director.getVisibleSize().width;
  // Written as a negated comparison so that NaN is refused as well as zero; the width is a divisor
  // below.
  if (!(visibleWidth > 0.f)) return nullptr;
  const float s = target->getScale();
  brio::Size size(scale * win.width * s, scale * win.height * s);
  brio::Vec2 offset;
  if (clip) {
    const float ratio = win.width / visibleWidth;
    size = brio::Size(clip->size.width * scale * s * ratio, clip->size.height * scale * s * ratio);
    // The negative offset moves the clip's corner to the texture's origin. With scale 0.5, target
    // scale 1 and equal window and visible widths, a 200 by 100 clip at (40, 20) gives a 100 by 50
    // texture and offset (-20, -10).
    offset = brio::Vec2(-clip->origin.x * scale, -clip->origin.y * scale);
  }
  brio::RenderTexture* texture = brio::RenderTexture::create(pixelsOf(size.width), pixelsOf(size.height));
  if (texture != nullptr) drawInto(texture, target, offset, scale * s);
  return texture;
}

// Saves texture as a PNG; it is held until the save has finished, then the pool releases it.
void saveHeldUntilWritten(brio::RenderTexture* texture, const std::string& fileName,
                          const GameUtils::ScreenShotCallback& callback) {
  texture->retain();
  const bool started = texture->saveToFile(fileName, true, [texture, callback](bool ok, const std::string& path) {
    if (callback) callback(ok, path);
    // autorelease and not release, so the texture is still there while its own save is calling
    // back and goes with the next emptying of the pool.
    texture->autorelease();
  });
  // When the save does not start, the failure is reported and the extra reference given back here
  // instead of in the handler.
  if (!started) {
    if (callback) callback(false, fileName);
    texture->autorelease();
  }
}

}  // namespace

brio::Texture2D* GameUtils::screenShot(brio::Node* node, brio::PixelFormat format) {
  brio::Director& director = brio::Director::getInstance();
  if (node == nullptr) node = director.getRunningScene();
  if (node == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "screenShot: nothing to draw");
    return nullptr;
  }
  const brio::Size visible = director.getVisibleSize();
  brio::RenderTexture* target = brio::RenderTexture::create(pixelsOf(visible.width), pixelsOf(visible.height), format);
  if (target == nullptr) return nullptr;
  drawWhereItIs(target, node);
  // Without this, drawing queued during a frame would still be waiting, and the caller would get a
  // texture that does not hold the picture yet.
  flushQueuedDrawing();
  brio::Texture2D* texture = target->getTexture();
  if (texture == nullptr) return nullptr;
  // The render texture owns this texture and may go first. The extra reference keeps the result
  // alive until the pool is emptied, so a caller who wants it longer has to retain it.
  texture->retain();
  texture->autorelease();
  return texture;
}

void GameUtils::screenShot(const std::string& fileName, const ScreenShotCallback& callback, float scale,
                           const std::optional<brio::Rect>& clip, brio::Node* node) {
  brio::Node* target = node != nullptr ? node : brio::Director::getInstance().getRunningScene();
  // A missing target and a picture that cannot be made both end as a null texture, so one branch
  // logs the failure and tells the callback, before this function returns.
  brio::RenderTexture* texture = target != nullptr ? pictureOf(target, scale, clip) : nullptr;
  if (texture == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "screenShot: no picture of the size asked for could be made");
    if (callback) callback(false, fileName);
    return;
  }
  saveHeldUntilWritten(texture, fileName, callback);
  // Comes after the save has been requested, so that drawing and capture leave together in this
  // flush; in the other order the capture would wait for a later one.
  flushQueuedDrawing();
}
