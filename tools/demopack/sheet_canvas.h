// Drawing and writing the demo pack's sprite sheets: straight-alpha float canvases painted with anti-aliased
// coverage, and a sheet of named frames written as
//   <base>.png       the sheet's texture (straight alpha)
//   <base>.pvr.ccz   the same pixels as a zlib-packed PVR v3 texture (premultiplied alpha, as the game's PVRs are)
//   <base>.plist     the sprite frames (format 2, untrimmed), naming <base>.png as the texture
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace demopack {

struct Rgba {
  float r, g, b, a;
};

Rgba mix(const Rgba& from, const Rgba& to, float t);
inline Rgba rgb(int r, int g, int b, float a = 1.f) { return {r / 255.f, g / 255.f, b / 255.f, a}; }

// Straight-alpha float pixels, rows top first; shapes are blended over what is there with their coverage.
class Canvas {
 public:
  Canvas(int width, int height) : m_width(width), m_height(height), m_pixels(std::size_t(width) * height) {}

  int width() const { return m_width; }
  int height() const { return m_height; }
  const Rgba& at(int x, int y) const { return m_pixels[std::size_t(y) * m_width + x]; }

  // Paints colour(x, y) with the coverage 0..1 that shape(px, py) gives at each pixel centre.
  template <class Shape, class Colour>
  void paint(Shape shape, Colour colour) {
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) {
        const float coverage = shape(x + 0.5f, y + 0.5f);
        if (coverage > 0.f) blend(x, y, colour(x + 0.5f, y + 0.5f), coverage);
      }
    }
  }

  // Blends src over the pixel at (x, y) with the coverage; pixels outside the canvas are left alone.
  void blend(int x, int y, Rgba src, float coverage);
  // Copies this canvas into a larger one at (left, top).
  void copyInto(Canvas& target, int left, int top) const;

 private:
  int m_width;
  int m_height;
  std::vector<Rgba> m_pixels;
};

// Coverage from a signed distance (negative inside), one pixel of soft edge.
inline float edge(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }

// The coverage of a disc.
inline auto circle(float cx, float cy, float radius) {
  return [=](float x, float y) { return edge(std::hypot(x - cx, y - cy) - radius); };
}

inline auto solid(const Rgba& colour) {
  return [=](float, float) { return colour; };
}

inline auto vertical(const Rgba& top, const Rgba& bottom, float y0, float y1) {
  return [=](float, float y) { return mix(top, bottom, (y - y0) / (y1 - y0)); };
}

// One frame of a sheet: its name, its picture and where the picture's top-left corner goes in the sheet.
struct SheetFrame {
  std::string name;
  Canvas picture;
  int left;
  int top;
};

// Writes the canvas as a straight-alpha PNG; false when it cannot be written.
bool writePicture(const std::string& path, const Canvas& canvas);

// Writes the three files of the sheet; false when one cannot be written.
bool writeSheet(const std::string& base, const std::vector<SheetFrame>& frames, int sheetWidth, int sheetHeight);

// Makes the folder of base when base names one; false when it cannot be made.
bool makeFolderOf(const std::string& base);

// The main function of a tool that writes one sheet: "<tool> <output path without extension>"; write(base) draws
// and writes it. Exit status: 0 written, 1 a folder or file could not be written, 2 bad usage.
int sheetToolMain(int argc, char** argv, const char* tool, bool (*write)(const std::string& base));

}  // namespace demopack
