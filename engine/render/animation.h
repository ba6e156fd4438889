// Frame animations: a list of sprite frames, each shown for a number of delay units, played a number of loops.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/value.h"
#include "engine/render/sprite_frame.h"

namespace brio {

// One step of an animation: a frame (retained) shown for delayUnits x the animation's delay per unit.
class AnimationFrame : public Ref {
 public:
  // Null when frame is null. Autoreleased.
  static AnimationFrame* create(SpriteFrame* frame, float delayUnits, const ValueMap& userInfo = ValueMap());
  ~AnimationFrame() override;

  SpriteFrame* getSpriteFrame() const { return m_frame; }
  void setSpriteFrame(SpriteFrame* frame);
  float getDelayUnits() const { return m_delayUnits; }
  void setDelayUnits(float units) { m_delayUnits = units; }
  const ValueMap& getUserInfo() const { return m_userInfo; }

  bool init(SpriteFrame* frame, float delayUnits, const ValueMap& userInfo);

 private:
  SpriteFrame* m_frame = nullptr;
  float m_delayUnits = 1.f;
  ValueMap m_userInfo;
};

// Engine thread only.
class Animation : public Ref {
 public:
  // Empty, delay 0, 1 loop. Autoreleased.
  static Animation* create();
  // One unit per frame; null entries are skipped.
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0.f,
                                           unsigned loops = 1);
  static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops = 1);
  ~Animation() override;

  // Appends a frame of one delay unit; null is ignored.
  void addSpriteFrame(SpriteFrame* frame);
  // Appends the whole image of a file (through the TextureCache); nothing when it does not load.
  void addSpriteFrameWithFile(const std::string& filename);
  void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

  const std::vector<AnimationFrame*>& getFrames() const { return m_frames; }
  // Seconds a delay unit lasts.
  void setDelayPerUnit(float seconds) { m_delayPerUnit = seconds; }
  float getDelayPerUnit() const { return m_delayPerUnit; }
  float getTotalDelayUnits() const;
  // Seconds of one loop.
  float getDuration() const { return getTotalDelayUnits() * m_delayPerUnit; }
  // Times the frames play; 0 is treated as 1 by Animate.
  void setLoops(unsigned loops) { m_loops = loops; }
  unsigned getLoops() const { return m_loops; }
  // Whether Animate puts back the frame the sprite showed before it started, when it stops.
  void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
  bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }

  // A copy sharing the frames' sprite frames (autoreleased).
  Animation* clone() const;

  bool init() { return true; }

 private:
  void appendFrame(AnimationFrame* frame);

  std::vector<AnimationFrame*> m_frames;  // each retained
  float m_delayPerUnit = 0.f;
  unsigned m_loops = 1;
  bool m_restoreOriginalFrame = false;
};

}  // namespace brio
