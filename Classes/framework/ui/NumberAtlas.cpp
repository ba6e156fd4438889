/*
 * Draws a text as one child sprite per character, all from the texture of the first frame init
 * finds. Both the public setters and the counting timer end in _setString, which reuses the
 * sprites it has, lays them out and refits the scale. The public setters stop a running count
 * first; the timer's steps bypass them so as not to stop themselves. init has to succeed before a
 * text is set, since it provides the texture and the digit table.
 */
#include "framework/ui/NumberAtlas.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/sprite_frame_cache.h"
#include "framework/ui/CountingStep.h"
#include "framework/ui/CountingTimer.h"
#include "framework/ui/FixedWidthFit.h"

namespace {

constexpr const char* kTag = "NumberAtlas";
constexpr const char* kCountingKey = "NumberAtlas.count";
constexpr int kCapacity = 29;

// The pattern with c in place of "%c" and "%" for "%%"; every other character as it stands. Patterns come from
// layout files, so they are never handed to printf as a format.
std::string substitute(const std::string& pattern, char c) {
  // For '7', "num_%c.png" gives "num_7.png" and "50%%_%c" gives "50%_7". A '%' at the end or
  // before another character stays.
  std::string name;
  name.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (pattern[i] == '%' && (next == 'c' || next == '%')) {
      name += next == 'c' ? c : '%';
      ++i;
    } else {
      name += pattern[i];
    }
  }
  return name;
}

brio::SpriteFrame* cachedFrame(const std::string& name) {
  return brio::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

}  // namespace

NumberAtlas* NumberAtlas::create(const std::string& text, const std::string& pattern) {
  auto* atlas = new NumberAtlas();
  if (atlas->init(text, pattern)) {
    atlas->autorelease();
    return atlas;
  }
  delete atlas;
  return nullptr;
}

NumberAtlas::~NumberAtlas() {
  // Balances the retains made in _setString and init.
  for (brio::Sprite* sprite : m_charSprites) sprite->release();
  for (brio::SpriteFrame* frame : m_digitFrames) {
    if (frame != nullptr) frame->release();
  }
}

bool NumberAtlas::init(const std::string& text, const std::string& pattern) {
  m_charMapFormat = pattern;
  // The '0' frame is preferred; 'a' lets a pattern that has only letters work. Whichever is found
  // fixes the texture for the atlas's whole life.
  brio::SpriteFrame* zero = cachedFrame(_frameName('0'));
  brio::SpriteFrame* first = zero != nullptr ? zero : cachedFrame(_frameName('a'));
  if (first == nullptr || !initWithTexture(first->getTexture(), kCapacity)) return false;
  setAnchorPoint(brio::Vec2(0.5f, 0.5f));
  m_totalWidth = first->getOriginalSize().width;
  m_maxHeight = first->getOriginalSize().height;
  for (char digit = '0'; digit <= '9'; ++digit) {
    brio::SpriteFrame* frame = zero != nullptr ? cachedFrame(_frameName(digit)) : nullptr;
    if (frame != nullptr) frame->retain();
    // Nulls are stored too, so the table has ten entries and _frameOf can index it by digit.
    m_digitFrames.push_back(frame);
  }
  setCascadeOpacityEnabled(true);
  // Last, because showing characters needs the texture and the digit table.
  setString(text);
  return true;
}

std::string NumberAtlas::_frameName(char c) const { return substitute(m_charMapFormat, c); }

// Null, logged once per character, when the frame is missing or lies in another texture than the atlas's.
brio::SpriteFrame* NumberAtlas::_frameOf(char c) {
  brio::SpriteFrame* frame = c >= '0' && c <= '9' ? m_digitFrames[std::size_t(c - '0')] : cachedFrame(_frameName(c));
  // A batch node draws from a single texture, so a frame lying in another one cannot be shown.
  if (frame != nullptr && frame->getTexture() == getTexture()) return frame;
  if (m_missingLogged.insert(c).second) {
    brio::log(brio::LogLevel::Warn, kTag, "no frame \"%s\" in the atlas's texture: '%c' is not drawn",
              _frameName(c).c_str(), c);
  }
  return nullptr;
}

// A character without a frame is an empty rectangle of the atlas's texture: it draws nothing and has no size.
void NumberAtlas::_showChar(brio::Sprite* sprite, char c) {
  // The tag records which character the sprite shows, even one without a frame, so _setString can
  // skip unchanged ones. The unsigned cast matches the comparison there for bytes above 127.
  sprite->setTag(static_cast<unsigned char>(c));
  brio::SpriteFrame* frame = _frameOf(c);
  if (frame != nullptr) {
    sprite->setSpriteFrame(frame);
  } else {
    sprite->setTextureRect(brio::Rect());
  }
}

