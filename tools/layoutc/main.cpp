// kri_layoutc: turns a readable layout source into the layout file the game reads, with the same code the game
// reads it with.
//
//   kri_layoutc <source> <target.aet|target.aetp>   coded layer or project file (the kind by the extension)
//   kri_layoutc --plain <source> <target>           the same JSON, not coded (to look at)
//   kri_layoutc --help                              the source forms, with an example
//
// Exit status: 0 done, 1 a bad source or a file that could not be read or written, 2 bad usage.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/file_utils.h"
#include "layout_source.h"

namespace {

int usage(FILE* out, int status) {
  std::fprintf(out,
               "usage: kri_layoutc [--plain] <source> <target.aet|target.aetp>\n"
               "       kri_layoutc --help\n\n%s",
               layout_source::kUsage);
  return status;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool readWhole(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return true;
}

int run(bool plain, const std::string& source, const std::string& target) {
  std::string text;
  if (!readWhole(source, text)) {
    std::fprintf(stderr, "kri_layoutc: cannot read %s\n", source.c_str());
    return 1;
  }
  const auto kind = endsWith(target, ".aetp") ? layout_source::Kind::Project : layout_source::Kind::Layer;
  std::string error;
  bool ok = false;
  if (plain) {
    std::string json;
    ok = layout_source::author(text, kind, json, error);
    if (ok && !(std::ofstream(target, std::ios::binary) << json)) error = "cannot write " + target, ok = false;
  } else {
    ok = layout_source::writeLayoutFile(text, kind, target, error);
  }
  if (!ok) std::fprintf(stderr, "kri_layoutc: %s: %s\n", source.c_str(), error.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") return usage(stdout, 0);
  const bool plain = argc == 4 && std::string(argv[1]) == "--plain";
  if (argc != 3 && !plain) return usage(stderr, 2);
  // The coder keeps a save folder under the writable path: give it a scratch one, removed afterwards.
  const std::string scratch = "/tmp/kri_layoutc-" + std::to_string(::getpid()) + "/";
  brio::FileUtils::getInstance().setWritablePath(scratch);
  const int status = run(plain, argv[plain ? 2 : 1], argv[plain ? 3 : 2]);
  brio::FileUtils::getInstance().removeDirectory(scratch);
  return status;
}
