// A progress bar of sprites: a back sprite, a front sprite of which only the part given by the percentage shows,
// growing from one of four sides, and a light sprite on top. The bar itself is an invisible sprite that only holds
// the three. Not used by the game.
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"

// Engine thread only. The content size is the front picture's untrimmed size; the three sprites sit at its centre.
// The shown percentage moves only while the bar is in the running scene.
class SpriteLoading : public brio::Sprite {
 public:
  // The side the front picture grows from.
  enum Direction : std::int8_t { kFromBottom = 0, kFromTop = 1, kFromRight = 2, kFromLeft = 3 };

  // Autoreleased; null on failure. Without frames the bar shows nothing until given them; null frames (or names
  // the cache lacks) are left out.
  static SpriteLoading* create();
  static SpriteLoading* create(brio::SpriteFrame* frontFrame, brio::SpriteFrame* backFrame);
  static SpriteLoading* create(const std::string& frontName, const std::string& backName);
  ~SpriteLoading() override;
  // Opacity 0 without cascading (the children keep theirs), 0 %, from the left.
  bool init() override;

  // The bar works on its own copy of the frame; the front sprite shows the part of the shown percentage.
  void setFrontSpriteFrame(brio::SpriteFrame* frame);
  // Null removes the sprite.
  void setBackSpriteFrame(brio::SpriteFrame* frame);
  void setLightSpriteFrame(brio::SpriteFrame* frame);
  brio::Sprite* getFrontSprite() const { return m_frontSprite; }
  brio::Sprite* getBackSprite() const { return m_backSprite; }
  brio::Sprite* getLightSprite() const { return m_lightSprite; }

  // Clamped to 0..100; the current target changes nothing. The shown percentage follows at speed percentage
  // points a second; a speed of 0 or less shows it at once.
  void setPercentage(float percent, float speed);
  void gainPercentage(float delta, float speed) { setPercentage(m_percentage + delta, speed); }
  // The target.
  float getPercentage() const { return m_percentage; }
  float getShownPercentage() const { return m_shownPercentage; }
  void setDirection(Direction direction);
  Direction getDirection() const { return m_direction; }

  // One frame of the shown percentage's move; it ends exactly on the target.
  void update(float seconds) override;

 private:
  brio::Sprite* _replaceSprite(brio::Sprite* old, brio::SpriteFrame* frame, int z);
  void _centreChildren();
  void _stopUpdate();
  void _showPercentage(float percent);
  brio::Rect _partOf(float percent) const;
  brio::Rect _textureRectOf(const brio::Rect& part) const;

  brio::Sprite* m_frontSprite = nullptr;      // child, z 0
  brio::Rect m_frontRect;                     // the front frame's rect in its texture
  brio::Vec2 m_frontOffset;                   // the front frame's trim offset
  brio::SpriteFrame* m_frontFrame = nullptr;  // the bar's own copy, retained
  brio::Sprite* m_backSprite = nullptr;       // child, z -1
  brio::Sprite* m_lightSprite = nullptr;      // child, z 1
  float m_percentage = 0.f;                   // the target, 0..100
  float m_shownPercentage = 0.f;
  float m_speed = 0.f;  // percentage points a second
  Direction m_direction = kFromLeft;
  bool m_inUpdate = false;
};
