/*
 * Lays out text as textured quads and hands them to the renderer. Layout setters store their value
 * and call updateLayout(), which breaks the decoded characters into lines, measures them, derives
 * the content size, places the quads in label space and sorts them by layer and page. Colour
 * changes only set a dirty flag; the next draw() recolours the quads, then moves them to world
 * space and adds one command per run of an atlas page. Layout reads the font atlas, so
 * initWithTTF() must succeed before a layout setter is called.
 */
#include "engine/render/label.h"

#include <algorithm>
#include <cctype>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/render/font_atlas_cache.h"

namespace brio {

namespace {

constexpr const char* kTag = "Label";
constexpr char32_t kReplacement = 0xFFFD;
constexpr float kSystemFontSize = 12.f;

// Shared by all labels and read during layout, so a change leaves a label as it is until its next
// updateLayout().
bool s_rightToLeft = false;

// Install paths of the fallback system font: Debian's DejaVu package, other Linux layouts, then Android's fonts.
const char* const kSystemFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
    "/system/fonts/Roboto-Regular.ttf",
    "/system/fonts/DroidSans.ttf",
};
const char* const kSystemBoldFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf",
    "/system/fonts/Roboto-Bold.ttf",
    "/system/fonts/DroidSans-Bold.ttf",
};

// Decodes UTF-8; every byte that does not start a complete, shortest-form sequence of a scalar value becomes one
// U+FFFD, and decoding resumes at the next byte.
std::u32string decodeUtf8(const std::string& text) {
  // Two traces: C3 A9 gives (3 << 6) | 0x29 = U+00E9. C0 80 decodes to 0, below the two-byte
  // minimum of 0x80, so C0 becomes U+FFFD, and then 80, which cannot start a sequence, becomes
  // another.
  std::u32string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = bytes[i];
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    // clang-format off
    if ((lead & 0xE0) == 0xC0) { length = 2; value = lead & 0x1F; minimum = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; value = lead & 0x0F; minimum = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; value = lead & 0x07; minimum = 0x10000; }
    // clang-format on
    bool valid = length > 0 && i + std::size_t(length) <= size;
    // Stops at the first byte that is not a continuation byte; the half-built value is then
    // discarded, because valid is false.
    for (int k = 1; valid && k < length; ++k) {
      const unsigned char next = bytes[i + std::size_t(k)];
      valid = (next & 0xC0) == 0x80;
      value = (value << 6) | (next & 0x3F);
    }
    // Refuses overlong forms, values above the Unicode range and surrogates, which are not
    // characters on their own.
    valid = valid && value >= minimum && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    if (valid) {
      out.push_back(value);
      i += std::size_t(length);
    } else {
      out.push_back(kReplacement);
      ++i;
    }
  }
  return out;
}

// Only a line feed ends a paragraph. A carriage return is a control character, so "\r\n" breaks
// once and the '\r' takes no room.
bool isLineBreak(char32_t c) { return c == U'\n'; }
bool isControl(char32_t c) { return c < 0x20 || c == 0x7F; }
// The places where a line may wrap. The no-break space U+00A0 is not among them, so it keeps its
// neighbours together. A tab is also a control character: it separates words but adds no width.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200B); }
bool isRightToLeftChar(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}
// Characters that keep their order inside a right-to-left line: letters and digits of left-to-right scripts.
bool isLeftToRightChar(char32_t c) {
  // In ASCII only letters and digits count, so a space or punctuation mark ends a left-to-right
  // run.
  if (c < 0x80) return std::isalnum(int(c)) != 0;
  return c >= 0xC0 && !isSpace(c) && !isRightToLeftChar(c);
}

// Centre has no opposite and comes back unchanged.
TextHAlignment mirrored(TextHAlignment alignment) {
  if (alignment == TextHAlignment::Left) return TextHAlignment::Right;
  if (alignment == TextHAlignment::Right) return TextHAlignment::Left;
  return alignment;
}

bool fileExists(const std::string& path) { return FileUtils::getInstance().isFileExist(path); }

