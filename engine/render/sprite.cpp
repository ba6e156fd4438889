/*
 * Keeps a textured rectangle as a cached node-space quad and turns it into at most one command per
 * draw. Setters store state and mark geometry or colour dirty; getQuad rebuilds what is dirty, and
 * draw transforms the result into world space. Frames, textures and rects all meet in the virtual
 * three-argument setTextureRect, which stores the rect and sets the content size. Texture, frame
 * and program state are each retained while held and released on replacement or destruction.
 */
#include "engine/render/sprite.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/sprite_slices.h"
#include "engine/render/texture_cache.h"

namespace brio {

namespace {
constexpr const char* kTag = "Sprite";
}

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
  Texture2D* texture = TextureCache::getInstance().addImage(filename);
  return texture != nullptr ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
  Texture2D* texture = TextureCache::getInstance().addImage(filename);
  return texture != nullptr ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  if (texture == nullptr) return nullptr;
  return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

// A null texture is accepted here, unlike in the overload above: the sprite then fills rect with
// its plain colour. A failed init deletes the sprite before it reaches the autorelease pool.
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  auto* sprite = new Sprite();
  if (sprite->initWithTexture(texture, rect, rotated)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  auto* sprite = new Sprite();
  if (sprite->initWithSpriteFrame(frame)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (frame == nullptr) {
    log(LogLevel::Error, kTag, "no sprite frame named \"%s\"", frameName.c_str());
    return nullptr;
  }
  return createWithSpriteFrame(frame);
}

bool Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  if (!init()) return false;
  setTextureOnly(texture);
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (frame == nullptr || !init()) return false;
  setSpriteFrame(frame);
  return true;
}

Sprite::~Sprite() {
  if (m_texture != nullptr) m_texture->release();
  if (m_frame != nullptr) m_frame->release();
  if (m_programState != nullptr) m_programState->release();
}

// Changes the texture but leaves frame, rect and content size to the callers. Both dirty flags are
// set because texture coordinates divide by the texture's size and vertex colours depend on
// whether its alpha is premultiplied.
void Sprite::setTextureOnly(Texture2D* texture) {
  if (texture != m_texture) {
    if (texture != nullptr) texture->retain();
    if (m_texture != nullptr) m_texture->release();
    m_texture = texture;
  }
  updateDefaultBlend();
  m_geometryDirty = true;
  m_colorDirty = true;
}

void Sprite::setTexture(Texture2D* texture) {
  // Takes the sprite's own reference before the frame is released below, which may have been the
  // texture's only other owner.
  setTextureOnly(texture);
  if (m_frame != nullptr) m_frame->release();
  m_frame = nullptr;
  m_unflippedOffset = Vec2();
  m_hidden = false;
  setTextureRect(texture != nullptr ? Rect(Vec2(), texture->getContentSize()) : Rect());
}

void Sprite::setTexture(const std::string& filename) {
  Texture2D* texture = TextureCache::getInstance().addImage(filename);
  if (texture != nullptr) setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  storeTextureRect(rect, rotated, untrimmedSize);
  setContentSize(untrimmedSize);
}

void Sprite::storeTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  m_rect = rect;
  m_rectRotated = rotated;
  m_originalSize = untrimmedSize;
  m_geometryDirty = true;
}

void Sprite::setCenterRectNormalized(const Rect& rect) {
  if (rect == m_centerRect) return;
  m_centerRect = rect;
  m_geometryDirty = true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (frame == nullptr) return;
  // Retain first: passing the frame already shown must not drop its last reference.
  frame->retain();
  if (m_frame != nullptr) m_frame->release();
  m_frame = frame;
  // The empty frame only hides the sprite; the former texture stays retained, and a later frame
  // with a texture clears the flag.
  m_hidden = frame->getTexture() == nullptr;
  if (!m_hidden) setTextureOnly(frame->getTexture());
  m_unflippedOffset = frame->getOffset();
  setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (frame == nullptr) {
    log(LogLevel::Error, kTag, "no sprite frame named \"%s\"", frameName.c_str());
    return;
  }
  setSpriteFrame(frame);
}

