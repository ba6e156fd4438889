// A nine-slice sprite: a picture cut by its cap insets into corners, edges and centre, drawn at any size with the
// corners unscaled, the edges stretched along one axis and the centre along both.
#pragma once

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/render_command.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture2d.h"

namespace brio {

// Engine thread only. Anchor point (0.5, 0.5); the content size is the drawn size (the picture's own size until set).
// Colour and opacity cascade to children.
class Scale9Sprite : public Node {
 public:
  // Sliced: nine parts by the cap insets. Simple: the whole picture stretched to the size (no slicing).
  enum class RenderingType { Simple, Sliced };

  // Cap insets: the centre part as a rectangle of the picture in points, origin at its top-left corner, y down. A
  // rectangle without area cuts the picture into thirds.
  //
  // Nothing to draw until given a picture.
  static Scale9Sprite* create();
  // The whole image (through the TextureCache), or a rect of it; null (logged) when it does not load.
  static Scale9Sprite* create(const std::string& filename, const Rect& capInsets = Rect());
  static Scale9Sprite* create(const std::string& filename, const Rect& rect, const Rect& capInsets);
  // Null when frame is null.
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
  // A frame of the SpriteFrameCache; null (logged) when the cache has no frame of that name.
  static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = Rect());

  ~Scale9Sprite() override;

  // Shows a frame (retained). A trimmed frame is sliced as the untrimmed picture (cap insets count from its
  // corner), its cut-away margins drawn empty. A sprite without a size yet takes the frame's untrimmed size; a size
  // set before stays. False for a null frame.
  bool setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
  bool setSpriteFrame(const std::string& frameName, const Rect& capInsets = Rect());
  // The whole image of a file (through the TextureCache); false (logged) when it does not load.
  bool setTexture(const std::string& filename, const Rect& capInsets = Rect());
  SpriteFrame* getSpriteFrame() const { return m_frame; }
  Texture2D* getTexture() const;

  void setCapInsets(const Rect& capInsets);
  const Rect& getCapInsets() const { return m_capInsets; }
  // The picture's own (untrimmed) size in points (zero without a picture).
  Size getOriginalSize() const;
  // The drawn size; the same as setContentSize.
  void setPreferredSize(const Size& size) { setContentSize(size); }
  Size getPreferredSize() const { return getContentSize(); }

  void setRenderingType(RenderingType type);
  RenderingType getRenderingType() const { return m_renderingType; }

  // Default: premultiplied-alpha blending for premultiplied textures, straight alpha otherwise; an explicit call
  // keeps its value across picture changes.
  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return m_blend; }

  // Quads of the last layout in node space (tests): up to nine, empty parts left out.
  const std::vector<Quad>& getQuads() const;

  void setContentSize(const Size& size) override;
  void updateDisplayedOpacity(uint8_t parentOpacity) override;
  void updateDisplayedColor(const Color3B& parentColor) override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  bool init() override;
  bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

 private:
  // One cut of an axis: picture coordinates (points from the picture's left or top) and node coordinates.
  struct Cuts {
    float picture[4];
    float node[4];
  };

  // The two caps of one axis in picture points (start: left or top), and the factor that fits them into the node.
  struct Caps {
    float start;
    float end;
    float shrink;
  };

  void updateQuads() const;
  Cuts horizontalCuts() const;
  Cuts verticalCuts() const;
  Caps capsAlong(float picture, float extent, float insetStart, float insetEnd) const;
  void addPart(float x0, float x1, float y0, float y1, float px0, float px1, float py0, float py1,
               const Color4B& color) const;
  Color4B vertexColor() const;
  // Where the frame's stored rect lies in the untrimmed picture (points, origin top-left, y down).
  Rect trimmedArea() const;
  void updateDefaultBlend();

  SpriteFrame* m_frame = nullptr;  // retained
  Rect m_capInsets;
  RenderingType m_renderingType = RenderingType::Sliced;
  BlendFunc m_blend = BlendFunc::kAlphaPremultiplied;
  bool m_blendSetByUser = false;

  mutable std::vector<Quad> m_quads;
  mutable bool m_dirty = true;
  std::vector<Quad> m_worldQuads;
  QuadCommand m_command;
};

}  // namespace brio
