/*
 * Routes key presses to the buttons of one package at a time. A key event reaches each registered
 * listener, passes the pre-callback, and moves the focus or activates a button only if that
 * package is not paused; the extra callback follows. Focus may lie on a descendant's button, so
 * removing buttons or children also has to clear focus held further up. Two flags decide the
 * pause: one set by hand, one set by the static stack, which showUp(), hideDown() and setZOrder()
 * update through refreshPackagesZOrder(). Packages, delegates and nodes are plain pointers, so
 * destructors must take them out of every list.
 */
#include "framework/ui/KeyTargetsPackage.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_custom.h"
#include "engine/core/node.h"
#include "framework/ui/CustomKeyEvent.h"

using brio::KeyCode;

bool KeyTargetsPackage::m_isAutoManaged = true;
// Live packages: init() enters them and the destructor erases them. The stack and
// _forgetDelegate() walk this set, so it must hold no destroyed package.
std::set<KeyTargetsPackage*> KeyTargetsPackage::m_keyPackages;
KeyTargetsPackage* KeyTargetsPackage::m_currentTopPackage = nullptr;
// Grows by one with each showUp(), which makes the latest package shown win among equal z-orders.
int KeyTargetsPackage::m_zOrderIDForGlobal = 0;
KeyTargetsPackage::PackageCallback KeyTargetsPackage::m_onPackagePauseCallback;
KeyTargetsPackage::PackageCallback KeyTargetsPackage::m_onPackageResumeCallback;

namespace {

brio::EventDispatcher* dispatcher() { return brio::Director::getInstance().getEventDispatcher(); }

}  // namespace

KeyTargetsPackage::KeyTargetsPackage() { init(); }

// Nothing is taken from the source: its listener calls back into the source object, and a delegate
// or child package records just one owner.
KeyTargetsPackage::KeyTargetsPackage(const KeyTargetsPackage& /*other*/) : KeyTargetsPackage() {}

void KeyTargetsPackage::init() {
  m_keyListener = brio::EventListenerCustom::create(CustomKeyEvent::kEventName,
                                                    [this](brio::EventCustom* e) { _onCustomKeyPress(e); });
  // The callback captures this, so the listener must not outlive the package; the destructor
  // removes it.
  dispatcher()->addEventListenerWithFixedPriority(m_keyListener.get(), 1);
  m_manualPaused = !m_isAutoManaged;
  m_keyPackages.insert(this);
}

KeyTargetsPackage::~KeyTargetsPackage() {
  if (m_keyListener->isRegistered()) dispatcher()->removeEventListener(m_keyListener.get());
  // Leaves the parent while buttons and children are still in place, because the parent searches
  // this package's merged map to see whether its focus is going away.
  removeFromParentPackage();
  removeAllChildrenPackages();
  removeAllButtons();
  // Erased before the refresh below, which could otherwise choose this package as top again.
  m_keyPackages.erase(this);
  if (m_currentTopPackage == this) {
    m_currentTopPackage = nullptr;
    refreshPackagesZOrder();
  }
}

// --- Buttons ---------------------------------------------------------------------------------------------------

void KeyTargetsPackage::pushBackButton(KeyTargetsPackageDelegate* delegate, brio::Node* node) {
  if (delegate == nullptr) return;
  KeyTargetsPackage* old = delegate->getKeyTargetsPackage();
  // Must come before the new owner is set, since removeButton() resets the delegate's package to
  // null.
  if (old != nullptr && old != this) old->removeButton(delegate);
  m_targetsMap.emplace(delegate, node);
  delegate->setKeyTargetsPackage(this);
  delegate->_setKeyTargetNode(node);
}

void KeyTargetsPackage::removeButton(KeyTargetsPackageDelegate* delegate) {
  if (!checkIfExistButton(delegate)) return;
  // A package further up can focus this button through its merged map, so the whole parent chain
  // is checked.
  for (KeyTargetsPackage* p = this; p != nullptr; p = p->m_parentPackage) {
    if (p->m_selectedButton == delegate) p->m_selectedButton = nullptr;
  }
  delegate->setKeyTargetsPackage(nullptr);
  m_targetsMap.erase(delegate);
}

