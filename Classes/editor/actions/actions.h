// The actions library's map (kri_editor_actions): the action runtime of the layout editor lands here. Empty for now.
//
// May use: the framework (kri_framework).
#pragma once
