// The folder the game writes its saves under (the engine's writable path): made when missing and tried once at
// start, so that a folder the game cannot write is reported once, with its path, instead of at every save.
#pragma once

#include <string>

namespace kri {

// Makes folder (and its parents) and writes and removes a probe file in it. "" when that works, else why not.
std::string prepareSaveFolder(const std::string& folder);

}  // namespace kri
