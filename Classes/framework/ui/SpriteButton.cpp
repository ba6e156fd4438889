/*
 * Turns touches and key presses into status changes, looks, sounds and callbacks. The listener's
 * handlers lead from onTouchBegan through _press to onTouchMoved and onTouchEnded, which queues
 * the click; activeButton feeds the same handlers with a null touch. m_status tells which look
 * applies, while m_pressing tells whether this button holds the press lock, and the two can
 * differ: a finger that slides off turns the status normal but keeps the lock. Paths that end a
 * press have to release the lock, or every button in the process stays frozen.
 */
#include "framework/ui/SpriteButton.h"

#include <cmath>
#include <utility>

#include "engine/core/action_composite.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "framework/audio/VerinAudio.h"
#include "framework/ui/KeyTargetsPackage.h"
#include "framework/ui/ScrollContainer.h"

using Status = SpriteButton::SpriteButtonStatus;

bool SpriteButton::m_mutexStatus = false;
// Not retained; the destructor and _releasePressLock clear it.
SpriteButton* SpriteButton::m_pressedButton = nullptr;
std::string SpriteButton::m_defaultSound;
bool SpriteButton::m_isDefaultEnableSmoothScaling = false;
bool SpriteButton::m_useDefaultTitleConfig = false;
VerinLabelSetting SpriteButton::m_defaultTitleConfig;
brio::Vec2 SpriteButton::m_defaultTitleNormalizedPos;
SpriteButton::SelectedDefaultCallback SpriteButton::m_onSelectedDefaultCallback;

namespace {

constexpr const char* kTag = "SpriteButton";

// The texture's colour times the brightness, alpha kept, times the vertex colour.
constexpr const char* kBrightnessFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float brightness;
void main() {
  vec4 texel = texture2D(u_texture, v_texCoord);
  gl_FragColor = vec4(texel.rgb * brightness, texel.a) * v_fragmentColor;
}
)";

}  // namespace

// --- Creation --------------------------------------------------------------------------------------------------

SpriteButton* SpriteButton::create() { return brio::createAutoreleased<SpriteButton>(); }

SpriteButton* SpriteButton::create(const std::string& normal, const std::string& press, const std::string& disabled) {
  return brio::createAutoreleased<SpriteButton>(normal, press, disabled);
}

SpriteButton::~SpriteButton() {
  // getMutexStatus only tests this pointer for null, so one left behind by a deleted button would
  // keep the lock held for good.
  if (m_pressedButton == this) m_pressedButton = nullptr;
}

bool SpriteButton::init() {
  if (!Sprite::init()) return false;
  _init();
  return true;
}

bool SpriteButton::init(const std::string& normal, const std::string& press, const std::string& disabled) {
  if (!Sprite::init()) return false;
  _init();
  // The status is normal by now, so the first setter shows its frame at once, while the other two
  // only store theirs. A name that gives no frame does not make init fail.
  if (!normal.empty()) setNormalSpriteFrame(_frameOrImage(normal));
  if (!press.empty()) setPressSpriteFrame(_frameOrImage(press));
  if (!disabled.empty()) setDisabledSpriteFrame(_frameOrImage(disabled));
  return true;
}

void SpriteButton::_init() {
  _bindTouchListener();
  // m_enabled starts false, so this call is a real change and runs switchToNormal. The status is
  // normal already, so no status change is reported.
  setEnabled(true);
  m_sound = m_defaultSound;
  // The negative scales record the current scale as the rest scale. A setScale made later does not
  // update it: the next eased release goes back to the recorded value until enableSmoothScaling is
  // called again.
  if (m_isDefaultEnableSmoothScaling) enableSmoothScaling(kDefaultSmoothScalingDuration, -1.f, -1.f);
  _setGuideButton(this);
}