// Second phase of the factories: the label autoreleased when its init succeeded, otherwise deleted.
Label* autoreleasedOrNull(Label* label, bool initialised) {
  if (initialised) {
    label->autorelease();
    return label;
  }
  delete label;
  return nullptr;
}

}  // namespace

void Label::setRightToLeft(bool rightToLeft) { s_rightToLeft = rightToLeft; }
bool Label::isRightToLeft() { return s_rightToLeft; }

// Only the word "bold", in any letter case, influences the choice; the rest of the name is
// ignored. Without an installed bold font the regular list is tried, and an empty result means
// that none of the paths exists.
std::string Label::findSystemFont(const std::string& fontName) {
  std::string lower = fontName;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (lower.find("bold") != std::string::npos) {
    for (const char* path : kSystemBoldFonts) {
      if (fileExists(path)) return path;
    }
  }
  for (const char* path : kSystemFonts) {
    if (fileExists(path)) return path;
  }
  return "";
}

Label* Label::create() { return createAutoreleased<Label>(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  auto* label = new Label();
  const TTFConfig config(fontFile, fontSize);
  return autoreleasedOrNull(label, label->initWithTTF(config, text, hAlignment, vAlignment, dimensions, 0.f));
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            float maxLineWidth) {
  auto* label = new Label();
  return autoreleasedOrNull(label,
                            label->initWithTTF(config, text, hAlignment, TextVAlignment::Top, Size(), maxLineWidth));
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  // A name that is itself an existing file is used as given; anything else goes through the list
  // of system fonts.
  const bool isFile = !fontName.empty() && fileExists(fontName);
  const std::string path = isFile ? fontName : findSystemFont(fontName);
  if (path.empty()) {
    log(LogLevel::Error, kTag, "no system font installed for \"%s\"", fontName.c_str());
    return nullptr;
  }
  auto* label = new Label();
  const TTFConfig config(path, fontSize);
  return autoreleasedOrNull(label, label->initWithTTF(config, text, hAlignment, vAlignment, dimensions, 0.f));
}

// Fails when no system font is installed, since a label cannot be laid out without an atlas.
bool Label::init() {
  const std::string path = findSystemFont("");
  if (path.empty()) {
    log(LogLevel::Error, kTag, "no system font installed");
    return false;
  }
  return initWithTTF(TTFConfig(path, kSystemFontSize), "", TextHAlignment::Left, TextVAlignment::Top, Size(), 0.f);
}

bool Label::initWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                        TextVAlignment vAlignment, const Size& dimensions, float maxLineWidth) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  // The members are set directly, not through the setters: those lay out at once, and there is no
  // atlas yet. setTTFConfig() at the end loads it and does a single layout with everything in
  // place.
  m_hAlignment = hAlignment;
  m_vAlignment = vAlignment;
  m_dimensions = Size(std::max(0.f, dimensions.width), std::max(0.f, dimensions.height));
  m_maxLineWidth = std::max(0.f, maxLineWidth);
  m_text = text;
  m_codepoints = decodeUtf8(text);
  return setTTFConfig(config);
}

Label::~Label() {
  if (m_atlas != nullptr) m_atlas->release();
}

// On failure the old atlas, configuration and layout stay as they were.
bool Label::setTTFConfig(const TTFConfig& config) {
  FontAtlas* atlas = FontAtlasCache::getFontAtlas(config.fontFilePath, config.fontSize, config.outlineSize);
  if (atlas == nullptr) {
    log(LogLevel::Error, kTag, "font \"%s\" at size %g does not load", config.fontFilePath.c_str(),
        double(config.fontSize));
    return false;
  }
  // Retained before the old one is released: both may be the same atlas, and releasing first could
  // destroy it.
  atlas->retain();
  if (m_atlas != nullptr) m_atlas->release();
  m_atlas = atlas;
  m_config = config;
  m_config.outlineSize = std::max(0, config.outlineSize);
  updateLayout();
  return true;
}

