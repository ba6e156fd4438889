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
  static unsigned version = 1;
  return version;
}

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
  int iterating = 0;
};

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
  for (auto& entry : lists_) {
    for (EventListener* l : entry.second->fixed) l->release();
    for (EventListener* l : entry.second->sceneGraph) l->release();
  }
  for (EventListener* l : pendingAdds_) l->release();
  for (EventListener* l : pendingFree_) l->release();
}

void EventDispatcher::markSceneGraphDirty() { ++sceneGraphVersion(); }

// ---- registration ----

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (listener == nullptr || node == nullptr) {
    log(LogLevel::Error, "EventDispatcher", "scene-graph listener without a listener or node");
    return;
  }
  if (listener->registered_) {
    log(LogLevel::Error, "EventDispatcher", "the listener is already registered");
    return;
  }
  listener->node_ = node;
  listener->fixedPriority_ = 0;
  addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
  if (listener == nullptr || priority == 0) {
    log(LogLevel::Error, "EventDispatcher", "fixed-priority listener without a listener or with priority 0");
    return;
  }
  if (listener->registered_) {
    log(LogLevel::Error, "EventDispatcher", "the listener is already registered");
    return;
  }
  listener->node_ = nullptr;
  listener->fixedPriority_ = priority;
  addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
  EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
  addEventListenerWithFixedPriority(listener, 1);
  return listener;
}

void EventDispatcher::addListener(EventListener* listener) {
  if (!listener->checkAvailable()) {
    log(LogLevel::Error, "EventDispatcher", "the listener \"%s\" has no handler", listener->listenerId_.c_str());
    listener->node_ = nullptr;
    return;
  }
  listener->retain();
  listener->registered_ = true;
  listener->paused_ = false;
  if (listener->node_ != nullptr) byNode_[listener->node_].push_back(listener);
  if (dispatching_ > 0) {
    pendingAdds_.push_back(listener);
  } else {
    addNow(listener);
  }
}

void EventDispatcher::addNow(EventListener* listener) {
  ListenerList& list = listFor(listener->listenerId_);
  if (listener->node_ != nullptr) {
    list.sceneGraph.push_back(listener);
    list.sceneGraphDirty = true;
  } else {
    list.fixed.push_back(listener);
    list.fixedDirty = true;
  }
}

EventDispatcher::ListenerList& EventDispatcher::listFor(const std::string& listenerId) {
  auto& slot = lists_[listenerId];
  if (!slot) slot = std::make_unique<ListenerList>();
  return *slot;
}

bool EventDispatcher::hasEventListener(const EventListener* listener) const {
  return listener != nullptr && listener->registered_;
}

// ---- removal ----

void EventDispatcher::detach(EventListener* listener) {
  if (listener == nullptr || !listener->registered_) return;
  listener->registered_ = false;
  if (listener->node_ != nullptr) {
    const auto it = byNode_.find(listener->node_);
    if (it != byNode_.end()) {
      eraseFrom(it->second, listener);
      if (it->second.empty()) byNode_.erase(it);
    }
  }
  const auto pending = std::find(pendingAdds_.begin(), pendingAdds_.end(), listener);
  if (pending != pendingAdds_.end()) {
    pendingAdds_.erase(pending);
    listener->release();
    return;
  }
  if (dispatching_ > 0) {
    // Stays in its list, inactive, until the outermost dispatch ends.
    pendingFree_.push_back(listener);
    return;
  }
  const auto list = lists_.find(listener->listenerId_);
  if (list != lists_.end()) {
    eraseFrom(list->second->fixed, listener);
    eraseFrom(list->second->sceneGraph, listener);
  }
  listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) { detach(listener); }

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (node == nullptr) return;
  const auto it = byNode_.find(node);
  if (it != byNode_.end()) {
    const std::vector<EventListener*> listeners = it->second;
    for (EventListener* listener : listeners) detach(listener);
  }
  if (!recursive) return;
  for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
  std::vector<EventListener*> doomed;
  const auto it = lists_.find(eventName);
  if (it != lists_.end()) {
    doomed = it->second->fixed;
    doomed.insert(doomed.end(), it->second->sceneGraph.begin(), it->second->sceneGraph.end());
  }
  for (EventListener* l : pendingAdds_) {
    if (l->getEventType() == Event::Type::Custom && l->listenerId_ == eventName) doomed.push_back(l);
  }
  for (EventListener* l : doomed) {
    if (l->getEventType() == Event::Type::Custom) detach(l);
  }
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<EventListener*> doomed = pendingAdds_;
  for (const auto& entry : lists_) {
    doomed.insert(doomed.end(), entry.second->fixed.begin(), entry.second->fixed.end());
    doomed.insert(doomed.end(), entry.second->sceneGraph.begin(), entry.second->sceneGraph.end());
  }
  for (EventListener* l : doomed) detach(l);
}

// ---- pausing ----

