// Layout sources: the readable form of the layout editor's layer (".aet") and project (".aetp") files, turned into
// the files the game reads (JSON with every leaf a string, every child list an object, every common key of every
// node map written, coded as resources are). Shared by kri_layoutc, the tests and the demo pack.
//
// A source is plain JSON when its first non-blank character is "{", else the compact form (see kUsage).
#pragma once

#include <string>

namespace layout_source {

enum class Kind { Layer, Project };

// The source forms and an example, as the tool prints them.
extern const char* const kUsage;

// The JSON text of the layout file of a source; false with a message (naming the line of a compact source).
bool author(const std::string& source, Kind kind, std::string& json, std::string& error);

// author(), then the coded file at target (a plain path); false with a message.
bool writeLayoutFile(const std::string& source, Kind kind, const std::string& target, std::string& error);

}  // namespace layout_source
