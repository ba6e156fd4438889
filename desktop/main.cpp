// The desktop host's entry point: parses the command line, points the resource root at the resource pack, starts
// the Java VM with the app's Java service layer (and, through it, the ads system), and runs the program's
// application object in a window or headless.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "desktop_host.h"
#include "engine/core/file_utils.h"
#include "engine/jni/java_vm_host.h"
#include "engine/jni/static_call.h"
#include "framework/ads/AdsGroupPlatformTool.h"
#include "framework/app/AppDelegate.h"
#include "host_options.h"
#include "main/scenes/GameEntryPoints.h"

namespace {

constexpr const char* kResourcesUsage =
    "  --resources DIR       folder holding the resource pack's res/ (default: the build's)\n";

// Takes "--resources DIR" out of args into *root. False with a message in error when DIR is missing or empty.
bool takeResourcesOption(std::vector<std::string>* args, std::string* root, std::string* error) {
  for (std::size_t i = 0; i < args->size(); ++i) {
    if ((*args)[i] != "--resources") continue;
    if (i + 1 >= args->size() || (*args)[i + 1].empty()) return *error = "--resources needs a folder", false;
    *root = (*args)[i + 1];
    args->erase(args->begin() + long(i), args->begin() + long(i) + 2);
    --i;
  }
  return true;
}

// The folder next to the executable that holds res/: the executable's own folder or the one above it (the build
// folder, where the pack is built). "" when neither has one.
std::string packNextToExecutable() {
  char exe[4096];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (length <= 0) return std::string();
  std::string folder(exe, std::size_t(length));
  const brio::FileUtils& files = brio::FileUtils::getInstance();
  for (int up = 0; up < 2; ++up) {
    const std::size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos) break;
    folder.erase(slash);
    if (files.isDirectoryExist(folder + "/res")) return folder + "/";
  }
  return std::string();
}

// Points relative search paths ("res", "res/lang_res") at the pack. Without a pack the current folder stays.
bool useResourceRoot(std::string root) {
  if (root.empty()) root = packNextToExecutable();
  if (root.empty()) {
    std::fprintf(stderr, "kri: no resource pack next to the executable; resources come from the current folder\n");
    return true;
  }
  if (!brio::FileUtils::isAbsolutePath(root)) {
    char cwd[4096];
    if (getcwd(cwd, sizeof(cwd)) != nullptr) root = std::string(cwd) + "/" + root;
  }
  brio::FileUtils& files = brio::FileUtils::getInstance();
  if (!files.isDirectoryExist(root + "/res")) {
    std::fprintf(stderr, "kri: %s holds no res/ folder\n", root.c_str());
    return false;
  }
  files.setDefaultResourceRootPath(root);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  kri::HostOptions options;
  std::string error;
  std::string resourceRoot;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!takeResourcesOption(&args, &resourceRoot, &error) || !kri::parseHostOptions(args, &options, &error)) {
    std::fprintf(stderr, "kri: %s\n%s%s", error.c_str(), kri::hostUsage(), kResourcesUsage);
    return 2;
  }
  if (options.showHelp) {
    std::printf("%s%s", kri::hostUsage(), kResourcesUsage);
    return 0;
  }
  if (!useResourceRoot(resourceRoot)) return 2;
  brio::jni::JavaVmOptions vm;
  vm.classPath = KRI_JAVA_CLASSPATH;
  // Without the VM the services answer empty values and the program still runs.
  if (brio::jni::JavaVmHost::start(vm)) {
    // As the app does at launch: the Java layer starts the ads system on a thread of its own, and the start runs
    // on the engine thread from the first frame on.
    brio::jni::callStaticVoid(AdsGroupPlatformTool::kJavaClass, "startAdsSystem", "()V");
  } else {
    std::fprintf(stderr, "kri: no Java VM; platform services are silent\n");
  }
  int code = 0;
  {
    AppDelegate app(GameEntryPoints::make());
    kri::DesktopHost host(options);
    code = host.run(app);
    for (const std::string& path : host.screenshots()) std::printf("screenshot: %s\n", path.c_str());
  }
  brio::jni::JavaVmHost::shutdown();
  return code;
}
