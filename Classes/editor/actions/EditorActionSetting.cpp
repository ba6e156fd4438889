/*
 * Builds the action scripts of layout nodes, runs or stores them, and carries out the calls those
 * scripts make. _loadEachActionForNodeRecursively checks a map against the registry, hands it to
 * EditorActionKinds and comes back through it for the children. Stored actions, callbacks and
 * trigger bodies live in the node's EditorActionHolder, made on first use. A trigger goes from
 * _publicBindTrigger, which stores the body and listens, through _publicCallTrigger, which sends
 * the event, to _publicOnTriggerEvent, which builds the body's actions and runs them.
 */
#include "editor/actions/EditorActionSetting.h"

#include <climits>
#include <vector>

#include "editor/actions/EditorActionClass.h"
#include "editor/actions/EditorActionKinds.h"
#include "editor/actions/EditorActionNodeStaticInfo.h"
#include "editor/actions/EditorActionTriggerEvent.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_custom.h"
#include "framework/save/DataCoder.h"
#include "framework/ui/GhostSpine.h"
#include "framework/ui/ParticleNode.h"
#include "framework/ui/SpineNode.h"
#include "framework/util/GameUtils.h"

namespace {

bool registryFilled = false;  // engine thread only

int intOf(const VerinValueMap& map, const char* key) {
  return DataCoder::fastConvertStringToInt(map[key].asString().c_str());
}

}  // namespace

void EditorActionSetting::_loadActionStaticInfos() {
  registryFilled = true;
  // A registry that is already filled is left alone, as a reload would end the pointers into it.
  if (EditorActionNodeStaticInfo::getAllStaticInfos().empty()) EditorActionNodeStaticInfo::reloadAllStaticInfos();
}

void EditorActionSetting::loadEditorActionsFromDataMap(brio::Node* node, const VerinValueMap& actions) {
  actions["A"].forEach(
      [node](const std::string& label, const VerinValueMap& script) { _loadEachActionForNode(label, script, node); });
}

brio::Action* EditorActionSetting::_loadEachActionForNodeRecursively(bool topLevel, const VerinValueMap& actionMap,
                                                                     brio::Node* node) {
  if (!registryFilled) _loadActionStaticInfos();
  const int actionClass = intOf(actionMap, "P");
  const int id = intOf(actionMap, "ID");
  // Unknown kinds stop here: class 32 has the IDs 0 to 2, so "P" 32 with "ID" 3 gives null.
  if (!actionMap.isMap() || EditorActionNodeStaticInfo::find(actionClass, id) == nullptr) return nullptr;
  const int mode = intOf(actionMap, "M");
  // Mode 2 means stored only, which has no sense for a child, so such a child is left out of its
  // parent.
  if (!topLevel && mode == 2) return nullptr;
  const int tag = intOf(actionMap, "T");
  const bool trigger = actionClass == EditorActionClass_Composite && id == 2;
  brio::Action* action = nullptr;
  switch (actionClass) {
    case EditorActionClass_Interval: action = EditorActionKinds::interval(id, actionMap, tag); break;
    case EditorActionClass_Instant: action = EditorActionKinds::instant(id, actionMap); break;
    case EditorActionClass_Ease: action = EditorActionKinds::ease(id, actionMap, node); break;
    case EditorActionClass_Repeat: action = EditorActionKinds::repeat(actionMap, node); break;
    case EditorActionClass_RepeatForever:
      action = EditorActionKinds::repeatForever(topLevel, actionMap, node, tag);
      break;
    default: action = EditorActionKinds::composite(id, actionMap, node); break;
  }
  if (action == nullptr) return nullptr;
  // The tag serves stops by tag and also orders the children of a sequence, so it is set on
  // children as well.
  action->setTag(tag);
  if (topLevel && node != nullptr) {
    // A top-level trigger is bound at once instead of running the call action that would bind it.
    // In mode 1 that call action is still stored, and running it later by its tag binds the
    // trigger again if its name is free.
    if (trigger && mode <= 1) {
      _publicBindTrigger(node, actionMap["0"].asString(), actionMap["CH"], intOf(actionMap, "1") != 0);
    }
    // Mode 0 runs the action, mode 1 stores and runs it, and mode 2 stores it only, to wait for
    // runEditorActionByTag.
    if (mode > 0) setEditorActionWithTag(node, tag, action);
    if (mode <= 1 && !trigger) node->runAction(action);
  }
  return action;
}

