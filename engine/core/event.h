// Events delivered by the EventDispatcher: the base class and the custom (named) event.
#pragma once

#include <string>

namespace brio {

class Node;

// Events are created by the sender and live at least until dispatchEvent() returns; listeners must not keep them.
class Event {
 public:
  enum class Type { Touch, Keyboard, Mouse, Custom };

  explicit Event(Type type) : type_(type) {}
  virtual ~Event() = default;

  Type getType() const { return type_; }
  // Stops delivery to the listeners that would come after the current one.
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  // The node of the scene-graph listener being called, or nullptr for a fixed-priority listener.
  Node* getCurrentTarget() const { return currentTarget_; }

  // Set by the dispatcher.
  void setCurrentTarget(Node* node) { currentTarget_ = node; }
  void resetPropagation() { stopped_ = false; }

 private:
  Type type_;
  bool stopped_ = false;
  Node* currentTarget_ = nullptr;
};

// A named event with an opaque payload owned by the sender.
class EventCustom : public Event {
 public:
  explicit EventCustom(std::string name) : Event(Type::Custom), name_(std::move(name)) {}

  const std::string& getEventName() const { return name_; }
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }

 private:
  std::string name_;
  void* userData_ = nullptr;
};

}  // namespace brio
