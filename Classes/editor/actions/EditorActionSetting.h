// The layout's actions on a node: its stored scripts replayed by tag, the named callbacks its scripts call, and
// triggers, named bodies of actions that run on every node that bound the name when any code fires it (the custom
// event "_EATE" with an EditorActionTriggerEvent). Static only; engine thread only.
//
// The action scripts themselves (the editor's action maps built into engine actions) are not built yet: their two
// entries below build nothing, so layouts store, run and bind no scripts, and a firing trigger runs no body.
#pragma once

#include <functional>
#include <string>

#include "editor/actions/EditorActionHolder.h"
#include "engine/core/action.h"
#include "engine/core/event.h"
#include "engine/core/node.h"
#include "framework/tables/VerinValueMap.h"

class EditorActionSetting {
 public:
  // --- Action scripts --------------------------------------------------------------------------------------------
  // The top-level scripts of a node (the view of its "EX"."A"), built, run, stored or bound as their modes say.
  // Not built yet: nothing happens.
  static void loadEditorActionsFromDataMap(brio::Node* node, const VerinValueMap& actions);
  // One action map built into an engine action, or null. Not built yet: always null.
  static brio::Action* _loadEachActionForNodeRecursively(bool topLevel, const VerinValueMap& actionMap,
                                                         brio::Node* node);

  // --- Stored actions and callbacks --------------------------------------------------------------------------------
  // The node's holder: its user object when that is one, else a new one that replaces the user object.
  static EditorActionHolder* getOrCreateNodeEditorActionHolder(brio::Node* node);
  static void setEditorActionWithTag(brio::Node* node, int tag, brio::Action* action);
  static brio::Action* getEditorActionByTag(brio::Node* node, int tag);
  // Stops the action stored under tag on the node and runs it again from its start; null (nothing done) when none.
  static brio::Action* runEditorActionByTag(brio::Node* node, int tag);
  // Runs a clone of the stored action, tagged tag, on the node; the clone, or null.
  static brio::Action* runEditorActionCloneByTag(brio::Node* node, int tag);
  static void setEditorCallFunc(brio::Node* node, const std::string& name, const std::function<void()>& function);
  // The function registered under name, or null.
  static const std::function<void()>* getEditorCallFuncByName(brio::Node* node, const std::string& name);
  // Calls the function of name on the node; nothing when none (or an empty one) is registered.
  static void _publicCallFunc(brio::Node* node, const std::string& name);

  // --- Triggers --------------------------------------------------------------------------------------------------
  // Fires the trigger name on every node in the running scene that bound it (synchronously).
  static void callTrigger(const std::string& name) { _publicCallTrigger(nullptr, name); }
  static void _publicCallTrigger(brio::Node* sender, const std::string& name);
  // Binds name to body (the view of a Trigger script's "CH", copied) on the node; the first binding of a name wins.
  // The node's first binding makes its listener, whose repeat (false: a firing ends the binding) stays the node's.
  static void _publicBindTrigger(brio::Node* node, const std::string& name, const VerinValueMap& body, bool repeat);
  // The listener's handler: runs the body bound to the event's trigger name on the listening node.
  static void _publicOnTriggerEvent(brio::EventCustom* event, bool repeat);
};
