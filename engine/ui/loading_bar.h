// A progress bar: a picture of which only the part given by a percentage is shown, growing from the left or from the
// right.
#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace brio {

class Scale9Sprite;
class Sprite;
class SpriteFrame;

// Engine thread only. The content size is the picture's (until ignoreContentAdaptWithSize(false), after which the
// size set is kept and the picture is stretched to it). At p percent the bar shows the p/100 of the picture's width
// nearest its start side, in place, with the rest left out (not squeezed). With nine-slice scaling the bar is drawn
// with its cap insets at p/100 of the width instead (the caps stay whole; the centre stretches). A trimmed sprite
// frame is shown as its trimmed rectangle.
class LoadingBar : public Widget {
 public:
  // Left: fills from the left edge to the right; Right: from the right edge to the left.
  enum class Direction { Left, Right };

  static LoadingBar* create();
  // The picture of a file or of a SpriteFrameCache frame, at percent (clamped to 0..100).
  static LoadingBar* create(const std::string& textureName, float percent = 0.f);
  static LoadingBar* create(const std::string& textureName, TextureResType type, float percent = 0.f);
  ~LoadingBar() override;
  bool init() override;

  // An empty name clears the picture. A picture that does not load is logged and clears it too.
  void loadTexture(const std::string& textureName, TextureResType type = TextureResType::Local);
  // The picture shown (null when none); the frame is retained by the bar.
  SpriteFrame* getSpriteFrame() const { return m_frame; }

  void setDirection(Direction direction);
  Direction getDirection() const { return m_direction; }
  // Clamped to 0..100.
  void setPercent(float percent);
  // Default 100.
  float getPercent() const { return m_percent; }

  void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return m_scale9Enabled; }
  // Points of the picture, origin at its top-left, y down (as Scale9Sprite takes them).
  void setCapInsets(const Rect& capInsets);
  const Rect& getCapInsets() const { return m_capInsets; }

  // The node that draws the bar (tests): a Sprite, or with nine-slice scaling a Scale9Sprite.
  Node* getVirtualRenderer() const;

 protected:
  bool getAdaptedSize(Size* size) const override;
  void onSizeChanged() override { updateBar(); }

 private:
  void applyFrame(SpriteFrame* frame);
  void updateBar();
  void updateSpriteBar();
  void updateScale9Bar();

  Sprite* m_sprite = nullptr;        // child
  Scale9Sprite* m_scale9 = nullptr;  // child while nine-slice scaling is on
  SpriteFrame* m_frame = nullptr;    // retained; null without a picture
  Direction m_direction = Direction::Left;
  float m_percent = 100.f;
  bool m_scale9Enabled = false;
  Rect m_capInsets;
};

}  // namespace brio
