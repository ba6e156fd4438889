// The payload of the layout trigger event "_EATE": the trigger's name and the node that fired it (not retained, may
// be null). Made per firing, autoreleased.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/core/ref.h"

class EditorActionTriggerEvent : public brio::Ref {
 public:
  static constexpr const char* kEventName = "_EATE";

  EditorActionTriggerEvent(std::string name, brio::Node* sender) : m_name(std::move(name)), m_sender(sender) {}
  ~EditorActionTriggerEvent() override = default;

  const std::string& getTriggerName() const { return m_name; }
  brio::Node* getSender() const { return m_sender; }

 private:
  std::string m_name;
  brio::Node* m_sender;
};
