/*
 * Lays out a sprite frame as up to nine quads and queues them as one draw command. Changes to the
 * picture, insets, size, rendering type or displayed colour set m_dirty, and the next getQuads(),
 * usually from draw(), rebuilds the list. A rebuild picks the cap sizes per axis, turns them into
 * four cuts each for picture and node, and passes each cell to addPart(), which trims it and works
 * out texture coordinates. Picture coordinates run down from the top-left corner while node
 * coordinates run up from the bottom, so the vertical cuts are paired in reverse.
 */
#include "engine/render/scale9_sprite.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

namespace brio {

namespace {
constexpr const char* kTag = "Scale9Sprite";
}  // namespace

Scale9Sprite* Scale9Sprite::create() { return createAutoreleased<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
  Texture2D* texture = TextureCache::getInstance().addImage(filename);
  if (texture == nullptr) return nullptr;
  return createWithSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())),
                               capInsets);
}

// With three arguments the first rectangle picks the region of the image; in the two-argument
// overload the only rectangle is the cap insets.
Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect, const Rect& capInsets) {
  Texture2D* texture = TextureCache::getInstance().addImage(filename);
  if (texture == nullptr) return nullptr;
  return createWithSpriteFrame(SpriteFrame::createWithTexture(texture, rect), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  auto* sprite = new Scale9Sprite();
  if (sprite->initWithSpriteFrame(frame, capInsets)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
  SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (frame == nullptr) {
    log(LogLevel::Error, kTag, "no sprite frame named \"%s\"", frameName.c_str());
    return nullptr;
  }
  return createWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  // The order matters: a null frame fails before any set-up, and the node is initialised before
  // setSpriteFrame() touches its content size.
  return frame != nullptr && init() && setSpriteFrame(frame, capInsets);
}

Scale9Sprite::~Scale9Sprite() {
  if (m_frame != nullptr) m_frame->release();
}

bool Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  if (frame == nullptr) return false;
  // Retained before the old frame is released: if the same frame is set again and this sprite
  // holds its last reference, releasing first would destroy it.
  frame->retain();
  if (m_frame != nullptr) m_frame->release();
  m_frame = frame;
  // Replaced along with the picture, so a call that omits the insets goes back to cutting in
  // thirds.
  m_capInsets = capInsets;
  // Reads the texture through m_frame, so it has to follow the assignment.
  updateDefaultBlend();
  const Size size = getContentSize();
  // Only a size with neither width nor height counts as unset; 100 x 0 is kept, and draws nothing
  // until it gets a height.
  if (size.width <= 0.f && size.height <= 0.f) Node::setContentSize(getOriginalSize());
  m_dirty = true;
  return true;
}

bool Scale9Sprite::setSpriteFrame(const std::string& frameName, const Rect& capInsets) {
  SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (frame == nullptr) {
    log(LogLevel::Error, kTag, "no sprite frame named \"%s\"", frameName.c_str());
    return false;
  }
  return setSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::setTexture(const std::string& filename, const Rect& capInsets) {
  Texture2D* texture = TextureCache::getInstance().addImage(filename);
  if (texture == nullptr) return false;
  return setSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())), capInsets);
}

Texture2D* Scale9Sprite::getTexture() const { return m_frame != nullptr ? m_frame->getTexture() : nullptr; }

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
  // Stored unchecked; capsAlong() clamps the values to whatever picture is current at the next
  // layout.
  m_capInsets = capInsets;
  m_dirty = true;
}

Size Scale9Sprite::getOriginalSize() const {
  if (m_frame == nullptr) return Size();
  const Size& original = m_frame->getOriginalSize();
  // A frame without a recorded untrimmed size is taken as untrimmed, and its stored rect gives the
  // size.
  return (original.width > 0.f && original.height > 0.f) ? original : m_frame->getRect().size;
}

// Needs a frame. The offset runs from the picture's centre to the trimmed part's centre with y up,
// so y is subtracted. A 100 x 80 picture trimmed to 60 x 40 with offset (5, 10) gives x = 20 + 5 =
// 25 and y = 20 - 10 = 10.
Rect Scale9Sprite::trimmedArea() const {
  const Size original = getOriginalSize();
  const Size& trimmed = m_frame->getRect().size;
  const Vec2& offset = m_frame->getOffset();
  return Rect((original.width - trimmed.width) / 2.f + offset.x, (original.height - trimmed.height) / 2.f - offset.y,
              trimmed.width, trimmed.height);
}

void Scale9Sprite::setRenderingType(RenderingType type) {
  m_renderingType = type;
  m_dirty = true;
}

