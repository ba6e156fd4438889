// kri_demopack_sheet: draws the demo pack's loading-screen sprite sheet and writes it as
//   <name>.png       the sheet's texture (straight alpha)
//   <name>.pvr.ccz   the same pixels as a zlib-packed PVR v3 texture (premultiplied alpha, as the game's PVRs are)
//   <name>.plist     the sprite frames (format 2), naming <name>.png as the texture
//
//   kri_demopack_sheet <output path without extension>      e.g. build/res/img/kri_loading
//
// The pictures are drawn from a few shapes so that the pack needs no art files. Exit status: 0 written, 1 a file
// could not be written, 2 bad usage.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/core/plist.h"
#include "engine/core/value.h"
#include "engine/render/image.h"

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba mix(const Rgba& from, const Rgba& to, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

Rgba rgb(int r, int g, int b, float a = 1.f) { return {r / 255.f, g / 255.f, b / 255.f, a}; }

// Straight-alpha float pixels; shapes are blended over what is there with an anti-aliased coverage.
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

  // Copies this canvas into a larger one at (left, top).
  void copyInto(Canvas& target, int left, int top) const {
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) target.m_pixels[std::size_t(top + y) * target.m_width + left + x] = at(x, y);
    }
  }

 private:
  void blend(int x, int y, Rgba src, float coverage) {
    Rgba& dst = m_pixels[std::size_t(y) * m_width + x];
    const float a = src.a * std::min(coverage, 1.f);
    const float outA = a + dst.a * (1.f - a);
    if (outA <= 0.f) return;
    dst.r = (src.r * a + dst.r * dst.a * (1.f - a)) / outA;
    dst.g = (src.g * a + dst.g * dst.a * (1.f - a)) / outA;
    dst.b = (src.b * a + dst.b * dst.a * (1.f - a)) / outA;
    dst.a = outA;
  }

  int m_width;
  int m_height;
  std::vector<Rgba> m_pixels;
};

// Coverage from a signed distance (negative inside), one pixel of soft edge.
float edge(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }

auto roundedRect(float left, float top, float right, float bottom, float radius) {
  return [=](float x, float y) {
    const float cx = std::clamp(x, left + radius, right - radius);
    const float cy = std::clamp(y, top + radius, bottom - radius);
    return edge(std::hypot(x - cx, y - cy) - radius);
  };
}

auto circle(float cx, float cy, float radius) {
  return [=](float x, float y) { return edge(std::hypot(x - cx, y - cy) - radius); };
}

auto solid(const Rgba& colour) {
  return [=](float, float) { return colour; };
}

auto vertical(const Rgba& top, const Rgba& bottom, float y0, float y1) {
  return [=](float, float y) { return mix(top, bottom, (y - y0) / (y1 - y0)); };
}

// The splash picture: an evening sky over a hill with a watch tower, a moon and a few stars.
Canvas drawSplash() {
  Canvas c(560, 280);
  const float w = float(c.width());
  const float h = float(c.height());
  c.paint(roundedRect(0, 0, w, h, 28), vertical(rgb(34, 52, 110), rgb(240, 140, 80), 0, h));
  const float stars[][3] = {{60, 40, 2.5f}, {120, 70, 1.8f}, {210, 30, 2.2f}, {300, 60, 1.6f}, {470, 120, 2.f}};
  for (const auto& s : stars) c.paint(circle(s[0], s[1], s[2]), solid(rgb(255, 250, 220)));
  c.paint(circle(440, 70, 34), solid(rgb(255, 236, 170)));
  // The hill: a wide circle cut by the picture's rounded frame.
  const auto frame = roundedRect(0, 0, w, h, 28);
  const auto hill = circle(280, 640, 420);
  c.paint([&](float x, float y) { return std::min(frame(x, y), hill(x, y)); },
          vertical(rgb(70, 150, 80), rgb(30, 90, 50), 220, h));
  // The tower: body, battlements and a lit window.
  const Rgba stone = rgb(52, 44, 64);
  c.paint(roundedRect(250, 110, 310, 232, 3), solid(stone));
  for (int i = 0; i < 4; ++i) {
    const float left = 244.f + i * 20.f;
    c.paint(roundedRect(left, 96, left + 12, 114, 2), solid(stone));
  }
  c.paint(roundedRect(240, 108, 320, 122, 3), solid(stone));
  c.paint(roundedRect(272, 140, 288, 166, 7), solid(rgb(255, 210, 90)));
  // The flag.
  c.paint(roundedRect(279, 54, 283, 100, 1), solid(stone));
  const auto pennant = [](float x, float y) {
    return (x >= 283 && y >= 56 && y <= 76 && std::fabs(y - 66) <= (318 - x) * 10 / 35) ? 1.f : 0.f;
  };
  c.paint(pennant, solid(rgb(220, 60, 60)));
  return c;
}

