/*
 * Passes a stored flag to the target sprite's flip setter; the flag is an absolute state, not a
 * toggle, so repeated updates ask for the same result.
 */
#include "engine/render/action_flip.h"

#include "engine/render/sprite.h"

namespace brio {

FlipX* FlipX::create(bool flipped) {
  auto* action = new FlipX(flipped);
  action->autorelease();
  return action;
}

FlipX* FlipX::clone() const { return finishClone(new FlipX(m_flipped)); }

void FlipX::update(float) {
  // The cast also gives null when there is no target.
  if (auto* sprite = dynamic_cast<Sprite*>(getTarget())) sprite->setFlippedX(m_flipped);
}

FlipY* FlipY::create(bool flipped) {
  auto* action = new FlipY(flipped);
  action->autorelease();
  return action;
}

FlipY* FlipY::clone() const { return finishClone(new FlipY(m_flipped)); }

void FlipY::update(float) {
  if (auto* sprite = dynamic_cast<Sprite*>(getTarget())) sprite->setFlippedY(m_flipped);
}

}  // namespace brio
