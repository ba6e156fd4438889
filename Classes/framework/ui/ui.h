// The ui library's map (kri_framework_ui): the framework's UI toolkit lands here. Empty for now.
//
// May use: audio, lang, time, util, tables, resources, brio_ui, brio_render, brio_skeleton (and what they may use).
#pragma once