void Scale9Sprite::setBlendFunc(const BlendFunc& blend) {
  m_blend = blend;
  // Stops updateDefaultBlend() from replacing the value later. The quads hold no blend state, so
  // no new layout is needed.
  m_blendSetByUser = true;
}

void Scale9Sprite::updateDefaultBlend() {
  if (m_blendSetByUser) return;
  const Texture2D* texture = getTexture();
  m_blend = (texture == nullptr || texture->hasPremultipliedAlpha()) ? BlendFunc::kAlphaPremultiplied
                                                                     : BlendFunc::kAlphaNonPremultiplied;
}

void Scale9Sprite::setContentSize(const Size& size) {
  Node::setContentSize(size);
  m_dirty = true;
}

void Scale9Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
  Node::updateDisplayedOpacity(parentOpacity);
  // The displayed opacity and colour are baked into the vertices by vertexColor(), so a change
  // passed down from a parent needs a rebuild too.
  m_dirty = true;
}

void Scale9Sprite::updateDisplayedColor(const Color3B& parentColor) {
  Node::updateDisplayedColor(parentColor);
  m_dirty = true;
}

// Const because the list is a mutable cache. The reference stays the same, but its contents are
// replaced by the next rebuild.
const std::vector<Quad>& Scale9Sprite::getQuads() const {
  if (m_dirty) updateQuads();
  return m_quads;
}

Color4B Scale9Sprite::vertexColor() const {
  const Color3B c = getDisplayedColor();
  const unsigned a = getDisplayedOpacity();
  const Texture2D* texture = getTexture();
  if (texture != nullptr && !texture->hasPremultipliedAlpha()) return Color4B(c, uint8_t(a));
  // Premultiplied textures need the vertex colour scaled by opacity as well: a red of 200 at
  // opacity 128 becomes 200 * 128 / 255 = 100. Straight-alpha textures keep the full colour above.
  return Color4B(uint8_t(c.r * a / 255), uint8_t(c.g * a / 255), uint8_t(c.b * a / 255), uint8_t(a));
}

// Left, right cut and width: the caps keep their size while the width holds them, and shrink in proportion below.
Scale9Sprite::Cuts Scale9Sprite::horizontalCuts() const {
  const float picture = getOriginalSize().width;
  const float width = getContentSize().width;
  // With a 90 wide picture and insets from x = 30 to 60, a 200 wide node is cut at 0, 30, 170,
  // 200. At a width of 40 the shrink is 40 / 60, both caps come to about 20, and the middle column
  // has practically no width left.
  const Caps caps = capsAlong(picture, width, m_capInsets.origin.x, m_capInsets.getMaxX());
  return Cuts{{0.f, caps.start, picture - caps.end, picture},
              {0.f, caps.start * caps.shrink, width - caps.end * caps.shrink, width}};
}

// Bottom to top in node space; the picture's coordinates count from its top.
Scale9Sprite::Cuts Scale9Sprite::verticalCuts() const {
  const float picture = getOriginalSize().height;
  const float height = getContentSize().height;
  const Caps caps = capsAlong(picture, height, m_capInsets.origin.y, m_capInsets.getMaxY());
  const float top = caps.start;
  const float bottom = caps.end;
  // The picture cuts descend while the node cuts ascend. For a picture 90 high with insets from y
  // = 10 to 70, the top cap is 10 and the bottom cap 20; a node 200 high pairs 90, 70, 10, 0 with
  // 0, 20, 190, 200.
  return Cuts{{picture, picture - bottom, top, 0.f}, {0.f, bottom * caps.shrink, height - top * caps.shrink, height}};
}

// The caps along one axis of the picture: the cap insets' (from insetStart to insetEnd, clamped into the picture)
// when they are set, a third of the picture each otherwise; shrink fits both into extent.
Scale9Sprite::Caps Scale9Sprite::capsAlong(float picture, float extent, float insetStart, float insetEnd) const {
  Caps caps{picture / 3.f, picture / 3.f, 1.f};
  if (m_capInsets.size.width > 0.f && m_capInsets.size.height > 0.f) {
    caps.start = std::clamp(insetStart, 0.f, picture);
    // The upper bound leaves the end cap only what the start cap has not taken, so the two cannot
    // overlap. It is not negative, as std::clamp needs, because start is already at most picture.
    // Insets from 120 to 130 on a 90 wide picture give start 90 and end 0.
    caps.end = std::clamp(picture - insetEnd, 0.f, picture - caps.start);
  }
  const float both = caps.start + caps.end;
  if (both > extent && both > 0.f) caps.shrink = extent / both;
  return caps;
}