brio::Sprite* NumberAtlas::_newCharSprite(char c) {
  brio::Sprite* sprite = brio::Sprite::createWithTexture(getTexture(), brio::Rect());
  if (sprite == nullptr) return nullptr;
  _showChar(sprite, c);
  // Makes the position mean the lower left corner, which _placeSprites relies on.
  sprite->setIgnoreAnchorPointForPosition(true);
  sprite->setColor(m_textColor);
  return sprite;
}

void NumberAtlas::setString(const std::string& text) {
  // A count left running would overwrite the text at its next step.
  _setInChangeIntValue(false);
  _setString(text);
}

void NumberAtlas::_setString(const std::string& text) {
  if (text == m_shownText) return;
  m_shownText = text;
  while (m_charSprites.size() > text.size()) {
    brio::Sprite* last = m_charSprites.back();
    // The atlas's own reference keeps the sprite valid through removeChild and is given up last.
    m_charSprites.pop_back();
    removeChild(last);
    last->release();
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i < m_charSprites.size()) {
      // From "129" to "130" the first sprite is left alone and the other two change frames.
      if (m_charSprites[i]->getTag() != static_cast<unsigned char>(text[i])) _showChar(m_charSprites[i], text[i]);
    } else if (brio::Sprite* sprite = _newCharSprite(text[i])) {
      sprite->retain();
      m_charSprites.push_back(sprite);
      addChild(sprite);
    }
  }
  _placeSprites();
  // Comes after the layout, which sets the content size for the new text.
  _refreshScale();
}

// Widths 10, 6 and 10 with margin 2 put the sprites at x 0, 12 and 20, for a total width of 32.
void NumberAtlas::_placeSprites() {
  m_totalWidth = 0.f;
  m_maxHeight = 0.f;
  for (brio::Sprite* sprite : m_charSprites) {
    sprite->setPosition(m_totalWidth, 0.f);
    m_totalWidth += sprite->getContentSize().width + m_margin;
    m_maxHeight = std::max(m_maxHeight, sprite->getContentSize().height);
  }
  setContentSize(brio::Size(m_totalWidth, m_maxHeight));
}

std::string NumberAtlas::_textOfValue(int value) {
  std::string text = std::to_string(value);
  // -12 becomes "s12", so the sign is looked up as the pattern's 's' frame.
  if (text[0] == '-') text[0] = 's';
  return text;
}

void NumberAtlas::setIntValue(int value) {
  m_intValue = value;
  // A later count starts from this value. setString does not change it, so a count begun after a
  // plain text starts from the last number shown.
  m_shownIntValue = value;
  setString(_textOfValue(value));
}

void NumberAtlas::setIntValueInStep(int value) {
  m_intValue = value;
  _setInChangeIntValue(true);
}

// The speed is a divisor, so it must not reach 0.
void NumberAtlas::setOneStepChangeValueSpeed(int speed) { m_oneStepChangeValueSpeed = std::max(speed, 1); }

void NumberAtlas::_setInChangeIntValue(bool counting) {
  m_inChangeIntValue = counting;
  CountingTimer::set(this, kCountingKey, counting, [this] { _stepIntValue(); });
}

void NumberAtlas::_stepIntValue() {
  // From 0 to 100 at speed 5 the first step adds 100 / 5 + 1 = 21, the next 79 / 5 + 1 = 16,
  // giving 37; steps shrink as the target nears.
  m_shownIntValue = CountingStep::next(m_shownIntValue, m_intValue, m_oneStepChangeValueSpeed);
  // setString here would end the count after one step.
  _setString(_textOfValue(m_shownIntValue));
  if (m_shownIntValue == m_intValue) _setInChangeIntValue(false);
}

void NumberAtlas::setTextColor(const brio::Color3B& color) {
  m_textColor = color;
  for (brio::Sprite* sprite : m_charSprites) sprite->setColor(color);
}

void NumberAtlas::setMargin(float margin) {
  m_margin = margin;
  _placeSprites();
}

void NumberAtlas::setFixedWidth(float width) {
  const float old = m_fixedWidth;
  m_fixedWidth = width;
  FixedWidthFit::change(this, m_baseScale, old, width);
}

void NumberAtlas::setScale(float scale) {
  brio::Node::setScale(scale);
  // Remembered apart from the node's scale, which the fixed width may shrink. Nothing is refitted
  // here; that waits for the next change of text or fixed width.
  m_baseScale = scale;
}

void NumberAtlas::_refreshScale() { FixedWidthFit::refit(this, m_baseScale, m_fixedWidth); }
