// The layout library's map (kri_editor_layout): the layout runtime of the layout editor lands here. Empty for now.
//
// May use: actions, the framework (kri_framework).
#pragma once
