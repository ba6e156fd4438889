/*
 * Turns the argument list into HostOptions in one pass from left to right, stopping at the first
 * bad argument. Each argument is tried as a flag first, then as an option whose value is the next
 * argument. Options read before an error stay set, and a repeated option keeps its last value.
 */
#include "host_options.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace kri {

namespace {

bool readLong(const std::string& text, long* out) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The end pointer must have reached the terminator, so "12x" fails. Negative numbers fail too:
  // the -1 that means no limit comes only from the default.
  if (text.empty() || *end != '\0' || value < 0) return false;
  *out = value;
  return true;
}

bool readSeconds(const std::string& text, double* out) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Written as a negated comparison because strtod accepts "nan", which is false in every
  // comparison; a plain value < 0 would let it through.
  if (text.empty() || *end != '\0' || !(value >= 0.0)) return false;
  *out = value;
  return true;
}

bool readSize(const std::string& text, int* width, int* height) {
  int w = 0;
  int h = 0;
  char tail = 0;
  // The extra %c catches trailing text: "1280x640" converts two items and passes, "1280x640p"
  // converts three and fails.
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
    return false;
  }
  *width = w;
  *height = h;
  return true;
}

// Sets the flag that arg names; false when arg is no flag.
bool readFlag(const std::string& arg, HostOptions* options) {
  bool* const flag = arg == "--headless"              ? &options->headless
                     : arg == "--verbose"             ? &options->verbose
                     : arg == "--help" || arg == "-h" ? &options->showHelp
                                                      : nullptr;
  if (flag != nullptr) *flag = true;
  return flag != nullptr;
}

// The folder an option names, or null.
std::string* folderOption(const std::string& arg, HostOptions* options) {
  if (arg == "--screenshot-dir") return &options->screenshotDir;
  if (arg == "--resources") return &options->resourceRoot;
  if (arg == "--save-dir") return &options->saveDir;
  return nullptr;
}

bool takesValue(const std::string& arg) {
  // The probe only gives folderOption something to point into; the answer is whether the pointer
  // is null.
  HostOptions probe;
  return arg == "--frames" || arg == "--seconds" || arg == "--size" || folderOption(arg, &probe) != nullptr;
}

// Reads the value of an option that takes one: "" when it is good, else what is wrong.
std::string readValue(const std::string& arg, const std::string& value, HostOptions* options) {
  // Needs an arg that takesValue accepted: whatever is not one of these three goes to
  // folderOption, whose result is dereferenced without a test.
  if (arg == "--frames") return readLong(value, &options->frames) ? "" : "bad --frames value: " + value;
  if (arg == "--seconds") return readSeconds(value, &options->seconds) ? "" : "bad --seconds value: " + value;
  if (arg == "--size") return readSize(value, &options->width, &options->height) ? "" : "bad --size: " + value;
  *folderOption(arg, options) = value;
  return value.empty() ? "empty " + arg : "";
}

}  // namespace

const char* hostUsage() {
  return "usage: kri [options]\n"
         "  --headless            draw off-screen only (also taken when no window can be opened)\n"
         "  --frames N            stop after N frames (headless without --frames or --seconds: 120 frames)\n"
         "  --seconds S           stop after S seconds\n"
         "  --screenshot-dir DIR  save the first and the last frame there (frame_first.png, frame_last.png);\n"
         "                        a headless run saves them in screenshots/ of the build folder without it\n"
         "  --size WxH            frame size in pixels, kept when the window is resized (default 1280x640)\n"
         "  --resources DIR       folder holding the resource pack's res/ (default: the build's)\n"
         "  --save-dir DIR        folder for the saves (default: $XDG_DATA_HOME/kri/ or ~/.local/share/kri/)\n"
         "  --verbose             write the log's debug lines too\n"
         "  --help                this text\n"
         "Close the window (or press Ctrl+C in the terminal) to quit.\n";
}

bool parseHostOptions(const std::vector<std::string>& args, HostOptions* options, std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (readFlag(args[i], options)) continue;
    // A value option at the end of the list gets the same message as an unknown one. The following
    // argument is taken as the value even if it looks like an option: "--save-dir --verbose" names
    // a folder.
    if (i + 1 >= args.size() || !takesValue(args[i]))
      return *error = "unknown option or missing value: " + args[i], false;
    *error = readValue(args[i], args[i + 1], options);
    if (!error->empty()) return false;
    // Steps over the value just read, so that it is not parsed as an option itself.
    ++i;
  }
  return true;
}

std::string commandLinePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[4096];
  // If the current folder cannot be read, the path comes back relative, as given.
  return getcwd(cwd, sizeof(cwd)) != nullptr ? std::string(cwd) + "/" + path : path;
}

}  // namespace kri
