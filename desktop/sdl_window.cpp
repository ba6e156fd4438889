/*
 * Opens the window in steps that depend on each other: driver hints, SDL's video, a check that the
 * chosen driver is visible, context attributes, window, context. The first step that fails writes
 * its reason and ends the attempt, and the destructor then undoes just the steps that succeeded.
 * The drivers to try and the text for a missing display come from plain functions of their
 * arguments, which read no environment themselves.
 */
#include "sdl_window.h"

#include <cstdlib>

namespace kri {

namespace {

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

std::string sdlError(const char* what) { return std::string(what) + " (" + SDL_GetError() + ")"; }

// SDL reads these attributes when it creates the window and the context, so they must be set
// before both.
void askForContext(const brio::GLContextAttrs& attrs) {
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
}

// SDL_VIDEODRIVER, when the user set it, in front of SDL's reason.
std::string videoUnavailable() {
  // A driver picked by the user is the likelier cause, so it is named before the display variables
  // are looked at.
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (isSet(chosen)) return sdlError((std::string("SDL_VIDEODRIVER=") + chosen + " gives no video").c_str());
  return noDisplayReason(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const char* title, int width, int height, const brio::GLContextAttrs& attrs,
                                           std::string* whyNot) {
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  // On failure the half-built window is destroyed here; *whyNot already holds SDL's error text, so
  // the cleanup cannot change it.
  if (!window->create(title, width, height, attrs, whyNot)) return nullptr;
  return window;
}

bool SdlWindow::create(const char* title, int width, int height, const brio::GLContextAttrs& attrs,
                       std::string* whyNot) {
  // Both hints must come before SDL's video starts, because the driver is chosen during that call.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriversToTry(std::getenv("XDG_RUNTIME_DIR")).c_str());  // the variable wins
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");  // EGL everywhere, as on the phone
  // Remembered so that the destructor quits the subsystems only if this call started them.
  m_video = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!m_video) return *whyNot = videoUnavailable(), false;
  const std::string driver = SDL_GetCurrentVideoDriver();
  // SDL can start successfully on a driver that draws to no screen, so success above is not
  // enough.
  if (!isScreenDriver(driver)) return *whyNot = "SDL's \"" + driver + "\" video driver shows no window", false;
  askForContext(attrs);
  m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (m_window == nullptr) return *whyNot = sdlError("the display refused the window"), false;
  m_context = SDL_GL_CreateContext(m_window);
  if (m_context == nullptr) return *whyNot = sdlError("the window has no OpenGL ES 2 context"), false;
  SDL_GL_SetSwapInterval(0);  // the host paces frames itself
  return true;
}

// Reverse order of creation: the context belongs to the window, and both need SDL's video to be
// running still.
SdlWindow::~SdlWindow() {
  if (m_context != nullptr) SDL_GL_DeleteContext(m_context);
  if (m_window != nullptr) SDL_DestroyWindow(m_window);
  if (m_video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::drawableSize(int* width, int* height) const { SDL_GL_GetDrawableSize(m_window, width, height); }

std::string videoDriversToTry(const char* xdgRuntimeDir) { return isSet(xdgRuntimeDir) ? "x11,wayland" : "x11"; }

// A list of exclusions: a driver name not listed here counts as visible.
bool isScreenDriver(const std::string& driver) {
  return driver != "offscreen" && driver != "dummy" && driver != "evdev";
}

std::string noDisplayReason(const char* display, const char* waylandDisplay) {
  if (isSet(display) && isSet(waylandDisplay)) {
    return std::string("no display answers at DISPLAY=") + display + " or WAYLAND_DISPLAY=" + waylandDisplay;
  }
  if (isSet(display)) return std::string("no X server answers at DISPLAY=") + display;
  if (isSet(waylandDisplay)) return std::string("no Wayland compositor answers at WAYLAND_DISPLAY=") + waylandDisplay;
  return "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
}

}  // namespace kri