void Label::setString(const std::string& text) {
  // The same text changes nothing in the layout, so the work is skipped.
  if (text == m_text) return;
  m_text = text;
  m_codepoints = decodeUtf8(text);
  updateLayout();
}

// Colour does not move any quad, so there is no layout here; draw() applies it through
// updateColors().
void Label::setTextColor(const Color4B& color) {
  m_textColor = color;
  m_colorsDirty = true;
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
  m_outlineColor = color;
  m_colorsDirty = true;
  const int size = std::max(0, outlineSize);
  // The atlas is requested by outline size, so a new size means another atlas and a new layout.
  // With the size unchanged, only the colour is refreshed at the next draw.
  if (size != m_config.outlineSize) setTTFConfig(TTFConfig(m_config.fontFilePath, m_config.fontSize, size));
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
  m_shadowEnabled = true;
  m_shadowColor = color;
  m_shadowOffset = offset;
  // The shadow has quads of its own, built during layout, so switching it on or moving it needs a
  // new one.
  updateLayout();
}

void Label::disableEffect() { disableEffect(LabelEffect::All); }

void Label::disableEffect(LabelEffect effect) {
  if (effect == LabelEffect::Shadow || effect == LabelEffect::All) m_shadowEnabled = false;
  if ((effect == LabelEffect::Outline || effect == LabelEffect::All) && m_config.outlineSize > 0) {
    // Changing the outline size lays the text out again, which also drops the shadow quads if the
    // shadow was switched off above. That is why the layout at the end is skipped.
    setTTFConfig(TTFConfig(m_config.fontFilePath, m_config.fontSize, 0));
    return;
  }
  updateLayout();
}

void Label::setDimensions(float width, float height) {
  // Zero on an axis means that the content size follows the text there; negative values are
  // treated as zero.
  m_dimensions = Size(std::max(0.f, width), std::max(0.f, height));
  updateLayout();
}

void Label::setMaxLineWidth(float width) {
  m_maxLineWidth = std::max(0.f, width);
  updateLayout();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
  m_hAlignment = hAlignment;
  m_vAlignment = vAlignment;
  updateLayout();
}

void Label::enableWrap(bool enabled) {
  m_wrapEnabled = enabled;
  updateLayout();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
  m_breakWithoutSpace = breakWithoutSpace;
  updateLayout();
}

void Label::setAdditionalKerning(float kerning) {
  m_additionalKerning = kerning;
  updateLayout();
}

void Label::setLineHeight(float height) {
  // Zero stands for the font's own line height, which getLineHeight() takes from the atlas.
  m_lineHeight = height > 0.f ? height : 0.f;
  updateLayout();
}

float Label::getLineHeight() const { return m_lineHeight > 0.f ? m_lineHeight : m_atlas->getLineHeight(); }

void Label::setLineSpacing(float spacing) {
  m_lineSpacing = spacing;
  updateLayout();
}

// The index counts decoded characters, not bytes: "é" takes two bytes but one index. Line breaks
// have an index too. A character without a visible glyph, like an index out of range, gives an
// empty rectangle.
Rect Label::getLetterRect(int index) const {
  if (index < 0 || std::size_t(index) >= m_letterRects.size()) return Rect();
  return m_letterRects[std::size_t(index)];
}

// With both limits set the smaller one wins; 0 means no wrapping.
float Label::wrapWidth() const {
  if (m_dimensions.width > 0.f && m_maxLineWidth > 0.f) return std::min(m_dimensions.width, m_maxLineWidth);
  return m_dimensions.width > 0.f ? m_dimensions.width : m_maxLineWidth;
}

// Pen distance from the first character of the range to the end of the last (kerning and additional kerning between
// neighbours included).
float Label::runWidth(std::size_t begin, std::size_t end) const {
  // Follows the same rules as placeLine(), so that a line judged to fit is placed with matching
  // advances. The two must be changed together.
  float pen = 0.f;
  char32_t previous = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const char32_t c = m_codepoints[i];
    // Skipped without touching previous, so the characters on either side of a control character
    // are still kerned as neighbours. U+0000 is skipped as well, which leaves 0 free to mean "no
    // previous character".
    if (isControl(c)) continue;
    if (previous != 0) pen += m_atlas->getKerning(previous, c) + m_additionalKerning;
    pen += m_atlas->getGlyph(c).advance;
    previous = c;
  }
  return pen;
}

