/*
 * Describes a region of a texture as a shared, reference-counted object that sprites read when
 * they show it. The factories funnel into the five-argument createWithTexture, and the frame owns
 * one reference to its texture for as long as it holds it.
 */
#include "engine/render/sprite_frame.h"

#include "engine/render/texture_cache.h"

namespace brio {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
  return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
  return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
  Texture2D* texture = TextureCache::getInstance().addImage(filename);
  // A failed load returns null rather than the empty frame that a null texture would give.
  return texture != nullptr ? createWithTexture(texture, rect) : nullptr;
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
  setTexture(texture);
  m_rect = rect;
  m_rotated = rotated;
  m_offset = offset;
  m_originalSize = originalSize;
  return true;
}

SpriteFrame::~SpriteFrame() {
  if (m_texture != nullptr) m_texture->release();
}

void SpriteFrame::setTexture(Texture2D* texture) {
  if (texture == m_texture) return;
  if (texture != nullptr) texture->retain();
  if (m_texture != nullptr) m_texture->release();
  m_texture = texture;
}

SpriteFrame* SpriteFrame::clone() const {
  // The copy shares the texture; only the frame values become independent.
  return createWithTexture(m_texture, m_rect, m_rotated, m_offset, m_originalSize);
}

}  // namespace brio
