// A focus package: the navigable buttons of one window, which the arrow, enter and back keys drive, nested in a
// tree (a window's package holds those of its panels). A global stack decides which package takes the keys: the
// shown package with the highest z-order, among equals the one shown last. Windows also switch all the buttons of
// their package and its descendants on and off at once (setButtonsEnabledMerged).
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/event_listener_custom.h"
#include "engine/core/key_code.h"
#include "engine/core/ref.h"
#include "framework/ui/CustomKeyEvent.h"
#include "framework/ui/KeyTargetsPackageDelegate.h"
#include "framework/ui/KeyTargetsSearch.h"

namespace brio {
class Node;
}  // namespace brio

// Engine thread only. A plain class (not a node), constructed in place by its window; it receives the keys as the
// custom event "CustomKeyboard" (sent by a CustomKeyEventDispatcher) and acts on presses only:
//   6 escape / back: activates the back button; 26, 159 / 27, 160 / 28, 161 / 29, 162: left / right / up / down
//   arrow or d-pad: moves the focus; 35, 163, 164 keypad enter, d-pad centre, enter: activates the focused button.
// Delegates and nodes are held by plain pointers (a destroyed delegate takes itself out, see
// KeyTargetsPackageDelegate); maps are ordered by delegate address, which is the "map order" of every rule below.
class KeyTargetsPackage {
 public:
  using Direction = KeyTargetsSearch::Direction;
  using SearchMethod = KeyTargetsSearch::SearchMethod;
  using TargetsMap = std::map<KeyTargetsPackageDelegate*, brio::Node*>;
  using PackageCallback = std::function<void(KeyTargetsPackage*)>;
  // False drops the key (the extra callback does not run either).
  using PreCallback = std::function<bool(KeyTargetsPackage*, CustomKeyEvent*)>;
  using ExtraCallback = std::function<void(KeyTargetsPackage*, CustomKeyEvent*)>;

  // An empty package with the defaults (0.15 s activation, looping on, method 1, hidden, auto-paused, z-order 0),
  // its key listener registered; paused by hand when the stack is not auto-managed. A copy is a fresh empty package.
  KeyTargetsPackage();
  KeyTargetsPackage(const KeyTargetsPackage& other);
  KeyTargetsPackage& operator=(const KeyTargetsPackage&) = delete;
  // Removes the listener, leaves its parent, lets go of its children and buttons and leaves the stack (a top
  // package gives the keys to the next one).
  ~KeyTargetsPackage();

  // --- Buttons ---------------------------------------------------------------------------------------------------
  // Adds delegate with its node (taken out of another package first; an own entry stays as it was). Null: nothing.
  void pushBackButton(KeyTargetsPackageDelegate* delegate, brio::Node* node);
  // Packages up the tree that focus it lose their focus without deselecting it.
  void removeButton(KeyTargetsPackageDelegate* delegate);
  void removeAllButtons();
  bool checkIfExistButton(KeyTargetsPackageDelegate* delegate) const { return m_targetsMap.count(delegate) != 0; }
  // The own buttons' nodes in map order, each held by the vector.
  std::vector<brio::RefPtr<brio::Node>> getButtons() const;
  // The node of the first own button matching, or null.
  brio::Node* getButtonByName(const std::string& name) const;
  brio::Node* getButtonByTag(int tag) const;
  brio::Node* getButtonByLogicPos(int x, int y) const;
  const TargetsMap& getTargetsMap() const { return m_targetsMap; }
  // Own buttons, then those of every descendant (the first entry of a delegate wins); rebuilt on each call.
  const TargetsMap& getMergedTargetsMap();
  // setActiveEnabled on the own buttons, or on the merged ones.
  void setButtonsEnabled(bool enabled);
  void setButtonsEnabledMerged(bool enabled);

  // --- Focus -----------------------------------------------------------------------------------------------------
  // Moves the focus to an own button (null: none), deselecting the old and selecting the new one.
  void setSelectedButton(KeyTargetsPackageDelegate* delegate);
  // The same for any button of the merged map.
  void setSelectedButtonMerge(KeyTargetsPackageDelegate* delegate);
  KeyTargetsPackageDelegate* getSelectedButtonDelegate() const { return m_selectedButton; }
  // The focused button's node when it is an own button, else null.
  brio::Node* getSelectedButton() const;
  void clearAllButtonsSelectedStatus();
  void clearAllButtonsSelectedStatusMerge();
  // Clears every selection and selects the remembered focus again while it is still in the merged map.
  void refreshSelectedButtonBySetting();
  // The first selected delegate of the merged map becomes the focus (every selected one is deselected first).
  void refreshSelectedButtonByCurrentStatus();
  KeyTargetsPackageDelegate* getNearestButtonWithDirection(KeyTargetsPackageDelegate* from, Direction direction);
  // Left, right, up, down in turn: the first answer other than from, else from.
  KeyTargetsPackageDelegate* getNearestButtonWithRandomDirection(KeyTargetsPackageDelegate* from);
  void setButtonSearchMethod(SearchMethod method) { m_buttonSearchMethod = method; }
  SearchMethod getButtonSearchMethod() const { return m_buttonSearchMethod; }
  void setButtonsDirectionLooped(bool looped) { m_buttonsDirectionLooped = looped; }
  void setBackButtonCallbackButton(KeyTargetsPackageDelegate* delegate) { m_backButtonCallbackButton = delegate; }
  // Seconds an activated button shows its pressed look.
  void setButtonCallbackDelayTime(float seconds) { m_buttonCallbackDelayTime = seconds; }

