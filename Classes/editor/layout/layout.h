// The layout library's map (kri_editor_layout): include this for the layout editor's files and the nodes built
// from them.
//
// - EditorJsonMapGroup.h: the loaded layout layers and the index from node name to node map, the search for a
//   named node map below another, and the nodes built by name.
// - EditorNodeSetting.h: nodes from node maps (common keys in their order, then the per-type keys, the action
//   scripts and the children), the image-source rule, frame animations, points, layer and project files, name
//   paths, and the name walk of built trees.
// - EditorOverrideSetting.h: the node of a map's type and the per-type "User" and "EX" keys of every type.
// - EditorTypeTable.h: the type table (real type name, id, how the node is made and keyed); EditorRealTypeID.h,
//   its ids.
// - EditorUserType.h: the user types ("ToT"), tried before the real type.
// - EditorNodeMatcher.h: the index from node name to built node through which windows find their controls.
// - EditorMapKeys.h: reading the text leaves of node maps.
//
// May use: actions, the framework (kri_framework).
// Engine thread only.
#pragma once

#include "editor/layout/EditorJsonMapGroup.h"
#include "editor/layout/EditorMapKeys.h"
#include "editor/layout/EditorNodeMatcher.h"
#include "editor/layout/EditorNodeSetting.h"
#include "editor/layout/EditorOverrideSetting.h"
#include "editor/layout/EditorRealTypeID.h"
#include "editor/layout/EditorTypeTable.h"
#include "editor/layout/EditorUserType.h"
