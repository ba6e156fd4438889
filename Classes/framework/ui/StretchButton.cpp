/*
 * Builds the stretch variants of the plain, zooming and red-point buttons by running the matching
 * base init between _beginStretchInit and _endStretchInit, which receives the base's result.
 */
#include "framework/ui/StretchButton.h"

StretchButton* StretchButton::create(const std::string& normal, const std::string& press, const std::string& disabled) {
  return brio::createAutoreleased<StretchButton>(normal, press, disabled);
}

bool StretchButton::init() {
  _beginStretchInit();
  return _endStretchInit(SpriteButton::init());
}

bool StretchButton::init(const std::string& normal, const std::string& press, const std::string& disabled) {
  _beginStretchInit();
  return _endStretchInit(SpriteButton::init(normal, press, disabled));
}

StretchButtonZooming* StretchButtonZooming::create(const std::string& frameName, float zoomScale, float zoomDuration,
                                                   float zoomDelay) {
  // _createPulsing sets the normal frame after init has returned, so that frame arrives when
  // _endStretchInit has already run.
  return _createPulsing<StretchButtonZooming>(frameName, zoomScale, zoomDuration, zoomDelay);
}

bool StretchButtonZooming::init(float zoomScale, float zoomDuration, float zoomDelay) {
  _beginStretchInit();
  return _endStretchInit(SpriteButtonZooming::init(zoomScale, zoomDuration, zoomDelay));
}

StretchButtonRedPoint* StretchButtonRedPoint::create(const std::string& normal, const std::string& badgeFrame) {
  return brio::createAutoreleased<StretchButtonRedPoint>(normal, badgeFrame);
}

bool StretchButtonRedPoint::init(const std::string& normal, const std::string& badgeFrame) {
  _beginStretchInit();
  // The base init also creates and centres the badge, so its position comes from the content size
  // before _endStretchInit is entered.
  return _endStretchInit(SpriteButtonRedPoint::init(normal, badgeFrame));
}
