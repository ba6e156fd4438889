/*
 * Plays an animation by mapping the action's progress to frames. The constructor turns delay units
 * into start times within one loop, startWithTarget() resets the position and may remember the
 * sprite's picture, update() shows the frames that have come due, and stop() puts the picture
 * back. The sprite is not retained; stop() forgets it.
 */
#include "engine/render/animate.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/sprite.h"

namespace brio {

namespace {

float durationOf(const Animation* animation) {
  if (animation == nullptr) return 0.f;
  const unsigned loops = animation->getLoops() == 0 ? 1 : animation->getLoops();
  return animation->getDuration() * float(loops);
}

}  // namespace

Animate* Animate::create(Animation* animation) {
  if (animation == nullptr) {
    log(LogLevel::Error, "Animate", "no animation");
    return nullptr;
  }
  if (!checkDuration(durationOf(animation), "Animate")) return nullptr;
  auto* action = new Animate(animation);
  action->autorelease();
  return action;
}

Animate::Animate(Animation* animation) : ActionInterval(durationOf(animation)), m_animation(animation) {
  m_animation->retain();
  m_loops = animation->getLoops() == 0 ? 1 : animation->getLoops();
  const float total = animation->getTotalDelayUnits();
  float accumulated = 0.f;
  for (const AnimationFrame* frame : animation->getFrames()) {
    // Delays of 1, 2 and 1 units give 0, 0.25 and 0.75. update() pairs this list by index with the
    // animation's live frames, so none may be added while the action exists.
    m_splitTimes.push_back(total > 0.f ? accumulated / total : 0.f);
    accumulated += frame->getDelayUnits();
  }
}

Animate::~Animate() {
  setOriginalFrame(nullptr);
  m_animation->release();
}

Animate* Animate::clone() const { return finishClone(new Animate(m_animation)); }

void Animate::setOriginalFrame(SpriteFrame* frame) {
  // Retaining first keeps the frame alive when the same one is set again.
  if (frame != nullptr) frame->retain();
  if (m_originalFrame != nullptr) m_originalFrame->release();
  m_originalFrame = frame;
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_sprite = dynamic_cast<Sprite*>(target);
  SpriteFrame* original = nullptr;
  if (m_sprite != nullptr && m_animation->getRestoreOriginalFrame()) {
    original = m_sprite->getSpriteFrame();
    if (original == nullptr && m_sprite->getTexture() != nullptr) {
      // A sprite set up from a texture: remember what it shows as a frame of its own.
      original = SpriteFrame::createWithTexture(m_sprite->getTexture(), m_sprite->getTextureRect(),
                                                m_sprite->isTextureRectRotated(), Vec2(), m_sprite->getContentSize());
    }
  }
  setOriginalFrame(original);
  m_executedLoops = 0;
  m_nextFrame = 0;
  m_currentFrame = -1;
}

void Animate::update(float t) {
  // With 2 loops, t = 0.6 becomes 1.2: loop 1 begins, frames restart from 0 and t wraps to 0.2.
  // The end value 1 skips this, since wrapping would turn it into 0 and the last frames would not
  // show.
  if (t < 1.f) {
    t *= float(m_loops);
    const unsigned loop = unsigned(t);
    if (loop > m_executedLoops) {
      m_nextFrame = 0;
      ++m_executedLoops;
    }
    t = std::fmod(t, 1.f);
  }
  const auto& frames = m_animation->getFrames();
  // A long step runs through several due frames and ends on the latest.
  for (std::size_t i = m_nextFrame; i < frames.size(); ++i) {
    if (m_splitTimes[i] > t) break;
    if (m_sprite != nullptr) m_sprite->setSpriteFrame(frames[i]->getSpriteFrame());
    m_currentFrame = int(i);
    m_nextFrame = i + 1;
  }
}

void Animate::stop() {
  // The restore comes first because the release on the next line may free the frame.
  if (m_sprite != nullptr && m_originalFrame != nullptr) m_sprite->setSpriteFrame(m_originalFrame);
  setOriginalFrame(nullptr);
  m_sprite = nullptr;
  ActionInterval::stop();
}

}  // namespace brio
