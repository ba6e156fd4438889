// Delivers touch, key, mouse and custom events to registered listeners in priority order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/event_listener.h"
#include "engine/core/event_listener_custom.h"
#include "engine/core/event_listener_keyboard.h"
#include "engine/core/event_listener_mouse.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/ref.h"

namespace brio {

class Node;

// Order of delivery for one kind of event: fixed-priority listeners with a negative priority (ascending), then
// scene-graph listeners front to back (higher global z first; within one global z, the reverse of draw order),
// then fixed-priority listeners with a positive priority (ascending); equal fixed priorities in registration order.
// A scene-graph listener receives nothing while its node is not running or is paused, and is removed when its node
// is cleaned up or destroyed. Dispatch is synchronous and re-entrant; listeners added during a dispatch take part
// from the next dispatch, listeners removed during a dispatch receive nothing more. Engine thread only.
class EventDispatcher : public Ref {
 public:
  EventDispatcher();
  ~EventDispatcher() override;

  // Retains the listener. The node does not retain it; it must be the listener's only registration.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // priority != 0 (0 is rejected with an error).
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  // Registers a custom listener at fixed priority 1 and returns it (owned by the dispatcher).
  EventListenerCustom* addCustomEventListener(const std::string& eventName, std::function<void(EventCustom*)> callback);

  void removeEventListener(EventListener* listener);
  // Removes the scene-graph listeners of node (and, when recursive, of its descendants).
  void removeEventListenersForTarget(Node* node, bool recursive = false);
  void removeCustomEventListeners(const std::string& eventName);
  void removeAllEventListeners();

  void pauseEventListenersForTarget(Node* node, bool recursive = false);
  void resumeEventListenersForTarget(Node* node, bool recursive = false);

  // Delivers an event to the listeners of its kind until one stops its propagation (touches: see
  // EventListenerTouchOneByOne for claiming and swallowing).
  void dispatchEvent(Event* event);
  void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

  // While disabled, dispatching delivers nothing.
  void setEnabled(bool enabled) { m_enabled = enabled; }
  bool isEnabled() const { return m_enabled; }

  // Whether listener is registered here and not removed.
  bool hasEventListener(const EventListener* listener) const;

  // Node calls this when the tree or a z-order changes, so scene-graph order is recomputed before the next dispatch.
  static void markSceneGraphDirty();

 private:
  struct ListenerList;

  void addListener(EventListener* listener);
  void addNow(EventListener* listener);
  ListenerList& listFor(const std::string& listenerId);
  void detach(EventListener* listener);
  void sortIfNeeded(ListenerList& list);
  void sortSceneGraph(ListenerList& list);
  void dispatchToList(ListenerList& list, Event* event);
  void dispatchTouch(ListenerList& list, EventTouch* event);
  bool deliverTouch(EventListenerTouchOneByOne* listener, EventTouch* event);
  // Calls visit(listener) in delivery order until it returns true.
  template <class Visit>
  void forEachInOrder(ListenerList& list, Visit&& visit);
  static bool isActive(const EventListener* listener);
  void walkSceneGraph();
  void finishDispatch();
  void setPausedForTarget(Node* node, bool recursive, bool paused);

  std::unordered_map<std::string, std::unique_ptr<ListenerList>> m_lists;
  std::unordered_map<Node*, std::vector<EventListener*>> m_byNode;
  std::vector<EventListener*> m_pendingAdds;  // added during a dispatch; each retained
  std::vector<EventListener*> m_pendingFree;  // removed during a dispatch; each retained until it ends
  int m_dispatching = 0;
  bool m_enabled = true;
  unsigned m_walkedVersion = 0;  // scene-graph version of the last walk that numbered the nodes
};

}  // namespace brio
