/*
 * Shows progress by cropping the front picture instead of scaling it. setPercentage stores a
 * target and either jumps to it or schedules update, which moves the shown percentage there step
 * by step. Each change of percentage, direction or front frame ends in _showPercentage, which
 * turns the percentage into a part of the picture, that part into a texture rect, and writes the
 * result into the bar's own frame copy.
 */
#include "framework/ui/SpriteLoading.h"

#include <algorithm>

#include "engine/render/sprite_frame_cache.h"
#include "framework/ui/PercentStep.h"

namespace {

brio::SpriteFrame* cachedFrame(const std::string& name) {
  return brio::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

}  // namespace

SpriteLoading* SpriteLoading::create() { return brio::createAutoreleased<SpriteLoading>(); }

SpriteLoading* SpriteLoading::create(brio::SpriteFrame* frontFrame, brio::SpriteFrame* backFrame) {
  SpriteLoading* bar = create();
  if (bar == nullptr) return nullptr;
  if (frontFrame != nullptr) bar->setFrontSpriteFrame(frontFrame);
  if (backFrame != nullptr) bar->setBackSpriteFrame(backFrame);
  return bar;
}

SpriteLoading* SpriteLoading::create(const std::string& frontName, const std::string& backName) {
  return create(cachedFrame(frontName), cachedFrame(backName));
}

// Just the frame copy is retained by hand; the three sprites are held as children.
SpriteLoading::~SpriteLoading() {
  if (m_frontFrame != nullptr) m_frontFrame->release();
}

bool SpriteLoading::init() {
  if (!brio::Sprite::init()) return false;
  // setFrontSpriteFrame gives the bar itself the whole front frame for its content size; at
  // opacity 0 that full picture stays unseen behind the cropped one.
  setOpacity(0);
  setCascadeOpacityEnabled(false);
  return true;
}

void SpriteLoading::setFrontSpriteFrame(brio::SpriteFrame* frame) {
  if (frame == nullptr) return;
  // _showPercentage rewrites the rect and offset of this frame, so working on the caller's frame
  // would crop it for its other users too. The uncropped values are kept in m_frontRect and
  // m_frontOffset, from which each crop is computed afresh.
  brio::SpriteFrame* copy = frame->clone();
  copy->retain();
  if (m_frontFrame != nullptr) m_frontFrame->release();
  m_frontFrame = copy;
  m_frontRect = frame->getRect();
  m_frontOffset = frame->getOffset();
  setSpriteFrame(copy);
  if (m_frontSprite != nullptr) removeChild(m_frontSprite);
  m_frontSprite = brio::Sprite::createWithTexture(copy->getTexture(), brio::Rect());
  addChild(m_frontSprite, 0);
  // The content size may just have changed, so back and light sprites set earlier have to move to
  // the new centre.
  _centreChildren();
  _showPercentage(m_shownPercentage);
}

void SpriteLoading::setBackSpriteFrame(brio::SpriteFrame* frame) {
  m_backSprite = _replaceSprite(m_backSprite, frame, -1);
}

void SpriteLoading::setLightSpriteFrame(brio::SpriteFrame* frame) {
  m_lightSprite = _replaceSprite(m_lightSprite, frame, 1);
}

brio::Sprite* SpriteLoading::_replaceSprite(brio::Sprite* old, brio::SpriteFrame* frame, int z) {
  if (old != nullptr) removeChild(old);
  if (frame == nullptr) return nullptr;
  brio::Sprite* sprite = brio::Sprite::createWithSpriteFrame(frame);
  if (sprite == nullptr) return nullptr;
  sprite->setPosition(getContentSize().width / 2.f, getContentSize().height / 2.f);
  addChild(sprite, z);
  return sprite;
}

void SpriteLoading::_centreChildren() {
  const brio::Vec2 centre(getContentSize().width / 2.f, getContentSize().height / 2.f);
  for (brio::Sprite* sprite : {m_frontSprite, m_backSprite, m_lightSprite}) {
    if (sprite != nullptr) sprite->setPosition(centre);
  }
}

void SpriteLoading::setPercentage(float percent, float speed) {
  const float target = std::clamp(percent, 0.f, 100.f);
  if (target == m_percentage) return;
  m_percentage = target;
  if (speed <= 0.f) {
    _stopUpdate();
    _showPercentage(target);
    return;
  }
  m_speed = speed;
  // A move under way goes on from the shown percentage with the new target and speed; scheduling
  // again is not needed.
  if (m_inUpdate) return;
  m_inUpdate = true;
  scheduleUpdate();
}

void SpriteLoading::update(float seconds) {
  const float next = PercentStep::next(m_shownPercentage, m_percentage, m_speed, seconds);
  _showPercentage(next);
  // The exact comparison works because the last step returns the target itself, not a value near
  // it.
  if (next == m_percentage) _stopUpdate();
}

void SpriteLoading::_stopUpdate() {
  m_inUpdate = false;
  unscheduleUpdate();
}

void SpriteLoading::setDirection(Direction direction) {
  m_direction = direction;
  _showPercentage(m_shownPercentage);
}

// The part of the front picture shown at percent: (x, y, width, height) from its top-left corner, y down.
brio::Rect SpriteLoading::_partOf(float percent) const {
  const float w = m_frontRect.size.width;
  const float h = m_frontRect.size.height;
  const float k = percent / 100.f;
  switch (m_direction) {
    case kFromBottom: return brio::Rect(0.f, h - h * k, w, h * k);
    case kFromTop: return brio::Rect(0.f, 0.f, w, h * k);
    case kFromRight: return brio::Rect(w - w * k, 0.f, w * k, h);
    default: return brio::Rect(0.f, 0.f, w * k, h);
  }
}

// Where a part lies in the texture. A frame stored turned (90 degrees clockwise) has the picture's x running down
// the texture and its top row at the right of the stored rect.
brio::Rect SpriteLoading::_textureRectOf(const brio::Rect& part) const {
  const brio::Vec2& origin = m_frontRect.origin;
  if (!m_frontFrame->isRotated())
    return brio::Rect(origin.x + part.origin.x, origin.y + part.origin.y, part.size.width, part.size.height);
  const float h = m_frontRect.size.height;
  // The size stays in the picture's own orientation; only the origin is turned. With the stored
  // rect at (10, 20) and a height of 40, the part (0, 30, 200, 10) starts at x = 10 + 40 - 30 - 10
  // = 10, y = 20: the bottom rows lie at the left.
  return brio::Rect(origin.x + h - part.origin.y - part.size.height, origin.y + part.origin.x, part.size.width,
                    part.size.height);
}

// The copied frame takes the part's rect and an offset that keeps the piece where it lies in the whole picture.
void SpriteLoading::_showPercentage(float percent) {
  m_shownPercentage = std::clamp(percent, 0.f, 100.f);
  if (m_frontSprite == nullptr) return;
  const brio::Rect part = _partOf(m_shownPercentage);
  if (part.size.width <= 0.f || part.size.height <= 0.f) {
    m_frontSprite->setVisible(false);
    return;
  }
  const brio::Size& whole = m_frontRect.size;
  m_frontFrame->setRect(_textureRectOf(part));
  // The offset runs from the picture's centre to the part's centre, with y up. For 200 by 40 at 25
  // % from the right it is 150 + 25 - 100 = 75 across and 0 up, added to the trim offset.
  m_frontFrame->setOffset(m_frontOffset + brio::Vec2(part.origin.x + part.size.width / 2.f - whole.width / 2.f,
                                                     whole.height / 2.f - part.origin.y - part.size.height / 2.f));
  m_frontSprite->setSpriteFrame(m_frontFrame);
  m_frontSprite->setVisible(true);
}
