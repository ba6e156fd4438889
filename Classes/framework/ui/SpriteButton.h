// The game's button: a sprite that shows a normal, a pressed or a disabled frame, takes one touch at a time, plays a
// press sound, may carry a title label, and calls its click callback at the engine's next action step after a
// release inside it. A process-wide press lock lets at most one button be pressed at a time; game code can take
// the lock too, to freeze every button. It is also a navigable button for key focus and carries the tutorial hook.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/event_listener_touch.h"
#include "engine/core/ref.h"
#include "engine/render/gl_program_state.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "framework/ui/KeyTargetsPackageDelegate.h"
#include "framework/ui/NoviceGuideDelegate.h"
#include "framework/ui/SpriteButtonCallback.h"
#include "framework/ui/VerinLabel.h"
#include "framework/ui/VerinLabelSetting.h"

// Engine thread only. Looks by status: normal, the normal frame; pressed, the press frame, else the brightness
// shader (a "lightly" button), else the press scaling (eased when smooth scaling is on); disabled, the disabled frame
// unless the button is "bright"; cancelled (a press taken back while the finger is still down), the normal look.
// Without a frame for a look, the button draws nothing there and keeps its content size (an empty touch area).
//
// Touches are handled while both switches are on: the user's (setTouchEnable) and the system's (on from
// onEnterTransitionDidFinish to onExit). A button that leaves the scene, or whose touch is switched off, while it is
// pressed gives its press back and releases the lock.
class SpriteButton : public brio::Sprite, public KeyTargetsPackageDelegate, public NoviceGuideDelegate {
 public:
  enum class SpriteButtonStatus : std::int16_t { Normal = 0, Pressed = 1, Disabled = 2, Cancelled = 3 };
  // Action tags on the button.
  static constexpr int kPendingClickTag = 568;
  static constexpr int kSmoothScalingTag = -452985;
  static constexpr int kKeyActivationTag = -68256;
  // Children tagged below this never move with the pressed-children offset.
  static constexpr int kLowestMovingChildTag = -999;
  static constexpr float kDefaultSmoothScalingDuration = 0.08f;
  // Seconds of the scroll that shows a focused button in its scroll container.
  static constexpr float kScrollToFocusDuration = 0.1f;
  // The uniform of the brightness shader.
  static constexpr const char* kBrightnessUniform = "brightness";

  using StatusChangeCallback = std::function<void(short previous, short current)>;
  using SelectedDefaultCallback = std::function<void(SpriteButton*, KeyTargetsPackage*)>;

  // Autoreleased, or null when initialisation fails. Frame names are looked up in the sprite-frame cache, else
  // loaded as image files; an empty name leaves that look without a frame.
  static SpriteButton* create();
  static SpriteButton* create(const std::string& normal, const std::string& press, const std::string& disabled);
  ~SpriteButton() override;

  bool init() override;
  virtual bool init(const std::string& normal, const std::string& press, const std::string& disabled);

  // --- Navigable button ------------------------------------------------------------------------------------------
  void setActiveEnabled(bool enabled) override { setTouchEnable(enabled); }
  // Runs the class-wide on-selected callback while package's keys are live.
  void onSelected(KeyTargetsPackage* package) override;
  void onUnselected(KeyTargetsPackage* package) override {}
  // A key press: delay 0 clicks at once; otherwise the button is pressed and released after delay seconds. False
  // while the user switch is off.
  bool activeButton(float delay) override;

