// Command line of the desktop host.
#pragma once

#include <string>
#include <vector>

namespace kri {

struct HostOptions {
  bool headless = false;      // --headless (also taken when no window can be opened)
  long frames = -1;           // --frames N: stop after N frames (-1: no limit)
  double seconds = -1.0;      // --seconds S: stop after S seconds (-1: no limit)
  std::string screenshotDir;  // --screenshot-dir DIR: PNG of the first and the last frame go there
  int width = 1280;           // --size WxH: the frame's pixels, fixed for the run (the window's size at start)
  int height = 640;
  std::string resourceRoot;  // --resources DIR: the folder holding res/ ("": the build's)
  std::string saveDir;       // --save-dir DIR: the engine's writable path ("": the default data folder)
  bool verbose = false;      // --verbose: the log's debug lines too
  bool showHelp = false;     // --help
  // Not an option: where a headless run saves its screenshots without --screenshot-dir (main: the build folder's).
  std::string headlessScreenshotDir = "screenshots";
};

// Parses argv (without the program name). False with a message in error on an unknown option or a bad value.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions* options, std::string* error);

// One line per option, for --help and errors.
const char* hostUsage();

// A path given on the command line: a relative one is the caller's, under the current folder (not under the game's
// resource or writable paths). Absolute paths come back as they are.
std::string commandLinePath(const std::string& path);

}  // namespace kri
