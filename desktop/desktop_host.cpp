#include "desktop_host.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/render/animation_cache.h"
#include "engine/render/egl_context.h"
#include "engine/render/font_atlas_cache.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/ime_dispatcher.h"
#include "key_mapping.h"
#include "sdl_window.h"

namespace kri {

namespace {

constexpr const char* kTag = "DesktopHost";
constexpr long kHeadlessFrames = 120;  // a headless run without limits
constexpr double kLongestStep = 0.25;  // seconds: a frame after a stall does not jump further

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

Clock::duration durationOf(double seconds) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// When the frame after the one due at `due` (drawn at `now`) is due; a host that fell behind does not try to
// catch up in a burst.
Clock::time_point nextFrameTime(Clock::time_point due, Clock::time_point now, double interval) {
  const Clock::time_point next = due + durationOf(interval);
  return next < now ? now + durationOf(interval) : next;
}

void printNotice(const std::string& line) { std::fprintf(stderr, "kri: %s\n", line.c_str()); }

}  // namespace

DesktopHost::DesktopHost(const HostOptions& options, Notice notice)
    : m_options(options),
      m_notice(notice ? std::move(notice) : Notice(printNotice)),
      m_limits(options.frames, options.seconds) {
  if (!m_options.screenshotDir.empty()) m_options.screenshotDir = commandLinePath(m_options.screenshotDir);
}

int DesktopHost::run(brio::Application& app) {
  if (m_options.headless) return runHeadless(app, std::string());
  std::string whyNot;
  const std::unique_ptr<SdlWindow> window = SdlWindow::open("KRI", m_options.width, m_options.height,
                                                            app.glContextAttrs(), &whyNot);
  if (window == nullptr) return runHeadless(app, whyNot);
  return runWindowed(app, *window);
}

void DesktopHost::showFrameIn(brio::GLRenderer& renderer, const FrameFit& fit) {
  renderer.setFrameRect(fit.left, fit.bottom(), fit.width, fit.height);
}

bool DesktopHost::startEngine(brio::Application& app, int width, int height) {
  brio::Director& director = brio::Director::getInstance();
  director.setFrameSize(float(width), float(height));
  auto renderer = std::make_unique<brio::GLRenderer>();
  m_renderer = renderer.get();
  director.setRenderer(std::move(renderer));
  brio::logInfo(kTag, "%dx%d pixels, %s, %s", width, height, reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  if (!m_options.screenshotDir.empty() && !brio::FileUtils::getInstance().createDirectory(m_options.screenshotDir)) {
    brio::log(brio::LogLevel::Error, kTag, "cannot create the screenshot folder \"%s\"",
              m_options.screenshotDir.c_str());
    return false;
  }
  if (!app.applicationDidFinishLaunching()) {
    brio::log(brio::LogLevel::Error, kTag, "the application did not start");
    return false;
  }
  return true;
}

void DesktopHost::drawFrame(float dt, bool last) {
  if (m_framesDone == 0) requestScreenshot("frame_first.png");
  if (last) requestScreenshot("frame_last.png");
  brio::Director::getInstance().mainLoop(dt);
  ++m_framesDone;
}

void DesktopHost::requestScreenshot(const std::string& name) {
  if (m_options.screenshotDir.empty()) return;
  std::string folder = m_options.screenshotDir;
  if (folder.back() != '/') folder += '/';
  brio::captureScreen(
      [this](bool ok, const std::string& path) {
        if (ok) m_screenshots.push_back(path);
        else brio::log(brio::LogLevel::Error, kTag, "screenshot \"%s\" not saved", path.c_str());
      },
      folder + name);
}

// Every cache of the engine goes while the GL context is still there: the font atlases with their glyph maps and
// textures, the animations, the sprite frames, the textures. What a leak check reports after this is a real leak.
void DesktopHost::finishEngine() {
  brio::Director::getInstance().end();
  brio::FontAtlasCache::purge();
  brio::AnimationCache::destroyInstance();
  brio::SpriteFrameCache::destroyInstance();
  brio::TextureCache::destroyInstance();
  brio::Director::getInstance().setRenderer(nullptr);
  m_renderer = nullptr;
}

// ---- headless ----

int DesktopHost::runHeadless(brio::Application& app, const std::string& whyNoWindow) {
  if (!m_limits.hasLimit()) m_limits = RunLimits(kHeadlessFrames, -1.0);
  if (m_options.screenshotDir.empty()) m_options.screenshotDir = commandLinePath(m_options.headlessScreenshotDir);
  const std::string plan = "running headless for " + m_limits.describe() + ", screenshots in " +
                           m_options.screenshotDir;
  m_notice(whyNoWindow.empty() ? plan : "no window: " + whyNoWindow + "; " + plan);
  const auto context = brio::EglContext::create(m_options.width, m_options.height, app.glContextAttrs());
  if (context == nullptr) {
    m_notice("no headless EGL context: nothing to draw with");
    return 1;
  }
  if (!startEngine(app, m_options.width, m_options.height)) return 1;
  headlessLoop();
  finishEngine();
  return 0;
}

void DesktopHost::headlessLoop() {
  const brio::Director& director = brio::Director::getInstance();
  const Clock::time_point start = Clock::now();
  Clock::time_point next = start;
  if (m_limits.reached(0, 0.0)) return;
  for (bool last = false; !last;) {
    std::this_thread::sleep_until(next);
    const Clock::time_point now = Clock::now();
    const double interval = director.getAnimationInterval();
    last = m_limits.isLastFrame(m_framesDone, secondsBetween(start, now), interval);
    drawFrame(float(interval), last);  // the same step every frame: a run of N frames shows the same game time
    next = nextFrameTime(next, now, interval);
  }
}

// ---- windowed ----

int DesktopHost::runWindowed(brio::Application& app, SdlWindow& window) {
  int width = 0;
  int height = 0;
  window.drawableSize(&width, &height);
  m_fit = FrameFit::of(width, height, width, height);
  const std::string limit = m_limits.hasLimit() ? " for " + m_limits.describe() : std::string();
  m_notice("playing in a window of " + std::to_string(width) + "x" + std::to_string(height) + " pixels" + limit +
           "; close the window to quit");
  if (!startEngine(app, width, height)) return 1;
  // Text input runs only while a text field holds the keyboard.
  SDL_StopTextInput();
  brio::ImeDispatcher::getInstance().setKeyboardHandler([](bool open) {
    if (open) SDL_StartTextInput();
    else SDL_StopTextInput();
  });
  windowLoop(app, window);
  brio::ImeDispatcher::getInstance().setKeyboardHandler(nullptr);
  finishEngine();
  return 0;
}

void DesktopHost::windowLoop(brio::Application& app, SdlWindow& window) {
  brio::Director& director = brio::Director::getInstance();
  InputForwarder input(window.get(), m_fit);
  const Clock::time_point start = Clock::now();
  Clock::time_point previous = start;  // when the last frame ran
  Clock::time_point next = start;      // when the next one is due
  if (m_limits.reached(0, 0.0)) return;
  for (;;) {
    const bool wasBackground = m_background;
    if (!handleEvents(app, window, input, next)) return drawClosingFrame();
    const Clock::time_point now = Clock::now();
    if (wasBackground && !m_background) previous = next = now;
    if (m_background) {
      if (m_limits.reached(m_framesDone, secondsBetween(start, now))) return;  // the time ran out while hidden
      continue;
    }
    if (now < next) continue;
    const double interval = director.getAnimationInterval();
    const bool last = m_limits.isLastFrame(m_framesDone, secondsBetween(start, now), interval);
    drawFrame(float(std::min(secondsBetween(previous, now), kLongestStep)), last);
    window.swap();
    if (last) return;
    previous = now;
    next = nextFrameTime(next, now, interval);
  }
}

void DesktopHost::drawClosingFrame() {
  // A window closed before any limit: its last frame is the one drawn now (the closing window still has its buffer).
  if (m_options.screenshotDir.empty() || m_framesDone == 0 || m_background) return;
  drawFrame(0.f, true);
}

bool DesktopHost::handleEvents(brio::Application& app, SdlWindow& window, InputForwarder& input,
                               Clock::time_point next) {
  // Rounded up, so that a wait shorter than a millisecond still sleeps instead of spinning; in the background only
  // events wake the host (and, now and then, a time limit).
  const auto untilNext = std::chrono::duration_cast<std::chrono::microseconds>(next - Clock::now()).count();
  const int waitMs = m_background ? 200 : int((untilNext + 999) / 1000);
  SDL_Event event;
  bool have = waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) == 1 : SDL_PollEvent(&event) == 1;
  for (; have; have = SDL_PollEvent(&event) == 1) {
    switch (input.handle(event)) {
      case InputForwarder::Result::Quit: return false;
      case InputForwarder::Result::Background: setBackground(app, true); break;
      case InputForwarder::Result::Foreground: setBackground(app, false); break;
      case InputForwarder::Result::Resized: fitToWindow(window); break;
      case InputForwarder::Result::Handled: break;
    }
  }
  return true;
}

void DesktopHost::setBackground(brio::Application& app, bool background) {
  if (background == m_background) return;
  m_background = background;
  brio::Director& director = brio::Director::getInstance();
  if (background) {
    director.stopAnimation();
    app.applicationDidEnterBackground();
  } else {
    app.applicationWillEnterForeground();
    director.startAnimation();
  }
}

void DesktopHost::fitToWindow(SdlWindow& window) {
  int width = 0;
  int height = 0;
  window.drawableSize(&width, &height);
  m_fit = FrameFit::of(m_fit.frameWidth, m_fit.frameHeight, width, height);
  if (m_renderer != nullptr) showFrameIn(*m_renderer, m_fit);
}

}  // namespace kri
