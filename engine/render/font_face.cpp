/*
 * Reads a font file into memory, opens it with FreeType and renders single glyphs as 8-bit
 * coverage. init() runs in a fixed order: read and check the bytes, open the face, select the
 * Unicode map and size, then make a stroker if an outline is wanted. Handles are stored in members
 * as soon as they exist, so the destructor also cleans up after a failed init(). Rendering goes
 * through the face's single glyph slot, which every load overwrites.
 */
#include "engine/render/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace brio {

namespace {

constexpr const char* kTag = "FontFace";
// Sizes beyond this would make glyph bitmaps larger than any atlas page.
constexpr float kMaxSizePixels = 1024.f;

// The process's FreeType library, made on first use and kept until the process ends (faces may outlive any owner
// that could free it earlier).
FT_Library freeTypeLibrary() {
  // The initialiser runs once, so a failure is remembered as well: later calls get null without
  // another attempt or log line.
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) {
      log(LogLevel::Error, kTag, "FreeType does not initialise");
      return FT_Library(nullptr);
    }
    return made;
  }();
  return library;
}

// FreeType's 26.6 fixed-point values count 64ths of a pixel: 672 becomes 10.5.
float fromFixed(FT_Pos value) { return float(value) / 64.f; }

// Font files store numbers with the high byte first; assembling them by shifts works on any host
// byte order and alignment.
std::uint32_t readBE32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// Why a TrueType/OpenType file is cut short: a table of its directory that runs past the end of the file (FreeType
// opens such a file and draws its missing glyphs as empty). Empty when the directory fits, and for other kinds of
// font file. A collection is checked for its first font, the one opened.
std::string truncation(const unsigned char* bytes, std::size_t size) {
  // Too short for a table directory header; an empty result leaves the verdict to FreeType.
  if (size < 12) return std::string();
  std::size_t directory = 0;
  if (std::memcmp(bytes, "ttcf", 4) == 0) {
    if (size < 16) return "the collection header is cut short";
    // In a collection, the offset of the first font's directory is stored at byte 12.
    directory = readBE32(bytes + 12);
  }
  // size is at least 12 here, so the subtraction cannot wrap, whereas adding 12 to a large
  // directory offset might.
  if (directory > size - 12) return "the table directory lies past the end";
  const std::uint32_t version = readBE32(bytes + directory);
  if (version != 0x00010000u && std::memcmp(bytes + directory, "OTTO", 4) != 0 &&
      std::memcmp(bytes + directory, "true", 4) != 0) {
    return std::string();
  }
  const std::size_t tables = (std::size_t(bytes[directory + 4]) << 8) | bytes[directory + 5];
  // A 12-byte header is followed by 16 bytes for each table, so 10 tables at directory offset 0
  // need 172 bytes.
  if (directory + 12 + 16 * tables > size) return "the table directory is cut short";
  for (std::size_t i = 0; i < tables; ++i) {
    const unsigned char* entry = bytes + directory + 12 + 16 * i;
    // Each entry holds tag, checksum, offset and length. The sum is made in 64 bits because two
    // large 32-bit values would wrap and seem to fit. Offsets count from the start of the file, in
    // a collection too, so directory is not added.
    const std::uint64_t end = std::uint64_t(readBE32(entry + 8)) + readBE32(entry + 12);
    if (end > size) {
      // The tag is four characters without a terminator, hence the explicit length.
      return "table '" + std::string(reinterpret_cast<const char*>(entry), 4) + "' ends at byte " +
             std::to_string(end) + " of a " + std::to_string(size) + "-byte file";
    }
  }
  return std::string();
}