std::vector<Label::LineRange> Label::breakLines(float wrap) const {
  std::vector<LineRange> lines;
  if (m_codepoints.empty()) return lines;
  std::size_t begin = 0;
  // Runs one step past the last character so that the end of the text closes the last paragraph.
  // "a\n" gives the ranges 0-1 and 2-2: a line with the letter and an empty one after it.
  for (std::size_t i = 0; i <= m_codepoints.size(); ++i) {
    if (i < m_codepoints.size() && !isLineBreak(m_codepoints[i])) continue;
    breakParagraph(begin, i, wrap, &lines);
    begin = i + 1;
  }
  return lines;
}

// Greedy wrapping: words (or single characters when breaking without spaces) join the line while it fits; spaces
// at a break stay at the end of the upper line, where they take no width.
void Label::breakParagraph(std::size_t begin, std::size_t end, float wrap, std::vector<LineRange>* lines) const {
  const std::size_t linesBefore = lines->size();
  std::size_t lineBegin = begin;
  std::size_t i = begin;
  while (wrap > 0.f && i < end) {
    std::size_t tokenEnd = i + 1;
    if (isSpace(m_codepoints[i])) {
      i = tokenEnd;
      continue;
    }
    while (!m_breakWithoutSpace && tokenEnd < end && !isSpace(m_codepoints[tokenEnd])) ++tokenEnd;
    // Measured from the start of the line, so the spaces between the words count and so does
    // kerning across them.
    if (runWidth(lineBegin, tokenEnd) <= wrap) {
      i = tokenEnd;
      continue;
    }
    // Looks only at what stands before the current word. If that is nothing or just spaces,
    // closing the line would give a blank one and would not help the word to fit.
    const bool lineHasInk = std::any_of(m_codepoints.begin() + std::ptrdiff_t(lineBegin),
                                        m_codepoints.begin() + std::ptrdiff_t(i),
                                        [](char32_t c) { return !isSpace(c); });
    if (lineHasInk) {
      lines->push_back(LineRange{lineBegin, i});
      lineBegin = i;
      continue;
    }
    // A word wider than the whole line: cut it where it reaches the edge, keeping at least one character a line.
    std::size_t cut = i + 1;
    while (cut < tokenEnd && runWidth(lineBegin, cut + 1) <= wrap) ++cut;
    // With 10 points a character and a width of 25, "abcde" is cut into 0-2 and 2-4, and the last
    // letter is left for the next line. The cut lies at least one character past i, so the loop
    // advances even when a single glyph is wider than the line.
    lines->push_back(LineRange{lineBegin, cut});
    lineBegin = cut;
    i = cut;
  }
  // The rest is a line of its own, unless a cut word already ended the paragraph (an empty paragraph is one line).
  if (lineBegin < end || lines->size() == linesBefore) lines->push_back(LineRange{lineBegin, end});
}

// Indexes of the line's characters from left to right, trailing spaces left out.
std::vector<std::size_t> Label::visualOrder(const LineRange& line) const {
  // Leaving these out keeps centred and right-aligned lines from being shifted by spaces nobody
  // sees.
  std::size_t end = line.end;
  while (end > line.begin && isSpace(m_codepoints[end - 1])) --end;
  std::vector<std::size_t> order;
  order.reserve(end - line.begin);
  if (!s_rightToLeft) {
    for (std::size_t i = line.begin; i < end; ++i) order.push_back(i);
    return order;
  }
  // Right to left: the line's runs in reverse, each left-to-right run kept in its own order.
  std::size_t runEnd = end;
  // Walks from the end of the line to its start. For 'a', 'b', a space and two Hebrew letters
  // (indexes 0 to 4) the order is 4, 3, 2, 0, 1: the Hebrew is reversed, while "ab" still reads
  // forwards.
  while (runEnd > line.begin) {
    std::size_t runBegin = runEnd - 1;
    if (isLeftToRightChar(m_codepoints[runBegin])) {
      while (runBegin > line.begin && isLeftToRightChar(m_codepoints[runBegin - 1])) --runBegin;
    }
    for (std::size_t i = runBegin; i < runEnd; ++i) order.push_back(i);
    runEnd = runBegin;
  }
  return order;
}

