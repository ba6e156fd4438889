// The engine's loading bar with a target percentage that the shown one can follow at a fixed rate per second
// instead of jumping to it (the loading scene, the rewarded-video wait, layout bars).
#pragma once

#include <string>

#include "engine/ui/loading_bar.h"

// Engine thread only. The shown percentage is the engine bar's own; it moves only while the bar is in the running
// scene. setPercent and getPercent hide the engine bar's (non-virtual) ones: call them on a VerinLoadingBar.
class VerinLoadingBar : public brio::LoadingBar {
 public:
  // Autoreleased, at 0 %; null when the picture (a frame of the sprite-frame cache, or an image file) does not load.
  static VerinLoadingBar* createWithSpriteFrameName(const std::string& name);
  static VerinLoadingBar* createWithFileName(const std::string& file);

  // 0 %, not moving, a change rate of 200 percentage points a second.
  bool init() override;
  virtual bool initWithSpriteFrameName(const std::string& name);
  virtual bool initWithFileName(const std::string& file);

  // Clamped to 0..100: the target and the shown percentage at once; a running change stops.
  virtual void setPercent(float percent);
  // Clamped to 0..100: the target, which the shown percentage follows at ratePerSecond percentage points a second;
  // a running change goes on towards the new target at the new rate. A rate of 0 or less jumps (setPercent).
  virtual void setPercentInRate(float percent, float ratePerSecond);
  virtual float getPercent() const { return m_percent; }
  virtual float getPercentShown() const { return brio::LoadingBar::getPercent(); }
  bool isInChangeRate() const { return m_inChangeRate; }

 protected:
  // One frame of a running change, seconds long; it ends exactly on the target.
  virtual void _updateChangeRate(float seconds);

 private:
  void _stopChange();

  bool m_inChangeRate = false;
  float m_percent = 0.f;       // the target
  float m_changeRate = 200.f;  // percentage points a second
};