brio::Action* EditorActionSetting::createActionFromNodeDataMap(const VerinValueMap& nodeMap, int tag) {
  brio::Action* made = nullptr;
  nodeMap["EX"]["A"]["A"].forEachWithBreak([&](const std::string&, const VerinValueMap& script) {
    // INT_MIN stands for any tag and so takes the first script. Returning true goes on to the next
    // script and false ends the search, so the first match decides even when its build gives null.
    if (tag != INT_MIN && intOf(script, "T") != tag) return true;
    // Built as top level so that scripts of mode 2 are accepted; with a null node nothing is
    // stored or run, and that is left to the caller.
    made = _loadEachActionForNodeRecursively(true, script, nullptr);
    return false;
  });
  return made;
}

void EditorActionSetting::_publicDispatchEvent(brio::Node* node, const std::string& name) {
  // The trigger event carries a trigger event, never a node: a script fires triggers with CallTrigger.
  if (node == nullptr || name == EditorActionTriggerEvent::kEventName) return;
  brio::Director::getInstance().getEventDispatcher()->dispatchCustomEvent(name, node);
}

void EditorActionSetting::_publicDispatchGlobalEvent(brio::Node* node, const std::string& name, int type) {
  if (node != nullptr) GameUtils::getInstance()->dispatchGlobalEvent(type, name, node);
}

void EditorActionSetting::_publicStopAction(brio::Node* node, bool byTag, bool all, int tag) {
  if (node == nullptr) return;
  // all comes first, and byTag and tag are then ignored.
  if (all) {
    node->stopAllActions();
  } else if (byTag) {
    node->stopAllActionsByTag(tag);
  } else {
    node->stopActionByTag(tag);
  }
}

void EditorActionSetting::_publicSpineAnim(brio::Node* node, const std::string& name, bool add, int track, bool loop) {
  // A null node fails both casts, as does a node of another type, and nothing happens. The same
  // holds for _publicStopSpine and _publicStopParticle.
  if (auto* skeleton = dynamic_cast<SpineNode*>(node)) {
    if (add) {
      skeleton->addAnimation(track, name, loop, 0.f);
    } else {
      skeleton->setAnimation(track, name, loop);
    }
  } else if (auto* ghost = dynamic_cast<GhostSpine*>(node)) {
    if (add) {
      ghost->addAnimation(track, name, loop, 0.f);
    } else {
      ghost->setAnimation(track, name, loop);
    }
  }
}

void EditorActionSetting::_publicStopSpine(brio::Node* node, bool all, int track) {
  if (auto* skeleton = dynamic_cast<SpineNode*>(node)) {
    if (all) {
      skeleton->clearTracks();
    } else {
      skeleton->clearTrack(track);
    }
  } else if (auto* ghost = dynamic_cast<GhostSpine*>(node)) {
    if (all) {
      ghost->clearTracks();
    } else {
      ghost->clearTrack(track);
    }
  }
}

void EditorActionSetting::_publicStopParticle(brio::Node* node) {
  if (auto* particles = dynamic_cast<ParticleNode*>(node)) particles->stopSystem();
}

EditorActionHolder* EditorActionSetting::getOrCreateNodeEditorActionHolder(brio::Node* node) {
  if (node == nullptr) return nullptr;
  // The holder lives in the node's user object slot, so a node with editor actions must leave that
  // slot to it.
  if (auto* holder = dynamic_cast<EditorActionHolder*>(node->getUserObject())) return holder;
  auto* holder = new EditorActionHolder();
  // The node must take its reference before the release below, or the holder would be freed at
  // once.
  node->setUserObject(holder);
  holder->release();  // the node's is the one owner
  return holder;
}