void KeyTargetsPackage::removeAllButtons() {
  // Unlike removeButton(), this deselects the focused button. It must run before the map is
  // cleared, as the ownership test reads it. A null focus fails the test because null is never
  // stored as a key.
  if (checkIfExistButton(m_selectedButton)) setSelectedButton(nullptr);
  for (KeyTargetsPackage* p = m_parentPackage; p != nullptr; p = p->m_parentPackage) {
    if (checkIfExistButton(p->m_selectedButton)) p->setSelectedButton(nullptr);
  }
  for (const auto& entry : m_targetsMap) entry.first->setKeyTargetsPackage(nullptr);
  m_targetsMap.clear();
}

std::vector<brio::RefPtr<brio::Node>> KeyTargetsPackage::getButtons() const {
  std::vector<brio::RefPtr<brio::Node>> nodes;
  nodes.reserve(m_targetsMap.size());
  for (const auto& entry : m_targetsMap) nodes.emplace_back(entry.second);
  return nodes;
}

brio::Node* KeyTargetsPackage::getButtonByName(const std::string& name) const {
  for (const auto& entry : m_targetsMap) {
    // A button may be registered without a node; such entries cannot match by name or tag.
    if (entry.second != nullptr && entry.second->getName() == name) return entry.second;
  }
  return nullptr;
}

brio::Node* KeyTargetsPackage::getButtonByTag(int tag) const {
  for (const auto& entry : m_targetsMap) {
    if (entry.second != nullptr && entry.second->getTag() == tag) return entry.second;
  }
  return nullptr;
}

brio::Node* KeyTargetsPackage::getButtonByLogicPos(int x, int y) const {
  const KeyTargetsPackageDelegate::LogicPosition wanted{x, y};
  for (const auto& entry : m_targetsMap) {
    // The position belongs to the delegate, not the node, so a match can still return null when
    // its node is null.
    if (entry.first->getLogicPosition() == wanted) return entry.second;
  }
  return nullptr;
}

// The reference points to a member that the next call rebuilds. Callers that run delegate code
// while looping take a copy first.
const KeyTargetsPackage::TargetsMap& KeyTargetsPackage::getMergedTargetsMap() {
  m_mergedTargetsMap = m_targetsMap;
  collectDescendants(m_mergedTargetsMap);
  return m_mergedTargetsMap;
}

void KeyTargetsPackage::collectDescendants(TargetsMap& into) const {
  for (const KeyTargetsPackage* child : m_childrenPackages) {
    // insert() leaves existing keys alone, which is why an entry from nearer the starting package
    // wins.
    into.insert(child->m_targetsMap.begin(), child->m_targetsMap.end());
    child->collectDescendants(into);
  }
}

void KeyTargetsPackage::setButtonsEnabled(bool enabled) {
  // Looping over a copy keeps the iteration valid if setActiveEnabled() leads to buttons being
  // added or removed.
  const TargetsMap own = m_targetsMap;
  for (const auto& entry : own) entry.first->setActiveEnabled(enabled);
}

void KeyTargetsPackage::setButtonsEnabledMerged(bool enabled) {
  const TargetsMap merged = getMergedTargetsMap();
  for (const auto& entry : merged) entry.first->setActiveEnabled(enabled);
}

// --- Focus -----------------------------------------------------------------------------------------------------

void KeyTargetsPackage::setSelectedButton(KeyTargetsPackageDelegate* delegate) {
  if (delegate != nullptr && !checkIfExistButton(delegate)) return;
  // Choosing the focused button again does nothing, which spares it a deselect and select.
  if (delegate != m_selectedButton) moveFocusTo(delegate);
}

void KeyTargetsPackage::setSelectedButtonMerge(KeyTargetsPackageDelegate* delegate) {
  if (delegate != nullptr && getMergedTargetsMap().count(delegate) == 0) return;
  if (delegate != m_selectedButton) moveFocusTo(delegate);
}

void KeyTargetsPackage::moveFocusTo(KeyTargetsPackageDelegate* delegate) {
  // The old button is told while it is still the focus, and the new one after it has become the
  // focus, so code run by either call sees a matching getSelectedButtonDelegate().
  if (m_selectedButton != nullptr) m_selectedButton->setSelectedStatus(false, this);
  m_selectedButton = delegate;
  if (delegate != nullptr) delegate->setSelectedStatus(true, this);
}

brio::Node* KeyTargetsPackage::getSelectedButton() const {
  // A focus on a descendant's button is not in the own map and gives null here, as does no focus.
  const auto found = m_targetsMap.find(m_selectedButton);
  return found != m_targetsMap.end() ? found->second : nullptr;
}