// Rebuilds everything from the stored settings. Lines are measured before any quad is made,
// because alignment needs the content size and that needs the widest line.
void Label::updateLayout() {
  m_quads.clear();
  m_letterRects.assign(m_codepoints.size(), Rect());
  // The new quads carry no colour yet, so the next draw has to fill it in.
  m_colorsDirty = true;
  const std::vector<LineRange> lines = breakLines(m_wrapEnabled ? wrapWidth() : 0.f);
  m_lineCount = lines.size();
  std::vector<LaidLine> laid;
  for (const LineRange& line : lines) {
    LaidLine next{visualOrder(line), 0.f};
    // A measuring pass: no quads are added, so the position is irrelevant. It walks the visual
    // order, so the width includes the kerning of the pairs as they will stand side by side.
    next.width = placeLine(next.order, 0.f, 0.f, false);
    laid.push_back(std::move(next));
  }
  const Size content = contentSizeFor(laid);
  placeLines(laid, content);
  // Layer comes first, so that no letter's shadow or outline covers a neighbour's fill. Page comes
  // second, to keep the runs that draw() turns into commands long. Being stable, the sort keeps
  // the order in which letters were placed within a page.
  std::stable_sort(m_quads.begin(), m_quads.end(), [](const LetterQuad& a, const LetterQuad& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.page < b.page;
  });
  Node::setContentSize(content);
}

// Spacing goes only between lines: three lines of 20 with a spacing of 5 make 60 + 10 = 70.
float Label::textHeight(std::size_t lineCount) const {
  if (lineCount == 0) return 0.f;
  return float(lineCount) * getLineHeight() + float(lineCount - 1) * m_lineSpacing;
}

// Empty text gets no margin, so its content size is 0 on each axis without a set dimension.
float Label::outlineMargin(std::size_t lineCount) const { return lineCount == 0 ? 0.f : float(m_config.outlineSize); }

// The box where set; otherwise the widest line by the lines' height, with the outline around.
Size Label::contentSizeFor(const std::vector<LaidLine>& lines) const {
  // Each axis is decided separately: a fixed width with height 0 wraps the text and lets the label
  // grow in height. With a widest line of 100 and an outline of 2, a free width becomes 104.
  float widest = 0.f;
  for (const LaidLine& line : lines) widest = std::max(widest, line.width);
  const float margin = 2.f * outlineMargin(lines.size());
  return Size(m_dimensions.width > 0.f ? m_dimensions.width : widest + margin,
              m_dimensions.height > 0.f ? m_dimensions.height : textHeight(lines.size()) + margin);
}

// Adds every line's quads, aligned in the content box; the glyph extent of each line is centred in its line height.
void Label::placeLines(const std::vector<LaidLine>& lines, const Size& content) {
  // y points up, so top is the upper edge of the first line and later lines go down from it. For a
  // height of 100 and text of 40, centring gives a top of 70 and a lower edge of 30.
  const float outline = outlineMargin(lines.size());
  const float height = textHeight(lines.size());
  float top = content.height - outline;
  if (m_vAlignment == TextVAlignment::Center) top = (content.height + height) / 2.f;
  if (m_vAlignment == TextVAlignment::Bottom) top = height + outline;
  const float lineHeight = getLineHeight();
  const float ascender = m_atlas->getAscender();
  const float glyphHeight = ascender - m_atlas->getDescender();
  // In right-to-left mode Left and Right change places, so Left means the side where reading
  // starts.
  const TextHAlignment alignment = s_rightToLeft ? mirrored(m_hAlignment) : m_hAlignment;
  const float inner = content.width - 2.f * outline;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    float x = outline;
    if (alignment == TextHAlignment::Center) x += (inner - lines[k].width) / 2.f;
    if (alignment == TextHAlignment::Right) x += inner - lines[k].width;
    const float lineTop = top - float(k) * (lineHeight + m_lineSpacing);
    // Example: line top 70, line height 30, ascender 18, descender -6. The glyph extent is 24,
    // leaving 3 above and 3 below, so the baseline lies at 70 - 3 - 18 = 49.
    placeLine(lines[k].order, x, lineTop - (lineHeight - glyphHeight) / 2.f - ascender, true);
  }
}

