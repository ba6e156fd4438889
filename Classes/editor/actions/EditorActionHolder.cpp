/*
 * Lookups go through find, so asking for an unknown tag or name gives null and adds no entry to
 * the maps. The callback and trigger pointers handed out point into the maps and end with their
 * entry, so a caller copies what it needs before running anything that may change the maps.
 * Trigger bodies are deep copies made by copyBody.
 */
#include "editor/actions/EditorActionHolder.h"

#include <rapidjson/document.h>

#include "engine/core/value.h"

void EditorActionHolder::setAction(int tag, brio::Action* action) { m_actions[tag] = action; }

brio::Action* EditorActionHolder::getAction(int tag) const {
  const auto found = m_actions.find(tag);
  return found == m_actions.end() ? nullptr : found->second.get();
}

const EditorActionHolder::CallFunc* EditorActionHolder::getCallFunc(const std::string& name) const {
  const auto found = m_callFuncs.find(name);
  return found == m_callFuncs.end() ? nullptr : &found->second;
}

EditorActionHolder::TriggerBody EditorActionHolder::copyBody(const VerinValueMap& body) {
  TriggerBody bound;
  if (const rapidjson::Value* json = body.getJsonValue()) {
    auto copy = std::make_shared<rapidjson::Document>();
    // The copy's nodes come from its own allocator, so they live exactly as long as owner keeps
    // the document.
    copy->CopyFrom(*json, copy->GetAllocator());
    bound.view = VerinValueMap(static_cast<const rapidjson::Value&>(*copy));
    bound.owner = std::move(copy);
  } else if (const brio::Value* value = body.getValue()) {
    auto copy = std::make_shared<const brio::Value>(*value);
    bound.view = VerinValueMap(*copy);
    bound.owner = std::move(copy);
  }
  return bound;
}

bool EditorActionHolder::bindTrigger(const std::string& name, const VerinValueMap& body) {
  // The first binding of a name wins until unbindTrigger frees the name.
  if (m_triggers.count(name) != 0) return false;
  m_triggers.emplace(name, copyBody(body));
  return true;
}

const EditorActionHolder::TriggerBody* EditorActionHolder::getTriggerBody(const std::string& name) const {
  const auto found = m_triggers.find(name);
  return found == m_triggers.end() ? nullptr : &found->second;
}