void KeyTargetsPackage::clearAllButtonsSelectedStatus() {
  const TargetsMap own = m_targetsMap;
  for (const auto& entry : own) {
    if (entry.first->isSelected()) entry.first->setSelectedStatus(false, this);
  }
  // Focus on a descendant's button survives, because only the own buttons were deselected.
  if (checkIfExistButton(m_selectedButton)) m_selectedButton = nullptr;
}

void KeyTargetsPackage::clearAllButtonsSelectedStatusMerge() {
  const TargetsMap merged = getMergedTargetsMap();
  for (const auto& entry : merged) {
    if (entry.first->isSelected()) entry.first->setSelectedStatus(false, this);
  }
  m_selectedButton = nullptr;
}

void KeyTargetsPackage::refreshSelectedButtonBySetting() {
  // Saved first because the clearing call sets the focus to null. If the button has left the tree,
  // the package ends up without focus.
  KeyTargetsPackageDelegate* remembered = m_selectedButton;
  clearAllButtonsSelectedStatusMerge();
  if (remembered == nullptr || getMergedTargetsMap().count(remembered) == 0) return;
  m_selectedButton = remembered;
  remembered->setSelectedStatus(true, this);
}

void KeyTargetsPackage::refreshSelectedButtonByCurrentStatus() {
  KeyTargetsPackageDelegate* first = nullptr;
  const TargetsMap merged = getMergedTargetsMap();
  for (const auto& entry : merged) {
    if (!entry.first->isSelected()) continue;
    // With A unselected and B and C selected, in map order, B is kept; all are deselected, then B
    // alone is selected again.
    if (first == nullptr) first = entry.first;
    entry.first->setSelectedStatus(false, this);
  }
  m_selectedButton = first;
  if (first != nullptr) first->setSelectedStatus(true, this);
}

KeyTargetsPackageDelegate* KeyTargetsPackage::getNearestButtonWithDirection(KeyTargetsPackageDelegate* from,
                                                                            Direction direction) {
  if (from == nullptr) return nullptr;
  // A package without children searches its own map directly and skips rebuilding the merged one.
  const TargetsMap& candidates = m_childrenPackages.empty() ? m_targetsMap : getMergedTargetsMap();
  KeyTargetsSearch search(from, direction, m_buttonSearchMethod, m_buttonsDirectionLooped);
  for (const auto& entry : candidates) search.offer(entry.first);
  return search.result();
}

KeyTargetsPackageDelegate* KeyTargetsPackage::getNearestButtonWithRandomDirection(KeyTargetsPackageDelegate* from) {
  // The order is fixed. A null start gives null, since each search then returns null, which equals
  // from.
  for (const Direction d :
       {KeyTargetsSearch::kLeft, KeyTargetsSearch::kRight, KeyTargetsSearch::kUp, KeyTargetsSearch::kDown}) {
    KeyTargetsPackageDelegate* found = getNearestButtonWithDirection(from, d);
    if (found != from) return found;
  }
  return from;
}

// --- Tree ------------------------------------------------------------------------------------------------------

void KeyTargetsPackage::addChildPackage(KeyTargetsPackage* package) {
  if (package == nullptr || package == this) return;
  for (const KeyTargetsPackage* p = m_parentPackage; p != nullptr; p = p->m_parentPackage) {
    if (p == package) return;  // an ancestor as a child would make the tree a loop
  }
  package->removeFromParentPackage();
  package->m_parentPackage = this;
  // Adding a child that is already here detaches it first, so a focus inside that child is
  // dropped.
  m_childrenPackages.insert(package);
}

void KeyTargetsPackage::removeChildPackage(KeyTargetsPackage* package) {
  if (package == nullptr || m_childrenPackages.erase(package) == 0) return;
  package->m_parentPackage = nullptr;
  // The detached package still has its own subtree, so its merged map tells whether the focus went
  // with it.
  if (m_selectedButton != nullptr && package->getMergedTargetsMap().count(m_selectedButton) != 0) dropFocus();
}

void KeyTargetsPackage::removeChildPackageByName(const std::string& name) {
  // Collected first because removeChildPackage() erases from the set being walked. All children of
  // that name go.
  std::vector<KeyTargetsPackage*> named;
  for (KeyTargetsPackage* child : m_childrenPackages) {
    if (child->m_name == name) named.push_back(child);
  }
  for (KeyTargetsPackage* child : named) removeChildPackage(child);
}

