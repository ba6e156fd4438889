// The actions library's map (kri_editor_actions): include this for the layout's actions on nodes.
//
// - EditorActionSetting.h: stored action scripts replayed by tag, named callbacks, triggers (the action scripts
//   themselves are not built yet).
// - EditorActionHolder.h: the per-node record of stored actions, callbacks and trigger bindings.
// - EditorActionTriggerEvent.h: the payload of the trigger event "_EATE".
//
// May use: the framework (kri_framework).
// Engine thread only.
#pragma once

#include "editor/actions/EditorActionHolder.h"
#include "editor/actions/EditorActionSetting.h"
#include "editor/actions/EditorActionTriggerEvent.h"
