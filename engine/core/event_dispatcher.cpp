/*
 * Keeps one listener list per listener id and runs an event through the list its type or name
 * selects. Registration and removal change the lists directly when idle, but are queued while a
 * dispatch runs and applied when the outermost one ends, so handlers may add, remove and dispatch
 * freely without disturbing a running loop. Sorting is lazy: changes only set a flag or bump a
 * version, and the next dispatch sorts. Scene-graph order comes from numbering the nodes in draw
 * order, and touches add a claim step that ties later phases to the listeners that accepted the
 * start.
 */
#include "engine/core/event_dispatcher.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/key_code.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/touch.h"

namespace brio {
namespace {

// Bumped by every change of the node tree or of a z-order; scene-graph lists re-sort when it moved on.
unsigned& sceneGraphVersion() {
  // Starts at 1 while the stored versions start at 0, so the first comparison finds a difference
  // and triggers the first walk and sort.
  static unsigned version = 1;
  return version;
}

// The result is a reference: to a static string for the built-in types, or to the event's own name
// for a custom event, which is then valid only as long as the event.
const std::string& listenerIdOf(const Event* event) {
  static const std::string touch = EventListenerTouchOneByOne::kListenerId;
  static const std::string keyboard = EventListenerKeyboard::kListenerId;
  static const std::string mouse = EventListenerMouse::kListenerId;
  switch (event->getType()) {
    case Event::Type::Touch: return touch;
    case Event::Type::Keyboard: return keyboard;
    case Event::Type::Mouse: return mouse;
    case Event::Type::Custom: break;
  }
  return static_cast<const EventCustom*>(event)->getEventName();
}

// Keeps the order of the remaining entries, so a sorted list stays sorted. It does not release;
// the caller handles the reference.
void eraseFrom(std::vector<EventListener*>& listeners, const EventListener* listener) {
  listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

}  // namespace

// The listeners of one listener id. Vectors change shape only while no dispatch runs.
struct EventDispatcher::ListenerList {
  std::vector<EventListener*> fixed;       // by priority, then registration
  std::vector<EventListener*> sceneGraph;  // front to back
  bool fixedDirty = false;
  bool sceneGraphDirty = false;
  unsigned sortedVersion = 0;
  // Depth rather than a flag, because a handler can dispatch to the same list again.
  int iterating = 0;
};

// Defined here because m_lists owns ListenerList objects, whose type is complete only in this
// source file.
EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
  for (auto& entry : m_lists) {
    for (EventListener* l : entry.second->fixed) l->release();
    for (EventListener* l : entry.second->sceneGraph) l->release();
  }
  for (EventListener* l : m_pendingAdds) l->release();
  for (EventListener* l : m_pendingFree) l->release();
}

void EventDispatcher::markSceneGraphDirty() { ++sceneGraphVersion(); }

// ---- registration ----

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (listener == nullptr || node == nullptr) {
    log(LogLevel::Error, "EventDispatcher", "scene-graph listener without a listener or node");
    return;
  }
  // Must come before the fields are written: changing m_node on a registered listener would strand
  // its entry in m_byNode under the old node, where detach() would not look.
  if (listener->m_registered) {
    log(LogLevel::Error, "EventDispatcher", "the listener is already registered");
    return;
  }
  listener->m_node = node;
  listener->m_fixedPriority = 0;
  addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
  // Zero is what scene-graph listeners carry in m_fixedPriority, and it belongs to neither the
  // negative nor the positive group.
  if (listener == nullptr || priority == 0) {
    log(LogLevel::Error, "EventDispatcher", "fixed-priority listener without a listener or with priority 0");
    return;
  }
  if (listener->m_registered) {
    log(LogLevel::Error, "EventDispatcher", "the listener is already registered");
    return;
  }
  listener->m_node = nullptr;
  listener->m_fixedPriority = priority;
  addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
  EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
  // Priority 1 runs after the scene-graph listeners; several added this way under one name keep
  // their registration order.
  addEventListenerWithFixedPriority(listener, 1);
  return listener;
}

