// The desktop host's entry point: parses the command line, starts the Java VM with the app's Java service layer,
// and runs the program's application object in a window or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "desktop_host.h"
#include "engine/jni/java_vm_host.h"
#include "framework/AppDelegate.h"
#include "main/GameEntryPoints.h"
#include "host_options.h"

int main(int argc, char** argv) {
  kri::HostOptions options;
  std::string error;
  if (!kri::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
    std::fprintf(stderr, "kri: %s\n%s", error.c_str(), kri::hostUsage());
    return 2;
  }
  if (options.showHelp) {
    std::printf("%s", kri::hostUsage());
    return 0;
  }
  brio::jni::JavaVmOptions vm;
  vm.classPath = KRI_JAVA_CLASSPATH;
  // Without the VM the services answer empty values and the program still runs.
  if (!brio::jni::JavaVmHost::start(vm)) std::fprintf(stderr, "kri: no Java VM; platform services are silent\n");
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