// Walks one line from pen position x, adding its quads when asked; returns the line's width.
float Label::placeLine(const std::vector<std::size_t>& order, float x, float baseline, bool addQuads) {
  // Positions come from the visual order, but the quads and letter rectangles are stored under the
  // character's index in the text.
  float pen = x;
  char32_t previous = 0;
  for (std::size_t index : order) {
    const char32_t c = m_codepoints[index];
    if (isControl(c)) continue;
    if (previous != 0) pen += m_atlas->getKerning(previous, c) + m_additionalKerning;
    if (addQuads) addLetterQuads(index, pen, baseline);
    pen += m_atlas->getGlyph(c).advance;
    previous = c;
  }
  return pen - x;
}

void Label::addLetterQuads(std::size_t index, float penX, float baseline) {
  const GlyphInfo& glyph = m_atlas->getGlyph(m_codepoints[index]);
  // A negative page means that the glyph has no image, so its letter rectangle stays empty. The
  // rectangle covers the fill only, not outline or shadow.
  if (glyph.fill.page >= 0) {
    const GlyphShape& fill = glyph.fill;
    m_letterRects[index] = Rect(penX + fill.left, baseline + fill.top - fill.rect.size.height, fill.rect.size.width,
                                fill.rect.size.height);
  }
  const bool outlined = m_config.outlineSize > 0 && glyph.outline.page >= 0;
  // With an outline, the shadow is cast by the wider outline shape, so that it matches the visible
  // letter. A positive offset height moves it up.
  if (m_shadowEnabled) {
    addShape(Layer::Shadow, outlined ? glyph.outline : glyph.fill, penX + m_shadowOffset.width,
             baseline + m_shadowOffset.height);
  }
  if (outlined) addShape(Layer::Outline, glyph.outline, penX, baseline);
  addShape(Layer::Fill, glyph.fill, penX, baseline);
}

void Label::addShape(Layer layer, const GlyphShape& shape, float penX, float baseline) {
  if (shape.page < 0) return;
  // Pages are square, so one size divides both axes. In the page v grows downwards while y grows
  // upwards, so the top corners get the smaller v. On a 512 page, a shape at (128, 64) of 32 x 32
  // spans u 0.25 to 0.3125 and v 0.125 to 0.1875.
  const float pageSize = float(m_atlas->getPageSize());
  const float x1 = penX + shape.left;
  const float y2 = baseline + shape.top;
  const float x2 = x1 + shape.rect.size.width;
  const float y1 = y2 - shape.rect.size.height;
  const float u1 = shape.rect.origin.x / pageSize;
  const float u2 = (shape.rect.origin.x + shape.rect.size.width) / pageSize;
  const float vTop = shape.rect.origin.y / pageSize;
  const float vBottom = (shape.rect.origin.y + shape.rect.size.height) / pageSize;
  LetterQuad letter{layer, shape.page, Quad()};
  Quad& q = letter.quad;
  // clang-format off
  q.bl.x = x1; q.bl.y = y1; q.bl.u = u1; q.bl.v = vBottom;
  q.br.x = x2; q.br.y = y1; q.br.u = u2; q.br.v = vBottom;
  q.tl.x = x1; q.tl.y = y2; q.tl.u = u1; q.tl.v = vTop;
  q.tr.x = x2; q.tr.y = y2; q.tr.u = u2; q.tr.v = vTop;
  // clang-format on
  m_quads.push_back(letter);
}

