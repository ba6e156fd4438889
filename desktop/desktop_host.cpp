#include "desktop_host.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include <unistd.h>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_mouse.h"
#include "engine/core/file_utils.h"
#include "engine/core/key_code.h"
#include "engine/core/log.h"
#include "engine/render/animation_cache.h"
#include "engine/render/egl_context.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/ime_dispatcher.h"
#include "key_mapping.h"

namespace kri {

namespace {

constexpr const char* kTag = "DesktopHost";
using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

}  // namespace

int DesktopHost::run(brio::Application& app) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasDisplay = (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
  if (m_options.headless || !hasDisplay) return runHeadless(app);
  return runWindowed(app);
}

bool DesktopHost::startEngine(brio::Application& app, int width, int height) {
  brio::Director& director = brio::Director::getInstance();
  director.setFrameSize(float(width), float(height));
  director.setRenderer(std::make_unique<brio::GLRenderer>());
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

bool DesktopHost::wantsMoreFrames(double elapsedSeconds) const {
  if (m_options.frames >= 0 && m_framesDone >= m_options.frames) return false;
  if (m_options.seconds >= 0.0 && elapsedSeconds >= m_options.seconds) return false;
  return true;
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

void DesktopHost::finishEngine() {
  brio::Director::getInstance().end();
  brio::AnimationCache::destroyInstance();
  brio::SpriteFrameCache::destroyInstance();
  brio::TextureCache::destroyInstance();
  brio::Director::getInstance().setRenderer(nullptr);
}

int DesktopHost::runHeadless(brio::Application& app) {
  auto context = brio::EglContext::create(m_options.width, m_options.height, app.glContextAttrs());
  if (context == nullptr) {
    std::fprintf(stderr, "kri: no headless EGL context\n");
    return 1;
  }
  if (m_options.frames < 0 && m_options.seconds < 0.0) m_options.frames = 120;
  if (m_options.screenshotDir.empty()) m_options.screenshotDir = "build/screenshots";
  // A relative folder is the caller's, not one under the game's writable or resource paths.
  if (m_options.screenshotDir.front() != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof(cwd)) != nullptr) m_options.screenshotDir = std::string(cwd) + "/" + m_options.screenshotDir;
  }
  if (!startEngine(app, m_options.width, m_options.height)) return 1;
  brio::Director& director = brio::Director::getInstance();
  // A frame limit runs as fast as it can with the fixed interval as dt; a time limit runs in real time.
  const bool realTime = m_options.frames < 0;
  const Clock::time_point start = Clock::now();
  Clock::time_point next = start;
  while (wantsMoreFrames(secondsBetween(start, Clock::now()))) {
    const bool last = (m_options.frames >= 0 && m_framesDone + 1 == m_options.frames) ||
                      (m_options.seconds >= 0.0 &&
                       secondsBetween(start, Clock::now()) + director.getAnimationInterval() >= m_options.seconds);
    if (m_framesDone == 0) requestScreenshot("frame_first.png");
    else if (last) requestScreenshot("frame_last.png");
    director.mainLoop(float(director.getAnimationInterval()));
    ++m_framesDone;
    if (realTime) {
      next += std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(director.getAnimationInterval()));
      std::this_thread::sleep_until(next);
    }
  }
  finishEngine();
  return 0;
}

int DesktopHost::runWindowed(brio::Application& app) {
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");  // EGL everywhere, as on the phone
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "kri: SDL video unavailable (%s); running headless\n", SDL_GetError());
    return runHeadless(app);
  }
  const brio::GLContextAttrs attrs = app.glContextAttrs();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("KRI", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_options.width,
                                        m_options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  SDL_GLContext gl = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  if (gl == nullptr) {
    std::fprintf(stderr, "kri: no GL ES 2 window (%s); running headless\n", SDL_GetError());
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    return runHeadless(app);
  }
  SDL_GL_SetSwapInterval(0);  // the host paces frames itself
  int pixelsWide = 0;
  int pixelsHigh = 0;
  SDL_GL_GetDrawableSize(window, &pixelsWide, &pixelsHigh);
  if (!startEngine(app, pixelsWide, pixelsHigh)) {
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }

  brio::Director& director = brio::Director::getInstance();
  InputForwarder input(window);
  // Text input runs only while a text field holds the keyboard.
  SDL_StopTextInput();
  brio::ImeDispatcher::getInstance().setKeyboardHandler([](bool open) {
    if (open) SDL_StartTextInput();
    else SDL_StopTextInput();
  });
  bool running = true;
  bool background = false;
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  Clock::time_point next = start;
  while (running && wantsMoreFrames(secondsBetween(start, Clock::now()))) {
    // Wait for events until the next frame is due (or, in the background, until something happens).
    SDL_Event event;
    // Rounded up, so that a wait shorter than a millisecond still sleeps instead of spinning.
    const auto untilNext = std::chrono::duration_cast<std::chrono::microseconds>(next - Clock::now()).count();
    const int waitMs = background ? 200 : int((untilNext + 999) / 1000);
    bool have = waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) == 1 : SDL_PollEvent(&event) == 1;
    while (have) {
      switch (input.handle(event)) {
        case InputForwarder::Result::Quit: running = false; break;
        case InputForwarder::Result::Background:
          if (!background) {
            background = true;
            director.stopAnimation();
            app.applicationDidEnterBackground();
          }
          break;
        case InputForwarder::Result::Foreground:
          if (background) {
            background = false;
            app.applicationWillEnterForeground();
            director.startAnimation();
            last = next = Clock::now();
          }
          break;
        case InputForwarder::Result::Resized:
          SDL_GL_GetDrawableSize(window, &pixelsWide, &pixelsHigh);
          director.setFrameSize(float(pixelsWide), float(pixelsHigh));
          break;
        case InputForwarder::Result::Handled: break;
      }
      have = SDL_PollEvent(&event) == 1;
    }
    if (!running || background || Clock::now() < next) continue;
    const Clock::time_point now = Clock::now();
    const bool lastFrame = m_options.frames >= 0 && m_framesDone + 1 == m_options.frames;
    if (m_framesDone == 0) requestScreenshot("frame_first.png");
    else if (lastFrame) requestScreenshot("frame_last.png");
    director.mainLoop(float(std::min(secondsBetween(last, now), 0.25)));
    SDL_GL_SwapWindow(window);
    ++m_framesDone;
    last = now;
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(director.getAnimationInterval()));
    next += interval;
    if (next < now) next = now + interval;  // fell behind: do not try to catch up in a burst
  }
  brio::ImeDispatcher::getInstance().setKeyboardHandler(nullptr);
  finishEngine();
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace kri