void Sprite::setFlippedX(bool flipped) {
  if (m_flippedX == flipped) return;
  m_flippedX = flipped;
  m_geometryDirty = true;
}

void Sprite::setFlippedY(bool flipped) {
  if (m_flippedY == flipped) return;
  m_flippedY = flipped;
  m_geometryDirty = true;
}

void Sprite::setBlendFunc(const BlendFunc& blend) {
  m_blend = blend;
  m_blendSetByUser = true;
}

void Sprite::updateDefaultBlend() {
  if (m_blendSetByUser) return;
  m_blend = (m_texture == nullptr || m_texture->hasPremultipliedAlpha()) ? BlendFunc::kAlphaPremultiplied
                                                                         : BlendFunc::kAlphaNonPremultiplied;
}

void Sprite::setGLProgramState(GLProgramState* state) {
  if (state == m_programState) return;
  if (state != nullptr) state->retain();
  if (m_programState != nullptr) m_programState->release();
  m_programState = state;
}

void Sprite::setContentSize(const Size& size) {
  Node::setContentSize(size);
  m_geometryDirty = true;
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
  Node::updateDisplayedOpacity(parentOpacity);
  m_colorDirty = true;
}

void Sprite::updateDisplayedColor(const Color3B& parentColor) {
  Node::updateDisplayedColor(parentColor);
  m_colorDirty = true;
}

// Rebuilds lazily behind a const getter, which is why quad, slices and flags are mutable. Geometry
// must come first: it marks the colour dirty, so fresh vertices and slices get their colours in
// the same call.
const Quad& Sprite::getQuad() const {
  if (m_geometryDirty) updateQuadGeometry();
  if (m_colorDirty) updateQuadColor();
  return m_quad;
}

const std::vector<Quad>& Sprite::getSlicedQuads() const {
  getQuad();
  return m_slices;
}

// Node-space corners of the texture rect and their texture coordinates.
void Sprite::updateQuadGeometry() const {
  m_geometryDirty = false;
  // Rebuilding the slices replaces their vertices, colours included, so the colour pass has to run
  // again.
  m_colorDirty = true;
  updateSlices();
  const Size content = getContentSize();
  Vec2 relative = m_unflippedOffset;
  if (m_flippedX) relative.x = -relative.x;
  if (m_flippedY) relative.y = -relative.y;
  // The trim offset is measured between centres, and half the size difference turns it into the
  // lower left corner. Content 100x80, rect 60x40 and offset (5, -3) give (25, 17); flipped on x
  // the offset counts as -5 and the corner moves to x = 15.
  const Vec2 offset(relative.x + (content.width - m_rect.size.width) / 2.f,
                    relative.y + (content.height - m_rect.size.height) / 2.f);
  m_offsetPosition = offset;
  const float x1 = offset.x;
  const float y1 = offset.y;
  const float x2 = x1 + m_rect.size.width;
  const float y2 = y1 + m_rect.size.height;
  // clang-format off
  m_quad.bl.x = x1; m_quad.bl.y = y1;
  m_quad.br.x = x2; m_quad.br.y = y1;
  m_quad.tl.x = x1; m_quad.tl.y = y2;
  m_quad.tr.x = x2; m_quad.tr.y = y2;
  // clang-format on

  const float w = m_texture != nullptr ? float(m_texture->getPixelsWide()) : 1.f;
  const float h = m_texture != nullptr ? float(m_texture->getPixelsHigh()) : 1.f;
  if (m_texture == nullptr) {
    for (QuadVertex* v : {&m_quad.bl, &m_quad.br, &m_quad.tl, &m_quad.tr}) v->u = v->v = 0.5f;
    return;
  }
  if (m_rectRotated) {
    // Stored turned 90 degrees clockwise: the picture's left edge runs along the top of the stored rect.
    float left = m_rect.origin.x / w;
    // The stored rect has width and height exchanged: origin (10, 20) and size 30x50 cover x 10 to
    // 60 and y 20 to 50 in the texture.
    float right = (m_rect.origin.x + m_rect.size.height) / w;
    float top = m_rect.origin.y / h;
    float bottom = (m_rect.origin.y + m_rect.size.width) / h;
    // The picture's x axis runs along the texture's y axis here, so a flip on x swaps top and
    // bottom, and a flip on y swaps left and right.
    if (m_flippedX) std::swap(top, bottom);
    if (m_flippedY) std::swap(left, right);
    // clang-format off
    m_quad.bl.u = left;  m_quad.bl.v = top;
    m_quad.br.u = left;  m_quad.br.v = bottom;
    m_quad.tl.u = right; m_quad.tl.v = top;
    m_quad.tr.u = right; m_quad.tr.v = bottom;
    // clang-format on
  } else {
    float left = m_rect.origin.x / w;
    float right = (m_rect.origin.x + m_rect.size.width) / w;
    // Texture y grows downward while node y grows upward, so the bottom corners below take the
    // larger v.
    float top = m_rect.origin.y / h;
    float bottom = (m_rect.origin.y + m_rect.size.height) / h;
    if (m_flippedX) std::swap(left, right);
    if (m_flippedY) std::swap(top, bottom);
    // clang-format off
    m_quad.bl.u = left;  m_quad.bl.v = bottom;
    m_quad.br.u = right; m_quad.br.v = bottom;
    m_quad.tl.u = left;  m_quad.tl.v = top;
    m_quad.tr.u = right; m_quad.tr.v = top;
    // clang-format on
  }
}