// Colours are multiplied by alpha here because draw() uses the premultiplied blend function. Red
// 200 with full alpha, a white tint and an opacity of 128 becomes red 100, alpha 128.
Color4B Label::premultipliedColor(Layer layer) const {
  const unsigned opacity = getDisplayedOpacity();
  Color4B c = m_textColor;
  if (layer == Layer::Outline) c = m_outlineColor;
  if (layer == Layer::Shadow) c = m_shadowColor;
  unsigned r = c.r;
  unsigned g = c.g;
  unsigned b = c.b;
  // The node's colour tints the fill only; outline and shadow keep their own colours. Opacity, in
  // contrast, fades all three layers.
  if (layer == Layer::Fill) {
    const Color3B& tint = getDisplayedColor();
    r = r * tint.r / 255;
    g = g * tint.g / 255;
    b = b * tint.b / 255;
  }
  const unsigned a = unsigned(c.a) * opacity / 255;
  return Color4B(uint8_t(r * a / 255), uint8_t(g * a / 255), uint8_t(b * a / 255), uint8_t(a));
}

void Label::updateColors() {
  m_colorsDirty = false;
  // Indexed by the layer's value, so this order must match that of the Layer enum.
  const Color4B colors[] = {premultipliedColor(Layer::Shadow), premultipliedColor(Layer::Outline),
                            premultipliedColor(Layer::Fill)};
  for (LetterQuad& letter : m_quads) {
    const Color4B& c = colors[static_cast<int>(letter.layer)];
    letter.quad.bl.color = letter.quad.br.color = letter.quad.tl.color = letter.quad.tr.color = c;
  }
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity) {
  Node::updateDisplayedOpacity(parentOpacity);
  // Opacity is baked into the vertex colours, so a change coming from a parent has to refresh them
  // as well.
  m_colorsDirty = true;
}

void Label::updateDisplayedColor(const Color3B& parentColor) {
  Node::updateDisplayedColor(parentColor);
  m_colorsDirty = true;
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (m_quads.empty()) return;
  if (m_colorsDirty) updateColors();
  const float* m = transform.m;
  // Label-space quads are kept apart from world-space ones, so a label that moves needs only this
  // pass and no new layout.
  m_worldQuads.resize(m_quads.size());
  auto place = [m](const QuadVertex& in, QuadVertex& out) {
    out = in;
    // Applies the 2D part of the column-major matrix: columns 0 and 1 carry rotation and scale,
    // column 3 the translation. Depth is set to 0, so draw order comes from the global z and visit
    // order of the commands.
    out.x = m[0] * in.x + m[4] * in.y + m[12];
    out.y = m[1] * in.x + m[5] * in.y + m[13];
    out.z = 0.f;
  };
  for (std::size_t i = 0; i < m_quads.size(); ++i) {
    const Quad& local = m_quads[i].quad;
    place(local.bl, m_worldQuads[i].bl);
    place(local.br, m_worldQuads[i].br);
    place(local.tl, m_worldQuads[i].tl);
    place(local.tr, m_worldQuads[i].tr);
  }
  // One command per run of quads on the same page.
  std::size_t runBegin = 0;
  // Goes one past the last quad so that the final run is sent too. Pages 0, 0, 1, 1, 1 give two
  // commands, for quads 0-1 and 2-4. Only the page is compared, so neighbouring layers on the same
  // page share a command.
  for (std::size_t i = 1; i <= m_quads.size(); ++i) {
    if (i < m_quads.size() && m_quads[i].page == m_quads[runBegin].page) continue;
    const Texture2D* page = m_atlas->getPageTexture(m_quads[runBegin].page);
    m_command.init(getGlobalZOrder(), page != nullptr ? page->getName() : 0, nullptr, BlendFunc::kAlphaPremultiplied,
                   &m_worldQuads[runBegin], int(i - runBegin));
    // The renderer copies what it needs during this call, so one command object can be refilled
    // for the next run.
    renderer->addCommand(&m_command);
    runBegin = i;
  }
}

}  // namespace brio