void EditorActionSetting::setEditorActionWithTag(brio::Node* node, int tag, brio::Action* action) {
  if (EditorActionHolder* holder = getOrCreateNodeEditorActionHolder(node)) holder->setAction(tag, action);
}

brio::Action* EditorActionSetting::getEditorActionByTag(brio::Node* node, int tag) {
  // A lookup creates the holder too, so the result is null only for a null node.
  EditorActionHolder* holder = getOrCreateNodeEditorActionHolder(node);
  return holder != nullptr ? holder->getAction(tag) : nullptr;
}

brio::Action* EditorActionSetting::runEditorActionByTag(brio::Node* node, int tag) {
  brio::Action* action = getEditorActionByTag(node, tag);
  if (action == nullptr) return nullptr;
  // The stored object itself is run, so a run still in progress is ended first and the action
  // starts over. A non-null action also means that node is not null.
  node->stopAction(action);
  node->runAction(action);
  return action;
}

brio::Action* EditorActionSetting::runEditorActionCloneByTag(brio::Node* node, int tag) {
  brio::Action* action = getEditorActionByTag(node, tag);
  if (action == nullptr) return nullptr;
  // A clone leaves the stored action untouched, so several runs of one script can overlap.
  brio::Action* clone = action->clone();
  if (clone == nullptr) return nullptr;
  // With the script's tag, a stop by tag finds the clone too.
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
  // Calling an empty std::function throws, so one registered under the name counts as no function.
  if (function == nullptr || !*function) return;
  const std::function<void()> call = *function;  // the call may register another function under the name
  call();
}

void EditorActionSetting::_publicCallTrigger(brio::Node* sender, const std::string& name) {
  auto* event = new EditorActionTriggerEvent(name, sender);
  // Autorelease keeps the event alive through the dispatch below without an owner here.
  event->autorelease();
  // All triggers share this one event name. Each listening node looks the trigger's name up in its
  // own holder, so one call can fire bindings on several nodes and not just on the sender.
  brio::Director::getInstance().getEventDispatcher()->dispatchCustomEvent(EditorActionTriggerEvent::kEventName, event);
}

void EditorActionSetting::_publicBindTrigger(brio::Node* node, const std::string& name, const VerinValueMap& body,
                                             bool repeat) {
  EditorActionHolder* holder = getOrCreateNodeEditorActionHolder(node);
  if (holder == nullptr) return;
  // One listener serves all of the node's triggers, so later names add only a binding.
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
  // The current target is the node the listener was added for, whose holder has the binding; the
  // sender is not used here.
  brio::Node* target = event != nullptr ? event->getCurrentTarget() : nullptr;
  auto* holder = target != nullptr ? dynamic_cast<EditorActionHolder*>(target->getUserObject()) : nullptr;
  // Only this runtime sends "_EATE"; its data is always a trigger event.
  const auto* trigger = holder != nullptr ? static_cast<const EditorActionTriggerEvent*>(event->getUserData())
                                          : nullptr;
  if (trigger == nullptr) return;
  const EditorActionHolder::TriggerBody* bound = holder->getTriggerBody(trigger->getTriggerName());
  if (bound == nullptr) return;
  // Keeps the node alive to the end, even if an action it runs removes it from its parent.
  const brio::RefPtr<brio::Node> node(target);
  const EditorActionHolder::TriggerBody body = *bound;  // kept while its actions run, whatever they unbind
  const std::string name = trigger->getTriggerName();
  std::vector<brio::Action*> actions;
  body.view.forEach([&](const std::string&, const VerinValueMap& member) {
    // Members are built as not top level: nothing is stored, and members of mode 2 are skipped.
    if (brio::Action* action = _loadEachActionForNodeRecursively(false, member, node.get())) actions.push_back(action);
  });
  // All actions are built before the first one starts, and they then run side by side, not one
  // after another.
  for (brio::Action* action : actions) node->runAction(action);
  // The name stays taken while the actions are started, so binding it again is refused until this
  // point. A one-time trigger is used up even when its body gave no action.
  if (!repeat) holder->unbindTrigger(name);
}