  // --- Looks -----------------------------------------------------------------------------------------------------
  virtual void switchToPress();
  virtual void switchToNormal();
  virtual void switchToDisabled();
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return m_enabled; }
  void setBright(bool bright);
  bool isBright() const { return m_bright; }
  SpriteButtonStatus getStatus() const { return m_status; }
  SpriteButtonStatus getPreviousStatus() const { return m_previousStatus; }
  // Each holds the frame (null clears it) and shows it when its look is on show. A name not in the sprite-frame
  // cache clears the frame.
  void setNormalSpriteFrame(brio::SpriteFrame* frame);
  void setNormalSpriteFrame(const std::string& name);
  void setPressSpriteFrame(brio::SpriteFrame* frame);
  void setPressSpriteFrame(const std::string& name);
  void setDisabledSpriteFrame(brio::SpriteFrame* frame);
  void setDisabledSpriteFrame(const std::string& name);
  brio::SpriteFrame* getNormalSpriteFrame() const { return m_normalFrame.get(); }
  brio::SpriteFrame* getPressSpriteFrame() const { return m_pressFrame.get(); }
  brio::SpriteFrame* getDisabledSpriteFrame() const { return m_disabledFrame.get(); }
  // Content size := the untrimmed size of the current look's frame (nothing without one).
  void refreshButtonSize();
  // Added to both scales while pressed (plain and eased press scaling). Default 0.1.
  void setScaleDiff(float diff) { m_scaleDiff = diff; }
  float getScaleDiff() const { return m_scaleDiff; }
  // Eased press scaling over duration seconds from the rest scale (scaleX, scaleY); a negative one takes the
  // current scale on that axis.
  void enableSmoothScaling(float duration, float scaleX, float scaleY);
  // Back to the plain press scaling: stops the eased action and puts the rest scale back on both axes.
  void disableSmoothScaling();
  void stopSmoothScalingAction() { stopActionByTag(kSmoothScalingTag); }
  bool isSmoothScaling() const { return m_smoothScaling; }
  float getSmoothBaseScaleX() const { return m_smoothBaseScaleX; }
  float getSmoothBaseScaleY() const { return m_smoothBaseScaleY; }
  // The brightness shader as the pressed look: the picture's colour times the brightness (alpha kept).
  void setToLightlyButton(bool lightly);
  bool isLightlyButton() const { return m_lightlyButton; }
  // Defaults 1.0 and 1.2; the one of the current look applies at once.
  void setLightlyButtonBrightness(float normal, float pressed);
  void _setLightlyButtonBrightnessDirectly(float brightness);
  brio::GLProgramState* getBrightnessProgramState() const { return m_brightnessProgramState.get(); }
  // Points the children (tags from kLowestMovingChildTag up) move by while the button is pressed.
  void setPressedChildrenOffset(const brio::Vec2& offset) { m_pressedChildrenOffset = offset; }
  virtual void _updateChildrenOffset();
  // (0, 0) to the content size, in the button's space.
  brio::Rect getLocalBox() const { return brio::Rect(brio::Vec2(), getContentSize()); }

  // --- Sound -----------------------------------------------------------------------------------------------------
  // The audio entry played on press (empty: none).
  void setSound(const std::string& sound) { m_sound = sound; }
  void setMute(bool mute) { m_mute = mute; }
  bool isMute() const { return m_mute; }
  // Taken by buttons initialised later.
  static void setAllButtonsDefaultSound(const std::string& sound) { m_defaultSound = sound; }

  // --- Callbacks -------------------------------------------------------------------------------------------------
  void setCallback(SpriteButtonCallback::Plain callback) { m_click.setPlain(std::move(callback)); }
  void setCallbackN(SpriteButtonCallback::WithButton callback) { m_click.setWithButton(std::move(callback)); }
  void setCallbackTouchBegan(SpriteButtonCallback::Plain callback) { m_touchBegan.setPlain(std::move(callback)); }
  void setCallbackNTouchBegan(SpriteButtonCallback::WithButton callback) {
    m_touchBegan.setWithButton(std::move(callback));
  }
  // A tap on the disabled button.
  void setCallbackDisabled(SpriteButtonCallback::Plain callback) { m_disabledTap.setPlain(std::move(callback)); }
  void setCallbackNDisabled(SpriteButtonCallback::WithButton callback) {
    m_disabledTap.setWithButton(std::move(callback));
  }
  // Called with (previous, new) status on every change.
  void setOnButtonStatusChangeCallback(StatusChangeCallback callback) { m_onStatusChange = std::move(callback); }
  const SpriteButtonCallback::Plain& getCallback() const { return m_click.getPlain(); }
  const SpriteButtonCallback::WithButton& getCallbackN() const { return m_click.getWithButton(); }
  static void setSelectedDefaultCallback(SelectedDefaultCallback callback) {
    m_onSelectedDefaultCallback = std::move(callback);
  }

  // --- Touch -----------------------------------------------------------------------------------------------------
  // The user switch (applied at once while the button is in the scene).
  void setTouchEnable(bool enabled);
  bool isTouchEnabled() const { return m_touchEnabledByUser; }
  void setSwallowTouches(bool swallow) { m_touchListener->setSwallowTouches(swallow); }
  brio::EventListenerTouchOneByOne* getTouchListener() const { return m_touchListener.get(); }
  // Registers the touch listener again when the engine's dispatcher has dropped it (the button was cleaned up).
  void reloadTouchListener();
  // Takes a press back (the look turns normal, the status cancelled); only while pressed.
  void touchCancel();
  void _setTouchEnabledBySystem(bool enabled);
  void _setTouchEnalbedForcibly(bool enabled);
  // False when node or one of its ancestors is invisible.
  static bool _isAncensterEnabled(const brio::Node* node);
  // Whether this button holds the press lock.
  bool isPressing() const { return m_pressing; }
  // The process-wide press lock: held while a button is pressed or while code holds it. Code's hold is its own: it
  // is released only by setMutexStatus(false), which leaves a pressed button's hold alone.
  static void setMutexStatus(bool held) { m_mutexStatus = held; }
  static bool getMutexStatus() { return m_mutexStatus || m_pressedButton != nullptr; }

  virtual bool onTouchBegan(brio::Touch* touch, brio::Event* event);
  virtual void onTouchMoved(brio::Touch* touch, brio::Event* event);
  virtual void onTouchEnded(brio::Touch* touch, brio::Event* event);
  virtual void onTouchCancelled(brio::Touch* touch, brio::Event* event) { onTouchEnded(touch, event); }

  // --- Title -----------------------------------------------------------------------------------------------------
  // Made on first use from the class-wide title setting (else the system font), anchored at its middle at the
  // class-wide normalised position; null when the label cannot be made.
  VerinLabel* getTitleLabel();
  void removeTitleLabel();
  void setTitleString(const std::string& text);
  void setTitleStringWithTextID(const std::string& textId);
  void setTitleTTFFontSize(float size);
  // Copied; null goes back to the system font.
  static void setTitleDefaultConfig(const VerinLabelSetting* setting);
  static const VerinLabelSetting* getTitleDefaultConfig();
  static void setTitleDefaultNormalizedPosition(const brio::Vec2& position) { m_defaultTitleNormalizedPos = position; }
  static const brio::Vec2& getTitleDefaultNormalizedPosition() { return m_defaultTitleNormalizedPos; }

  // --- Scroll containers -----------------------------------------------------------------------------------------
  // The button stops swallowing its touches (the scroll view behind takes the same touch) and a press that moves
  // farther than threshold (points, per axis) is cancelled; the press sound waits for the click.
  void putIntoScrollContainer(const brio::Vec2& threshold);
  // The same; when scrollNode is a ScrollContainer, touches outside its view are refused and key focus scrolls it
  // to show focusNode (the button when null) within 0.1 s. The button must live inside that container.
  void putIntoScrollContainer(brio::Node* scrollNode, brio::Node* focusNode, const brio::Vec2& threshold);
  void putOutFromScrollContainer();
  bool isInScrollContainer() const { return m_inScrollContainer; }

  // --- Class-wide defaults ---------------------------------------------------------------------------------------
  // Eased press scaling for buttons initialised later.
  static void setDefaultSmoothScalingEnabled(bool enabled) { m_isDefaultEnableSmoothScaling = enabled; }
  static bool isDefaultSmoothScalingEnabled() { return m_isDefaultEnableSmoothScaling; }

  void onEnterTransitionDidFinish() override;
  void onExit() override;

 protected:
  // Sets the status and reports a change.
  void _changeStatus(SpriteButtonStatus status);
  // Shows frame; null draws nothing and keeps the content size.
  void _showFrame(brio::SpriteFrame* frame);
  void _playPressSound();

  brio::RefPtr<brio::SpriteFrame> m_normalFrame;
  brio::RefPtr<brio::SpriteFrame> m_pressFrame;
  brio::RefPtr<brio::SpriteFrame> m_disabledFrame;
  bool m_bright = false;

 private:
  void _init();
  static brio::SpriteFrame* _frameNamed(const std::string& name);
  static brio::SpriteFrame* _frameOrImage(const std::string& name);
  void _bindTouchListener();
  void _restorePlainPressScale();
  void _easeScaleTo(float scaleX, float scaleY);
  bool _takesPress(brio::Touch* touch) const;
  bool _isInside(brio::Touch* touch) const;
  bool _isOutsideClipNode(brio::Touch* touch) const;
  static brio::Rect _boxInInnerContainer(const brio::Node* node, const brio::Node* inner);
  void _press(brio::Touch* touch);
  void _tapDisabled(brio::Touch* touch);
  void _click();
  void _releasePressLock();
  bool _isTouchLive() const { return m_touchEnabledByUser && m_touchEnabledBySystem; }
  void _setTouchSwitch(bool& which, bool enabled);

  std::string m_sound;
  SpriteButtonStatus m_previousStatus = SpriteButtonStatus::Normal;
  SpriteButtonStatus m_status = SpriteButtonStatus::Normal;
  brio::RefPtr<brio::EventListenerTouchOneByOne> m_touchListener;
  StatusChangeCallback m_onStatusChange;
  SpriteButtonCallback m_click;
  SpriteButtonCallback m_touchBegan;
  SpriteButtonCallback m_disabledTap;
  bool m_mute = false;
  bool m_enabled = false;
  float m_savedScaleX = 0.f;  // the scale before a plain press; 0 when none is saved
  float m_savedScaleY = 0.f;
  float m_smoothBaseScaleX = 0.f;
  float m_smoothBaseScaleY = 0.f;
  float m_scaleDiff = 0.1f;
  bool m_pressing = false;
  bool m_touchEnabledByUser = true;
  brio::RefPtr<VerinLabel> m_titleLabel;  // a child of the button while set
  bool m_inScrollContainer = false;
  brio::Vec2 m_dragThreshold;
  brio::Vec2 m_touchStartLocation;   // screen space; only in a scroll container
  brio::Node* m_clipNode = nullptr;  // the scroll container whose view limits presses; an ancestor, not retained
  bool m_lightlyButton = false;
  brio::RefPtr<brio::GLProgramState> m_brightnessProgramState;
  bool m_smoothScaling = false;
  float m_smoothScalingDuration = kDefaultSmoothScalingDuration;
  bool m_smoothScaledUp = false;
  bool m_touchEnabledBySystem = false;
  brio::Vec2 m_pressedChildrenOffset;
  bool m_childrenOffsetApplied = false;
  float m_normalBrightness = 1.f;
  float m_pressedBrightness = 1.2f;

  static bool m_mutexStatus;             // code's hold of the press lock
  static SpriteButton* m_pressedButton;  // the button holding the press lock, or null
  static std::string m_defaultSound;
  static bool m_isDefaultEnableSmoothScaling;
  static bool m_useDefaultTitleConfig;
  static VerinLabelSetting m_defaultTitleConfig;
  static brio::Vec2 m_defaultTitleNormalizedPos;
  static SelectedDefaultCallback m_onSelectedDefaultCallback;
};
