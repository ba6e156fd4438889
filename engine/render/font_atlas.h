// Glyphs of one font face packed into texture pages: each character is rendered once, on first use, and its fill
// and outline shapes are written into a page as white, premultiplied coverage, so a quad tinted with any colour
// draws it.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/types.h"
#include "engine/render/font_face.h"
#include "engine/render/texture2d.h"

namespace brio {

// Where one shape of a glyph lies: its texture rect in page pixels (top row first) and its offset from the pen.
struct GlyphShape {
  int page = -1;     // -1: nothing to draw (empty shape, or it did not fit)
  Rect rect;         // in the page's pixels
  float left = 0.f;  // pen to the left edge
  float top = 0.f;   // baseline to the top edge (upwards)
};

struct GlyphInfo {
  float advance = 0.f;
  GlyphShape fill;
  GlyphShape outline;  // page -1 without an outline
};

// Engine (GL) thread only. Pages are RGBA8888 textures (retained by the atlas); with a current GL context each new
// glyph is uploaded into its page at once.
class FontAtlas : public Ref {
 public:
  // Opens the face (FontFace::open); null (logged) when it does not open. Autoreleased.
  static FontAtlas* create(const std::string& fontPath, float sizePixels, int outlineWidth);
  ~FontAtlas() override;

  // The glyph of a character, rendered and packed on the first call. The reference stays valid for the atlas's life.
  const GlyphInfo& getGlyph(char32_t codepoint);
  float getKerning(char32_t left, char32_t right) const { return m_face->getKerning(left, right); }

  float getAscender() const { return m_face->getAscender(); }
  float getDescender() const { return m_face->getDescender(); }
  float getLineHeight() const { return m_face->getLineHeight(); }
  int getOutlineWidth() const { return m_face->getOutlineWidth(); }
  float getFontSize() const { return m_size; }
  const std::string& getFontPath() const { return m_path; }

  int getPageCount() const { return int(m_pages.size()); }
  // The page's texture (owned by the atlas); null for an index out of range.
  Texture2D* getPageTexture(int page) const;
  // Side of every page in pixels.
  int getPageSize() const { return m_pageSize; }

  bool init(const std::string& fontPath, float sizePixels, int outlineWidth);

 private:
  struct Page {
    Texture2D* texture = nullptr;  // retained
    int cursorX = 0;
    int cursorY = 0;
    int rowHeight = 0;
  };

  GlyphShape pack(const GlyphBitmap& bitmap);
  bool reserve(int width, int height, int* page, int* x, int* y);
  bool addPage();
  void upload(int page, int x, int y, const GlyphBitmap& bitmap) const;

  std::unique_ptr<FontFace> m_face;
  std::string m_path;
  float m_size = 0.f;
  int m_pageSize = 512;
  std::vector<Page> m_pages;
  std::unordered_map<char32_t, GlyphInfo> m_glyphs;
};

}  // namespace brio
