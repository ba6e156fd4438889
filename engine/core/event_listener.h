// Base of the listeners registered with the EventDispatcher.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace brio {

class Node;

// A listener is registered once (with a node's scene-graph priority or a fixed priority) and retained by the
// dispatcher until removed. Its handlers are public std::function members that may be replaced at any time, even
// while registered and from inside a handler (the running one stays alive until it returns). Engine thread only.
class EventListener : public Ref {
 public:
  ~EventListener() override;

  // Which events it receives: the event type, and for custom events the event name.
  Event::Type getEventType() const { return m_type; }
  const std::string& getListenerId() const { return m_listenerId; }

  // A disabled listener stays registered but receives nothing.
  void setEnabled(bool enabled) { m_enabled = enabled; }
  bool isEnabled() const { return m_enabled; }
  // Set by the dispatcher when the listener's node is paused.
  void setPaused(bool paused) { m_paused = paused; }
  bool isPaused() const { return m_paused; }

  bool isRegistered() const { return m_registered; }
  // The node for a scene-graph-priority listener, else nullptr.
  Node* getAssociatedNode() const { return m_node; }
  // 0 for a scene-graph-priority listener.
  int getFixedPriority() const { return m_fixedPriority; }

  // Whether the listener has what it needs to be registered (e.g. a touch began handler).
  virtual bool checkAvailable() const { return true; }
  // Delivers a non-touch event to the handlers.
  virtual void handle(Event* event) = 0;

 protected:
  EventListener(Event::Type type, std::string listenerId) : m_type(type), m_listenerId(std::move(listenerId)) {}

 private:
  friend class EventDispatcher;

  Event::Type m_type;
  std::string m_listenerId;
  bool m_enabled = true;
  bool m_paused = false;
  bool m_registered = false;
  Node* m_node = nullptr;
  int m_fixedPriority = 0;
};

}  // namespace brio
