// The action that plays a frame Animation on a Sprite.
#pragma once

#include <vector>

#include "engine/core/action_interval.h"
#include "engine/render/animation.h"

namespace brio {

class Sprite;

// Duration: the animation's duration times its loops (0 loops play once). Frame i shows from the time its
// preceding delay units have passed. With the animation's restore flag, stop() puts back the frame the sprite
// showed at the start (stop() runs when the action finishes, not when it is removed early). A target that is not a
// Sprite is left alone. Engine thread only.
class Animate : public ActionInterval {
 public:
  // Null (logged) for a null animation. Autoreleased; the animation is retained.
  static Animate* create(Animation* animation);
  ~Animate() override;

  Animate* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

  Animation* getAnimation() const { return m_animation; }
  // Index of the frame shown last, -1 before the first.
  int getCurrentFrameIndex() const { return m_currentFrame; }

 private:
  explicit Animate(Animation* animation);
  void setOriginalFrame(SpriteFrame* frame);

  Animation* m_animation;                  // retained
  std::vector<float> m_splitTimes;         // start of each frame within one loop, 0..1
  Sprite* m_sprite = nullptr;              // the target when it is a Sprite
  SpriteFrame* m_originalFrame = nullptr;  // retained while running with restore
  unsigned m_loops = 1;
  unsigned m_executedLoops = 0;
  std::size_t m_nextFrame = 0;
  int m_currentFrame = -1;
};

}  // namespace brio
