// The folder a layout harness writes its input files into (the UI harnesses' scratch folder, removed at exit), made
// the resource root once per process with "res/editor/" inside; and the engine set up once for building nodes (its
// director on the null renderer, a running scene, the log dropped: every bad node map of an input writes its lines).
#pragma once

#include <string>

#include "../ui/scratch_folder.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"

namespace layout_fuzz {

inline const std::string& resourceRoot(const std::string& name) {
  static const std::string root = [&name] {
    const std::string& folder = ui_fuzz::scratchFolder(name);
    if (folder.empty()) return folder;
    brio::FileUtils& files = brio::FileUtils::getInstance();
    files.createDirectory(folder + "res/editor");
    files.createDirectory(folder + "save");
    files.setDefaultResourceRootPath(folder);
    files.setSearchPaths({});
    files.setWritablePath(folder + "save/");
    brio::setLogSink([](brio::LogLevel, const std::string&, const std::string&) {});
    return folder;
  }();
  return root;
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
