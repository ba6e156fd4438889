// The layout's actions on a node: its action scripts (trees of action maps under a node map's "EX"."A"."A") built
// into engine actions and run, stored or bound at load; its stored scripts replayed by tag; the named callbacks its
// scripts call; and triggers, named bodies of actions that run on every node that bound the name when any code fires
// it (the custom event "_EATE" with an EditorActionTriggerEvent). Static only; engine thread only.
//
// An action map: "P" class (EditorActionClass), "ID" kind within the class (EditorActionNodeStaticInfo), "M" mode
// (at top level 0 runs, 1 stores and runs, 2 only stores; a nested map of mode 2 is left out), "T" tag (also the
// order inside a Sequence), "D" duration, "0" to "3" the arguments, "CH" the children. Trigger bodies and the
// children a step rebuilds when it runs are copied: no action points into a layout document.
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
  // The top-level scripts of a node (the members of actions."A", the view of its "EX"."A"), in document order.
  static void loadEditorActionsFromDataMap(brio::Node* node, const VerinValueMap& actions);
  // One top-level script of node (the label, its member name, is not used).
  static brio::Action* _loadEachActionForNode(const std::string& label, const VerinValueMap& actionMap,
                                              brio::Node* node) {
    return _loadEachActionForNodeRecursively(true, actionMap, node);
  }
  // One action map built into an engine action (autoreleased), or null; at top level with a node it is also run,
  // stored or bound by its mode.
  static brio::Action* _loadEachActionForNodeRecursively(bool topLevel, const VerinValueMap& actionMap,
                                                         brio::Node* node);
  // The first script of a node map's "EX"."A"."A" whose "T" is tag (the first one for INT_MIN), built without a
  // node; null when none (or when it builds to nothing).
  static brio::Action* createActionFromNodeDataMap(const VerinValueMap& nodeMap, int tag);
  // Fills the registry of action kinds once.
  static void _loadActionStaticInfos();

  // The call actions' work; each does nothing for a null node.
  static void _publicDispatchEvent(brio::Node* node, const std::string& name);
  static void _publicDispatchGlobalEvent(brio::Node* node, const std::string& name, int type);
  // all: every action; else byTag: every action tagged tag; else one action tagged tag.
  static void _publicStopAction(brio::Node* node, bool byTag, bool all, int tag);
  // Skeleton nodes and ghost boxes only: set (or queue with no delay) an animation; clear one track or all.
  static void _publicSpineAnim(brio::Node* node, const std::string& name, bool add, int track, bool loop);
  static void _publicStopSpine(brio::Node* node, bool all, int track);
  // Particle nodes only: stops the emission.
  static void _publicStopParticle(brio::Node* node);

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
