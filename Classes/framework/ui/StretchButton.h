// The nine-slice forms of the three buttons: one frame serves buttons of any size. The frame is cut in thirds; the
// corners keep their size, the middle third of each side stretches to the button's content size, which comes from
// the creator (layouts give it their size keys) and stays across frame changes.
#pragma once

#include <string>

#include "engine/core/types.h"
#include "framework/ui/SpriteButton.h"
#include "framework/ui/SpriteButtonRedPoint.h"
#include "framework/ui/SpriteButtonZooming.h"

// The nine-slice part over a button class. Engine thread only. From the first frame with a texture on, shown
// rects no longer set the content size (a button made from frames has size 0 until given one).
template <class Base>
class __StretchButton : public Base {
 public:
  using Base::setTextureRect;
  void setTextureRect(const brio::Rect& rect, bool rotated, const brio::Size& untrimmedSize) override {
    if (this->getTexture() != nullptr) m_textureSet = true;
    if (m_stretchEnabled && m_textureSet) {
      this->storeTextureRect(rect, rotated, untrimmedSize);
    } else {
      Base::setTextureRect(rect, rotated, untrimmedSize);
    }
  }
  bool isStretchEnabled() const { return m_stretchEnabled; }

 protected:
  // Around the base's init: stretching on before it, the centre third as the slice after it.
  void _beginStretchInit() {
    m_stretchEnabled = true;
    m_textureSet = false;
  }
  bool _endStretchInit(bool initialised) {
    if (initialised) this->setCenterRectNormalized(brio::Rect(1.f / 3.f, 1.f / 3.f, 1.f / 3.f, 1.f / 3.f));
    return initialised;
  }

 private:
  bool m_stretchEnabled = false;
  bool m_textureSet = false;
};

class StretchButton : public __StretchButton<SpriteButton> {
 public:
  // Autoreleased, or null when initialisation fails.
  static StretchButton* create(const std::string& normal, const std::string& press, const std::string& disabled);
  bool init() override;
  bool init(const std::string& normal, const std::string& press, const std::string& disabled) override;
};

class StretchButtonZooming : public __StretchButton<SpriteButtonZooming> {
 public:
  static StretchButtonZooming* create(const std::string& frameName, float zoomScale, float zoomDuration,
                                      float zoomDelay);
  using SpriteButtonZooming::init;
  bool init(float zoomScale, float zoomDuration, float zoomDelay) override;
};

class StretchButtonRedPoint : public __StretchButton<SpriteButtonRedPoint> {
 public:
  static StretchButtonRedPoint* create(const std::string& normal, const std::string& badgeFrame);
  using SpriteButtonRedPoint::init;
  bool init(const std::string& normal, const std::string& badgeFrame) override;
};
