// Events delivered by the EventDispatcher: the base class and the custom (named) event.
#pragma once

#include <string>

namespace brio {

class Node;

// Events are created by the sender and live at least until dispatchEvent() returns; listeners must not keep them.
class Event {
 public:
  enum class Type { Touch, Keyboard, Mouse, Custom };

  explicit Event(Type type) : m_type(type) {}
  virtual ~Event() = default;

  Type getType() const { return m_type; }
  // Stops delivery to the listeners that would come after the current one.
  void stopPropagation() { m_stopped = true; }
  bool isStopped() const { return m_stopped; }
  // The node of the scene-graph listener being called, or nullptr for a fixed-priority listener.
  Node* getCurrentTarget() const { return m_currentTarget; }

  // Set by the dispatcher.
  void setCurrentTarget(Node* node) { m_currentTarget = node; }
  void resetPropagation() { m_stopped = false; }

 private:
  Type m_type;
  bool m_stopped = false;
  Node* m_currentTarget = nullptr;
};

// A named event with an opaque payload owned by the sender.
class EventCustom : public Event {
 public:
  explicit EventCustom(std::string name) : Event(Type::Custom), m_name(std::move(name)) {}

  const std::string& getEventName() const { return m_name; }
  void setUserData(void* data) { m_userData = data; }
  void* getUserData() const { return m_userData; }

 private:
  std::string m_name;
  void* m_userData = nullptr;
};

}  // namespace brio
