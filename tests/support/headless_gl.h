// Headless GL for the tests that draw: the process's EGL pbuffer contexts and the drawn pixels read back.
// Header-only: a binary that includes it links brio_render.
#pragma once

#include <GLES2/gl2.h>

#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <utility>

#include "engine/render/egl_context.h"
#include "engine/render/image.h"
#include "engine/render/screen_capture.h"

namespace kri_test {

struct RGBA {
  int r, g, b, a;
};

// True when every channel is within tolerance.
inline bool near(const RGBA& actual, const RGBA& expected, int tolerance = 3) {
  return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, const RGBA& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// The process's pbuffer context of width x height pixels, made on first use and kept until the process exits
// (one per size), made current on every call: GL calls then come from the calling thread. Null when EGL gives
// none (the engine logs why): a test asserts on it, or skips with a message where drawing is not what it checks.
inline brio::EglContext* headlessGl(int width, int height) {
  static auto* const contexts = new std::map<std::pair<int, int>, brio::EglContext*>();
  brio::EglContext*& context = (*contexts)[{width, height}];
  if (context == nullptr) context = brio::EglContext::create(width, height).release();
  if (context != nullptr) context->makeCurrent();
  return context;
}

// The drawn pixel at (x, y) of the current frame buffer, y counted from the bottom.
inline RGBA readPixel(int x, int y) {
  unsigned char p[4] = {0, 0, 0, 0};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return RGBA{p[0], p[1], p[2], p[3]};
}

// Keeps the drawn frame (its lower left width x height pixels) as <KRI_SHOT_DIR>/<file> when that variable is set,
// for a person to look at; false only when it could not be written.
inline bool keepShot(const std::string& file, int width, int height, bool toRGB = false) {
  const char* folder = std::getenv("KRI_SHOT_DIR");
  if (folder == nullptr || *folder == '\0') return true;
  return brio::readFramebufferPixels(0, 0, width, height).saveToFile(std::string(folder) + "/" + file, toRGB);
}

}  // namespace kri_test
