#include "host_options.h"

#include <cstdio>
#include <cstdlib>

namespace kri {

namespace {

bool readLong(const std::string& text, long* out) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 0) return false;
  *out = value;
  return true;
}

bool readSeconds(const std::string& text, double* out) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(value >= 0.0)) return false;
  *out = value;
  return true;
}

bool readSize(const std::string& text, int* width, int* height) {
  int w = 0;
  int h = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
    return false;
  }
  *width = w;
  *height = h;
  return true;
}

}  // namespace

const char* hostUsage() {
  return "usage: kri [--headless] [--frames N] [--seconds S] [--screenshot-dir DIR] [--size WxH]\n"
         "  --headless            draw into an off-screen EGL buffer (default when DISPLAY is unset)\n"
         "  --frames N            stop after N frames\n"
         "  --seconds S           stop after S seconds\n"
         "  --screenshot-dir DIR  save the first and the last frame there as PNG files\n"
         "  --size WxH            window size in pixels (default 1280x640)\n";
}

bool parseHostOptions(const std::vector<std::string>& args, HostOptions* options, std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--headless") {
      options->headless = true;
    } else if (arg == "--help" || arg == "-h") {
      options->showHelp = true;
    } else if (arg == "--frames" && hasValue) {
      if (!readLong(args[++i], &options->frames)) return *error = "bad --frames value: " + args[i], false;
    } else if (arg == "--seconds" && hasValue) {
      if (!readSeconds(args[++i], &options->seconds)) return *error = "bad --seconds value: " + args[i], false;
    } else if (arg == "--screenshot-dir" && hasValue) {
      options->screenshotDir = args[++i];
      if (options->screenshotDir.empty()) return *error = "empty --screenshot-dir", false;
    } else if (arg == "--size" && hasValue) {
      if (!readSize(args[++i], &options->width, &options->height)) return *error = "bad --size: " + args[i], false;
    } else {
      *error = "unknown option or missing value: " + arg;
      return false;
    }
  }
  return true;
}

}  // namespace kri
