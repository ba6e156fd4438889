// Runs an Application in an SDL2 window with a GL ES 2 context (mouse as touch, keyboard, wheel, close, minimise
// as background), or headless on an EGL pbuffer with screenshots: headless when asked for, and whenever no window
// can be opened, with one line saying why. The game's frame keeps the size it started with; a resized window
// shows it scaled to fit and centred. Frames come at the director's animation interval, windowed or headless;
// between frames the host sleeps (waiting for window events).
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "frame_fit.h"
#include "host_options.h"
#include "run_limits.h"

namespace brio {
class GLRenderer;
}

namespace kri {

class InputForwarder;
class SdlWindow;

// Main thread only: the engine thread of the run.
class DesktopHost {
 public:
  // Takes a line for the user: what the run does, or why it runs otherwise than asked.
  using Notice = std::function<void(const std::string& line)>;

  // notice: where the host's own lines go (default: stderr, after "kri: ").
  explicit DesktopHost(const HostOptions& options, Notice notice = Notice());

  // Runs until the window closes or the frame/second limit is reached. Returns the process exit code.
  int run(brio::Application& app);

  // Frames drawn so far.
  long framesDone() const { return m_framesDone; }
  // Full paths of the screenshots written so far.
  const std::vector<std::string>& screenshots() const { return m_screenshots; }

  // Shows the frame where fit puts it in the frame buffer (the window resized to fit's window size).
  static void showFrameIn(brio::GLRenderer& renderer, const FrameFit& fit);

 private:
  using Clock = std::chrono::steady_clock;

  int runWindowed(brio::Application& app, SdlWindow& window);
  int runHeadless(brio::Application& app, const std::string& whyNoWindow);
  // Frames until a limit is reached.
  void headlessLoop();
  // Frames until the window closes or a limit is reached.
  void windowLoop(brio::Application& app, SdlWindow& window);
  // Handles the events that come before the next frame is due (waiting for them meanwhile). False on quit.
  bool handleEvents(brio::Application& app, SdlWindow& window, InputForwarder& input, Clock::time_point next);
  // The last frame's screenshot of a run that ends by closing the window.
  void drawClosingFrame();
  void setBackground(brio::Application& app, bool background);
  void fitToWindow(SdlWindow& window);
  bool startEngine(brio::Application& app, int width, int height);
  // Runs one frame of dt seconds, with the screenshots of the first and the last frame.
  void drawFrame(float dt, bool last);
  void requestScreenshot(const std::string& name);
  void finishEngine();

  HostOptions m_options;
  Notice m_notice;
  RunLimits m_limits;
  brio::GLRenderer* m_renderer = nullptr;  // owned by the director while the engine runs
  FrameFit m_fit;                          // the frame's place in the window
  bool m_background = false;
  long m_framesDone = 0;
  std::vector<std::string> m_screenshots;
};

}  // namespace kri
