// The per-node record of a layout node's stored action scripts (by tag), the named callbacks its scripts call, and
// its trigger bindings (a trigger name and the body its firing runs). Attached as the node's user object; engine
// thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/action.h"
#include "engine/core/event_listener_custom.h"
#include "engine/core/ref.h"
#include "framework/tables/VerinValueMap.h"

class EditorActionHolder : public brio::Ref {
 public:
  using CallFunc = std::function<void()>;

  // A trigger's body: a copy of the actions it runs, owned with the binding (so that no binding points into a
  // layout document that has gone), and the view of that copy.
  struct TriggerBody {
    std::shared_ptr<const void> owner;
    VerinValueMap view;
  };

  // A copy of body owned by the result (the empty body for a view of nothing).
  static TriggerBody copyBody(const VerinValueMap& body);

  EditorActionHolder() = default;
  ~EditorActionHolder() override = default;

  // Stored actions (retained), by tag; null when none.
  void setAction(int tag, brio::Action* action);
  brio::Action* getAction(int tag) const;

  void setCallFunc(const std::string& name, CallFunc function) { m_callFuncs[name] = std::move(function); }
  // The function of name, or null.
  const CallFunc* getCallFunc(const std::string& name) const;

  // Binds name to a copy of body unless name is bound already; false then.
  bool bindTrigger(const std::string& name, const VerinValueMap& body);
  // The body of name, or null.
  const TriggerBody* getTriggerBody(const std::string& name) const;
  void unbindTrigger(const std::string& name) { m_triggers.erase(name); }

  // The node's "_EATE" listener, null until its first binding (the engine's dispatcher owns it).
  brio::EventListenerCustom* getTriggerListener() const { return m_triggerListener; }
  void setTriggerListener(brio::EventListenerCustom* listener) { m_triggerListener = listener; }

 private:
  std::map<int, brio::RefPtr<brio::Action>> m_actions;
  std::unordered_map<std::string, CallFunc> m_callFuncs;
  std::map<std::string, TriggerBody> m_triggers;
  brio::EventListenerCustom* m_triggerListener = nullptr;
};