void SpriteButton::_bindTouchListener() {
  m_touchListener = brio::EventListenerTouchOneByOne::create();
  brio::EventListenerTouchOneByOne& listener = *m_touchListener;
  listener.setSwallowTouches(true);
  // Each handler holds the button while it runs: a callback may remove it from the scene.
  listener.onTouchBegan = [this](brio::Touch* t, brio::Event* e) {
    const brio::RefPtr<SpriteButton> hold(this);
    return onTouchBegan(t, e);
  };
  listener.onTouchMoved = [this](brio::Touch* t, brio::Event* e) {
    const brio::RefPtr<SpriteButton> hold(this);
    onTouchMoved(t, e);
  };
  listener.onTouchEnded = [this](brio::Touch* t, brio::Event* e) {
    const brio::RefPtr<SpriteButton> hold(this);
    onTouchEnded(t, e);
  };
  listener.onTouchCancelled = [this](brio::Touch* t, brio::Event* e) {
    const brio::RefPtr<SpriteButton> hold(this);
    onTouchCancelled(t, e);
  };
  // Matches the system switch, which starts off. _setTouchSwitch touches the listener only when
  // the combined state changes, so the two have to agree from the start.
  listener.setEnabled(false);
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(&listener, this);
}

brio::SpriteFrame* SpriteButton::_frameNamed(const std::string& name) {
  return brio::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

// Used by init only. The setters that take a name go through _frameNamed, which looks in the
// sprite-frame cache and loads no image file.
brio::SpriteFrame* SpriteButton::_frameOrImage(const std::string& name) {
  if (brio::SpriteFrame* frame = _frameNamed(name)) return frame;
  brio::Texture2D* texture = brio::TextureCache::getInstance().addImage(name);
  if (texture == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "\"%s\" is neither a sprite frame nor an image: no frame", name.c_str());
    return nullptr;
  }
  // The frame covers the whole texture: a 200 x 80 image gives the rectangle (0, 0, 200, 80).
  return brio::SpriteFrame::createWithTexture(texture, brio::Rect(brio::Vec2(), texture->getContentSize()));
}

// --- Looks -----------------------------------------------------------------------------------------------------

void SpriteButton::_changeStatus(SpriteButtonStatus status) {
  if (status == m_status) return;
  // Both fields are stored before the callback runs, so getStatus() inside it gives the new
  // status. A press from normal reports (0, 1).
  m_previousStatus = m_status;
  m_status = status;
  if (m_onStatusChange) m_onStatusChange(short(m_previousStatus), short(status));
}

void SpriteButton::_showFrame(brio::SpriteFrame* frame) {
  if (frame != nullptr) {
    setSpriteFrame(frame);
    return;
  }
  // The size is read before the texture is taken away and put back after it, so _isInside keeps
  // testing the same area whatever setTexture does to the size.
  const brio::Size size = getContentSize();
  setTexture(static_cast<brio::Texture2D*>(nullptr));
  setContentSize(size);
}

void SpriteButton::switchToNormal() {
  _changeStatus(Status::Normal);
  _showFrame(m_normalFrame.get());
  // A saved plain scale goes first and also clears the eased flag, so only one of the two ways
  // back runs. Without either mark the scale is left alone, which lets setEnabled and
  // setNormalSpriteFrame come through here without starting an ease.
  if (m_savedScaleX != 0.f && m_savedScaleY != 0.f) {
    _restorePlainPressScale();
  } else if (m_smoothScaledUp) {
    m_smoothScaledUp = false;
    _easeScaleTo(m_smoothBaseScaleX, m_smoothBaseScaleY);
  }
  if (m_lightlyButton) _setLightlyButtonBrightnessDirectly(m_normalBrightness);
  _updateChildrenOffset();
}

void SpriteButton::_restorePlainPressScale() {
  setScale(m_savedScaleX, m_savedScaleY);
  // Zero on both axes means that nothing is saved, so the next switchToNormal does not restore an
  // old scale.
  m_savedScaleX = m_savedScaleY = 0.f;
  m_smoothScaledUp = false;
}

void SpriteButton::_easeScaleTo(float scaleX, float scaleY) {
  // Two scale actions at once would both write the scale. With the former one stopped, the new
  // ease starts from wherever the scale stands, as when a quick tap is released halfway up.
  stopActionByTag(kSmoothScalingTag);
  brio::Action* ease = brio::EaseSineIn::create(brio::ScaleTo::create(m_smoothScalingDuration, scaleX, scaleY));
  if (ease == nullptr) return;  // an unusable duration (logged)
  ease->setTag(kSmoothScalingTag);
  runAction(ease);
}

