/*
 * Builds a GL context without a window: open a display, choose a config, create a pbuffer and a
 * context, and make them current. create() keeps the handles in locals and fills an object only
 * when every step has succeeded, so the destructor can rely on all three being valid. Each failing
 * step undoes the earlier ones itself.
 */
#include "engine/render/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace brio {

namespace {

constexpr const char* kTag = "EglContext";

// The surfaceless platform, asked for explicitly; the default display (which honours EGL_PLATFORM) as a fallback.
EGLDisplay openDisplay() {
  // Extension entry points are looked up at run time, and a null result leads to the fallback
  // below.
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay != nullptr) {
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  }
  // The last argument 0 keeps an EGL_PLATFORM already set in the environment. It has to run before
  // eglGetDisplay, which reads the variable.
  setenv("EGL_PLATFORM", "surfaceless", 0);
  EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::create(int width, int height, const GLContextAttrs& attrs) {
  EGLDisplay display = openDisplay();
  if (display == EGL_NO_DISPLAY) {
    log(LogLevel::Error, kTag, "no EGL display (error 0x%x)", eglGetError());
    return nullptr;
  }
  // EGL takes the bit sizes as minimums, so the chosen config can have more bits than asked for.
  const EGLint configAttribs[] = {
      EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_RED_SIZE,   attrs.redBits,
      EGL_GREEN_SIZE,   attrs.greenBits, EGL_BLUE_SIZE,       attrs.blueBits,     EGL_ALPHA_SIZE, attrs.alphaBits,
      EGL_DEPTH_SIZE,   attrs.depthBits, EGL_STENCIL_SIZE,    attrs.stencilBits,  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig also succeeds when nothing matches, leaving count at 0, so both results are
  // tested.
  if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
    log(LogLevel::Error, kTag, "no EGL config with the asked bits");
    eglTerminate(display);
    return nullptr;
  }
  const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
  // Sets the calling thread's current API, which eglCreateContext uses to decide what kind of
  // context to make.
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT || !eglMakeCurrent(display, surface, surface, context)) {
    log(LogLevel::Error, kTag, "cannot create the pbuffer context (error 0x%x)", eglGetError());
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    eglTerminate(display);
    return nullptr;
  }
  std::unique_ptr<EglContext> result(new EglContext());
  result->m_display = display;
  result->m_surface = surface;
  result->m_context = context;
  result->m_width = width;
  result->m_height = height;
  return result;
}

EglContext::~EglContext() {
  // EGL puts off destroying a context or surface while it is current, so they are unbound first.
  eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(m_display, m_context);
  eglDestroySurface(m_display, m_surface);
  eglTerminate(m_display);
}

bool EglContext::makeCurrent() { return eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE; }

}  // namespace brio
