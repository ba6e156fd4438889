// The host's window: SDL2 on a real display (X11, or Wayland), with an OpenGL ES 2 context over EGL. SDL's own
// fallbacks (the offscreen and dummy drivers) draw where nobody sees it, so they count as no window.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/application.h"

namespace kri {

// Main thread only (SDL's video calls).
class SdlWindow {
 public:
  // A resizable window with a current GL ES 2 context, or null with the reason in *whyNot.
  static std::unique_ptr<SdlWindow> open(const char* title, int width, int height, const brio::GLContextAttrs& attrs,
                                         std::string* whyNot);
  // Deletes the context and the window and quits SDL's video.
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* get() const { return m_window; }
  // The drawable's pixels (points times the display's pixel ratio).
  void drawableSize(int* width, int* height) const;
  void swap() const { SDL_GL_SwapWindow(m_window); }

 private:
  SdlWindow() = default;
  bool create(const char* title, int width, int height, const brio::GLContextAttrs& attrs, std::string* whyNot);

  bool m_video = false;  // SDL's video is initialised
  SDL_Window* m_window = nullptr;
  SDL_GLContext m_context = nullptr;
};

// SDL's list of video drivers to try when SDL_VIDEODRIVER is not set: X11, then Wayland when its runtime folder is
// set (libwayland finds the compositor's socket there, and without it only prints an error).
std::string videoDriversToTry(const char* xdgRuntimeDir);
// True for a video driver that shows windows on a screen.
bool isScreenDriver(const std::string& driver);
// Why no display took the window, from the display variables (either may be null).
std::string noDisplayReason(const char* display, const char* waylandDisplay);

}  // namespace kri