void SpriteButton::switchToPress() {
  _changeStatus(Status::Pressed);
  if (m_pressFrame) {
    _showFrame(m_pressFrame.get());
  } else if (m_lightlyButton) {
    _setLightlyButtonBrightnessDirectly(m_pressedBrightness);
  } else if (m_smoothScaling) {
    m_smoothScaledUp = true;
    // The target comes from the rest scale and not from the current one, so presses made during an
    // ease do not add up: with rest 1 and difference 0.1 it is 1.1 each time.
    _easeScaleTo(m_smoothBaseScaleX + m_scaleDiff, m_smoothBaseScaleY + m_scaleDiff);
  } else {
    // The exact scale is saved rather than subtracted again at release, so changing the scale
    // difference during a press does not disturb the way back.
    m_savedScaleX = getScaleX();
    m_savedScaleY = getScaleY();
    setScale(m_savedScaleX + m_scaleDiff, m_savedScaleY + m_scaleDiff);
  }
  _updateChildrenOffset();
}

void SpriteButton::switchToDisabled() {
  _changeStatus(Status::Disabled);
  // A bright button, or one without a disabled frame, keeps the picture it is showing.
  if (!m_bright && m_disabledFrame) _showFrame(m_disabledFrame.get());
  _updateChildrenOffset();
}

// Disabling during a press leaves the lock held; onTouchEnded then skips the click, because the
// status is disabled, and releases the lock.
void SpriteButton::setEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  if (enabled) {
    switchToNormal();
  } else {
    switchToDisabled();
  }
}

// A disabled button shows its normal frame first, so that the disabled look then keeps it (bright) or replaces it.
void SpriteButton::setBright(bool bright) {
  if (bright == m_bright) return;
  m_bright = bright;
  // Only the disabled look depends on the flag, so in another status storing it is enough.
  if (m_status != Status::Disabled) return;
  // The detour goes through the real status changes, so the status callback is called twice, with
  // (2, 0) and then (0, 2), and the previous status ends as normal.
  switchToNormal();
  switchToDisabled();
}

void SpriteButton::setNormalSpriteFrame(brio::SpriteFrame* frame) {
  m_normalFrame = frame;
  if (m_status == Status::Normal) {
    switchToNormal();
  } else if (m_status == Status::Disabled && (m_bright || !m_disabledFrame)) {
    _showFrame(frame);
  }
}

void SpriteButton::setNormalSpriteFrame(const std::string& name) { setNormalSpriteFrame(_frameNamed(name)); }

void SpriteButton::setPressSpriteFrame(brio::SpriteFrame* frame) {
  m_pressFrame = frame;
  if (m_status == Status::Pressed) switchToPress();
}

void SpriteButton::setPressSpriteFrame(const std::string& name) { setPressSpriteFrame(_frameNamed(name)); }

void SpriteButton::setDisabledSpriteFrame(brio::SpriteFrame* frame) {
  m_disabledFrame = frame;
  if (m_status == Status::Disabled) switchToDisabled();
}

void SpriteButton::setDisabledSpriteFrame(const std::string& name) { setDisabledSpriteFrame(_frameNamed(name)); }

void SpriteButton::refreshButtonSize() {
  // Cancelled keeps this choice, as its look is the normal one.
  brio::SpriteFrame* frame = m_normalFrame.get();
  if (m_status == Status::Pressed) frame = m_pressFrame.get();
  if (m_status == Status::Disabled) frame = m_disabledFrame.get();
  if (frame != nullptr) setContentSize(frame->getOriginalSize());
}