void EventDispatcher::setPausedForTarget(Node* node, bool recursive, bool paused) {
  if (node == nullptr) return;
  const auto it = byNode_.find(node);
  if (it != byNode_.end()) {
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
  if (walkedVersion_ == sceneGraphVersion()) return;
  walkedVersion_ = sceneGraphVersion();
  unsigned order = 0;
  const auto number = [&order](Node* node) { node->eventOrder_ = ++order; };
  Director* director = Director::getInstance();
  if (Scene* scene = director->getRunningScene()) scene->walkInDrawOrder(number);
  if (Node* notification = director->getNotificationNode()) notification->walkInDrawOrder(number);
}

void EventDispatcher::sortSceneGraph(ListenerList& list) {
  walkSceneGraph();
  std::stable_sort(list.sceneGraph.begin(), list.sceneGraph.end(), [](const EventListener* a, const EventListener* b) {
    const Node* na = a->node_;
    const Node* nb = b->node_;
    if (na->getGlobalZOrder() != nb->getGlobalZOrder()) return na->getGlobalZOrder() > nb->getGlobalZOrder();
    return na->eventOrder_ > nb->eventOrder_;
  });
  list.sceneGraphDirty = false;
  list.sortedVersion = sceneGraphVersion();
}

void EventDispatcher::sortIfNeeded(ListenerList& list) {
  if (list.iterating > 0) return;  // never reorder under a running loop; the next dispatch sorts
  if (list.fixedDirty) {
    std::stable_sort(list.fixed.begin(), list.fixed.end(),
                     [](const EventListener* a, const EventListener* b) { return a->fixedPriority_ < b->fixedPriority_; });
    list.fixedDirty = false;
  }
  if (!list.sceneGraph.empty() && (list.sceneGraphDirty || list.sortedVersion != sceneGraphVersion())) {
    sortSceneGraph(list);
  }
}

// ---- dispatch ----

bool EventDispatcher::isActive(const EventListener* listener) {
  return listener->registered_ && listener->enabled_ && !listener->paused_ &&
         (listener->node_ == nullptr || listener->node_->isRunning());
}

template <class Visit>
void EventDispatcher::forEachInOrder(ListenerList& list, Visit&& visit) {
  ++list.iterating;
  const size_t fixedCount = list.fixed.size();
  size_t i = 0;
  bool stopped = false;
  for (; i < fixedCount && !stopped && list.fixed[i]->fixedPriority_ < 0; ++i) stopped = visit(list.fixed[i]);
  for (size_t j = 0; j < list.sceneGraph.size() && !stopped; ++j) stopped = visit(list.sceneGraph[j]);
  for (; i < fixedCount && !stopped; ++i) stopped = visit(list.fixed[i]);
  --list.iterating;
}

void EventDispatcher::dispatchEvent(Event* event) {
  if (!enabled_ || event == nullptr) return;
  const auto it = lists_.find(listenerIdOf(event));
  if (it == lists_.end()) return;
  ListenerList& list = *it->second;
  event->resetPropagation();
  ++dispatching_;
  sortIfNeeded(list);
  if (event->getType() == Event::Type::Touch) {
    dispatchTouch(list, static_cast<EventTouch*>(event));
  } else {
    dispatchToList(list, event);
  }
  if (--dispatching_ == 0) finishDispatch();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
  EventCustom event(eventName);
  event.setUserData(userData);
  dispatchEvent(&event);
}

void EventDispatcher::dispatchToList(ListenerList& list, Event* event) {
  forEachInOrder(list, [event](EventListener* listener) {
    if (!isActive(listener)) return false;
    listener->retain();  // survives removal from inside its handler
    event->setCurrentTarget(listener->node_);
    listener->handle(event);
    listener->release();
    return event->isStopped();
  });
}

void EventDispatcher::dispatchTouch(ListenerList& list, EventTouch* event) {
  forEachInOrder(list, [this, event](EventListener* listener) {
    if (!isActive(listener)) return false;
    auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
    touchListener->retain();
    const bool stop = deliverTouch(touchListener, event);
    touchListener->release();
    return stop;
  });
}

bool EventDispatcher::deliverTouch(EventListenerTouchOneByOne* listener, EventTouch* event) {
  Touch* touch = event->getTouch();
  const int id = touch->getID();
  event->setCurrentTarget(listener->node_);
  if (event->getPhase() == EventTouch::Phase::Began) {
    listener->unclaim(id);
    const auto began = listener->onTouchBegan;
    const bool claimed = began && began(touch, event);
    if (claimed && listener->registered_) listener->claim(id);
    return (claimed && listener->isSwallowTouches()) || event->isStopped();
  }
  if (!listener->hasClaimed(id)) return false;
  std::function<void(Touch*, Event*)> handler;
  switch (event->getPhase()) {
    case EventTouch::Phase::Moved: handler = listener->onTouchMoved; break;
    case EventTouch::Phase::Ended: handler = listener->onTouchEnded; break;
    case EventTouch::Phase::Cancelled: handler = listener->onTouchCancelled; break;
    case EventTouch::Phase::Began: break;
  }
  if (event->getPhase() != EventTouch::Phase::Moved) listener->unclaim(id);
  if (handler) handler(touch, event);
  return listener->isSwallowTouches() || event->isStopped();
}

void EventDispatcher::finishDispatch() {
  std::vector<EventListener*> freed;
  freed.swap(pendingFree_);
  for (EventListener* listener : freed) {
    const auto list = lists_.find(listener->listenerId_);
    if (list != lists_.end()) {
      eraseFrom(list->second->fixed, listener);
      eraseFrom(list->second->sceneGraph, listener);
    }
    listener->release();
  }
  std::vector<EventListener*> added;
  added.swap(pendingAdds_);
  for (EventListener* listener : added) addNow(listener);
}

}  // namespace brio
