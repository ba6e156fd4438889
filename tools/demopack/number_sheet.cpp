// kri_demopack_numbers: draws the demo pack's number atlases, the digit fonts of the damage, critical, heal, injury
// and touch-to-gold numbers, from a TrueType font, and writes them as one sprite sheet, <name>.png, <name>.pvr.ccz
// and <name>.plist (sheet_canvas.h). Each atlas has the frames of '0' to '9' and of 's' (drawn as a minus sign,
// which the number atlas shows for a negative number), named by its pattern ("num_dem_%c.png": "num_dem_0.png"
// ...); the frames of one atlas share one height and one baseline.
//
//   kri_demopack_numbers <output path without extension> <font file>   e.g. build/res/img/kri_numbers DejaVu.ttf
//
// Exit status: 0 written, 1 the font does not load or a file could not be written, 2 bad usage.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font_face.h"
#include "sheet_canvas.h"

namespace {

using demopack::Canvas;
using demopack::rgb;
using demopack::Rgba;
using demopack::SheetFrame;

// One atlas: its frame-name pattern, font size and outline in pixels, and its colours (the fill a gradient from
// the top of the digits to their bottom).
struct NumberStyle {
  const char* prefix;  // the pattern without "%c.png"
  float size;
  int outline;
  Rgba top;
  Rgba bottom;
  Rgba outlineColour;
};

const NumberStyle kStyles[] = {
    {"num_dem_", 30.f, 2, rgb(255, 255, 255), rgb(255, 214, 90), rgb(70, 28, 0)},          // damage dealt
    {"num_cri_", 40.f, 3, rgb(255, 176, 60), rgb(228, 34, 24), rgb(60, 0, 0)},             // critical hits
    {"num_heal_", 30.f, 2, rgb(200, 255, 180), rgb(40, 196, 70), rgb(0, 54, 14)},          // healing
    {"num_injur_", 30.f, 2, rgb(255, 170, 170), rgb(214, 36, 60), rgb(64, 0, 12)},         // damage taken
    {"g_touch_to_gold_", 34.f, 2, rgb(255, 246, 160), rgb(236, 156, 20), rgb(96, 52, 0)},  // tap-for-gold coins
};

constexpr char kCharacters[] = "0123456789s";
constexpr int kPadding = 1;  // transparent pixels around every glyph
constexpr int kSheetWidth = 512;
constexpr int kGap = 2;  // between frames in the sheet

struct Glyph {
  char c;
  brio::RenderedGlyph rendered;
};

// The outline bitmap where there is one, else the fill: the glyph's whole ink.
const brio::GlyphBitmap& inkOf(const brio::RenderedGlyph& g) { return g.outline.width > 0 ? g.outline : g.fill; }

bool renderGlyphs(const brio::FontFace& face, std::vector<Glyph>* glyphs) {
  for (const char* c = kCharacters; *c != '\0'; ++c) {
    // 's' stands for the minus sign: the typographic minus when the font has one.
    const char32_t codepoint = *c != 's' ? char32_t(*c) : (face.hasGlyph(U'\u2212') ? U'\u2212' : U'-');
    Glyph glyph{*c, {}};
    if (!face.renderGlyph(codepoint, &glyph.rendered)) return false;
    glyphs->push_back(std::move(glyph));
  }
  return true;
}

// Paints a coverage bitmap whose top-left corner lies at (left, top) of the canvas.
template <class Colour>
void paintBitmap(Canvas& canvas, const brio::GlyphBitmap& bitmap, int left, int top, Colour colour) {
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      const float coverage = bitmap.coverage[std::size_t(y) * bitmap.width + x] / 255.f;
      if (coverage > 0.f) canvas.blend(left + x, top + y, colour(top + y), coverage);
    }
  }
}

// The frames of one style; cells of the same height with the baseline at the same row.
std::vector<Canvas> drawStyle(const NumberStyle& style, const std::vector<Glyph>& glyphs) {
  int ascent = 0;
  int descent = 0;
  for (const Glyph& g : glyphs) {
    const brio::GlyphBitmap& ink = inkOf(g.rendered);
    ascent = std::max(ascent, ink.top);
    descent = std::max(descent, ink.height - ink.top);
  }
  const int baseline = kPadding + ascent;
  const int height = baseline + descent + kPadding;
  std::vector<Canvas> cells;
  for (const Glyph& g : glyphs) {
    const int pen = kPadding + style.outline;
    Canvas cell(int(std::lround(g.rendered.advance)) + 2 * (kPadding + style.outline), height);
    const brio::GlyphBitmap& fill = g.rendered.fill;
    const float fillTop = float(baseline - fill.top);
    const float fillBottom = fillTop + float(std::max(fill.height, 1));
    const auto gradient = [&](int y) {
      return demopack::mix(style.top, style.bottom, (y + 0.5f - fillTop) / (fillBottom - fillTop));
    };
    if (g.rendered.outline.width > 0) {
      const brio::GlyphBitmap& outline = g.rendered.outline;
      paintBitmap(cell, outline, pen + outline.left, baseline - outline.top, [&](int) { return style.outlineColour; });
    }
    paintBitmap(cell, fill, pen + fill.left, baseline - fill.top, gradient);
    cells.push_back(std::move(cell));
  }
  return cells;
}

// Lays every style's frames out in rows; false when the font does not load at a style's size.
bool layOutFrames(const std::string& fontFile, std::vector<SheetFrame>* frames, int* sheetHeight) {
  int top = kGap;
  for (const NumberStyle& style : kStyles) {
    const std::unique_ptr<brio::FontFace> face = brio::FontFace::open(fontFile, style.size, style.outline);
    std::vector<Glyph> glyphs;
    if (face == nullptr || !renderGlyphs(*face, &glyphs)) return false;
    std::vector<Canvas> cells = drawStyle(style, glyphs);
    int left = kGap;
    int rowHeight = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (left + cells[i].width() + kGap > kSheetWidth) {
        left = kGap;
        top += rowHeight + kGap;
      }
      rowHeight = cells[i].height();
      const int width = cells[i].width();
      frames->push_back({std::string(style.prefix) + glyphs[i].c + ".png", std::move(cells[i]), left, top});
      left += width + kGap;
    }
    top += rowHeight + kGap;
  }
  *sheetHeight = 1;
  while (*sheetHeight < top) *sheetHeight *= 2;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || argv[1][0] == '\0' || argv[2][0] == '\0') {
    std::fprintf(stderr, "usage: kri_demopack_numbers <output path without extension> <font file>\n");
    return 2;
  }
  const std::string base = argv[1];
  std::vector<SheetFrame> frames;
  int sheetHeight = 0;
  if (!layOutFrames(argv[2], &frames, &sheetHeight)) {
    std::fprintf(stderr, "kri_demopack_numbers: the font %s does not load\n", argv[2]);
    return 1;
  }
  if (!demopack::makeFolderOf(base) || !demopack::writeSheet(base, frames, kSheetWidth, sheetHeight)) {
    std::fprintf(stderr, "kri_demopack_numbers: cannot write %s.{png,pvr.ccz,plist}\n", base.c_str());
    return 1;
  }
  return 0;
}