void SpriteButton::enableSmoothScaling(float duration, float scaleX, float scaleY) {
  m_smoothScaling = true;
  m_smoothScalingDuration = duration;
  // Only a negative value means the current scale; 0 is taken as it is. On a button scaled to 0.8,
  // the arguments (-1, 1) give the rest scale (0.8, 1), and a press with difference 0.1 eases to
  // (0.9, 1.1).
  m_smoothBaseScaleX = scaleX < 0.f ? getScaleX() : scaleX;
  m_smoothBaseScaleY = scaleY < 0.f ? getScaleY() : scaleY;
}

void SpriteButton::disableSmoothScaling() {
  // While smooth scaling is off the rest scale may be 0, and the setScale below would shrink the
  // button to nothing.
  if (!m_smoothScaling) return;
  m_smoothScaling = false;
  // The ease has to stop before the scale is set, or its next step would overwrite the value.
  stopSmoothScalingAction();
  setScale(m_smoothBaseScaleX, m_smoothBaseScaleY);
  m_smoothBaseScaleX = m_smoothBaseScaleY = 0.f;
  m_smoothScaledUp = false;
}

void SpriteButton::setToLightlyButton(bool lightly) {
  if (lightly == m_lightlyButton) return;
  m_lightlyButton = lightly;
  if (!lightly) {
    // The program state stays on the sprite; at brightness 1 the shader's multiplication leaves
    // the colours as they are.
    _setLightlyButtonBrightnessDirectly(1.f);
    return;
  }
  if (m_brightnessProgramState) return;
  m_brightnessProgramState = brio::GLProgramState::createWithFragmentSource(kBrightnessFrag);
  if (!m_brightnessProgramState) {
    brio::log(brio::LogLevel::Error, kTag, "the brightness shader does not compile");
    return;
  }
  _setLightlyButtonBrightnessDirectly(m_normalBrightness);
  setGLProgramState(m_brightnessProgramState.get());
}

void SpriteButton::setLightlyButtonBrightness(float normal, float pressed) {
  m_normalBrightness = normal;
  m_pressedBrightness = pressed;
  _setLightlyButtonBrightnessDirectly(m_status == Status::Pressed ? pressed : normal);
}

void SpriteButton::_setLightlyButtonBrightnessDirectly(float brightness) {
  // Without a program state the value is not lost: setLightlyButtonBrightness has stored both
  // numbers, and setToLightlyButton applies the normal one when it makes the state.
  if (m_brightnessProgramState) m_brightnessProgramState->setUniformFloat(kBrightnessUniform, brightness);
}

void SpriteButton::_updateChildrenOffset() {
  if (m_pressedChildrenOffset == brio::Vec2()) return;
  const bool pressed = m_status == Status::Pressed;
  // The looks can be switched several times in one status, so the flag lets each press move the
  // children once and each release move them back once.
  if (pressed == m_childrenOffsetApplied) return;
  m_childrenOffsetApplied = pressed;
  // The move is relative: with offset (0, -4) a child at (50, 30) goes to (50, 26) and back to
  // (50, 30), and a move it makes itself meanwhile is kept. The offset has to stay the same during
  // a press, since the way back uses the value held then.
  const brio::Vec2 move = pressed ? m_pressedChildrenOffset : brio::Vec2() - m_pressedChildrenOffset;
  for (brio::Node* child : getChildren()) {
    if (child->getTag() >= kLowestMovingChildTag) child->setPosition(child->getPosition() + move);
  }
}

// --- Touch switches --------------------------------------------------------------------------------------------

void SpriteButton::setTouchEnable(bool enabled) { _setTouchSwitch(m_touchEnabledByUser, enabled); }

void SpriteButton::_setTouchEnabledBySystem(bool enabled) { _setTouchSwitch(m_touchEnabledBySystem, enabled); }

void SpriteButton::_setTouchSwitch(bool& which, bool enabled) {
  // Compares the combined state before and after the write. With the system switch off, turning
  // the user switch off changes nothing in effect, so neither the press nor the listener is
  // touched.
  const bool before = _isTouchLive();
  which = enabled;
  if (_isTouchLive() != before) _setTouchEnalbedForcibly(_isTouchLive());
}

