// The base of every window of the game (pop-ups, dialogs, result, reward and waiting windows): a layer covering the
// visible screen with a modal shield, a centred UI holder that every show and hide effect animates, a panel with a
// title label and a close button, a focus package holding the window's buttons, and a four-state show / hide state
// machine with eight switch modes.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/node.h"
#include "engine/core/types.h"
#include "engine/render/layer.h"
#include "framework/ui/KeyTargetsPackage.h"
#include "framework/ui/ShieldLayer.h"
#include "framework/ui/SpriteButton.h"
#include "framework/ui/VerinLabel.h"

// Engine thread only. hidden -> showUp() (parented) -> showing -> end of the show effect -> shown -> hideDown() ->
// hiding -> end of the hide effect -> hidden; every other call is ignored, so a show cannot be cut short by a hide
// nor a hide by a show. The buttons of the focus package are off from init until the end of the first show, and
// again from the start of each hide.
//
// Subclasses override init (calling this one first) and _addUIItems (building their content under the holder);
// a subclass that builds its own content must set the panel to its main box before the first show, since every
// effect reads the panel's content size (a missing panel is reported as a failed check and taken as no size).
class BaseWindow : public brio::Layer {
 public:
  using Callback = std::function<void()>;

  enum class WindowState : std::int8_t { Hiding = 0, Hidden = 1, Showing = 2, Shown = 3 };

  // One value for showing, one for hiding; W, H the window's size, Wp, Hp the panel's. Every show ends with the
  // holder at the centre, scale 1, opacity 255. Any other value moves the holder to the centre (a show: from where
  // it stands) with the move timings.
  enum WindowSwitchMode : std::uint8_t {
    kZoomFromSmall = 0,  // show: from scale 0; hide: to scale 2
    kZoomFromLarge = 1,  // show: from scale 2; hide: to scale 0
    kMoveUp = 2,         // show: from (W/2, -Hp/2); hide: to (W/2, H + Hp/2)
    kMoveDown = 3,       // show: from (W/2, H + Hp/2); hide: to (W/2, -Hp/2)
    kMoveLeft = 4,       // show: from (W + Wp/2, H/2); hide: to (-Wp/2, H/2)
    kMoveRight = 5,      // show: from (-Wp/2, H/2); hide: to (W + Wp/2, H/2)
    kFadeZoomSmall = 6,  // show: from opacity 0, scale 0.5; hide: grows to 1.5 while fading
    kFadeZoomLarge = 7,  // show: from opacity 0, scale 1.5; hide: shrinks to 0.5 while fading
  };

  // The tag of every effect action on the holder.
  static constexpr int kEffectActionTag = 6429510;
  static constexpr float kDefaultShowUpDuration = 0.15f;
  static constexpr float kDefaultHideDownDuration = 0.12f;
  static constexpr float kShieldFadeTime = 0.12f;
  // Seconds between the end of the hide and the removal of a window that removes itself.
  static constexpr float kRemoveDelay = 0.4f;

  BaseWindow() = default;
  ~BaseWindow() override = default;
  BaseWindow(const BaseWindow&) = delete;
  BaseWindow& operator=(const BaseWindow&) = delete;

  // Covers the visible size; shield and holder, the defaults, _addUIItems(), holder hidden and buttons off, then
  // the class-wide fade-zoom default. False when the layer's init fails (or its shield or holder cannot be made).
  bool init() override;

  // Only from hidden and with a parent: the window moves so that its origin lies on the screen origin, the shield
  // shows, the focus package shows with its keys paused, and the show effect starts.
  virtual void showUp();
  // Only while shown: keys paused, buttons off, the hide effect starts.
  virtual void hideDown();
  // A hook for subclasses; nothing here.
  virtual void setEnabled(bool enabled) {}
  // The base content: an image-less panel with a default title label and a close button (which hides the window
  // and is the focus package's selected button).
  virtual void _addUIItems();
  virtual void _holderEffectShowUp();
  virtual void _holderEffectHideDown();
  virtual void _hideWithMove(const brio::Vec2& target);
  virtual void _hideWithScale(float targetScale);
  virtual void _hideWithFadeScale(float targetScale);
  virtual void _showWithMove(const brio::Vec2& target);
  virtual void _showWithScale(float targetScale);
  virtual void _showWithFadeScale(float targetScale);
  // Shown; keys resumed; every button of the package tree on; then the show callback.
  virtual void _onShowUpFinished();
  // Hidden; holder hidden; shield and focus package hidden; the removal 0.4 s later when set; then the hide
  // callback (before the removal).
  virtual void _onHideDownFinished();