// The small logo of the bottom-right corner: an orange badge with a white diamond.
Canvas drawMiniLogo() {
  Canvas c(160, 64);
  c.paint(roundedRect(0, 0, 160, 64, 14), vertical(rgb(255, 170, 60), rgb(220, 100, 30), 0, 64));
  c.paint([](float x, float y) { return edge((std::fabs(x - 80.f) + std::fabs(y - 32.f) - 20.f) * 0.7071f); },
          solid(rgb(255, 255, 255)));
  return c;
}

// The bar's fill: a green gradient with a light band along its top.
Canvas drawBar() {
  Canvas c(600, 24);
  c.paint(roundedRect(0, 0, 600, 24, 12), vertical(rgb(150, 230, 110), rgb(40, 150, 60), 0, 24));
  c.paint(roundedRect(10, 3, 590, 9, 3), solid(rgb(255, 255, 255, 0.35f)));
  return c;
}

// The bar's frame behind the fill: a dark trough with a light rim.
Canvas drawBarBack() {
  Canvas c(620, 40);
  c.paint(roundedRect(0, 0, 620, 40, 20), solid(rgb(230, 220, 200)));
  c.paint(roundedRect(4, 4, 616, 36, 16), vertical(rgb(20, 24, 40), rgb(50, 56, 80), 4, 36));
  return c;
}

struct Frame {
  const char* name;
  Canvas picture;
  int left;
  int top;
};

std::string rectText(int x, int y, int w, int h) {
  return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
         "}}";
}

std::string sizeText(int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; }

brio::ValueMap sheetPlist(const std::vector<Frame>& frames, const std::string& textureFile, int width, int height) {
  brio::ValueMap all;
  for (const Frame& f : frames) {
    const int w = f.picture.width();
    const int h = f.picture.height();
    brio::ValueMap entry;
    entry["frame"] = brio::Value(rectText(f.left, f.top, w, h));
    entry["offset"] = brio::Value("{0,0}");
    entry["rotated"] = brio::Value(false);
    entry["sourceColorRect"] = brio::Value(rectText(0, 0, w, h));
    entry["sourceSize"] = brio::Value(sizeText(w, h));
    all[f.name] = brio::Value(std::move(entry));
  }
  brio::ValueMap metadata;
  metadata["format"] = brio::Value(2);
  metadata["textureFileName"] = brio::Value(textureFile);
  metadata["realTextureFileName"] = brio::Value(textureFile);
  metadata["size"] = brio::Value(sizeText(width, height));
  brio::ValueMap sheet;
  sheet["frames"] = brio::Value(std::move(all));
  sheet["metadata"] = brio::Value(std::move(metadata));
  return sheet;
}

std::uint8_t toByte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// RGBA8888 bytes of the canvas, rows top first; premultiplied when asked.
std::vector<unsigned char> pixelBytes(const Canvas& c, bool premultiplied) {
  std::vector<unsigned char> bytes;
  bytes.reserve(std::size_t(c.width()) * c.height() * 4);
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const Rgba& p = c.at(x, y);
      const float k = premultiplied ? p.a : 1.f;
      bytes.insert(bytes.end(), {toByte(p.r * k), toByte(p.g * k), toByte(p.b * k), toByte(p.a)});
    }
  }
  return bytes;
}

