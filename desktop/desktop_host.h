// Runs an Application: an SDL2 window with a GL ES 2 context (mouse as touch, keyboard, wheel, close, minimise as
// background), or headless on an EGL pbuffer. Frames come at the director's animation interval; between frames
// the host sleeps (waiting for window events) instead of spinning.
#pragma once

#include <string>

#include "engine/core/application.h"
#include "host_options.h"

namespace kri {

class DesktopHost {
 public:
  explicit DesktopHost(const HostOptions& options) : m_options(options) {}

  // Runs until the window closes or the frame/second limit is reached. Returns the process exit code.
  int run(brio::Application& app);

  // Full paths of the screenshots written so far.
  const std::vector<std::string>& screenshots() const { return m_screenshots; }

 private:
  int runWindowed(brio::Application& app);
  int runHeadless(brio::Application& app);
  bool startEngine(brio::Application& app, int width, int height);
  // True when another frame should run (limits not reached).
  bool wantsMoreFrames(double elapsedSeconds) const;
  void requestScreenshot(const std::string& name);
  void finishEngine();

  HostOptions m_options;
  long m_framesDone = 0;
  std::vector<std::string> m_screenshots;
};

}  // namespace kri
