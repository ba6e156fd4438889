// Shared set-up of the render tests: one headless GL context for the whole test binary, and pixel helpers. The
// context, the pixel type and the temporary folder come from the test support library.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "support/headless_gl.h"
#include "support/temp_dir.h"

namespace brio::test {

using kri_test::near;
using kri_test::RGBA;
using kri_test::TempDir;

// The process's 128 x 96 pbuffer context, made current. Null when EGL is unavailable.
inline EglContext* glContext() { return kri_test::headlessGl(128, 96); }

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
