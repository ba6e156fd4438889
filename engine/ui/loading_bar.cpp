/*
 * Shows a percentage of a picture through one of two child nodes: a plain sprite whose texture
 * rectangle is cut, or a nine-slice sprite whose width is changed. Setters store their value and
 * then call updateBar(), which picks the node in use and recomputes its geometry from the
 * percentage, direction, frame and content size. A size change leads there too. The retained frame
 * is shared by both nodes, so switching between them does not load the picture again.
 */
#include "engine/ui/loading_bar.h"

#include <algorithm>

#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/ui/ui_resources.h"

namespace brio {

namespace {

constexpr const char* kTag = "LoadingBar";

}  // namespace

LoadingBar* LoadingBar::create() { return createAutoreleased<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& textureName, float percent) {
  return create(textureName, TextureResType::Local, percent);
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType type, float percent) {
  LoadingBar* bar = create();
  if (bar == nullptr) return nullptr;
  bar->loadTexture(textureName, type);
  bar->setPercent(percent);
  return bar;
}

LoadingBar::~LoadingBar() {
  if (m_frame != nullptr) m_frame->release();
}

bool LoadingBar::init() {
  if (!Widget::init()) return false;
  m_sprite = Sprite::create();
  if (m_sprite == nullptr) return false;
  m_sprite->setAnchorPoint(Vec2());
  // Hidden until there is a frame and a percentage above zero; the update methods show it.
  m_sprite->setVisible(false);
  addChild(m_sprite, -1);
  return true;
}

void LoadingBar::loadTexture(const std::string& textureName, TextureResType type) {
  applyFrame(textureName.empty() ? nullptr : loadUiFrame(textureName, type, kTag));
}

void LoadingBar::applyFrame(SpriteFrame* frame) {
  // Retaining before releasing keeps the frame alive when the same one is applied again.
  if (frame != nullptr) frame->retain();
  if (m_frame != nullptr) m_frame->release();
  m_frame = frame;
  if (m_frame != nullptr) {
    m_sprite->setTexture(m_frame->getTexture());
    if (m_scale9 != nullptr) m_scale9->setSpriteFrame(m_frame, m_capInsets);
  }
  refreshContentSize();
}

void LoadingBar::setDirection(Direction direction) {
  if (direction == m_direction) return;
  m_direction = direction;
  updateBar();
}

void LoadingBar::setPercent(float percent) {
  // Clamped before the comparison, so 150 on a full bar counts as no change.
  const float clamped = std::clamp(percent, 0.f, 100.f);
  if (clamped == m_percent) return;
  m_percent = clamped;
  updateBar();
}

void LoadingBar::setScale9Enabled(bool enabled) {
  if (enabled == m_scale9Enabled) return;
  m_scale9Enabled = enabled;
  if (enabled) {
    m_scale9 = Scale9Sprite::create();
    m_scale9->setAnchorPoint(Vec2());
    // A new nine-slice node starts empty, so it takes over the current frame and insets here.
    if (m_frame != nullptr) m_scale9->setSpriteFrame(m_frame, m_capInsets);
    addChild(m_scale9, -1);
    m_sprite->setVisible(false);
    // From here on the size set is kept. Switching nine-slice off again does not turn the
    // adaptation back on.
    ignoreContentAdaptWithSize(false);
  } else {
    removeChild(m_scale9);
    // The parent held the node, so the pointer must not be used after the removal. Null also makes
    // updateBar() choose the plain sprite, which it shows again.
    m_scale9 = nullptr;
  }
  updateBar();
}

void LoadingBar::setCapInsets(const Rect& capInsets) {
  m_capInsets = capInsets;
  if (m_scale9 != nullptr) m_scale9->setCapInsets(capInsets);
  updateBar();
}

Node* LoadingBar::getVirtualRenderer() const {
  return m_scale9 != nullptr ? static_cast<Node*>(m_scale9) : static_cast<Node*>(m_sprite);
}

bool LoadingBar::getAdaptedSize(Size* size) const {
  // Without a picture there is no size to adapt to, and the output is left untouched.
  if (m_frame == nullptr) return false;
  *size = m_frame->getRect().size;
  return true;
}

void LoadingBar::updateBar() {
  if (m_sprite == nullptr) return;  // not initialised yet
  if (m_scale9 != nullptr) {
    updateScale9Bar();
  } else {
    updateSpriteBar();
  }
}

// The part of the frame's rectangle shown, in place: for a frame stored turned in its texture the picture's x runs
// down the texture, so the shown columns are texture rows.
void LoadingBar::updateSpriteBar() {
  const float fraction = m_percent / 100.f;
  if (m_frame == nullptr || fraction <= 0.f) {
    m_sprite->setVisible(false);
    return;
  }
  const Rect& rect = m_frame->getRect();
  const bool rotated = m_frame->isRotated();
  const float shownWidth = rect.size.width * fraction;
  // Width of the hidden part before the shown one. For a picture 200 wide at 25 percent, 50 is
  // shown; filling from the right skips 150, filling from the left skips 0.
  const float skipped = m_direction == Direction::Right ? rect.size.width - shownWidth : 0.f;
  Rect part(rect.origin, Size(shownWidth, rect.size.height));
  if (rotated) {
    part.origin.y += skipped;
  } else {
    part.origin.x += skipped;
  }
  m_sprite->setTextureRect(part, rotated, part.size);
  const Size& size = getContentSize();
  // The scale comes from the whole picture, not the shown part, so the picture does not squeeze as
  // the percentage falls. The fallback of 1 avoids dividing by zero.
  const float scaleX = rect.size.width > 0.f ? size.width / rect.size.width : 1.f;
  const float scaleY = rect.size.height > 0.f ? size.height / rect.size.height : 1.f;
  m_sprite->setScale(scaleX, scaleY);
  // Moves the cut part back to its place in the bar. With 150 skipped and a content width of 400
  // for a picture of 200, the scale is 2 and the part covers 300 to 400.
  m_sprite->setPosition(skipped * scaleX, 0.f);
  m_sprite->setVisible(true);
}

void LoadingBar::updateScale9Bar() {
  const Size& size = getContentSize();
  const float shownWidth = size.width * m_percent / 100.f;
  if (m_frame == nullptr || shownWidth <= 0.f) {
    m_scale9->setVisible(false);
    return;
  }
  m_scale9->setContentSize(Size(shownWidth, size.height));
  // Keeps the right edge fixed when filling from the right: width 300 at 40 percent shows 120,
  // starting at x 180.
  m_scale9->setPosition(m_direction == Direction::Right ? size.width - shownWidth : 0.f, 0.f);
  m_scale9->setVisible(true);
}

}  // namespace brio
