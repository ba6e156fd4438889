// A button that pulses while idle: it scales to its zoom scale and back, then pauses, for as long as it shows its
// normal look; pressed without a press frame, it grows to 1 + the scale difference instead.
#pragma once

#include <string>

#include "framework/ui/SpriteButton.h"

// Engine thread only. The pulse and the press zoom scale between fixed values (1.0 at rest); the base class's plain
// and eased press scaling and its brightness shader play no part.
class SpriteButtonZooming : public SpriteButton {
 public:
  static constexpr int kPulseTag = -68255;
  static constexpr int kPressZoomTag = -68254;
  static constexpr float kPressZoomDuration = 0.1f;

  // The normal frame by sprite-frame name (the pulse starts with it). Autoreleased, or null when initialisation
  // fails. zoomDuration: seconds of each half of a pulse; zoomDelay: seconds of the pause after it.
  static SpriteButtonZooming* create(const std::string& frameName, float zoomScale, float zoomDuration,
                                     float zoomDelay);
  using SpriteButton::init;
  // No frames yet.
  virtual bool init(float zoomScale, float zoomDuration, float zoomDelay);

  void switchToNormal() override;
  void switchToPress() override;
  void switchToDisabled() override;

  // New pulse values; a button at rest restarts its pulse with them.
  void setScaleEffect(float zoomScale, float zoomDuration, float zoomDelay);
  // The next return to the normal look starts no pulse; the one after does.
  void eraseNormalScaleOnce() { m_eraseNormalScaleOnce = true; }
  float getZoomScale() const { return m_zoomScale; }

 protected:
  // create() of T (this class or a subclass with the same init): init, then the normal frame by name.
  template <class T>
  static T* _createPulsing(const std::string& frameName, float zoomScale, float zoomDuration, float zoomDelay) {
    T* button = brio::createAutoreleased<T>(zoomScale, zoomDuration, zoomDelay);
    if (button != nullptr) button->setNormalSpriteFrame(frameName);
    return button;
  }

 private:
  void _startPulse();
  void _stopZooms();

  bool m_eraseNormalScaleOnce = false;
  float m_zoomScale = 1.f;
  float m_zoomDuration = 0.f;
  float m_zoomDelay = 0.f;
};
