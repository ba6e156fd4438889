#include "editor/actions/EditorActionSetting.h"

#include <vector>

#include "editor/actions/EditorActionTriggerEvent.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_custom.h"

void EditorActionSetting::loadEditorActionsFromDataMap(brio::Node* /*node*/, const VerinValueMap& /*actions*/) {}

brio::Action* EditorActionSetting::_loadEachActionForNodeRecursively(bool /*topLevel*/,
                                                                     const VerinValueMap& /*actionMap*/,
                                                                     brio::Node* /*node*/) {
  return nullptr;
}

EditorActionHolder* EditorActionSetting::getOrCreateNodeEditorActionHolder(brio::Node* node) {
  if (node == nullptr) return nullptr;
  if (auto* holder = dynamic_cast<EditorActionHolder*>(node->getUserObject())) return holder;
  auto* holder = new EditorActionHolder();
  node->setUserObject(holder);
  holder->release();  // the node's is the one owner
  return holder;
}

void EditorActionSetting::setEditorActionWithTag(brio::Node* node, int tag, brio::Action* action) {
  if (EditorActionHolder* holder = getOrCreateNodeEditorActionHolder(node)) holder->setAction(tag, action);
}

brio::Action* EditorActionSetting::getEditorActionByTag(brio::Node* node, int tag) {
  EditorActionHolder* holder = getOrCreateNodeEditorActionHolder(node);
  return holder != nullptr ? holder->getAction(tag) : nullptr;
}

brio::Action* EditorActionSetting::runEditorActionByTag(brio::Node* node, int tag) {
  brio::Action* action = getEditorActionByTag(node, tag);
  if (action == nullptr) return nullptr;
  node->stopAction(action);
  node->runAction(action);
  return action;
}

brio::Action* EditorActionSetting::runEditorActionCloneByTag(brio::Node* node, int tag) {
  brio::Action* action = getEditorActionByTag(node, tag);
  if (action == nullptr) return nullptr;
  brio::Action* clone = action->clone();
  if (clone == nullptr) return nullptr;
  clone->setTag(tag);
  node->runAction(clone);
  return clone;
}

void EditorActionSetting::setEditorCallFunc(brio::Node* node, const std::string& name,
                                            const std::function<void()>& function) {
  if (EditorActionHolder* holder = getOrCreateNodeEditorActionHolder(node)) holder->setCallFunc(name, function);
}

const std::function<void()>* EditorActionSetting::getEditorCallFuncByName(brio::Node* node, const std::string& name) {
  EditorActionHolder* holder = getOrCreateNodeEditorActionHolder(node);
  return holder != nullptr ? holder->getCallFunc(name) : nullptr;
}

void EditorActionSetting::_publicCallFunc(brio::Node* node, const std::string& name) {
  const std::function<void()>* function = getEditorCallFuncByName(node, name);
  if (function == nullptr || !*function) return;
  const std::function<void()> call = *function;  // the call may register another function under the name
  call();
}

void EditorActionSetting::_publicCallTrigger(brio::Node* sender, const std::string& name) {
  auto* event = new EditorActionTriggerEvent(name, sender);
  event->autorelease();
  brio::Director::getInstance().getEventDispatcher()->dispatchCustomEvent(EditorActionTriggerEvent::kEventName, event);
}

void EditorActionSetting::_publicBindTrigger(brio::Node* node, const std::string& name, const VerinValueMap& body,
                                             bool repeat) {
  EditorActionHolder* holder = getOrCreateNodeEditorActionHolder(node);
  if (holder == nullptr) return;
  if (holder->getTriggerListener() == nullptr) {
    brio::EventListenerCustom* listener = brio::EventListenerCustom::create(
        EditorActionTriggerEvent::kEventName,
        [repeat](brio::EventCustom* event) { _publicOnTriggerEvent(event, repeat); });
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    holder->setTriggerListener(listener);
  }
  holder->bindTrigger(name, body);
}

void EditorActionSetting::_publicOnTriggerEvent(brio::EventCustom* event, bool repeat) {
  brio::Node* target = event != nullptr ? event->getCurrentTarget() : nullptr;
  auto* holder = target != nullptr ? dynamic_cast<EditorActionHolder*>(target->getUserObject()) : nullptr;
  // Only this runtime sends "_EATE"; its data is always a trigger event.
  const auto* trigger = holder != nullptr ? static_cast<const EditorActionTriggerEvent*>(event->getUserData())
                                          : nullptr;
  if (trigger == nullptr) return;
  const EditorActionHolder::TriggerBody* bound = holder->getTriggerBody(trigger->getTriggerName());
  if (bound == nullptr) return;
  const brio::RefPtr<brio::Node> node(target);
  const EditorActionHolder::TriggerBody body = *bound;  // kept while its actions run, whatever they unbind
  const std::string name = trigger->getTriggerName();
  std::vector<brio::Action*> actions;
  body.view.forEach([&](const std::string&, const VerinValueMap& member) {
    if (brio::Action* action = _loadEachActionForNodeRecursively(false, member, node.get())) actions.push_back(action);
  });
  for (brio::Action* action : actions) node->runAction(action);
  if (!repeat) holder->unbindTrigger(name);
}