void EventDispatcher::addListener(EventListener* listener) {
  if (!listener->checkAvailable()) {
    log(LogLevel::Error, "EventDispatcher", "the listener \"%s\" has no handler", listener->m_listenerId.c_str());
    // A rejected listener is not retained and must not keep pointing at the node.
    listener->m_node = nullptr;
    return;
  }
  listener->retain();
  listener->m_registered = true;
  listener->m_paused = false;
  // Filled at once even during a dispatch, so that pausing or removing by node also reaches
  // listeners still waiting in m_pendingAdds.
  if (listener->m_node != nullptr) m_byNode[listener->m_node].push_back(listener);
  // Counts dispatches of every kind, not just this listener's. Appending now could reallocate a
  // vector that forEachInOrder() is walking.
  if (m_dispatching > 0) {
    m_pendingAdds.push_back(listener);
  } else {
    addNow(listener);
  }
}

// Appends and marks the list dirty instead of inserting in place, so adding many listeners costs
// one sort at the next dispatch.
void EventDispatcher::addNow(EventListener* listener) {
  ListenerList& list = listFor(listener->m_listenerId);
  if (listener->m_node != nullptr) {
    list.sceneGraph.push_back(listener);
    list.sceneGraphDirty = true;
  } else {
    list.fixed.push_back(listener);
    list.fixedDirty = true;
  }
}

EventDispatcher::ListenerList& EventDispatcher::listFor(const std::string& listenerId) {
  auto& slot = m_lists[listenerId];
  if (!slot) slot = std::make_unique<ListenerList>();
  return *slot;
}

bool EventDispatcher::hasEventListener(const EventListener* listener) const {
  return listener != nullptr && listener->m_registered;
}

// ---- removal ----

void EventDispatcher::detach(EventListener* listener) {
  if (listener == nullptr || !listener->m_registered) return;
  // Cleared first, so isActive() refuses the listener at once even if a running loop still holds
  // it in its list.
  listener->m_registered = false;
  if (listener->m_node != nullptr) {
    const auto it = m_byNode.find(listener->m_node);
    if (it != m_byNode.end()) {
      eraseFrom(it->second, listener);
      if (it->second.empty()) m_byNode.erase(it);
    }
  }
  // A listener still queued has not entered a list through this registration, so dropping the
  // queue entry and its reference completes the removal.
  const auto pending = std::find(m_pendingAdds.begin(), m_pendingAdds.end(), listener);
  if (pending != m_pendingAdds.end()) {
    m_pendingAdds.erase(pending);
    listener->release();
    return;
  }
  if (m_dispatching > 0) {
    // Stays in its list, inactive, until the outermost dispatch ends.
    m_pendingFree.push_back(listener);
    return;
  }
  const auto list = m_lists.find(listener->m_listenerId);
  if (list != m_lists.end()) {
    eraseFrom(list->second->fixed, listener);
    eraseFrom(list->second->sceneGraph, listener);
  }
  // Comes last because it may destroy the listener, whose id is read above.
  listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) { detach(listener); }

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (node == nullptr) return;
  const auto it = m_byNode.find(node);
  if (it != m_byNode.end()) {
    // Copied because detach() erases from this vector and drops the whole map entry once it is
    // empty.
    const std::vector<EventListener*> listeners = it->second;
    for (EventListener* listener : listeners) detach(listener);
  }
  if (!recursive) return;
  for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
  // Collected first, since detach() shrinks the vectors being read when no dispatch is running.
  std::vector<EventListener*> doomed;
  const auto it = m_lists.find(eventName);
  if (it != m_lists.end()) {
    doomed = it->second->fixed;
    doomed.insert(doomed.end(), it->second->sceneGraph.begin(), it->second->sceneGraph.end());
  }
  for (EventListener* l : m_pendingAdds) {
    if (l->getEventType() == Event::Type::Custom && l->m_listenerId == eventName) doomed.push_back(l);
  }
  for (EventListener* l : doomed) {
    // The list is found by name alone, so the type check spares a built-in listener whose id
    // happens to equal eventName.
    if (l->getEventType() == Event::Type::Custom) detach(l);
  }
}

void EventDispatcher::removeAllEventListeners() {
  // A snapshot of the queue and all lists. During a dispatch it can include listeners already
  // detached but still in a list; detach() ignores those.
  std::vector<EventListener*> doomed = m_pendingAdds;
  for (const auto& entry : m_lists) {
    doomed.insert(doomed.end(), entry.second->fixed.begin(), entry.second->fixed.end());
    doomed.insert(doomed.end(), entry.second->sceneGraph.begin(), entry.second->sceneGraph.end());
  }
  for (EventListener* l : doomed) detach(l);
}

// ---- pausing ----

