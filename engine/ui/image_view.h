// A widget that shows one picture (an image file or a sprite frame), plain or nine-sliced with cap insets.
#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace brio {

class Scale9Sprite;

// Engine thread only. Anchor point (0.5, 0.5). The content size is the picture's until ignoreContentAdaptWithSize
// (false), which nine-slice scaling switches on; then the size set is kept and the picture is drawn at that size:
// stretched whole, or with nine-slice scaling cut by its cap insets (corners unscaled, edges and centre stretched).
class ImageView : public Widget {
 public:
  static ImageView* create();
  // A picture that does not load is logged and leaves the view empty.
  static ImageView* create(const std::string& imageName, TextureResType type = TextureResType::Local);
  bool init() override;

  // An empty name removes the picture; so does one that does not load (logged).
  void loadTexture(const std::string& imageName, TextureResType type = TextureResType::Local);
  bool hasPicture() const;

  // On: the content size stops following the picture (see above).
  void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return m_scale9Enabled; }
  // Points of the picture, origin at its top-left, y down; a rectangle without area cuts the picture in thirds.
  void setCapInsets(const Rect& capInsets);
  const Rect& getCapInsets() const { return m_capInsets; }

  // The node that draws the picture, a child of the view; replaced when the picture is removed.
  Scale9Sprite* getVirtualRenderer() const { return m_renderer; }

 protected:
  bool getAdaptedSize(Size* size) const override;
  void onSizeChanged() override;

 private:
  void replaceRenderer();

  Scale9Sprite* m_renderer = nullptr;  // child
  bool m_scale9Enabled = false;
  Rect m_capInsets;
};

}  // namespace brio