void Scale9Sprite::updateQuads() const {
  // Cleared before the early returns: an empty list is a valid result for a missing picture or
  // size and is not worked out again on each call.
  m_dirty = false;
  m_quads.clear();
  if (getTexture() == nullptr) return;
  const Size size = getContentSize();
  const Size picture = getOriginalSize();
  if (size.width <= 0.f || size.height <= 0.f || picture.width <= 0.f || picture.height <= 0.f) return;
  const Color4B color = vertexColor();
  if (m_renderingType == RenderingType::Simple) {
    // The picture's height goes with the node's bottom edge and 0 with its top, the same downward
    // order verticalCuts() uses.
    addPart(0.f, size.width, 0.f, size.height, 0.f, picture.width, picture.height, 0.f, color);
    return;
  }
  const Cuts h = horizontalCuts();
  const Cuts v = verticalCuts();
  // Row 0 is the bottom row, since the vertical cuts start at the node's lower edge.
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      addPart(h.node[column], h.node[column + 1], v.node[row], v.node[row + 1], h.picture[column],
              h.picture[column + 1], v.picture[row], v.picture[row + 1], color);
    }
  }
}

// A node rectangle (x0..x1, y0..y1 bottom up) showing the picture's part px0..px1, py0 (at y0) .. py1 (at y1), cut
// down to the part of the picture the frame stores.
void Scale9Sprite::addPart(float x0, float x1, float y0, float y1, float px0, float px1, float py0, float py1,
                           const Color4B& color) const {
  // Drops empty cells, such as the middle ones when the caps fill the node, and keeps the divisors
  // in nodeX and nodeY above zero.
  if (x1 - x0 <= 0.f || y1 - y0 <= 0.f || px1 - px0 <= 0.f || py0 - py1 <= 0.f) return;
  const Rect area = trimmedArea();
  // Clips in picture space and maps to the node afterwards, so trimmed margins stay blank instead
  // of being stretched over. If the stored area starts at 25, an unscaled cell from 0 to 30 is
  // drawn from 25 only.
  const float left = std::max(px0, area.getMinX());
  const float right = std::min(px1, area.getMaxX());
  const float top = std::max(py1, area.getMinY());
  const float bottom = std::min(py0, area.getMaxY());
  if (right <= left || bottom <= top) return;
  auto nodeX = [&](float px) { return x0 + (px - px0) / (px1 - px0) * (x1 - x0); };
  auto nodeY = [&](float py) { return y0 + (py0 - py) / (py0 - py1) * (y1 - y0); };

  const Texture2D* texture = getTexture();
  const Rect& rect = m_frame->getRect();
  const float tw = float(texture->getPixelsWide());
  const float th = float(texture->getPixelsHigh());
  const bool rotated = m_frame->isRotated();
  auto vertex = [&](float px, float py) {
    QuadVertex out;
    out.x = nodeX(px);
    out.y = nodeY(py);
    out.color = color;
    // Stored-rect coordinates; a rotated frame is stored turned 90 degrees clockwise, so the picture's left edge
    // runs along the top of its rect.
    const float sx = px - area.getMinX();
    const float sy = py - area.getMinY();
    // The rect keeps its unrotated width and height, so a rotated frame covers height across and
    // width down in the texture. With origin (10, 20) and size 60 x 40, the picture's top-left
    // corner is at texture position (50, 20), the stored block's top-right corner.
    out.u = rotated ? (rect.origin.x + rect.size.height - sy) / tw : (rect.origin.x + sx) / tw;
    out.v = rotated ? (rect.origin.y + sx) / th : (rect.origin.y + sy) / th;
    return out;
  };
  // Vertices go bottom-left, bottom-right, top-left, top-right; bottom is the larger picture y but
  // the lower node y.
  m_quads.push_back(Quad{vertex(left, bottom), vertex(right, bottom), vertex(left, top), vertex(right, top)});
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  const std::vector<Quad>& local = getQuads();
  if (local.empty()) return;
  // Redone on each draw because the transform can change without setting m_dirty. The result goes
  // into a member, since the command is given a pointer to this data and may run after draw() has
  // returned.
  transformQuads(transform, local, m_worldQuads);
  // getTexture() is not null here: updateQuads() produces quads only when there is a texture.
  m_command.init(getGlobalZOrder(), getTexture()->getName(), nullptr, m_blend, m_worldQuads.data(),
                 int(m_worldQuads.size()));
  renderer->addCommand(&m_command);
}

}  // namespace brio
