/*
 * Builds and copies frame lists and keeps their reference counts balanced. Frames enter a list
 * through appendFrame(), which retains them, and the destructor gives those references back.
 * Durations are not stored but derived from the frames' delay units, so an edited delay shows in
 * the next duration asked for.
 */
#include "engine/render/animation.h"

#include "engine/render/texture_cache.h"

namespace brio {

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits, const ValueMap& userInfo) {
  return createAutoreleased<AnimationFrame>(frame, delayUnits, userInfo);
}

bool AnimationFrame::init(SpriteFrame* frame, float delayUnits, const ValueMap& userInfo) {
  if (frame == nullptr) return false;
  setSpriteFrame(frame);
  m_delayUnits = delayUnits;
  m_userInfo = userInfo;
  return true;
}

AnimationFrame::~AnimationFrame() {
  if (m_frame != nullptr) m_frame->release();
}

// Ignoring null means m_frame stays set once init() has succeeded, which clone() relies on.
void AnimationFrame::setSpriteFrame(SpriteFrame* frame) {
  if (frame == nullptr || frame == m_frame) return;
  frame->retain();
  if (m_frame != nullptr) m_frame->release();
  m_frame = frame;
}

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
  Animation* animation = create();
  for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
  animation->m_delayPerUnit = delayPerUnit;
  animation->m_loops = loops;
  return animation;
}

// The given steps are retained, not copied, so a step placed in two animations shares its delay
// and sprite frame between them.
Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops) {
  Animation* animation = create();
  for (AnimationFrame* frame : frames) {
    if (frame != nullptr) animation->appendFrame(frame);
  }
  animation->m_delayPerUnit = delayPerUnit;
  animation->m_loops = loops;
  return animation;
}

Animation::~Animation() {
  for (AnimationFrame* frame : m_frames) frame->release();
}

// Uses frame at once, so callers must rule out null first.
void Animation::appendFrame(AnimationFrame* frame) {
  frame->retain();
  m_frames.push_back(frame);
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
  AnimationFrame* step = AnimationFrame::create(frame, 1.f);
  if (step != nullptr) appendFrame(step);
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
  Texture2D* texture = TextureCache::getInstance().addImage(filename);
  if (texture != nullptr) addSpriteFrameWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
  addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

float Animation::getTotalDelayUnits() const {
  float total = 0.f;
  for (const AnimationFrame* frame : m_frames) total += frame->getDelayUnits();
  return total;
}

Animation* Animation::clone() const {
  Animation* copy = create();
  for (const AnimationFrame* frame : m_frames) {
    // The copy gets steps of its own, so changing a delay in it leaves the source alone.
    copy->appendFrame(AnimationFrame::create(frame->getSpriteFrame(), frame->getDelayUnits(), frame->getUserInfo()));
  }
  copy->m_delayPerUnit = m_delayPerUnit;
  copy->m_loops = m_loops;
  copy->m_restoreOriginalFrame = m_restoreOriginalFrame;
  return copy;
}

}  // namespace brio