void SpriteButton::_setTouchEnalbedForcibly(bool enabled) {
  // Finishes the press here, as onTouchEnded would, before the listener goes off: the look goes
  // back, the lock is freed and the status passes from cancelled to normal. A disabled button
  // stays disabled.
  if (!enabled && m_pressing) {
    touchCancel();
    _releasePressLock();
    if (m_status != Status::Disabled) _changeStatus(Status::Normal);
  }
  m_touchListener->setEnabled(enabled);
}

void SpriteButton::touchCancel() {
  // The lock stays held after a cancel, until the finger lifts or touch is switched off, so the
  // same finger cannot lead to a second press. From pressed, the status callback gets (1, 0) and
  // then (0, 3).
  if (!m_pressing) return;
  if (m_status == Status::Pressed) switchToNormal();
  if (m_status != Status::Disabled) _changeStatus(Status::Cancelled);
}

void SpriteButton::_releasePressLock() {
  m_pressing = false;
  // The test leaves another button's hold in place, and code's own hold in m_mutexStatus is not
  // touched either.
  if (m_pressedButton == this) m_pressedButton = nullptr;
}

void SpriteButton::reloadTouchListener() {
  // Guards against adding a listener that the dispatcher still has.
  if (!m_touchListener->isRegistered())
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener.get(), this);
}