void KeyTargetsPackage::removeAllChildrenPackages() {
  // A focus that is not an own button lies in some descendant and is lost with the children. The
  // children themselves are unlinked, not deleted.
  if (m_selectedButton != nullptr && !checkIfExistButton(m_selectedButton)) dropFocus();
  for (KeyTargetsPackage* child : m_childrenPackages) child->m_parentPackage = nullptr;
  m_childrenPackages.clear();
}

void KeyTargetsPackage::removeFromParentPackage() {
  if (m_parentPackage != nullptr) m_parentPackage->removeChildPackage(this);
}

void KeyTargetsPackage::dropFocus() {
  // Callers make sure there is a focus. It is cleared before the button is told, so code run by
  // that call already sees none.
  KeyTargetsPackageDelegate* focus = m_selectedButton;
  m_selectedButton = nullptr;
  focus->setSelectedStatus(false, this);
}

KeyTargetsPackage* KeyTargetsPackage::getChildPackageByName(const std::string& name) const {
  for (KeyTargetsPackage* child : m_childrenPackages) {
    if (child->m_name == name) return child;
  }
  return nullptr;
}

KeyTargetsPackage* KeyTargetsPackage::getRootPackage() {
  KeyTargetsPackage* root = this;
  while (root->m_parentPackage != nullptr) root = root->m_parentPackage;
  return root;
}

// --- Stack and pause -------------------------------------------------------------------------------------------

void KeyTargetsPackage::showUp() {
  m_shown = true;
  // Showing a package again raises it: A gets 0, B gets 1, and a second showUp() of A gives 2,
  // putting A above B at equal z-order.
  m_zOrderID = m_zOrderIDForGlobal++;
  refreshPackagesZOrder();
}

void KeyTargetsPackage::hideDown() {
  if (!m_shown) return;
  m_shown = false;
  // A package already paused by the stack was not on top, so hiding it changes nothing for the
  // others.
  if (m_autoPaused) return;
  // Paused here because the refresh pauses nobody when no shown package is left.
  _autoPauseKeyListener();
  refreshPackagesZOrder();
}

void KeyTargetsPackage::setZOrder(int zOrder) {
  m_zOrder = zOrder;
  // A package paused by the stack just stores the value, which counts at the next refresh.
  if (!m_autoPaused) refreshPackagesZOrder();
}

void KeyTargetsPackage::refreshPackagesZOrder() {
  if (!m_isAutoManaged) return;
  KeyTargetsPackage* top = nullptr;
  for (KeyTargetsPackage* p : m_keyPackages) {
    if (!p->m_shown) continue;
    // Z-order decides first: z-order 1 with number 3 beats z-order 0 with number 7. The number
    // only settles ties.
    const bool above = top == nullptr || p->m_zOrder > top->m_zOrder ||
                       (p->m_zOrder == top->m_zOrder && p->m_zOrderID > top->m_zOrderID);
    if (above) top = p;
  }
  if (top == nullptr) return;
  // The pause callbacks may destroy packages: each one is looked up again before it is paused.
  const std::set<KeyTargetsPackage*> packages = m_keyPackages;
  for (KeyTargetsPackage* p : packages) {
    if (p != top && m_keyPackages.count(p) != 0) p->_autoPauseKeyListener();
  }
  // Resumed last, so the pause callback of the former top runs before the resume callback of the
  // new one. If it was already on top, nothing happens.
  if (m_keyPackages.count(top) != 0) top->_autoResumeKeyListener();
}

void KeyTargetsPackage::_autoPauseKeyListener() {
  if (m_autoPaused) return;
  m_autoPaused = true;
  if (m_currentTopPackage == this) m_currentTopPackage = nullptr;
  // A package paused by hand was already silent, so the stack's pause is no change to report.
  if (!m_manualPaused && m_onPackagePauseCallback) m_onPackagePauseCallback(this);
}

void KeyTargetsPackage::_autoResumeKeyListener() {
  if (!m_autoPaused) return;
  m_autoPaused = false;
  // It becomes the top even while paused by hand; restoring the focus and the callback then wait
  // for resumeKeyListener().
  m_currentTopPackage = this;
  if (m_manualPaused) return;
  refreshSelectedButtonBySetting();
  if (m_onPackageResumeCallback) m_onPackageResumeCallback(this);
}

