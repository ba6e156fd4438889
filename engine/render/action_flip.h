// Instant actions that flip a Sprite's picture (a target that is not a Sprite is left alone).
#pragma once

#include "engine/core/action_instant.h"

namespace brio {

class FlipX : public ActionInstant {
 public:
  static FlipX* create(bool flipped);
  FlipX* clone() const override;
  void update(float t) override;

 private:
  explicit FlipX(bool flipped) : m_flipped(flipped) {}
  bool m_flipped;
};

class FlipY : public ActionInstant {
 public:
  static FlipY* create(bool flipped);
  FlipY* clone() const override;
  void update(float t) override;

 private:
  explicit FlipY(bool flipped) : m_flipped(flipped) {}
  bool m_flipped;
};

}  // namespace brio