// Copies a rendered FreeType bitmap (8-bit grey or 1-bit mono) into 8-bit coverage rows, top first.
void copyBitmap(const FT_Bitmap& bitmap, int left, int top, GlyphBitmap* out) {
  out->width = int(bitmap.width);
  out->height = int(bitmap.rows);
  out->left = left;
  out->top = top;
  out->coverage.assign(std::size_t(out->width) * std::size_t(out->height), 0);
  const int pitch = std::abs(bitmap.pitch);
  for (int y = 0; y < out->height; ++y) {
    // A negative pitch means the rows are taken as stored bottom-up: in a 10-row bitmap, output
    // row 0 then comes from source row 9.
    const int sourceRow = bitmap.pitch >= 0 ? y : out->height - 1 - y;
    const unsigned char* row = bitmap.buffer + std::size_t(sourceRow) * std::size_t(pitch);
    std::uint8_t* target = &out->coverage[std::size_t(y) * std::size_t(out->width)];
    for (int x = 0; x < out->width; ++x) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Mono rows pack eight pixels into a byte, leftmost in the highest bit: x = 10 reads byte
        // 1 with mask 0x20.
        target[x] = (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
      } else {
        target[x] = row[x];
      }
    }
  }
}

// Renders a glyph object into coverage; the glyph is replaced by its bitmap form and stays owned by the caller.
bool toCoverage(FT_Glyph* glyph, GlyphBitmap* out) {
  // The final 1 makes FreeType destroy the source glyph once the conversion succeeds and store the
  // bitmap glyph in its place. Whether it succeeds or fails, the caller has one glyph to free.
  if (FT_Glyph_To_Bitmap(glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) return false;
  const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(*glyph);
  if (bitmapGlyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmapGlyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
    return false;
  }
  copyBitmap(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top, out);
  return true;
}

}  // namespace

std::unique_ptr<FontFace> FontFace::open(const std::string& path, float sizePixels, int outlineWidth) {
  std::unique_ptr<FontFace> face(new FontFace());
  if (!face->init(path, sizePixels, outlineWidth)) return nullptr;
  return face;
}

bool FontFace::init(const std::string& path, float sizePixels, int outlineWidth) {
  // Written as a negated comparison so that NaN is rejected too.
  if (!(sizePixels > 0.f) || sizePixels > kMaxSizePixels) {
    log(LogLevel::Error, kTag, "font size %g of \"%s\" is out of range", double(sizePixels), path.c_str());
    return false;
  }
  FT_Library library = freeTypeLibrary();
  if (library == nullptr || !readFontFile(path) || !openFace(library, path)) return false;
  // The size is passed in 64ths of a point, and at 72 dpi a point is a pixel: 24.5 becomes 1568.
  // The zero width means the same as the height.
  if (FT_Select_Charmap(m_face, FT_ENCODING_UNICODE) != 0 ||
      FT_Set_Char_Size(m_face, 0, FT_F26Dot6(std::lround(sizePixels * 64.f)), 72, 72) != 0) {
    log(LogLevel::Error, kTag, "font \"%s\" cannot be used: it has no Unicode map or no size %g", path.c_str(),
        double(sizePixels));
    return false;
  }
  FT_Face face = m_face;
  m_ascender = fromFixed(face->size->metrics.ascender);
  m_descender = fromFixed(face->size->metrics.descender);
  m_lineHeight = fromFixed(face->size->metrics.height);
  m_outlineWidth = outlineWidth > 0 ? outlineWidth : 0;
  if (m_outlineWidth > 0) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library, &stroker) != 0) return false;
    m_stroker = stroker;
    // The radius is also in 64ths of a pixel, so an outline width of 2 gives 128 and grows the
    // shape by 2 pixels on each side.
    FT_Stroker_Set(stroker, FT_Fixed(m_outlineWidth) * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
  }
  return true;
}

bool FontFace::readFontFile(const std::string& path) {
  const FileUtils& files = FileUtils::getInstance();
  if (!files.isFileExist(path)) {
    log(LogLevel::Error, kTag, "font file \"%s\" not found", path.c_str());
    return false;
  }
  m_fontBytes = files.getDataFromFile(path);
  if (m_fontBytes.isNull()) {
    log(LogLevel::Error, kTag, "font file \"%s\" is empty or cannot be read", path.c_str());
    return false;
  }
  // Checked before FreeType sees the bytes, so a shortened file is refused here instead of
  // yielding empty glyphs later.
  const std::string cut = truncation(m_fontBytes.getBytes(), m_fontBytes.getSize());
  if (!cut.empty()) {
    log(LogLevel::Error, kTag, "font file \"%s\" is truncated: %s", path.c_str(), cut.c_str());
    return false;
  }
  return true;
}

