// The folder the game writes its saves under (the engine's writable path): made when missing and tried once at
// start, so that a folder the game cannot write is reported once, with its path, instead of at every save.
#pragma once

#include <string>

namespace kri {

// Makes folder (and its parents) and writes and removes a probe file in it. "" when that works, else why not.
std::string prepareSaveFolder(const std::string& folder);

// Makes the save folder the engine's writable path: option (a command-line path) or, when empty, the engine's
// default data folder. "" when it can be written, else the line that says it cannot, with its path. The path is
// set either way: the game runs on, and its saves then fail one by one.
std::string useSaveFolder(const std::string& option);

}  // namespace kri
