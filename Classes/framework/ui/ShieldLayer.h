// The modal shield: a full-screen layer placed behind a window's content that, while shown, dims (a black colour
// layer), blurs (a blurred screenshot of a target node) or covers (a sprite frame) everything below it and takes
// every touch, so nothing under the window reacts; optionally it stops key events too.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/event_listener_keyboard.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/ref.h"
#include "engine/render/layer.h"
#include "engine/render/layer_color.h"
#include "engine/render/render_command.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"

// The background of a shield.
enum class ShieldLayerType : std::uint8_t {
  Opacity = 0,   // a black colour layer covering the screen, opacity 128 by default
  Gaussian = 1,  // a blurred screenshot of a target node (the running scene when the target is null)
  Image = 2,     // a sprite of a sprite frame, centred
};

// Engine thread only. Made hidden, with both listeners (scene-graph priority of the shield) disabled; showUp()
// enables them and fades the shield in, hideDown() disables them at once and fades it out. The touch listener
// claims and swallows every touch that reaches it, so no node drawn below the shield receives one; nodes drawn
// above it (a window's content) get theirs first. Keys pass unless setSwallowKeys(true).
//
// Without a GL context no screenshot can be taken: a gaussian shield then draws as the dark shield (a black colour
// layer of the opacity-type opacity), keeping its type and blur settings, and logs that once.
class ShieldLayer : public brio::Layer {
 public:
  using Callback = std::function<void()>;

  // The fade action's tag on the shield.
  static constexpr int kFadeActionTag = 429514;
  static constexpr float kDefaultFadeInOutTime = 0.12f;
  static constexpr std::uint8_t kDefaultOpacityInOpacityType = 128;
  static constexpr float kDefaultBlurRadius = 12.f;
  static constexpr float kDefaultBlurSampleNum = 7.f;

  // Each autoreleased, or null when _init fails.
  static ShieldLayer* create();
  // Photographs target (null: the running scene) at each capture.
  static ShieldLayer* createWithGaussianConfig(brio::Node* target);
  static ShieldLayer* createWithImageConfig(brio::SpriteFrame* frame);
  // The frame found by name in the sprite-frame cache (none: a shield without a background sprite).
  static ShieldLayer* createWithImageConfig(const std::string& frameName);
  // Takes the keyboard listener out of the engine's event dispatcher.
  ~ShieldLayer() override;

  // The opacity type.
  bool init() override;
  // Nothing without a parent. Shown, listeners on, visible; a gaussian shield with automatic capture takes its
  // picture; fades in over the fade time (at once opaque with 0); then the show callback.
  virtual void showUp();
  // Not shown, listeners off at once (touches reach the layers below during the fade-out), fades out and turns
  // invisible; then the hide callback. No state test.
  virtual void hideDown();
  // Layer init, the defaults, the background of type (another value: none), the listeners. False when the
  // layer's init fails.
  virtual bool _init(ShieldLayerType type, brio::Node* gaussianTarget, brio::SpriteFrame* imageFrame);

  void setFadeInOutTime(float seconds) { m_fadeInOutTime = seconds; }
  float getFadeInOutTime() const { return m_fadeInOutTime; }
  // Stored; applied at once only to the colour layer of an opacity shield.
  void setOpacityInOpacityType(std::uint8_t opacity);
  std::uint8_t getOpacityInOpacityType() const { return m_opacityInOpacityType; }
  void setAutoCaptureScreenForGaussianWhenShowUp(bool enabled) { m_autoCaptureScreenForGaussian = enabled; }
  bool isAutoCaptureScreenForGaussianWhenShowUp() const { return m_autoCaptureScreenForGaussian; }
  // Not retained: the target is a node of the running scene that outlives the shield, or null.
  void setGaussianTarget(brio::Node* target) { m_gaussianTarget = target; }
  brio::Node* getGaussianTarget() const { return m_gaussianTarget; }
  // Stores all three; the blend function applies at once to a background sprite, the blur at the next capture.
  void setGaussianSetting(float blurRadius, float sampleNum, const brio::BlendFunc& blendFunc);
  float getBlurRadius() const { return m_blurRadius; }
  float getBlurSampleNum() const { return m_blurSampleNum; }
  const brio::BlendFunc& getBlendFunc() const { return m_blendFunc; }

  // Switch the background type; a shown shield switched to the gaussian type captures at once.
  void setToOpacity();
  void setToImage(brio::SpriteFrame* frame);
  void setToGaussian(brio::Node* target);
  // A new blurred picture of the gaussian target as the background.
  void captureBackGroundForGaussian();

  void setSwallowKeys(bool swallow) { m_swallowKeys = swallow; }
  bool isSwallowKeys() const { return m_swallowKeys; }
  // Enables (true) or disables (false) both listeners at once, whatever the shown state.
  void setLowerLayerTouchKeyDisabled(bool disabled);
  bool isShown() const { return m_shown; }

  ShieldLayerType getShieldLayerType() const { return m_shieldLayerType; }
  brio::Sprite* getBackGroundSprite() const { return m_backGroundSprite.get(); }
  // Callers may replace its began and ended handlers (to close a window on a touch outside a node); it keeps
  // swallowing.
  brio::EventListenerTouchOneByOne* getTouchListener() const { return m_touchListener.get(); }
  brio::EventListenerKeyboard* getKeyboardListener() const { return m_keyboardListener.get(); }

  // Replace the callback; an empty one clears it. Both run at once in showUp() / hideDown().
  void setOnShowUpCallback(Callback callback) { m_onShowUpCallback = std::move(callback); }
  void setOnHideDownCallback(Callback callback) { m_onHideDownCallback = std::move(callback); }

 private:
  // A new shield of type, autoreleased, or null when _init fails.
  static ShieldLayer* _make(ShieldLayerType type, brio::Node* target, brio::SpriteFrame* frame);
  void _setDefaults();
  void _bindKeyboardListener();
  void _bindTouchListener();
  void _dropBackGroundSprite();
  void _dropColourLayer();
  void _addColourLayer();
  void _fadeIn();
  // The blurred picture of the target (the scene when null), or null when none can be taken.
  brio::Sprite* _blurredPicture();
  // The dark background of a gaussian shield that cannot take a picture.
  void _showDarkInsteadOfPicture();

  float m_fadeInOutTime = kDefaultFadeInOutTime;
  Callback m_onHideDownCallback;
  Callback m_onShowUpCallback;
  ShieldLayerType m_shieldLayerType = ShieldLayerType::Opacity;
  brio::RefPtr<brio::Sprite> m_backGroundSprite;  // a child at z -1 while it is the background
  brio::RefPtr<brio::LayerColor> m_colourLayer;   // a child at z -1 while it is the background
  brio::Node* m_gaussianTarget = nullptr;
  brio::RefPtr<brio::EventListenerKeyboard> m_keyboardListener;
  brio::RefPtr<brio::EventListenerTouchOneByOne> m_touchListener;
  std::uint8_t m_opacityInOpacityType = kDefaultOpacityInOpacityType;
  bool m_shown = false;
  bool m_swallowKeys = false;
  bool m_autoCaptureScreenForGaussian = true;
  bool m_toldNoPicture = false;
  float m_blurRadius = kDefaultBlurRadius;
  float m_blurSampleNum = kDefaultBlurSampleNum;
  brio::BlendFunc m_blendFunc = brio::BlendFunc::kAlphaNonPremultiplied;
};
