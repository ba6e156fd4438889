/*
 * Turns painted canvases into the files of a sprite sheet and supplies the shared start-up code of
 * the tools that draw them. Colours stay as straight-alpha floats while shapes are blended, and
 * become bytes only when a file is produced. The frames are first copied into one sheet canvas;
 * the PNG and the packed PVR are both made from it, while the plist is built from the frame list.
 * A failure at any step travels back as false or an empty string and ends up as the exit status.
 */
#include "sheet_canvas.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/file_utils.h"
#include "engine/core/value.h"
#include "engine/render/image.h"

namespace demopack {

namespace {

// Clamping comes first so that a value outside 0..1 cannot wrap in the cast; 0.5 gives 127.5,
// which rounds to 128.
std::uint8_t toByte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// RGBA8888 bytes of the canvas, rows top first; premultiplied when asked.
std::vector<unsigned char> pixelBytes(const Canvas& c, bool premultiplied) {
  std::vector<unsigned char> bytes;
  bytes.reserve(std::size_t(c.width()) * c.height() * 4);
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const Rgba& p = c.at(x, y);
      // Only the colours are scaled, never alpha itself: red 1 at alpha 0.5 is stored as 128
      // premultiplied and 255 straight.
      const float k = premultiplied ? p.a : 1.f;
      bytes.insert(bytes.end(), {toByte(p.r * k), toByte(p.g * k), toByte(p.b * k), toByte(p.a)});
    }
  }
  return bytes;
}

// Lowest byte first whatever the host's byte order, so 0x03525650 comes out as the bytes 50 56 52
// 03.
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
  // The PVR header holds the height before the width; swapping them would go unnoticed on square
  // sheets only.
  putLE32(pvr, std::uint32_t(c.height()));
  putLE32(pvr, std::uint32_t(c.width()));
  for (int i = 0; i < 4; ++i) putLE32(pvr, 1);  // depth, surfaces, faces, mipmaps
  putLE32(pvr, 0);                              // metadata size
  pvr.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());

  // packedSize goes in as the buffer's capacity and compress2 overwrites it with the packed
  // length, so only that many bytes are appended below.
  uLongf packedSize = compressBound(uLong(pvr.size()));
  std::vector<Bytef> packed(packedSize);
  if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(pvr.data()), uLong(pvr.size()), 9) != Z_OK) {
    return std::string();
  }
  std::string ccz = "CCZ!";
  // The explicit length keeps the zero bytes; without it the string would end at the first one.
  ccz += std::string("\0\0\0\2", 4);  // compression type 0 (zlib), version 2
  putBE32(ccz, 0);                    // reserved
  // CCZ stores the unpacked size, big-endian unlike the PVR header: 52 header bytes plus 4 per
  // pixel, or 524340 for a 256 x 512 sheet.
  putBE32(ccz, std::uint32_t(pvr.size()));
  ccz.append(reinterpret_cast<const char*>(packed.data()), packedSize);
  return ccz;
}

std::string rectText(int x, int y, int w, int h) {
  return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
         "}}";
}

std::string sizeText(int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; }

brio::ValueMap sheetPlist(const std::vector<SheetFrame>& frames, const std::string& textureFile, int width,
                          int height) {
  brio::ValueMap all;
  for (const SheetFrame& f : frames) {
    const int w = f.picture.width();
    const int h = f.picture.height();
    brio::ValueMap entry;
    // A 32 x 32 picture at (36, 2) becomes "{{36,2},{32,32}}".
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

}  // namespace

Rgba mix(const Rgba& from, const Rgba& to, float t) {
  // Beyond either end the end colour holds, which vertical() relies on for rows outside y0..y1.
  t = std::clamp(t, 0.f, 1.f);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

// Source-over for straight alpha: the colours are weighted by their alphas, then divided by the
// resulting alpha. Half coverage of an opaque colour over an opaque pixel gives their average;
// over an empty pixel it keeps the source colour at alpha 0.5.
void Canvas::blend(int x, int y, Rgba src, float coverage) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  Rgba& dst = m_pixels[std::size_t(y) * m_width + x];
  const float a = src.a * std::min(coverage, 1.f);
  const float outA = a + dst.a * (1.f - a);
  // Both sides are fully transparent here, and the divisions below would be by zero.
  if (outA <= 0.f) return;
  dst.r = (src.r * a + dst.r * dst.a * (1.f - a)) / outA;
  dst.g = (src.g * a + dst.g * dst.a * (1.f - a)) / outA;
  dst.b = (src.b * a + dst.b * dst.a * (1.f - a)) / outA;
  // Alpha is stored last because the three colour lines still need the old value.
  dst.a = outA;
}

// Replaces pixels, transparent ones included, rather than blending. The whole picture must fit
// inside the target, as no index is checked here.
void Canvas::copyInto(Canvas& target, int left, int top) const {
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) target.m_pixels[std::size_t(top + y) * target.m_width + left + x] = at(x, y);
  }
}

bool writePicture(const std::string& path, const Canvas& canvas) {
  const std::vector<unsigned char> straight = pixelBytes(canvas, false);
  brio::Image image;
  return image.initWithRawData(straight.data(), straight.size(), canvas.width(), canvas.height(),
                               brio::PixelFormat::RGBA8888, false) &&
         image.saveToFile(path);
}

bool writeSheet(const std::string& base, const std::vector<SheetFrame>& frames, int sheetWidth, int sheetHeight) {
  Canvas sheet(sheetWidth, sheetHeight);
  for (const SheetFrame& f : frames) f.picture.copyInto(sheet, f.left, f.top);

  // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole base is kept.
  const std::string textureFile = base.substr(base.find_last_of('/') + 1) + ".png";
  // Files written before a failure stay on disk; the plist comes last, after both textures have
  // succeeded.
  if (!writePicture(base + ".png", sheet)) return false;
  const brio::FileUtils& files = brio::FileUtils::getInstance();
  const std::string pvr = pvrCcz(sheet);
  if (pvr.empty() || !files.writeDataToFile(pvr.data(), pvr.size(), base + ".pvr.ccz")) return false;
  return files.writeValueMapToFile(sheetPlist(frames, textureFile, sheetWidth, sheetHeight), base + ".plist");
}

bool makeFolderOf(const std::string& base) {
  const std::size_t slash = base.find_last_of('/');
  // A base without a slash needs no folder and counts as success.
  return slash == std::string::npos || brio::FileUtils::getInstance().createDirectory(base.substr(0, slash));
}

int sheetToolMain(int argc, char** argv, const char* tool, bool (*write)(const std::string& base)) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: %s <output path without extension>\n", tool);
    return 2;
  }
  const std::string base = argv[1];
  // Runs before write, which then finds the output folder in place.
  if (!makeFolderOf(base)) {
    std::fprintf(stderr, "%s: cannot create the folder of %s\n", tool, base.c_str());
    return 1;
  }
  if (!write(base)) {
    std::fprintf(stderr, "%s: cannot write %s.{png,pvr.ccz,plist}\n", tool, base.c_str());
    return 1;
  }
  return 0;
}

}  // namespace demopack
