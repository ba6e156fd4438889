// The small hit-point bar every fighting role carries: a back picture "hp_bar_back.png" with a loading bar of
// "hp_bar_progress.png" over its middle. Engine thread only.
#pragma once

#include "engine/render/sprite.h"

class VerinLoadingBar;

class RoleHpBar : public brio::Sprite {
 public:
  static constexpr const char* kBackFrame = "hp_bar_back.png";
  static constexpr const char* kProgressFrame = "hp_bar_progress.png";

  // Autoreleased, full; null when either picture is not in the sprite-frame cache.
  static RoleHpBar* create();
  ~RoleHpBar() override;

  bool init() override;
  // The part of the bar filled, 0 (empty) to 1 (full); values outside are held to the ends.
  virtual void setRate(float rate);
  float getRate() const;

  VerinLoadingBar* progress = nullptr;
};
