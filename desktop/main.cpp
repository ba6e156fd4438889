// The desktop host's entry point: parses the command line, points the resource root at the resource pack and the
// writable path at the save folder, starts the Java VM with the app's Java service layer (and, through it, the ads
// system), and runs the program's application object in a window or headless.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop_host.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/jni/java_vm_host.h"
#include "engine/jni/static_call.h"
#include "framework/ads/AdsGroupPlatformTool.h"
#include "framework/app/AppDelegate.h"
#include "host_options.h"
#include "main/scenes/GameEntryPoints.h"
#include "save_folder.h"

namespace {

// The folder of the running executable, "" when unknown.
std::string executableFolder() {
  char exe[4096];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (length <= 0) return std::string();
  const std::string path(exe, std::size_t(length));
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The folder next to the executable that holds res/: the executable's own folder or the one above it (the build
// folder, where the pack is built). "" when neither has one.
std::string packNextToExecutable() {
  std::string folder = executableFolder();
  const brio::FileUtils& files = brio::FileUtils::getInstance();
  for (int up = 0; up < 2 && !folder.empty(); ++up) {
    if (files.isDirectoryExist(folder + "/res")) return folder + "/";
    folder.erase(std::min(folder.size(), folder.find_last_of('/')));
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
  root = kri::commandLinePath(root);
  brio::FileUtils& files = brio::FileUtils::getInstance();
  if (!files.isDirectoryExist(root + "/res")) {
    std::fprintf(stderr, "kri: %s holds no res/ folder\n", root.c_str());
    return false;
  }
  files.setDefaultResourceRootPath(root);
  return true;
}

// Screenshots of a headless run go to screenshots/ in the build folder (the one above desktop/).
std::string headlessScreenshotFolder() {
  const std::string folder = executableFolder();
  const std::size_t slash = folder.find_last_of('/');
  return slash == std::string::npos ? "screenshots" : folder.substr(0, slash) + "/screenshots";
}

}  // namespace

int main(int argc, char** argv) {
  kri::HostOptions options;
  options.headlessScreenshotDir = headlessScreenshotFolder();
  std::string error;
  if (!kri::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
    std::fprintf(stderr, "kri: %s\n%s", error.c_str(), kri::hostUsage());
    return 2;
  }
  if (options.showHelp) {
    std::printf("%s", kri::hostUsage());
    return 0;
  }
  brio::setLogLevel(options.verbose ? brio::LogLevel::Debug : brio::LogLevel::Info);
  if (!useResourceRoot(options.resourceRoot)) return 2;
  const std::string saveProblem = kri::useSaveFolder(options.saveDir);
  if (!saveProblem.empty()) std::fprintf(stderr, "kri: %s\n", saveProblem.c_str());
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
