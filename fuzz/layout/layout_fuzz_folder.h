// The folder a layout harness writes its input files into, made once per process as the resource root
// ("/tmp/kri-fuzz-<name>-XXXXXX/", with "res/editor/" inside), removed with what it holds when the process exits;
// and the engine set up once for building nodes (its director on the null renderer, a running scene, the log
// dropped: every bad node map of an input writes its lines).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"

namespace layout_fuzz {

inline const std::string& resourceRoot(const std::string& name) {
  static const std::string folder = [&name] {
    std::string pattern = "/tmp/kri-fuzz-" + name + "-XXXXXX";
    const char* made = mkdtemp(&pattern[0]);
    if (made == nullptr) return std::string();
    const std::string root = std::string(made) + "/";
    brio::FileUtils& files = brio::FileUtils::getInstance();
    files.createDirectory(root + "res/editor");
    files.createDirectory(root + "save");
    files.setDefaultResourceRootPath(root);
    files.setSearchPaths({});
    files.setWritablePath(root + "save/");
    brio::setLogSink([](brio::LogLevel, const std::string&, const std::string&) {});
    return root;
  }();
  static const bool removedAtExit = !folder.empty() && std::atexit([] {
                                                         std::error_code ignored;
                                                         std::filesystem::remove_all(folder, ignored);
                                                       }) == 0;
  (void)removedAtExit;
  return folder;
}

// The running scene nodes are built into (made on the first call).
inline brio::Scene* scene() {
  static brio::Scene* running = [] {
    brio::Director& director = brio::Director::getInstance();
    director.setRenderer(nullptr);
    brio::Scene* made = brio::Scene::create();
    director.runWithScene(made);
    return made;
  }();
  return running;
}

// Inputs naming device or system folders are skipped: image names are opened as given, and /dev/zero never ends.
inline bool namesSystemFolders(const std::string& text) {
  for (const char* skipped : {"/dev", "/proc", "/sys"}) {
    if (text.find(skipped) != std::string::npos) return true;
  }
  return false;
}

}  // namespace layout_fuzz