bool FontFace::openFace(FT_LibraryRec_* library, const std::string& path) {
  FT_Face face = nullptr;
  // FreeType does not copy the buffer, so m_fontBytes must stay unchanged for as long as the face
  // is open.
  const FT_Error error = FT_New_Memory_Face(library, m_fontBytes.getBytes(), FT_Long(m_fontBytes.getSize()), 0, &face);
  if (error != 0) {
    log(LogLevel::Error, kTag, "\"%s\" is not a font FreeType can read (FreeType error 0x%02x)", path.c_str(),
        unsigned(error));
    return false;
  }
  m_face = face;
  FT_UInt glyph = 0;
  // Glyph index 0 from FT_Get_First_Char means the character map is empty.
  if (FT_Get_First_Char(face, &glyph) == 0 && glyph == 0) {
    log(LogLevel::Error, kTag, "font \"%s\" cannot be used: it maps no characters", path.c_str());
    return false;
  }
  return true;
}

FontFace::~FontFace() {
  if (m_stroker != nullptr) FT_Stroker_Done(m_stroker);
  // m_fontBytes is still alive here, as members are destroyed only after the destructor's body.
  if (m_face != nullptr) FT_Done_Face(m_face);
}

float FontFace::getKerning(char32_t left, char32_t right) const {
  if (!FT_HAS_KERNING(m_face)) return 0.f;
  FT_Vector delta{0, 0};
  const FT_UInt a = FT_Get_Char_Index(m_face, FT_ULong(left));
  const FT_UInt b = FT_Get_Char_Index(m_face, FT_ULong(right));
  // Index 0 stands for a character the font does not map; such pairs get no kerning.
  if (a == 0 || b == 0 || FT_Get_Kerning(m_face, a, b, FT_KERNING_DEFAULT, &delta) != 0) return 0.f;
  return fromFixed(delta.x);
}

bool FontFace::hasGlyph(char32_t codepoint) const { return FT_Get_Char_Index(m_face, FT_ULong(codepoint)) != 0; }

// An unmapped character has index 0, so the font's missing-glyph shape is rendered and the call
// can still succeed; hasGlyph() tells the two cases apart. With a stroker, a failed outline fails
// the whole glyph even though the fill was rendered.
bool FontFace::renderGlyph(char32_t codepoint, RenderedGlyph* out) const {
  const FT_UInt index = FT_Get_Char_Index(m_face, FT_ULong(codepoint));
  // Embedded bitmaps are skipped so that scalable fonts deliver outlines, which the stroker needs.
  if (FT_Load_Glyph(m_face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
  out->advance = fromFixed(m_face->glyph->advance.x);
  FT_Glyph glyph = nullptr;
  // Takes a copy out of the slot, so converting it to a bitmap leaves the slot alone.
  if (FT_Get_Glyph(m_face->glyph, &glyph) != 0) return false;
  const bool filled = toCoverage(&glyph, &out->fill);
  FT_Done_Glyph(glyph);
  if (!filled) return false;
  out->outline = GlyphBitmap();
  return m_stroker == nullptr || renderOutline(index, &out->outline);
}

// The glyph's outer border stroked by the outline width, filled: the glyph's shape grown on every side.
bool FontFace::renderOutline(unsigned glyphIndex, GlyphBitmap* out) const {
  // Loaded afresh because the fill's copy has already been turned into a bitmap, which cannot be
  // stroked.
  if (FT_Load_Glyph(m_face, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_Glyph glyph = nullptr;
  if (FT_Get_Glyph(m_face->glyph, &glyph) != 0) return false;
  bool ok = true;
  // The 0 selects the outside border and the 1 replaces the glyph with the stroked one. A glyph
  // that is not an outline skips this and is converted without growing.
  if (glyph->format == FT_GLYPH_FORMAT_OUTLINE) ok = FT_Glyph_StrokeBorder(&glyph, m_stroker, 0, 1) == 0;
  ok = ok && toCoverage(&glyph, out);
  FT_Done_Glyph(glyph);
  return ok;
}

}  // namespace brio
