// A textured (or plain coloured) rectangle node: a texture rect, possibly rotated in its atlas and trimmed from a
// larger picture, flipped on x or y, drawn with a blend function and an optional custom program state, whole or
// cut into nine slices that stretch to the content size.
#pragma once

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/gl_program_state.h"
#include "engine/render/render_command.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture2d.h"

namespace brio {

// Engine thread only. Anchor point (0.5, 0.5); content size = the untrimmed size of what it shows.
class Sprite : public Node {
 public:
  // Nothing to draw until given a texture or a texture rect (a rect without texture draws in the node's colour).
  static Sprite* create();
  // The whole image (through the TextureCache), or a rect of it; null (logged) when it does not load.
  static Sprite* create(const std::string& filename);
  static Sprite* create(const std::string& filename, const Rect& rect);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  // A frame of the SpriteFrameCache; null (logged) when the cache has no frame of that name.
  static Sprite* createWithSpriteFrameName(const std::string& frameName);

  ~Sprite() override;

  // The texture (retained) with its whole size as the rect, no frame, no trim offset; null clears it (plain colour).
  void setTexture(Texture2D* texture);
  void setTexture(const std::string& filename);
  Texture2D* getTexture() const { return m_texture; }

  // rect in texture points; untrimmedSize becomes the content size. Every change of the shown rect (frames, textures)
  // goes through the three-argument form, which subclasses may override to keep their content size.
  void setTextureRect(const Rect& rect);
  virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  const Rect& getTextureRect() const { return m_rect; }
  bool isTextureRectRotated() const { return m_rectRotated; }
  // Offset of the drawn rect inside the content (points, unflipped), from the frame's trim offset.
  const Vec2& getOffsetPosition() const { return m_offsetPosition; }

  // Shows a frame: its texture, rect, rotation, offset and original size. The frame is retained and returned by
  // getSpriteFrame(); a null frame is ignored.
  void setSpriteFrame(SpriteFrame* frame);
  void setSpriteFrame(const std::string& frameName);
  SpriteFrame* getSpriteFrame() const { return m_frame; }
  bool isFrameDisplayed(const SpriteFrame* frame) const { return frame == m_frame; }

  void setFlippedX(bool flipped);
  void setFlippedY(bool flipped);
  bool isFlippedX() const { return m_flippedX; }
  bool isFlippedY() const { return m_flippedY; }

  // Default: premultiplied-alpha blending for premultiplied and untextured sprites, straight alpha otherwise;
  // an explicit call keeps its value across texture changes.
  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return m_blend; }

  // Nine-slice drawing: the centre part as a rectangle of the untrimmed picture normalised to its size (origin
  // top-left, y down). Any other value than the default (0, 0, 1, 1) draws the picture stretched to the content size
  // with its corners at their own size, the edges stretched along one axis and the centre along both; caps that do
  // not fit the content shrink in proportion, and a trimmed frame's cut-away margins stay empty. A batch node draws
  // its sprites whole.
  void setCenterRectNormalized(const Rect& rect);
  const Rect& getCenterRectNormalized() const { return m_centerRect; }
  bool isSliced() const { return m_centerRect != Rect(0.f, 0.f, 1.f, 1.f); }
  // The untrimmed size of the rect shown: what nine-slice drawing stretches from.
  const Size& getOriginalSize() const { return m_originalSize; }

  // A custom program state (retained); null goes back to the standard program.
  void setGLProgramState(GLProgramState* state);
  GLProgramState* getGLProgramState() const { return m_programState; }

  // The drawn rect stays its size, centred in the new content as the trim offset says.
  void setContentSize(const Size& size) override;
  void updateDisplayedOpacity(uint8_t parentOpacity) override;
  void updateDisplayedColor(const Color3B& parentColor) override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  // The node-space quad the next draw transforms (tests, subclasses); sliced, the whole picture unsliced.
  const Quad& getQuad() const;
  // The node-space quads of nine-slice drawing (tests): up to nine, parts without area left out; empty unsliced.
  const std::vector<Quad>& getSlicedQuads() const;

  bool init() override;
  bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
  bool initWithSpriteFrame(SpriteFrame* frame);

 protected:
  // The three-argument setTextureRect without the content size.
  void storeTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);

 private:
  void setTextureOnly(Texture2D* texture);
  void updateQuadGeometry() const;
  void updateSlices() const;
  void updateQuadColor() const;
  void updateDefaultBlend();

  Texture2D* m_texture = nullptr;            // retained
  SpriteFrame* m_frame = nullptr;            // retained
  GLProgramState* m_programState = nullptr;  // retained
  Rect m_rect;
  bool m_rectRotated = false;
  Size m_originalSize;
  Rect m_centerRect{0.f, 0.f, 1.f, 1.f};
  Vec2 m_unflippedOffset;
  mutable Vec2 m_offsetPosition;
  bool m_flippedX = false;
  bool m_flippedY = false;
  bool m_hidden = false;  // showing the empty frame
  BlendFunc m_blend = BlendFunc::kAlphaPremultiplied;
  bool m_blendSetByUser = false;

  mutable Quad m_quad;
  mutable std::vector<Quad> m_slices;  // sliced only
  mutable bool m_geometryDirty = true;
  mutable bool m_colorDirty = true;
  Quad m_worldQuad;
  std::vector<Quad> m_worldSlices;
  QuadCommand m_command;
};

}  // namespace brio
