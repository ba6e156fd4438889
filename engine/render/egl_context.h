// Headless OpenGL ES 2 context: an EGL pbuffer on Mesa's surfaceless platform (no display, no window). Used by
// tests, benchmarks and the desktop host's headless mode.
#pragma once

#include <memory>

#include "engine/core/application.h"

namespace brio {

// One context and its pbuffer. Threads: the context is current on the thread that created it (or last called
// makeCurrent); all GL calls must come from that thread.
class EglContext {
 public:
  // Creates a width x height pixel pbuffer context and makes it current. Null (logged) when EGL cannot give one.
  static std::unique_ptr<EglContext> create(int width, int height, const GLContextAttrs& attrs = GLContextAttrs());
  ~EglContext();

  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  bool makeCurrent();
  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }

 private:
  EglContext() = default;

  void* m_display = nullptr;
  void* m_surface = nullptr;
  void* m_context = nullptr;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace brio
