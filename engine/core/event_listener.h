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
  Event::Type getEventType() const { return type_; }
  const std::string& getListenerId() const { return listenerId_; }

  // A disabled listener stays registered but receives nothing.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // Set by the dispatcher when the listener's node is paused.
  void setPaused(bool paused) { paused_ = paused; }
  bool isPaused() const { return paused_; }

  bool isRegistered() const { return registered_; }
  // The node for a scene-graph-priority listener, else nullptr.
  Node* getAssociatedNode() const { return node_; }
  // 0 for a scene-graph-priority listener.
  int getFixedPriority() const { return fixedPriority_; }

  // Whether the listener has what it needs to be registered (e.g. a touch began handler).
  virtual bool checkAvailable() const { return true; }
  // Delivers a non-touch event to the handlers.
  virtual void handle(Event* event) = 0;

 protected:
  EventListener(Event::Type type, std::string listenerId) : type_(type), listenerId_(std::move(listenerId)) {}

 private:
  friend class EventDispatcher;

  Event::Type type_;
  std::string listenerId_;
  bool enabled_ = true;
  bool paused_ = false;
  bool registered_ = false;
  Node* node_ = nullptr;
  int fixedPriority_ = 0;
};

}  // namespace brio
