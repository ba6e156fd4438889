/*
 * Drives the button's scale with two tagged actions, the endless pulse and the short press zoom.
 * The switchTo methods decide which of them runs: the normal look starts the pulse, a press
 * without its own frame swaps it for the press zoom, and the disabled look stops both. The tags
 * are how a later switch finds what is still running.
 */
#include "framework/ui/SpriteButtonZooming.h"

#include "engine/core/action_composite.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_interval.h"

using Status = SpriteButton::SpriteButtonStatus;

SpriteButtonZooming* SpriteButtonZooming::create(const std::string& frameName, float zoomScale, float zoomDuration,
                                                 float zoomDelay) {
  return _createPulsing<SpriteButtonZooming>(frameName, zoomScale, zoomDuration, zoomDelay);
}

bool SpriteButtonZooming::init(float zoomScale, float zoomDuration, float zoomDelay) {
  m_zoomScale = zoomScale;
  m_zoomDuration = zoomDuration;
  m_zoomDelay = zoomDelay;
  if (!SpriteButton::init()) return false;
  m_eraseNormalScaleOnce = false;
  return true;
}

void SpriteButtonZooming::switchToNormal() {
  _changeStatus(Status::Normal);
  _showFrame(m_normalFrame.get());
  // A pulse already running is left alone, so repeated switches to normal don't restart it midway.
  if (getActionByTag(kPulseTag) == nullptr) {
    if (m_eraseNormalScaleOnce) {
      m_eraseNormalScaleOnce = false;
    } else {
      stopActionByTag(kPressZoomTag);
      _startPulse();
    }
  }
  _updateChildrenOffset();
}

// With scale 1.2, duration 0.5 and delay 1, a cycle takes 2 seconds: 0.5 up to 1.2, 0.5 back to 1,
// then 1 at rest.
void SpriteButtonZooming::_startPulse() {
  brio::Action* pulse = brio::RepeatForever::create(brio::Sequence::create(
      brio::EaseSineOut::create(brio::ScaleTo::create(m_zoomDuration, m_zoomScale)),
      brio::EaseSineIn::create(brio::ScaleTo::create(m_zoomDuration, 1.f)), brio::DelayTime::create(m_zoomDelay)));
  if (pulse == nullptr) return;  // an unusable duration or delay (logged)
  pulse->setTag(kPulseTag);
  runAction(pulse);
}

void SpriteButtonZooming::_stopZooms() {
  stopActionByTag(kPulseTag);
  stopActionByTag(kPressZoomTag);
}

void SpriteButtonZooming::switchToPress() {
  _changeStatus(Status::Pressed);
  if (m_pressFrame) {
    _showFrame(m_pressFrame.get());
  } else {
    // Both actions set the scale, so the pulse has to end before the press zoom begins.
    _stopZooms();
    brio::Action* grow = brio::EaseSineIn::create(brio::ScaleTo::create(kPressZoomDuration, 1.f + getScaleDiff()));
    grow->setTag(kPressZoomTag);
    runAction(grow);
  }
  _updateChildrenOffset();
}

void SpriteButtonZooming::switchToDisabled() {
  _changeStatus(Status::Disabled);
  if (!m_bright && m_disabledFrame) _showFrame(m_disabledFrame.get());
  _stopZooms();
  // Stopping an action leaves the scale wherever it had got to, hence the reset.
  setScale(1.f);
  _updateChildrenOffset();
}

void SpriteButtonZooming::setScaleEffect(float zoomScale, float zoomDuration, float zoomDelay) {
  m_zoomScale = zoomScale;
  m_zoomDuration = zoomDuration;
  m_zoomDelay = zoomDelay;
  if (getStatus() != Status::Normal) return;
  // Without this stop switchToNormal would find the old pulse and keep it with its old values.
  stopActionByTag(kPulseTag);
  switchToNormal();
}