bool SpriteButton::_isAncensterEnabled(const brio::Node* node) {
  // Starts with the node itself and tests visibility alone, not whether an ancestor button is
  // enabled. A null node gives true.
  for (; node != nullptr; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

void SpriteButton::onEnterTransitionDidFinish() {
  Sprite::onEnterTransitionDidFinish();
  _setTouchEnabledBySystem(true);
}

void SpriteButton::onExit() {
  // Goes before the base class's exit, so a press under way is given back first.
  _setTouchEnabledBySystem(false);
  Sprite::onExit();
}

// --- Touches ---------------------------------------------------------------------------------------------------

bool SpriteButton::_isInside(brio::Touch* touch) const {
  // A null touch stands for a key press and counts as inside, so activeButton passes this test at
  // both press and release.
  return touch == nullptr || getLocalBox().containsPoint(convertToNodeSpace(touch->getLocation()));
}

bool SpriteButton::_takesPress(brio::Touch* touch) const {
  // This also refuses a second finger on the same button, since its own press holds the lock.
  const bool free = !getMutexStatus();
  const bool idle = m_status == Status::Normal || m_status == Status::Cancelled;
  return m_enabled && free && idle && _isAncensterEnabled(this) && _isInside(touch);
}

bool SpriteButton::_isOutsideClipNode(brio::Touch* touch) const {
  if (m_clipNode == nullptr || touch == nullptr) return false;
  const brio::Vec2 point = m_clipNode->convertToNodeSpace(touch->getLocation());
  const brio::Size& size = m_clipNode->getContentSize();
  // The edges belong to the view: in a container 300 wide, x = 300 is accepted and x = 301
  // refused. Without this test, the part of a button scrolled out of view would still take
  // presses.
  return point.x < 0.f || point.x > size.width || point.y < 0.f || point.y > size.height;
}

bool SpriteButton::onTouchBegan(brio::Touch* touch, brio::Event* /*event*/) {
  if (_isOutsideClipNode(touch)) return false;
  if (_takesPress(touch)) {
    _press(touch);
    return true;
  }
  // A tap on a disabled button runs its callback but still answers false, so the touch is not
  // claimed and no move or end follows for it.
  if (!m_enabled && _isAncensterEnabled(this) && _isInside(touch)) _tapDisabled(touch);
  return false;
}

// The lock is taken before the began callback runs, so that a callback that takes the button off the scene
// releases it again.
void SpriteButton::_press(brio::Touch* touch) {
  switchToPress();
  // In a scroll container the touch may still turn into a drag, so _click plays the sound instead.
  if (!m_inScrollContainer) _playPressSound();
  m_pressedButton = this;
  m_pressing = true;
  if (m_inScrollContainer && touch != nullptr) m_touchStartLocation = touch->getLocation();
  // Without a began callback the tutorial hook is left to the click.
  if (!m_touchBegan.isSet()) return;
  goNextGuideStep();
  m_touchBegan.run(this);
}

void SpriteButton::_tapDisabled(brio::Touch* /*touch*/) {
  if (!m_disabledTap.isSet()) return;
  goNextGuideStep();
  m_disabledTap.run(this);
}

void SpriteButton::_playPressSound() {
  if (!m_sound.empty() && !m_mute) VerinAudio::getInstance()->playAudio(m_sound);
}

void SpriteButton::onTouchMoved(brio::Touch* touch, brio::Event* /*event*/) {
  if (touch == nullptr) return;
  if (m_status != Status::Cancelled && m_inScrollContainer) {
    const brio::Vec2 moved = touch->getLocation() - m_touchStartLocation;
    // Each axis is tested alone and the limit itself is allowed: with threshold (10, 10), a move
    // of (10, 0) or (8, 8) keeps the press and (11, 0) cancels it.
    if (std::fabs(moved.x) > m_dragThreshold.x || std::fabs(moved.y) > m_dragThreshold.y) touchCancel();
  }
  const bool inside = _isInside(touch);
  // Sliding off and back on switches the look both ways without a new sound or began callback. A
  // cancelled press matches neither branch, so it cannot come back to life.
  if (m_status == Status::Normal && inside) {
    switchToPress();
  } else if (m_status == Status::Pressed && !inside) {
    switchToNormal();
  }
}

void SpriteButton::onTouchEnded(brio::Touch* touch, brio::Event* /*event*/) {
  if (m_status == Status::Cancelled) {
    // touchCancel has already restored the look, so only the status is left to finish.
    _changeStatus(Status::Normal);
  } else if (m_status == Status::Normal || m_status == Status::Pressed) {
    // The release point decides, not the look last shown, so a status that is still normal clicks
    // too when the finger lifts inside.
    if (_isInside(touch)) {
      _click();
    } else {
      switchToNormal();
    }
  }
  // Runs for a disabled status as well, as the button may have been disabled during the press. The
  // click is only queued, so the lock is free before its callback runs.
  _releasePressLock();
}

// The click runs at the next action step; a second release before it adds nothing.
void SpriteButton::_click() {
  if (m_inScrollContainer) _playPressSound();
  if (getActionByTag(kPendingClickTag) == nullptr) {
    brio::Action* pending = brio::CallFunc::create([this] {
      goNextGuideStep();
      m_click.run(this);
    });
    pending->setTag(kPendingClickTag);
    runAction(pending);
  }
  switchToNormal();
}

bool SpriteButton::activeButton(float delay) {
  if (!m_touchEnabledByUser) return false;
  // Zero, negative, infinite and NaN delays all take this direct path, which neither changes the
  // look nor takes the lock, and runs the callback before returning.
  if (!(delay > 0.f && std::isfinite(delay))) {
    if (m_click.isSet()) {
      goNextGuideStep();
      m_click.run(this);
    }
    return true;
  }
  // A refused press, for instance while another button holds the lock, still answers true: the
  // result tells only that the user switch is on.
  if (!onTouchBegan(nullptr, nullptr)) return true;
  // With delay 0.2 the button looks pressed for 0.2 s; onTouchEnded then queues the click as for a
  // finger.
  brio::Action* release = brio::Sequence::create(brio::DelayTime::create(delay),
                                                 brio::CallFunc::create([this] { onTouchEnded(nullptr, nullptr); }));
  release->setTag(kKeyActivationTag);
  runAction(release);
  return true;
}

void SpriteButton::onSelected(KeyTargetsPackage* package) {
  if (m_onSelectedDefaultCallback && package != nullptr && !package->isPausedKeyListener()) {
    m_onSelectedDefaultCallback(this, package);
  }
}

// --- Title -----------------------------------------------------------------------------------------------------

VerinLabel* SpriteButton::getTitleLabel() {
  if (m_titleLabel) return m_titleLabel.get();
  VerinLabel* label = m_useDefaultTitleConfig ? VerinLabel::create(m_defaultTitleConfig)
                                              : VerinLabel::createWithNoTTF();
  // A failure is not remembered, so the next call tries again, and the title setters drop their
  // value for now.
  if (label == nullptr) return nullptr;
  label->setAnchorPoint(brio::Vec2(0.5f, 0.5f));
  label->setNormalizedPosition(m_defaultTitleNormalizedPos);
  addChild(label);
  m_titleLabel = label;
  return label;
}

void SpriteButton::removeTitleLabel() {
  if (!m_titleLabel) return;
  // A label that was moved to another parent stays there; only the button's reference is dropped.
  if (m_titleLabel->getParent() == this) removeChild(m_titleLabel.get());
  m_titleLabel.reset();
}

void SpriteButton::setTitleString(const std::string& text) {
  if (VerinLabel* label = getTitleLabel()) label->setString(text);
}

void SpriteButton::setTitleStringWithTextID(const std::string& textId) {
  if (VerinLabel* label = getTitleLabel()) label->setStringWithID(textId);
}

void SpriteButton::setTitleTTFFontSize(float size) {
  if (VerinLabel* label = getTitleLabel()) label->setFontSize(size);
}

void SpriteButton::setTitleDefaultConfig(const VerinLabelSetting* setting) {
  m_useDefaultTitleConfig = setting != nullptr;
  if (setting != nullptr) m_defaultTitleConfig = *setting;
}

const VerinLabelSetting* SpriteButton::getTitleDefaultConfig() {
  // Points at the class-wide copy, so a later setTitleDefaultConfig changes what the caller sees
  // through it.
  return m_useDefaultTitleConfig ? &m_defaultTitleConfig : nullptr;
}

// --- Scroll containers -----------------------------------------------------------------------------------------

void SpriteButton::putIntoScrollContainer(const brio::Vec2& threshold) {
  m_inScrollContainer = true;
  m_dragThreshold = threshold;
  m_touchListener->setSwallowTouches(false);
}

void SpriteButton::putIntoScrollContainer(brio::Node* scrollNode, brio::Node* focusNode, const brio::Vec2& threshold) {
  // Comes first, so the threshold and the shared touches apply even when scrollNode is not a
  // ScrollContainer.
  putIntoScrollContainer(threshold);
  auto* scroll = dynamic_cast<ScrollContainer*>(scrollNode);
  if (scroll == nullptr) return;
  m_clipNode = scroll;
  brio::Node* focus = focusNode != nullptr ? focusNode : this;
  // The callback keeps plain pointers, so the container and the focus node have to live as long as
  // it is set. The box is worked out at each focus, so later layout changes count.
  setOnSelectedCallback([scroll, focus](KeyTargetsPackage*) {
    scroll->moveInnerRectToView(_boxInInnerContainer(focus, scroll->getInnerContainer()), kScrollToFocusDuration);
  });
}

// The node's box in the holder's space (its parent's box when the node is a direct child of the holder).
brio::Rect SpriteButton::_boxInInnerContainer(const brio::Node* node, const brio::Node* inner) {
  const brio::Rect box = node->getBoundingBox();
  const brio::Node* parent = node->getParent();
  if (parent == nullptr || parent == inner) return box;
  // Converting two opposite corners takes in the scales in between: under an unrotated parent at
  // (100, 50) with scale 0.5, a box at (10, 10) of 80 x 40 becomes (105, 55) to (145, 75), so 40 x
  // 20.
  const brio::Vec2 low = inner->convertToNodeSpace(parent->convertToWorldSpace(box.origin));
  const brio::Vec2 high = inner->convertToNodeSpace(
      parent->convertToWorldSpace(brio::Vec2(box.getMaxX(), box.getMaxY())));
  return brio::Rect(low, brio::Size(high.x - low.x, high.y - low.y));
}

void SpriteButton::putOutFromScrollContainer() {
  // A button that is not in a container keeps its own swallow setting and on-selected callback.
  if (!m_inScrollContainer) return;
  m_clipNode = nullptr;
  m_touchListener->setSwallowTouches(true);
  m_inScrollContainer = false;
  setOnSelectedCallback(nullptr);
}
