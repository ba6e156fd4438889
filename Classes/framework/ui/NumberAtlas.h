// A short text, mostly a number, drawn with one sprite per character from sprite frames named by a pattern (a
// printf format with one %c, such as "num_dem_%c.png"), so that digits drawn by an artist serve as a font. The
// characters sit side by side with an optional spacing after each; a negative number shows an 's' frame in place
// of its minus sign; the atlas can shrink itself to a fixed width, colour every character and count an integer
// towards a target frame by frame.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/sprite_batch_node.h"
#include "engine/render/sprite_frame.h"

// Engine thread only. Anchor point (0.5, 0.5); the content size is (laid-out width, tallest character). All
// characters draw from one texture, the one of the pattern's first frame. A character without a frame of that
// texture draws nothing and takes no width (logged once per atlas and character).
class NumberAtlas : public brio::SpriteBatchNode {
 public:
  // Autoreleased; null when the cache has neither the frame of '0' nor that of 'a' for the pattern.
  static NumberAtlas* create(const std::string& text, const std::string& pattern);
  ~NumberAtlas() override;
  bool init(const std::string& text, const std::string& pattern);

  // Stops counting and shows the text.
  virtual void setString(const std::string& text);
  // The text shown.
  const std::string& getString() const { return m_shownText; }
  // Shows the value at once ("%d", a leading '-' written as 's'); counting stops.
  virtual void setIntValue(int value);
  virtual void setStringWithIntValue(int value) { setIntValue(value); }
  // Counts the shown value towards value, one step a frame, from the value shown now; a new target while counting
  // goes on from there. Every step lands on or before the target.
  virtual void setIntValueInStep(int value);
  // The last value set (the target while counting).
  int getIntValue() const { return m_intValue; }
  bool isInChangeIntValue() const { return m_inChangeIntValue; }
  // Each step moves by the remaining difference divided by speed, plus one; speeds below 1 become 1.
  void setOneStepChangeValueSpeed(int speed);

  const std::string& getCharMapFormat() const { return m_charMapFormat; }
  const brio::Color3B& getTextColor() const { return m_textColor; }
  // Colours every character, those made later too.
  void setTextColor(const brio::Color3B& color);
  // Points added after every character (the last one too); the fixed width is not fitted again.
  void setMargin(float margin);
  float getMargin() const { return m_margin; }
  // Points; 0 or less is off (and gives the asked-for scale back). While on, a text wider than the width at the
  // asked-for scale is shrunk to it.
  void setFixedWidth(float width);
  float getFixedWidth() const { return m_fixedWidth; }
  // The atlas scales uniformly: each sets both axes and the asked-for scale. They hide the engine's (non-virtual)
  // ones: call them on a NumberAtlas.
  void setScale(float scale);
  void setScaleX(float scale) { setScale(scale); }
  void setScaleY(float scale) { setScale(scale); }

  // The character sprites in text order (tests).
  const std::vector<brio::Sprite*>& getCharSprites() const { return m_charSprites; }

 protected:
  // Lays the text out (counting goes on).
  virtual void _setString(const std::string& text);

 private:
  static std::string _textOfValue(int value);
  std::string _frameName(char c) const;
  brio::SpriteFrame* _frameOf(char c);
  brio::Sprite* _newCharSprite(char c);
  void _showChar(brio::Sprite* sprite, char c);
  void _placeSprites();
  void _refreshScale();
  void _setInChangeIntValue(bool counting);
  void _stepIntValue();

  std::vector<brio::Sprite*> m_charSprites;       // retained, children of the atlas
  std::vector<brio::SpriteFrame*> m_digitFrames;  // '0' to '9', retained; all null without a '0' frame
  float m_totalWidth = 0.f;
  float m_maxHeight = 0.f;
  brio::Color3B m_textColor;
  float m_fixedWidth = -1.f;
  float m_baseScale = 1.f;
  float m_margin = 0.f;
  int m_intValue = 0;
  std::string m_shownText;
  std::string m_charMapFormat;
  int m_shownIntValue = 0;
  bool m_inChangeIntValue = false;
  int m_oneStepChangeValueSpeed = 5;
  std::set<char> m_missingLogged;  // characters whose missing frame was logged
};
