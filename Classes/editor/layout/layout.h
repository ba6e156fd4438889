// The layout library's map (kri_editor_layout): include this for the layout editor's files.
//
// - EditorJsonMapGroup.h: the loaded layout layers and the index from node name to node map, and the search for a
//   named node map below another. Node maps only: building nodes from them is still to come.
//
// May use: actions, the framework (kri_framework).
// Engine thread only.
#pragma once

#include "editor/layout/EditorJsonMapGroup.h"