  void setShowUpAndHideDownDuration(float showSeconds, float hideSeconds);
  void setWindowSwitchMode(WindowSwitchMode show, WindowSwitchMode hide);
  // Cascading opacity on for the holder's tree, modes 6 / 7, durations by speed level: 0: 0.35 s / 0.15 s,
  // 1: 0.5 s / 0.2 s, any other: 0.7 s / 0.3 s.
  void autoSetWindowSwitchModeToFadeZoom(int speedLevel);
  void setRemoveWhenHideDownEnabeld(bool enabled) { m_removeWhenHideDown = enabled; }
  // Replace the callback; an empty one clears it.
  void setOnShowUpCallback(Callback callback) { m_onShowUpCallback = std::move(callback); }
  void setOnHideDownCallback(Callback callback) { m_onHideDownCallback = std::move(callback); }

  ShieldLayer* getShieldLayer() const { return m_shieldLayer; }
  brio::Node* getUIHolder() const { return m_uiHolder; }
  brio::Node* getPanel() const { return m_panel; }
  VerinLabel* getTitleLabel() const { return m_titleLabel; }
  SpriteButton* getCloseButton() const { return m_closeButton; }
  KeyTargetsPackage* getKeyTargetsPackage() { return &m_keyTargetsPackage; }
  WindowState getWindowState() const { return m_windowState; }
  float getShowUpDuration() const { return m_showUpDuration; }
  float getHideDownDuration() const { return m_hideDownDuration; }
  WindowSwitchMode getShowUpMode() const { return m_showUpMode; }
  WindowSwitchMode getHideDownMode() const { return m_hideDownMode; }

  // Windows initialised later switch with the fade-zoom modes at speedLevel (false at program start; the game's
  // start-up sets (true, 2)).
  static void setDefaultAutoSetWindowSwitchModeToFadeZoom(bool enabled, int speedLevel);

  static bool m_isDefaultAutoSetWindowToFadeZoom;
  static int m_defaultAutoSetWindowToFadeZoomSpeedLevel;

 protected:
  // The fields subclasses set up in their init and _addUIItems.
  ShieldLayer* m_shieldLayer = nullptr;   // child
  brio::Node* m_uiHolder = nullptr;       // child, above the shield
  brio::Node* m_panel = nullptr;          // under the holder
  VerinLabel* m_titleLabel = nullptr;     // under the panel, or null
  SpriteButton* m_closeButton = nullptr;  // under the panel, or null
  KeyTargetsPackage m_keyTargetsPackage;
  Callback m_onHideDownCallback;
  Callback m_onShowUpCallback;
  float m_showUpDuration = kDefaultShowUpDuration;
  float m_hideDownDuration = kDefaultHideDownDuration;
  WindowState m_windowState = WindowState::Hidden;
  WindowSwitchMode m_showUpMode = kZoomFromSmall;
  WindowSwitchMode m_hideDownMode = kZoomFromLarge;
  bool m_removeWhenHideDown = false;
  // Scale and move show effects are eased (back-out), the scale hide effect too (back-in), while this is set.
  bool m_easeEnabled = true;

 private:
  void _setDefaults();
  brio::Vec2 _centre() const;
  brio::Size _panelSize() const;
  // The start (show) or end (hide) point of a move mode.
  brio::Vec2 _moveShowStart(WindowSwitchMode mode) const;
  brio::Vec2 _moveHideEnd(WindowSwitchMode mode) const;
  // Runs action on the holder with the effect tag.
  void _runEffect(brio::Action* action);
  void _stopEffects();
  // The fade of the scale and move hides: wait 0.8 d, fade out over 0.2 d.
  void _runHideFade();
  void _scheduleRemoval();
};
