// The actions library's map (kri_editor_actions): include this for the layout's actions on nodes.
//
// - EditorActionSetting.h: action scripts built into engine actions and run, stored or bound at load; stored
//   scripts replayed by tag, named callbacks, triggers; EditorActionKinds.h, the action of each kind behind it.
// - EditorActionNodeStaticInfo.h: the registry of action kinds (class, index, children, argument keys);
//   EditorActionClass.h, the classes.
// - EditorActionHolder.h: the per-node record of stored actions, callbacks and trigger bindings.
// - EditorActionTriggerEvent.h: the payload of the trigger event "_EATE".
//
// May use: the framework (kri_framework).
// Engine thread only.
#pragma once

#include "editor/actions/EditorActionClass.h"
#include "editor/actions/EditorActionHolder.h"
#include "editor/actions/EditorActionKinds.h"
#include "editor/actions/EditorActionNodeStaticInfo.h"
#include "editor/actions/EditorActionSetting.h"
#include "editor/actions/EditorActionTriggerEvent.h"
