// A sprite frame: a rectangle of a texture (possibly stored rotated 90 degrees clockwise in its atlas), with the
// trim offset and the untrimmed size of the picture it was cut from.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/types.h"
#include "engine/render/texture2d.h"

namespace brio {

// Engine thread only. Frames in the SpriteFrameCache are shared: changing one (setOffset) changes it for every
// sprite and animation that uses it.
class SpriteFrame : public Ref {
 public:
  // A frame of the whole rect of texture (retained), not rotated, no offset, original size = rect size. A null
  // texture gives the empty frame: a sprite showing it draws nothing. Autoreleased.
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
  // rect: points in the texture (the rotated frame occupies rect.size.height x rect.size.width there); offset:
  // centre of the trimmed rect relative to the centre of the original picture, y up.
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                        const Size& originalSize);
  // Loads the texture through the TextureCache; null when it does not load.
  static SpriteFrame* create(const std::string& filename, const Rect& rect);

  ~SpriteFrame() override;

  Texture2D* getTexture() const { return m_texture; }
  void setTexture(Texture2D* texture);
  const Rect& getRect() const { return m_rect; }
  void setRect(const Rect& rect) { m_rect = rect; }
  bool isRotated() const { return m_rotated; }
  void setRotated(bool rotated) { m_rotated = rotated; }
  const Vec2& getOffset() const { return m_offset; }
  void setOffset(const Vec2& offset) { m_offset = offset; }
  const Size& getOriginalSize() const { return m_originalSize; }
  void setOriginalSize(const Size& size) { m_originalSize = size; }

  // A new, unshared frame with the same values (autoreleased).
  SpriteFrame* clone() const;

  bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

 private:
  Texture2D* m_texture = nullptr;  // retained; may be null
  Rect m_rect;
  bool m_rotated = false;
  Vec2 m_offset;
  Size m_originalSize;
};

}  // namespace brio