// Hands the current rect, trim, flips and content size to sliceSprite, which fills m_slices. Runs
// only from updateQuadGeometry, so a setter of one of these inputs has to mark the geometry dirty.
void Sprite::updateSlices() const {
  if (!isSliced()) {
    m_slices.clear();
    return;
  }
  SpriteSlicing slicing;
  slicing.rect = m_rect;
  slicing.rotated = m_rectRotated;
  slicing.original = m_originalSize;
  slicing.trimOffset = m_unflippedOffset;
  slicing.content = getContentSize();
  slicing.center = m_centerRect;
  slicing.flippedX = m_flippedX;
  slicing.flippedY = m_flippedY;
  if (m_texture != nullptr) slicing.texturePixels = Size(m_texture->getPixelsWide(), m_texture->getPixelsHigh());
  sliceSprite(slicing, m_slices);
}

void Sprite::updateQuadColor() const {
  m_colorDirty = false;
  const Color3B c = getDisplayedColor();
  const unsigned a = getDisplayedOpacity();
  const bool premultiply = m_texture == nullptr || m_texture->hasPremultipliedAlpha();
  Color4B color(c, uint8_t(a));
  // Premultiplied blending expects colour already scaled by opacity: a channel of 200 at opacity
  // 128 becomes 200 * 128 / 255 = 100. The product is computed in unsigned, so it does not wrap at
  // 8 bits.
  if (premultiply) {
    color = Color4B(uint8_t(c.r * a / 255), uint8_t(c.g * a / 255), uint8_t(c.b * a / 255), uint8_t(a));
  }
  m_quad.bl.color = m_quad.br.color = m_quad.tl.color = m_quad.tr.color = color;
  for (Quad& quad : m_slices) quad.bl.color = quad.br.color = quad.tl.color = quad.tr.color = color;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (m_hidden || m_rect.size.width <= 0.f || m_rect.size.height <= 0.f) return;
  const unsigned texture = m_texture != nullptr ? m_texture->getName() : 0;
  // Needed in the sliced case too, because it brings m_slices up to date before they are read.
  const Quad& whole = getQuad();
  if (isSliced()) {
    if (m_slices.empty()) return;
    // The world quads live in members, so the pointer given to the command stays valid after draw
    // returns; resizing m_worldSlices before the command is used could invalidate it.
    transformQuads(transform, m_slices, m_worldSlices);
    m_command.init(getGlobalZOrder(), texture, m_programState, m_blend, m_worldSlices.data(),
                   int(m_worldSlices.size()));
  } else {
    m_worldQuad = transformQuad(transform, whole);
    m_command.init(getGlobalZOrder(), texture, m_programState, m_blend, &m_worldQuad, 1);
  }
  renderer->addCommand(&m_command);
}

}  // namespace brio