void putLE32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xffu);
}

void putBE32(std::string& out, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) out += char((v >> (8 * i)) & 0xffu);
}

// A PVR v3 RGBA8888 texture with premultiplied alpha, zlib-packed in a CCZ container. "" when packing fails.
std::string pvrCcz(const Canvas& c) {
  const std::vector<unsigned char> pixels = pixelBytes(c, true);
  std::string pvr;
  putLE32(pvr, 0x03525650u);  // version
  putLE32(pvr, 0x02u);        // flags: premultiplied alpha
  putLE32(pvr, 0x61626772u);  // pixel format, low word: "rgba"
  putLE32(pvr, 0x08080808u);  // pixel format, high word: 8 bits each
  putLE32(pvr, 0);            // colour space: linear
  putLE32(pvr, 0);            // channel type: unsigned byte, normalised
  putLE32(pvr, std::uint32_t(c.height()));
  putLE32(pvr, std::uint32_t(c.width()));
  for (int i = 0; i < 4; ++i) putLE32(pvr, 1);  // depth, surfaces, faces, mipmaps
  putLE32(pvr, 0);                              // metadata size
  pvr.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());

  uLongf packedSize = compressBound(uLong(pvr.size()));
  std::vector<Bytef> packed(packedSize);
  if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(pvr.data()), uLong(pvr.size()), 9) != Z_OK) {
    return std::string();
  }
  std::string ccz = "CCZ!";
  ccz += std::string("\0\0\0\2", 4);  // compression type 0 (zlib), version 2
  putBE32(ccz, 0);                    // reserved
  putBE32(ccz, std::uint32_t(pvr.size()));
  ccz.append(reinterpret_cast<const char*>(packed.data()), packedSize);
  return ccz;
}

bool writeSheet(const std::string& base) {
  constexpr int kSheetWidth = 1024;
  constexpr int kSheetHeight = 512;
  const std::vector<Frame> frames = {
      {"loading.png", drawSplash(), 2, 2},
      {"loading_mini_logo.png", drawMiniLogo(), 566, 2},
      {"loading_ui_back.png", drawBarBack(), 2, 286},
      {"loading_ui_bar.png", drawBar(), 2, 330},
  };
  Canvas sheet(kSheetWidth, kSheetHeight);
  for (const Frame& f : frames) f.picture.copyInto(sheet, f.left, f.top);

  const std::string textureFile = base.substr(base.find_last_of('/') + 1) + ".png";
  const std::vector<unsigned char> straight = pixelBytes(sheet, false);
  brio::Image image;
  if (!image.initWithRawData(straight.data(), straight.size(), kSheetWidth, kSheetHeight, brio::PixelFormat::RGBA8888,
                             false) ||
      !image.saveToFile(base + ".png")) {
    return false;
  }
  const brio::FileUtils& files = brio::FileUtils::getInstance();
  const std::string pvr = pvrCcz(sheet);
  if (pvr.empty() || !files.writeDataToFile(pvr.data(), pvr.size(), base + ".pvr.ccz")) return false;
  return files.writeValueMapToFile(sheetPlist(frames, textureFile, kSheetWidth, kSheetHeight), base + ".plist");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: kri_demopack_sheet <output path without extension>\n");
    return 2;
  }
  const std::string base = argv[1];
  const std::size_t slash = base.find_last_of('/');
  if (slash != std::string::npos && !brio::FileUtils::getInstance().createDirectory(base.substr(0, slash))) {
    std::fprintf(stderr, "kri_demopack_sheet: cannot create the folder of %s\n", base.c_str());
    return 1;
  }
  if (!writeSheet(base)) {
    std::fprintf(stderr, "kri_demopack_sheet: cannot write %s.{png,pvr.ccz,plist}\n", base.c_str());
    return 1;
  }
  return 0;
}
