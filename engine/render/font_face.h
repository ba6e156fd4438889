// One TrueType/OpenType font face at one pixel size, rendered through FreeType: line metrics, kerning, and glyph
// coverage bitmaps (the glyph itself and, with an outline width, the glyph grown by that width).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/data.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct FT_StrokerRec_;

namespace brio {

// 8-bit coverage of one rendered shape, rows top first, tightly packed. left/top place its top-left corner
// relative to the pen position on the baseline (top counts upwards).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<std::uint8_t> coverage;
};

struct RenderedGlyph {
  float advance = 0.f;  // pen advance in pixels
  GlyphBitmap fill;     // the glyph
  GlyphBitmap outline;  // the glyph grown by the outline width (empty without an outline)
};

// Engine thread only (FreeType's library object is shared and not locked). One point is one pixel.
class FontFace {
 public:
  // Opens the font file (through FileUtils; search paths apply) at sizePixels, with an outline width in pixels
  // (0 = none). Null when the file is missing, empty, truncated (a table runs past its end), not a font, without
  // characters or a Unicode map, or the size is not positive: one log line names the file and the reason.
  static std::unique_ptr<FontFace> open(const std::string& path, float sizePixels, int outlineWidth);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Baseline to the top of the tallest glyphs (positive) and to the bottom of the lowest (negative), and the
  // font's distance between baselines, all in pixels.
  float getAscender() const { return m_ascender; }
  float getDescender() const { return m_descender; }
  float getLineHeight() const { return m_lineHeight; }
  int getOutlineWidth() const { return m_outlineWidth; }
  // Pen adjustment between two neighbouring characters, in pixels (0 when the font has no kerning table).
  float getKerning(char32_t left, char32_t right) const;
  // Whether the font maps the character to a glyph of its own (otherwise it draws the font's missing-glyph box).
  bool hasGlyph(char32_t codepoint) const;
  // Renders one character. False when FreeType cannot load or render it.
  bool renderGlyph(char32_t codepoint, RenderedGlyph* out) const;

 private:
  FontFace() = default;
  bool init(const std::string& path, float sizePixels, int outlineWidth);
  bool readFontFile(const std::string& path);
  bool openFace(FT_LibraryRec_* library, const std::string& path);
  bool renderOutline(unsigned glyphIndex, GlyphBitmap* out) const;

  Data m_fontBytes;  // FreeType reads the face from this buffer for the face's whole life
  FT_FaceRec_* m_face = nullptr;
  FT_StrokerRec_* m_stroker = nullptr;
  int m_outlineWidth = 0;
  float m_ascender = 0.f;
  float m_descender = 0.f;
  float m_lineHeight = 0.f;
};

}  // namespace brio