void EventDispatcher::setPausedForTarget(Node* node, bool recursive, bool paused) {
  if (node == nullptr) return;
  const auto it = m_byNode.find(node);
  if (it != m_byNode.end()) {
    // Affects the listeners registered now, queued ones included. One added to the node later
    // starts unpaused, because addListener() clears the flag.
    for (EventListener* listener : it->second) listener->setPaused(paused);
  }
  if (!recursive) return;
  for (Node* child : node->getChildren()) setPausedForTarget(child, true, paused);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
  setPausedForTarget(node, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
  setPausedForTarget(node, recursive, false);
}

// ---- ordering ----

void EventDispatcher::walkSceneGraph() {
  // The numbering is shared by all lists, so after a tree change the first list to sort pays for
  // the walk and the others reuse it.
  if (m_walkedVersion == sceneGraphVersion()) return;
  m_walkedVersion = sceneGraphVersion();
  unsigned order = 0;
  const auto number = [&order](Node* node) { node->m_eventOrder = ++order; };
  Director& director = Director::getInstance();
  if (Scene* scene = director.getRunningScene()) scene->walkInDrawOrder(number);
  // Continues the same count after the scene, matching the order in which the two are drawn. If
  // the scene used 1 to 5, the notification node starts at 6 and so ranks in front at equal global
  // z.
  if (Node* notification = director.getNotificationNode()) notification->walkInDrawOrder(number);
}

void EventDispatcher::sortSceneGraph(ListenerList& list) {
  walkSceneGraph();
  std::stable_sort(list.sceneGraph.begin(), list.sceneGraph.end(), [](const EventListener* a, const EventListener* b) {
    const Node* na = a->m_node;
    const Node* nb = b->m_node;
    if (na->getGlobalZOrder() != nb->getGlobalZOrder()) return na->getGlobalZOrder() > nb->getGlobalZOrder();
    // Descending, so what is drawn later is asked first: a node numbered 7 precedes one numbered
    // 3. Listeners on the same node compare equal and the stable sort keeps their existing order.
    return na->m_eventOrder > nb->m_eventOrder;
  });
  list.sceneGraphDirty = false;
  list.sortedVersion = sceneGraphVersion();
}

void EventDispatcher::sortIfNeeded(ListenerList& list) {
  if (list.iterating > 0) return;  // never reorder under a running loop; the next dispatch sorts
  if (list.fixedDirty) {
    std::stable_sort(list.fixed.begin(), list.fixed.end(), [](const EventListener* a, const EventListener* b) {
      return a->m_fixedPriority < b->m_fixedPriority;
    });
    list.fixedDirty = false;
  }
  // The flag covers new listeners and the version covers tree or z-order changes. Testing for an
  // empty list first avoids walking the scene for nothing.
  if (!list.sceneGraph.empty() && (list.sceneGraphDirty || list.sortedVersion != sceneGraphVersion())) {
    sortSceneGraph(list);
  }
}

// ---- dispatch ----

bool EventDispatcher::isActive(const EventListener* listener) {
  // m_registered is tested first so that the node of a detached listener, which may be gone by
  // now, is not touched.
  return listener->m_registered && listener->m_enabled && !listener->m_paused &&
         (listener->m_node == nullptr || listener->m_node->isRunning());
}

template <class Visit>
void EventDispatcher::forEachInOrder(ListenerList& list, Visit&& visit) {
  ++list.iterating;
  const size_t fixedCount = list.fixed.size();
  // Shared by both fixed loops. With priorities -5, -1, 2, 3 the first loop stops at i = 2, the
  // scene-graph listeners run, and the last loop resumes with 2 and 3. Relies on the fixed list
  // being sorted.
  size_t i = 0;
  bool stopped = false;
  for (; i < fixedCount && !stopped && list.fixed[i]->m_fixedPriority < 0; ++i) stopped = visit(list.fixed[i]);
  for (size_t j = 0; j < list.sceneGraph.size() && !stopped; ++j) stopped = visit(list.sceneGraph[j]);
  for (; i < fixedCount && !stopped; ++i) stopped = visit(list.fixed[i]);
  --list.iterating;
}

void EventDispatcher::dispatchEvent(Event* event) {
  if (!m_enabled || event == nullptr) return;
  const auto it = m_lists.find(listenerIdOf(event));
  if (it == m_lists.end()) return;
  ListenerList& list = *it->second;
  // Lets a sender reuse an event that an earlier dispatch stopped.
  event->resetPropagation();
  // Raised before any handler can run, so that additions and removals made from handlers are
  // queued. This also keeps the list reference valid.
  ++m_dispatching;
  sortIfNeeded(list);
  if (event->getType() == Event::Type::Touch) {
    dispatchTouch(list, static_cast<EventTouch*>(event));
  } else {
    dispatchToList(list, event);
  }
  // A nested dispatch only counts down; the queues wait for the outermost one, when no loop is
  // using the lists.
  if (--m_dispatching == 0) finishDispatch();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
  // Lives on the stack, which works because delivery finishes before dispatchEvent() returns.
  EventCustom event(eventName);
  event.setUserData(userData);
  dispatchEvent(&event);
}

void EventDispatcher::dispatchToList(ListenerList& list, Event* event) {
  forEachInOrder(list, [event](EventListener* listener) {
    // Returning false means carry on with the next listener. The check is made just before each
    // call, so a listener removed or paused by an earlier handler is skipped.
    if (!isActive(listener)) return false;
    listener->retain();  // survives removal from inside its handler
    event->setCurrentTarget(listener->m_node);
    listener->handle(event);
    listener->release();
    return event->isStopped();
  });
}

void EventDispatcher::dispatchTouch(ListenerList& list, EventTouch* event) {
  forEachInOrder(list, [this, event](EventListener* listener) {
    if (!isActive(listener)) return false;
    auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
    // Held across the whole delivery because deliverTouch() still reads the listener after its
    // handler returns.
    touchListener->retain();
    const bool stop = deliverTouch(touchListener, event);
    touchListener->release();
    return stop;
  });
}

bool EventDispatcher::deliverTouch(EventListenerTouchOneByOne* listener, EventTouch* event) {
  Touch* touch = event->getTouch();
  const int id = touch->getID();
  event->setCurrentTarget(listener->m_node);
  if (event->getPhase() == EventTouch::Phase::Began) {
    // Drops a claim left from an earlier touch with the same id, so this listener must accept the
    // new touch to follow it.
    listener->unclaim(id);
    // Called through a copy, so a handler that replaces or clears onTouchBegan does not destroy
    // the function being run.
    const auto began = listener->onTouchBegan;
    const bool claimed = began && began(touch, event);
    // A listener that removed itself in its handler records no claim, yet its acceptance still
    // counts for swallowing below.
    if (claimed && listener->m_registered) listener->claim(id);
    return (claimed && listener->isSwallowTouches()) || event->isStopped();
  }
  // Listeners that did not accept the start are passed over without stopping the touch for those
  // behind them.
  if (!listener->hasClaimed(id)) return false;
  std::function<void(Touch*, Event*)> handler;
  switch (event->getPhase()) {
    case EventTouch::Phase::Moved: handler = listener->onTouchMoved; break;
    case EventTouch::Phase::Ended: handler = listener->onTouchEnded; break;
    case EventTouch::Phase::Cancelled: handler = listener->onTouchCancelled; break;
    case EventTouch::Phase::Began: break;
  }
  // The claim goes before the handler runs, so a nested dispatch for the same id cannot deliver
  // the end a second time.
  if (event->getPhase() != EventTouch::Phase::Moved) listener->unclaim(id);
  if (handler) handler(touch, event);
  // Without swallowing, several listeners can claim one touch and each gets its later phases; a
  // swallowing claimant ends delivery here.
  return listener->isSwallowTouches() || event->isStopped();
}

void EventDispatcher::finishDispatch() {
  std::vector<EventListener*> freed;
  // Swapped into a local because release() may destroy objects whose cleanup calls back into the
  // dispatcher and changes the queue.
  freed.swap(m_pendingFree);
  for (EventListener* listener : freed) {
    const auto list = m_lists.find(listener->m_listenerId);
    if (list != m_lists.end()) {
      eraseFrom(list->second->fixed, listener);
      eraseFrom(list->second->sceneGraph, listener);
    }
    listener->release();
  }
  // Additions must follow removals. A listener removed and re-added within one dispatch is in both
  // queues, with a reference for each; adding it first would let the erase above take out its new
  // entry too.
  std::vector<EventListener*> added;
  added.swap(m_pendingAdds);
  for (EventListener* listener : added) addNow(listener);
}

}  // namespace brio
