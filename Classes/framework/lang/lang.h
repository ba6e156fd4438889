// The lang library's map (kri_framework_lang): include this for the game's language.
//
// - LanguageManager.h: the language picked from the device's, the text of a text id in it, the localised resource
//   folders and their place in the search paths. Making it installs DataCoder's text lookup.
//
// May use: platform (and what it may use).
// Engine thread only.
#pragma once

#include "framework/lang/LanguageManager.h"
