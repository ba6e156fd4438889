/*
 * Turns characters into rectangles on texture pages. getGlyph() answers from m_glyphs, or has the
 * face render the character and passes its fill and outline separately through pack(), which finds
 * room with reserve() and copies the pixels with upload(). init() fixes the page side before the
 * first page exists, and new shapes go only onto the last page.
 */
#include "engine/render/font_atlas.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace brio {

namespace {

constexpr const char* kTag = "FontAtlas";
constexpr int kPadding = 2;  // empty pixels around every shape, so linear filtering never reads a neighbour
constexpr int kMinPageSize = 512;
constexpr int kMaxPageSize = 4096;

// Page side: room for a few rows of the largest glyphs, a power of two.
int pageSizeFor(float sizePixels, int outlineWidth) {
  const float glyphSide = sizePixels * 1.5f + float(2 * (outlineWidth + kPadding));
  // Doubles until four of the largest glyphs fit along a side, stopping at 4096. At 100 pixels
  // without an outline, glyphSide is 150 + 4 = 154, four of them need 616, and the side becomes
  // 1024.
  int side = kMinPageSize;
  while (side < kMaxPageSize && float(side) < glyphSide * 4.f) side *= 2;
  return side;
}

}  // namespace

FontAtlas* FontAtlas::create(const std::string& fontPath, float sizePixels, int outlineWidth) {
  return createAutoreleased<FontAtlas>(fontPath, sizePixels, outlineWidth);
}

bool FontAtlas::init(const std::string& fontPath, float sizePixels, int outlineWidth) {
  m_face = FontFace::open(fontPath, sizePixels, outlineWidth);
  if (m_face == nullptr) return false;
  m_path = fontPath;
  m_size = sizePixels;
  // Uses the face's outline width, which is never negative, rather than the raw argument.
  m_pageSize = pageSizeFor(sizePixels, m_face->getOutlineWidth());
  return true;
}

FontAtlas::~FontAtlas() {
  for (Page& page : m_pages) page.texture->release();
}

Texture2D* FontAtlas::getPageTexture(int page) const {
  if (page < 0 || page >= int(m_pages.size())) return nullptr;
  return m_pages[std::size_t(page)].texture;
}

const GlyphInfo& FontAtlas::getGlyph(char32_t codepoint) {
  auto found = m_glyphs.find(codepoint);
  if (found != m_glyphs.end()) return found->second;
  GlyphInfo info;
  RenderedGlyph rendered;
  // A character that fails to render is cached too, with no advance and page -1, so it is tried
  // and logged only once.
  if (m_face->renderGlyph(codepoint, &rendered)) {
    info.advance = rendered.advance;
    info.fill = pack(rendered.fill);
    info.outline = pack(rendered.outline);
  } else {
    log(LogLevel::Warn, kTag, "no glyph for U+%04X in \"%s\"", unsigned(codepoint), m_path.c_str());
  }
  // References into an unordered_map survive rehashing, and no entry is ever erased, so callers
  // may keep the result.
  return m_glyphs.emplace(codepoint, info).first->second;
}

GlyphShape FontAtlas::pack(const GlyphBitmap& bitmap) {
  GlyphShape shape;
  // Characters such as the space have an empty bitmap. They take no room on a page, but their
  // advance still counts.
  if (bitmap.width <= 0 || bitmap.height <= 0) return shape;
  int x = 0;
  int y = 0;
  if (!reserve(bitmap.width, bitmap.height, &shape.page, &x, &y)) {
    log(LogLevel::Warn, kTag, "a %d x %d glyph does not fit a %d pixel page", bitmap.width, bitmap.height, m_pageSize);
    shape.page = -1;
    return shape;
  }
  upload(shape.page, x, y, bitmap);
  shape.rect = Rect(float(x), float(y), float(bitmap.width), float(bitmap.height));
  shape.left = float(bitmap.left);
  shape.top = float(bitmap.top);
  return shape;
}

// Shelf packing: shapes go left to right along the current row of the last page; a new row starts below the tallest
// shape of the row, and a new page when the rows are full.
bool FontAtlas::reserve(int width, int height, int* page, int* x, int* y) {
  const int w = width + kPadding;
  const int h = height + kPadding;
  // Padding is needed on both sides, so the widest shape on a 512 pixel page is 508. Testing this
  // first keeps an oversized shape from opening a page it could not use.
  if (w + kPadding > m_pageSize || h + kPadding > m_pageSize) return false;
  if (m_pages.empty() && !addPage()) return false;
  Page* current = &m_pages.back();
  if (current->cursorX + w > m_pageSize) {
    current->cursorX = kPadding;
    current->cursorY += current->rowHeight;
    current->rowHeight = 0;
  }
  // Tested after the row wrap, because a new row may itself start too low for this shape.
  if (current->cursorY + h > m_pageSize) {
    if (!addPage()) return false;
    // addPage() can reallocate m_pages, so the old pointer must not be used after it.
    current = &m_pages.back();
  }
  *page = int(m_pages.size()) - 1;
  *x = current->cursorX;
  *y = current->cursorY;
  // w and h already include the padding: a 20 x 30 shape placed at (2, 2) moves cursorX to 24 and
  // raises the row height to at least 32, so the next row starts at y 34 or lower.
  current->cursorX += w;
  current->rowHeight = std::max(current->rowHeight, h);
  return true;
}

bool FontAtlas::addPage() {
  const std::size_t bytes = std::size_t(m_pageSize) * std::size_t(m_pageSize) * 4;
  // Zeroed pixels make the gaps between shapes transparent, which the padding relies on.
  std::vector<unsigned char> clear(bytes, 0);
  Image image;
  if (!image.initWithRawData(clear.data(), clear.size(), m_pageSize, m_pageSize, PixelFormat::RGBA8888, true)) {
    return false;
  }
  Texture2D* texture = Texture2D::createWithImage(image);
  if (texture == nullptr) return false;
  texture->retain();
  Page page;
  page.texture = texture;
  page.cursorX = kPadding;
  page.cursorY = kPadding;
  m_pages.push_back(page);
  return true;
}

void FontAtlas::upload(int page, int x, int y, const GlyphBitmap& bitmap) const {
  const Texture2D* texture = m_pages[std::size_t(page)].texture;
  // Without a texture name or a current context only the pixel copy is skipped; the glyph keeps
  // its place and metrics.
  if (texture->getName() == 0 || eglGetCurrentContext() == EGL_NO_CONTEXT) return;
  std::vector<unsigned char> rgba(bitmap.coverage.size() * 4);
  for (std::size_t i = 0; i < bitmap.coverage.size(); ++i) {
    // The same value in all four channels is premultiplied white: coverage 128 becomes (128, 128,
    // 128, 128).
    std::fill_n(&rgba[i * 4], 4, bitmap.coverage[i]);
  }
  glBindTexture(GL_TEXTURE_2D, texture->getName());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

}  // namespace brio