void KeyTargetsPackage::pauseKeyListener() {
  m_manualPaused = true;
  if (!m_autoPaused && m_onPackagePauseCallback) m_onPackagePauseCallback(this);
}

void KeyTargetsPackage::resumeKeyListener() {
  m_manualPaused = false;
  // Still paused by the stack: focus and callback are left to _autoResumeKeyListener().
  if (m_autoPaused) return;
  refreshSelectedButtonBySetting();
  if (m_onPackageResumeCallback) m_onPackageResumeCallback(this);
}

// --- Keys ------------------------------------------------------------------------------------------------------

void KeyTargetsPackage::sendKeyForButtons(KeyCode keyCode, bool pressed) {
  const brio::RefPtr<CustomKeyEvent> event(CustomKeyEvent::create(keyCode, pressed, nullptr));
  _sendKeyForButtons(event.get());
}

void KeyTargetsPackage::_onCustomKeyPress(brio::EventCustom* event) {
  // Events sent under this name must carry a CustomKeyEvent as user data, as the cast is
  // unchecked; null is dropped by the next method.
  _sendKeyForButtons(static_cast<CustomKeyEvent*>(event->getUserData()));
}

void KeyTargetsPackage::_sendKeyForButtons(CustomKeyEvent* event) {
  if (event == nullptr) return;
  // Both callbacks also run for key releases and while the package is paused; only the built-in
  // handling below is held back.
  if (m_buttonPreCallback && !m_buttonPreCallback(this, event)) return;
  if (!isPausedKeyListener() && event->isPressed()) handlePress(event->getKeyCode());
  if (m_buttonExtraCallback) m_buttonExtraCallback(this, event);
}

void KeyTargetsPackage::handlePress(KeyCode keyCode) {
  switch (keyCode) {
    case KeyCode::KEY_ESCAPE:
      // The back button is separate from the focus and need not be one of the package's buttons.
      if (m_backButtonCallbackButton != nullptr) m_backButtonCallbackButton->activeButton(m_buttonCallbackDelayTime);
      break;
    case KeyCode::KEY_LEFT_ARROW:
    case KeyCode::KEY_DPAD_LEFT: moveFocus(KeyTargetsSearch::kLeft); break;
    case KeyCode::KEY_RIGHT_ARROW:
    case KeyCode::KEY_DPAD_RIGHT: moveFocus(KeyTargetsSearch::kRight); break;
    case KeyCode::KEY_UP_ARROW:
    case KeyCode::KEY_DPAD_UP: moveFocus(KeyTargetsSearch::kUp); break;
    case KeyCode::KEY_DOWN_ARROW:
    case KeyCode::KEY_DPAD_DOWN: moveFocus(KeyTargetsSearch::kDown); break;
    case KeyCode::KEY_KP_ENTER:
    case KeyCode::KEY_DPAD_CENTER:
    case KeyCode::KEY_ENTER:
      if (m_selectedButton != nullptr) m_selectedButton->activeButton(m_buttonCallbackDelayTime);
      break;
    default: break;
  }
}

void KeyTargetsPackage::moveFocus(Direction direction) {
  KeyTargetsPackageDelegate* focus = m_selectedButton;
  if (focus == nullptr) {
    const TargetsMap& merged = getMergedTargetsMap();
    // Without a focus, the first arrow press only picks the first button in map order, whatever
    // the direction.
    if (!merged.empty()) moveFocusTo(merged.begin()->first);
    return;
  }
  KeyTargetsPackageDelegate* next = getNearestButtonWithDirection(focus, direction);
  // Getting the same button back means there is nowhere to go; moving anyway would deselect and
  // reselect it.
  if (next != focus) moveFocusTo(next);
}

// --- Destroyed delegates ---------------------------------------------------------------------------------------

void KeyTargetsPackage::_forgetDelegate(KeyTargetsPackageDelegate* delegate) {
  for (KeyTargetsPackage* p : m_keyPackages) {
    // This still calls setKeyTargetsPackage() on the delegate, so it must run while that call is
    // possible. The lines below clear pointers that removeButton() leaves: a focus outside the
    // parent chain, the back button and the stored merged map.
    p->removeButton(delegate);
    if (p->m_selectedButton == delegate) p->m_selectedButton = nullptr;
    if (p->m_backButtonCallbackButton == delegate) p->m_backButtonCallbackButton = nullptr;
    p->m_mergedTargetsMap.erase(delegate);
  }
}
