// A text node drawn with a TrueType font: UTF-8 text laid out in lines (explicit breaks, word wrapping at a maximum
// line width, or breaking anywhere for texts without spaces), aligned in a box, with text colour, an outline and a
// hard shadow. Glyphs come from a shared FontAtlas and are drawn as quads, one batch per atlas page.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/font_atlas.h"
#include "engine/render/render_command.h"

namespace brio {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };
enum class LabelEffect { Normal, Outline, Shadow, All };

// Font file, size in points (one point a pixel) and outline width in points (0 = none).
struct TTFConfig {
  std::string fontFilePath;
  float fontSize = 12.f;
  int outlineSize = 0;

  TTFConfig() = default;
  TTFConfig(std::string path, float size, int outline = 0)
      : fontFilePath(std::move(path)), fontSize(size), outlineSize(outline) {}
};

// Engine (GL) thread only. Anchor point (0.5, 0.5). Every setter lays the text out again at once, so the content
// size is always that of the current text: the box when dimensions are set, otherwise the laid-out text (the
// widest line by the line count, plus the outline on every side).
class Label : public Node {
 public:
  // A label in the system font (DejaVu Sans where installed) at size 12, empty.
  static Label* create();
  // Null (logged) when the font file cannot be loaded.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::Left,
                              TextVAlignment vAlignment = TextVAlignment::Top);
  static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                              TextHAlignment hAlignment = TextHAlignment::Left, float maxLineWidth = 0.f);
  // fontName is a font file when one of that name exists; any other name falls back to the system font.
  static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                     const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::Left,
                                     TextVAlignment vAlignment = TextVAlignment::Top);

  // Full path of the system font for a name that is not a font file: a known install path of DejaVu Sans (bold
  // when the name says bold) or of an Android system font. "" when none is installed.
  static std::string findSystemFont(const std::string& fontName);

  // Every label lays lines out from the right when set: the first character of a line is its rightmost, runs of
  // left-to-right characters (Latin letters, digits) keep their own order, and left/right alignment swap.
  // Process-wide, default off; applies to labels laid out after the call.
  static void setRightToLeft(bool rightToLeft);
  static bool isRightToLeft();

  ~Label() override;

  // Changes font, size or outline width. False (logged, label unchanged) when the font does not load.
  bool setTTFConfig(const TTFConfig& config);
  const TTFConfig& getTTFConfig() const { return m_config; }

  // UTF-8 text; invalid sequences show as U+FFFD. "\n" starts a new line.
  void setString(const std::string& text);
  const std::string& getString() const { return m_text; }
  // Characters (code points) of the text, line breaks included.
  int getStringLength() const { return int(m_codepoints.size()); }
  // Lines after wrapping (0 for an empty text).
  int getStringNumLines() const { return int(m_lineCount); }

  // Multiplied by the node's displayed colour and opacity.
  void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return m_textColor; }
  // Outline of outlineSize points in the colour (displayed opacity applies); a size of 0 or less switches it off.
  void enableOutline(const Color4B& color, int outlineSize);
  int getOutlineSize() const { return m_config.outlineSize; }
  const Color4B& getOutlineColor() const { return m_outlineColor; }
  // A copy of the text (with its outline) in the shadow colour, offset in points (y up); no blur is drawn.
  void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Size& offset = Size(2.f, -2.f),
                    int blurRadius = 0);
  bool isShadowEnabled() const { return m_shadowEnabled; }
  const Size& getShadowOffset() const { return m_shadowOffset; }
  const Color4B& getShadowColor() const { return m_shadowColor; }
  void disableEffect();
  void disableEffect(LabelEffect effect);

  // Box size in points; 0 on an axis leaves that axis to the text. A box width also wraps lines at that width.
  void setDimensions(float width, float height);
  const Size& getDimensions() const { return m_dimensions; }
  void setWidth(float width) { setDimensions(width, m_dimensions.height); }
  void setHeight(float height) { setDimensions(m_dimensions.width, height); }
  // Lines wrap at this width (points; 0 = no limit) even without a box width.
  void setMaxLineWidth(float width);
  float getMaxLineWidth() const { return m_maxLineWidth; }

  void setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, m_vAlignment); }
  void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
  void setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment, m_vAlignment); }
  void setVerticalAlignment(TextVAlignment alignment) { setAlignment(m_hAlignment, alignment); }
  TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
  TextVAlignment getVerticalAlignment() const { return m_vAlignment; }

  // Wrapping may break between any two characters (texts without spaces); otherwise only at spaces, and a word
  // longer than a line is broken where it reaches the edge.
  void setLineBreakWithoutSpace(bool breakWithoutSpace);
  bool isLineBreakWithoutSpace() const { return m_breakWithoutSpace; }
  // Off: lines break only at line breaks, whatever the width (the box still aligns them). Default on.
  void enableWrap(bool enabled);
  bool isWrapEnabled() const { return m_wrapEnabled; }
  // Points added between neighbouring characters of a line.
  void setAdditionalKerning(float kerning);
  float getAdditionalKerning() const { return m_additionalKerning; }
  // Distance between baselines in points; 0 or less goes back to the font's own.
  void setLineHeight(float height);
  float getLineHeight() const;
  // Points added between lines, on top of the line height.
  void setLineSpacing(float spacing);
  float getLineSpacing() const { return m_lineSpacing; }

  // Node-space box of the drawn glyph of the character at index (code points, as getStringLength counts); an empty
  // rect for characters that draw nothing (spaces, line breaks) and indexes out of range.
  Rect getLetterRect(int index) const;

  FontAtlas* getFontAtlas() const { return m_atlas; }

  void updateDisplayedOpacity(uint8_t parentOpacity) override;
  void updateDisplayedColor(const Color3B& parentColor) override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  bool init() override;
  bool initWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                   TextVAlignment vAlignment, const Size& dimensions, float maxLineWidth);

 private:
  enum class Layer : unsigned char { Shadow, Outline, Fill };
  // One drawn quad: node-space corners and texture coordinates; colours are filled in at draw time by layer.
  struct LetterQuad {
    Layer layer;
    int page;
    Quad quad;
  };
  struct LineRange {
    std::size_t begin;  // indexes into m_codepoints
    std::size_t end;
  };
  struct LaidLine {
    std::vector<std::size_t> order;  // visual order, left to right
    float width;
  };

  void updateLayout();
  float textHeight(std::size_t lineCount) const;
  float outlineMargin(std::size_t lineCount) const;
  Size contentSizeFor(const std::vector<LaidLine>& lines) const;
  void placeLines(const std::vector<LaidLine>& lines, const Size& content);
  std::vector<LineRange> breakLines(float wrapWidth) const;
  void breakParagraph(std::size_t begin, std::size_t end, float wrapWidth, std::vector<LineRange>* lines) const;
  float runWidth(std::size_t begin, std::size_t end) const;
  std::vector<std::size_t> visualOrder(const LineRange& line) const;
  float placeLine(const std::vector<std::size_t>& order, float x, float baseline, bool addQuads);
  void addShape(Layer layer, const GlyphShape& shape, float penX, float baseline);
  void addLetterQuads(std::size_t index, float penX, float baseline);
  float wrapWidth() const;
  void updateColors();
  Color4B premultipliedColor(Layer layer) const;

  FontAtlas* m_atlas = nullptr;  // retained
  TTFConfig m_config;
  std::string m_text;
  std::u32string m_codepoints;

  Color4B m_textColor{255, 255, 255, 255};
  Color4B m_outlineColor{0, 0, 0, 255};
  Color4B m_shadowColor{0, 0, 0, 255};
  Size m_shadowOffset;
  bool m_shadowEnabled = false;

  Size m_dimensions;
  float m_maxLineWidth = 0.f;
  TextHAlignment m_hAlignment = TextHAlignment::Left;
  TextVAlignment m_vAlignment = TextVAlignment::Top;
  bool m_breakWithoutSpace = false;
  bool m_wrapEnabled = true;
  float m_additionalKerning = 0.f;
  float m_lineHeight = 0.f;  // 0: the font's
  float m_lineSpacing = 0.f;

  std::size_t m_lineCount = 0;
  std::vector<LetterQuad> m_quads;  // sorted by layer, then page
  std::vector<Rect> m_letterRects;  // per code point
  bool m_colorsDirty = true;
  std::vector<Quad> m_worldQuads;
  QuadCommand m_command;
};

}  // namespace brio