  // --- Tree ------------------------------------------------------------------------------------------------------
  // Adds a child (taken from its old parent); null or this package itself: nothing.
  void addChildPackage(KeyTargetsPackage* package);
  void removeChildPackage(KeyTargetsPackage* package);
  void removeChildPackageByName(const std::string& name);
  void removeAllChildrenPackages();
  void removeFromParentPackage();
  KeyTargetsPackage* getChildPackageByName(const std::string& name) const;
  const std::set<KeyTargetsPackage*>& getChildrenPackages() const { return m_childrenPackages; }
  KeyTargetsPackage* getParentPackage() const { return m_parentPackage; }
  KeyTargetsPackage* getRootPackage();
  void setName(const std::string& name) { m_name = name; }
  const std::string& getName() const { return m_name; }

  // --- Stack and pause -------------------------------------------------------------------------------------------
  void showUp();
  void hideDown();
  bool isShown() const { return m_shown; }
  void setZOrder(int zOrder);
  int getZOrder() const { return m_zOrder; }
  void pauseKeyListener();
  void resumeKeyListener();
  // Paused by hand, or (under auto management) by the stack.
  bool isPausedKeyListener() const { return m_manualPaused || (m_autoPaused && m_isAutoManaged); }
  bool isManualPausedKeyListener() const { return m_manualPaused; }
  static void setAutoManaged(bool managed) { m_isAutoManaged = managed; }
  static bool isAutoManaged() { return m_isAutoManaged; }
  static KeyTargetsPackage* getCurrentTopPackage() { return m_currentTopPackage; }
  // Under auto management, pauses every package but the top one and resumes the top one.
  static void refreshPackagesZOrder();
  static void setOnPackagePauseCallback(PackageCallback callback) { m_onPackagePauseCallback = std::move(callback); }
  static void setOnPackageResumeCallback(PackageCallback callback) { m_onPackageResumeCallback = std::move(callback); }

  // --- Keys ------------------------------------------------------------------------------------------------------
  void setButtonPreCallback(PreCallback callback) { m_buttonPreCallback = std::move(callback); }
  const PreCallback& getButtonPreCallback() const { return m_buttonPreCallback; }
  // Runs after every key that the pre-callback let through.
  void setButtonExtraCallback(ExtraCallback callback) { m_buttonExtraCallback = std::move(callback); }
  const ExtraCallback& getButtonExtraCallback() const { return m_buttonExtraCallback; }
  // Handles a key as if it had arrived as an event.
  void sendKeyForButtons(brio::KeyCode keyCode, bool pressed);
  void _sendKeyForButtons(CustomKeyEvent* event);
  void _onCustomKeyPress(brio::EventCustom* event);

  // Takes a delegate being destroyed out of every live package (own buttons, focus, back button).
  static void _forgetDelegate(KeyTargetsPackageDelegate* delegate);

 private:
  void init();
  // The focus becomes delegate (may be null): the old one deselected first, the new one selected.
  void moveFocusTo(KeyTargetsPackageDelegate* delegate);
  // Clears the focus, then deselects the button that had it.
  void dropFocus();
  void handlePress(brio::KeyCode keyCode);
  void moveFocus(Direction direction);
  void collectDescendants(TargetsMap& into) const;
  void _autoPauseKeyListener();
  void _autoResumeKeyListener();

  float m_buttonCallbackDelayTime = 0.15f;
  brio::RefPtr<brio::EventListenerCustom> m_keyListener;  // registered with the director's dispatcher
  KeyTargetsPackageDelegate* m_selectedButton = nullptr;
  KeyTargetsPackageDelegate* m_backButtonCallbackButton = nullptr;
  TargetsMap m_targetsMap;
  TargetsMap m_mergedTargetsMap;
  bool m_buttonsDirectionLooped = true;
  PreCallback m_buttonPreCallback;
  ExtraCallback m_buttonExtraCallback;
  bool m_manualPaused = false;
  SearchMethod m_buttonSearchMethod = KeyTargetsSearch::kSameLineFirst;
  std::set<KeyTargetsPackage*> m_childrenPackages;
  KeyTargetsPackage* m_parentPackage = nullptr;
  std::string m_name;
  bool m_shown = false;
  bool m_autoPaused = true;
  int m_zOrder = 0;
  int m_zOrderID = 0;

  static bool m_isAutoManaged;
  static std::set<KeyTargetsPackage*> m_keyPackages;
  static KeyTargetsPackage* m_currentTopPackage;
  static int m_zOrderIDForGlobal;
  static PackageCallback m_onPackagePauseCallback;
  static PackageCallback m_onPackageResumeCallback;
};
