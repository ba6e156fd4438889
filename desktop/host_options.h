// Command line of the desktop host.
#pragma once

#include <string>
#include <vector>

namespace kri {

struct HostOptions {
  bool headless = false;      // --headless (also when no DISPLAY is set)
  long frames = -1;           // --frames N: stop after N frames (-1: no limit)
  double seconds = -1.0;      // --seconds S: stop after S seconds (-1: no limit)
  std::string screenshotDir;  // --screenshot-dir DIR: PNG of the first and the last frame go there
  int width = 1280;           // --size WxH: window (or pbuffer) pixels
  int height = 640;
  bool showHelp = false;  // --help
};

// Parses argv (without the program name). False with a message in error on an unknown option or a bad value.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions* options, std::string* error);

// One line per option, for --help and errors.
const char* hostUsage();

}  // namespace kri
