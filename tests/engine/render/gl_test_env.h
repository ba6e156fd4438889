// Shared set-up of the render tests: one headless GL context for the whole test binary, a temp folder, and pixel
// helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/egl_context.h"
#include "engine/render/image.h"

namespace brio::test {

// The process's pbuffer context, made current on first use (kept until the process exits). Null when EGL is
// unavailable.
inline EglContext* glContext() {
  static EglContext* context = EglContext::create(128, 96).release();
  if (context != nullptr) context->makeCurrent();
  return context;
}

// A fresh folder under the system temp dir, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/kri_render_XXXXXX";
    const char* made = mkdtemp(pattern);
    m_path = made != nullptr ? made : "/tmp";
  }
  ~TempDir() { std::system(("rm -rf '" + m_path + "'").c_str()); }
  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

struct RGBA {
  int r, g, b, a;
};

// The opaque colours the screenshot tests paint and probe for (`using namespace test::colors;`).
namespace colors {
constexpr RGBA kRed{255, 0, 0, 255};
constexpr RGBA kGreen{0, 255, 0, 255};
constexpr RGBA kBlue{0, 0, 255, 255};
constexpr RGBA kWhite{255, 255, 255, 255};
constexpr RGBA kBlack{0, 0, 0, 255};
constexpr RGBA kGray{128, 128, 128, 255};
constexpr RGBA kCyan{0, 255, 255, 255};
constexpr RGBA kYellow{255, 255, 0, 255};
}  // namespace colors

// True when every channel is within tolerance.
inline bool near(const RGBA& actual, const RGBA& expected, int tolerance = 3) {
  return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, const RGBA& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// A width x height RGBA8888 image from a function of (x, y) with y = 0 the top row.
template <class F>
Image makeImage(int width, int height, F pixelAt) {
  std::vector<unsigned char> bytes(std::size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const RGBA c = pixelAt(x, y);
      unsigned char* p = &bytes[(std::size_t(y) * width + x) * 4];
      p[0] = uint8_t(c.r);
      p[1] = uint8_t(c.g);
      p[2] = uint8_t(c.b);
      p[3] = uint8_t(c.a);
    }
  }
  Image image;
  image.initWithRawData(bytes.data(), bytes.size(), width, height, PixelFormat::RGBA8888, false);
  return image;
}

inline RGBA pixelOf(const Image& image, int x, int y) {
  std::uint8_t c[4];
  image.getPixelRGBA(x, y, c);
  return RGBA{c[0], c[1], c[2], c[3]};
}

}  // namespace brio::test
