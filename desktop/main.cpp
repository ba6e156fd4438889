// The desktop host's entry point: parses the command line and runs the application in a window or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "demo_application.h"
#include "desktop_host.h"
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
  kri::DemoApplication app;
  kri::DesktopHost host(options);
  const int code = host.run(app);
  for (const std::string& path : host.screenshots()) std::printf("screenshot: %s\n", path.c_str());
  return code;
}
