// Key-focus packages over real buttons: arrows move the focus, enter and back activate buttons as a shown press, the
// stack gives the keys to the top package, windows switch whole trees of buttons, and destroyed buttons leave every
// package.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ButtonFixture.h"
#include "framework/ui/KeyTargetsPackage.h"
#include "framework/ui/SpriteButton.h"

namespace {

using brio::KeyCode;
using Status = SpriteButton::SpriteButtonStatus;

// Drives key-focus packages over real buttons in the fixture's scene and reads back the focus, the
// buttons' status and the order of clicks. addTarget places a button, gives it a logic position
// for the arrow keys and hands it to a package; key() then sends a press and a release straight to
// that package, without a dispatcher. The scene owns the buttons and the packages merely refer to
// them, so the tests also destroy either side first.
class KeyTargetsPackageTest : public ui_test::ButtonTest {
 protected:
  // A button at logic position (x, y) in package, counting its clicks in m_clicks[name].
  SpriteButton* addTarget(KeyTargetsPackage& package, int x, int y, const std::string& name) {
    // One logic step is 50 points on both axes, so the places on screen agree with the logic
    // positions.
    SpriteButton* button = addButton(brio::Vec2(float(50 * x), float(50 * y)));
    button->setName(name);
    button->setLogicPosition(x, y);
    // The name is captured by value because the click comes long after this call has returned.
    button->setCallback([this, name] { m_clicks.push_back(name); });
    package.pushBackButton(button, button);
    return button;
  }
  // Looks at the focus among the merged buttons, so a child package's button is named too; an
  // empty string means no focus.
  static std::string focusName(const KeyTargetsPackage& package) {
    const KeyTargetsPackageDelegate* focus = package.getSelectedButtonDelegate();
    return focus != nullptr ? focus->getKeyTargetNode()->getName() : "";
  }
  // Presses and releases a key through the package.
  static void key(KeyTargetsPackage& package, KeyCode code) {
    package.sendKeyForButtons(code, true);
    package.sendKeyForButtons(code, false);
  }

  std::vector<std::string> m_clicks;
};

TEST_F(KeyTargetsPackageTest, ArrowsMoveTheFocusAndEnterAndBackActivateWithAShownPress) {
  KeyTargetsPackage package;
  package.showUp();
  SpriteButton* left = addTarget(package, 0, 0, "left");
  SpriteButton* middle = addTarget(package, 1, 0, "middle");
  SpriteButton* right = addTarget(package, 2, 0, "right");
  SpriteButton* back = addButton(brio::Vec2(400.f, 400.f));
  back->setCallback([this] { m_clicks.emplace_back("back"); });
  package.setBackButtonCallbackButton(back);

  key(package, KeyCode::KEY_RIGHT_ARROW);
  // Which button begins the map is not assumed; the test asks the map and expects the focus there.
  const KeyTargetsPackageDelegate* first = package.getMergedTargetsMap().begin()->first;
  EXPECT_EQ(package.getSelectedButtonDelegate(), first) << "without a focus the first button takes it";
  EXPECT_TRUE(first->isSelected());

  package.setSelectedButton(left);
  // The first button may be left itself, which is then rightly selected; any other button must
  // have lost its selection.
  EXPECT_FALSE(first != left && first->isSelected());
  key(package, KeyCode::KEY_RIGHT_ARROW);
  EXPECT_EQ(focusName(package), "middle");
  EXPECT_FALSE(left->isSelected());
  EXPECT_TRUE(middle->isSelected());
  // From middle the first key goes to right and the second wraps round to left; the left key below
  // wraps back to right.
  key(package, KeyCode::KEY_DPAD_RIGHT);
  key(package, KeyCode::KEY_RIGHT_ARROW);
  EXPECT_EQ(focusName(package), "left") << "looped";
  key(package, KeyCode::KEY_DPAD_LEFT);
  EXPECT_EQ(package.getSelectedButton(), right);

  package.sendKeyForButtons(KeyCode::KEY_ENTER, true);
  EXPECT_EQ(right->getStatus(), Status::Pressed) << "the activated button shows its press";
  // The shown press lasts a while, so frames have to run before the button is back to normal.
  pumpSeconds(0.2f);
  EXPECT_EQ(right->getStatus(), Status::Normal);
  // The back button was never pushed into the package as a target; it is reached through its role
  // as back button alone.
  key(package, KeyCode::KEY_ESCAPE);
  pumpSeconds(0.2f);
  EXPECT_EQ(m_clicks, (std::vector<std::string>{"right", "back"}));

  package.sendKeyForButtons(KeyCode::KEY_LEFT_ARROW, false);
  EXPECT_EQ(focusName(package), "right") << "releases do nothing";
}

TEST_F(KeyTargetsPackageTest, SelectionsReachTheClassWideCallbackAndRefreshFromSettingOrStatus) {
  std::vector<std::string> selected;
  SpriteButton::setSelectedDefaultCallback(
      [&selected](SpriteButton* button, KeyTargetsPackage*) { selected.push_back(button->getName()); });
  KeyTargetsPackage package;
  SpriteButton* a = addTarget(package, 0, 0, "a");
  SpriteButton* b = addTarget(package, 1, 0, "b");
  package.setSelectedButton(a);
  // The focus is remembered while the package is not shown, but no selection is reported; showUp
  // then reports it once.
  EXPECT_TRUE(selected.empty()) << "a package paused by the stack";
  package.showUp();
  EXPECT_EQ(selected, std::vector<std::string>{"a"}) << "showing it selects the remembered focus again";

  // These calls change the buttons themselves, not the package's focus. The first refresh takes
  // the focus from the buttons' status, which gives b; the second goes the other way and applies
  // the remembered focus to the buttons.
  b->setSelectedStatus(true, &package);
  a->setSelectedStatus(false, &package);
  package.refreshSelectedButtonByCurrentStatus();
  EXPECT_EQ(focusName(package), "b");
  package.refreshSelectedButtonBySetting();
  EXPECT_TRUE(b->isSelected());
  EXPECT_FALSE(a->isSelected());
  // With two buttons a is the sole neighbour of b, so the random direction cannot change the
  // answer.
  EXPECT_EQ(package.getNearestButtonWithRandomDirection(b), a);
  package.clearAllButtonsSelectedStatus();
  EXPECT_EQ(package.getSelectedButtonDelegate(), nullptr);
  EXPECT_FALSE(b->isSelected());
  // Clearing the selection does not empty the package: both buttons can still be found by position
  // and by name.
  EXPECT_EQ(package.getButtonByLogicPos(1, 0), b);
  EXPECT_EQ(package.getButtonByName("a"), a);
  EXPECT_EQ(package.getButtons().size(), 2u);
}

TEST_F(KeyTargetsPackageTest, ThePreCallbackCanSwallowAKeyAndTheExtraCallbackSeesTheRest) {
  KeyTargetsPackage package;
  package.showUp();
  SpriteButton* only = addTarget(package, 0, 0, "only");
  package.setSelectedButton(only);
  std::vector<KeyCode> extra;
  package.setButtonExtraCallback([&extra](KeyTargetsPackage*, CustomKeyEvent* e) { extra.push_back(e->getKeyCode()); });
  package.setButtonPreCallback(
      [](KeyTargetsPackage*, CustomKeyEvent* e) { return e->getKeyCode() != KeyCode::KEY_KP_ENTER; });
  package.sendKeyForButtons(KeyCode::KEY_KP_ENTER, true);
  // A pre-callback that returns false ends the handling there: the focused button is not pressed
  // and the extra callback hears nothing.
  EXPECT_EQ(only->getStatus(), Status::Normal);
  EXPECT_TRUE(extra.empty()) << "swallowed entirely";

  package.pauseKeyListener();
  package.sendKeyForButtons(KeyCode::KEY_DPAD_CENTER, true);
  // Pausing stops the buttons but not the callbacks. The same key sent after resuming does press
  // the button.
  EXPECT_EQ(only->getStatus(), Status::Normal) << "paused";
  EXPECT_EQ(extra, std::vector<KeyCode>{KeyCode::KEY_DPAD_CENTER}) << "the extra callback runs all the same";
  package.resumeKeyListener();
  package.sendKeyForButtons(KeyCode::KEY_DPAD_CENTER, true);
  EXPECT_EQ(only->getStatus(), Status::Pressed);
}

TEST_F(KeyTargetsPackageTest, TheLastShownOfEqualPackagesTakesTheKeysAndHandsThemBackWhenItHides) {
  std::vector<KeyTargetsPackage*> resumed;
  KeyTargetsPackage::setOnPackageResumeCallback([&resumed](KeyTargetsPackage* p) { resumed.push_back(p); });
  KeyTargetsPackage first;
  SpriteButton* remembered = addTarget(first, 0, 0, "remembered");
  addTarget(first, 1, 0, "other");
  first.showUp();
  first.setSelectedButton(remembered);
  EXPECT_EQ(KeyTargetsPackage::getCurrentTopPackage(), &first);

  {
    KeyTargetsPackage second;
    addTarget(second, 0, 0, "second");
    second.showUp();
    EXPECT_EQ(KeyTargetsPackage::getCurrentTopPackage(), &second);
    EXPECT_TRUE(first.isPausedKeyListener());
    // Right would move the focus to "other" if the paused package obeyed.
    first.sendKeyForButtons(KeyCode::KEY_RIGHT_ARROW, true);
    EXPECT_EQ(focusName(first), "remembered") << "a paused package ignores keys";

    // Takes the selection off the button behind the package's back, so that finding it selected
    // after the hide proves that the package selected it again. Clearing the resumed list drops
    // earlier entries, leaving just the resume caused by hiding second.
    remembered->setSelectedStatus(false, &first);
    resumed.clear();
    second.hideDown();
    EXPECT_EQ(KeyTargetsPackage::getCurrentTopPackage(), &first);
    EXPECT_EQ(resumed, std::vector<KeyTargetsPackage*>{&first});
    EXPECT_TRUE(remembered->isSelected()) << "the remembered focus is selected again";

    second.showUp();
    // At -1 second falls below first, which takes the keys. Raising it to 1 while it is paused
    // changes nothing until refreshPackagesZOrder compares the packages again.
    second.setZOrder(-1);
    EXPECT_EQ(KeyTargetsPackage::getCurrentTopPackage(), &first) << "a lower z-order gives the keys back";
    second.setZOrder(1);
    EXPECT_EQ(KeyTargetsPackage::getCurrentTopPackage(), &first) << "a paused package's z-order waits for a refresh";
    KeyTargetsPackage::refreshPackagesZOrder();
    EXPECT_EQ(KeyTargetsPackage::getCurrentTopPackage(), &second);
  }
  // The inner scope has ended, so second was destroyed while on top, without a hideDown.
  EXPECT_EQ(KeyTargetsPackage::getCurrentTopPackage(), &first) << "a destroyed top hands the keys on";
}

TEST_F(KeyTargetsPackageTest, AWindowSwitchesTheButtonsOfItsChildPackagesAndChildFocusesLeaveWithThem) {
  KeyTargetsPackage window;
  KeyTargetsPackage panel;
  panel.setName("panel");
  window.addChildPackage(&panel);
  SpriteButton* own = addTarget(window, 0, 0, "own");
  SpriteButton* inPanel = addTarget(panel, 1, 0, "inPanel");
  // The merged call reaches the buttons of child packages as well, while setButtonsEnabled below
  // stops at the window's own.
  window.setButtonsEnabledMerged(false);
  EXPECT_FALSE(own->isTouchEnabled());
  EXPECT_FALSE(inPanel->isTouchEnabled());
  window.setButtonsEnabled(true);
  EXPECT_TRUE(own->isTouchEnabled());
  EXPECT_FALSE(inPanel->isTouchEnabled()) << "own buttons only";

  window.showUp();
  window.setSelectedButton(own);
  // The move from (0, 0) to (1, 0) crosses from the window's own button into the panel's.
  // getSelectedButton answers for own buttons alone and so gives null, while the delegate getter
  // knows the merged ones.
  window.sendKeyForButtons(KeyCode::KEY_RIGHT_ARROW, true);
  EXPECT_EQ(focusName(window), "inPanel") << "the merged buttons take part in moves";
  EXPECT_EQ(window.getSelectedButton(), nullptr) << "not an own button";
  EXPECT_EQ(window.getChildPackageByName("panel"), &panel);
  // The focus sat on a button of the panel, so removing the panel must also clear the window's
  // focus and deselect that button.
  window.removeChildPackageByName("panel");
  EXPECT_EQ(window.getSelectedButtonDelegate(), nullptr);
  EXPECT_FALSE(inPanel->isSelected());
  EXPECT_EQ(panel.getParentPackage(), nullptr);

  // The panel is now the window's parent. Adding it below the window would close a ring, and a
  // walk up to the root would never end, so the second call is refused.
  panel.addChildPackage(&window);
  window.addChildPackage(&panel);
  EXPECT_EQ(panel.getParentPackage(), nullptr) << "an ancestor cannot become a child";
  EXPECT_EQ(window.getRootPackage(), &panel);
}

TEST_F(KeyTargetsPackageTest, ADestroyedButtonLeavesEveryPackageThatNamedIt) {
  KeyTargetsPackage window;
  KeyTargetsPackage panel;
  window.addChildPackage(&panel);
  window.showUp();
  SpriteButton* doomed = addTarget(panel, 0, 0, "doomed");
  addTarget(window, 1, 0, "stays");
  // The doomed button is now the focus of both packages, the window's back button and an entry in
  // the target maps; each of these has to be cleared when it dies.
  window.setSelectedButtonMerge(doomed);
  window.setBackButtonCallbackButton(doomed);
  panel.setSelectedButton(doomed);
  // Without this frame the pool would still hold a reference, and removing the button from the
  // scene would not destroy it.
  step();                      // the autorelease pool lets go
  doomed->removeFromParent();  // the scene held the only reference

  EXPECT_EQ(window.getSelectedButtonDelegate(), nullptr);
  EXPECT_EQ(panel.getSelectedButtonDelegate(), nullptr);
  EXPECT_EQ(panel.getTargetsMap().size(), 0u);
  EXPECT_EQ(window.getMergedTargetsMap().size(), 1u);
  // These calls go through the maps, the back button and the focus, where a pointer left behind
  // would be used after the button's end. Back finds nothing to activate, and the arrow gives the
  // focus to the one button left.
  window.setButtonsEnabledMerged(true);
  key(window, KeyCode::KEY_BACK);
  key(window, KeyCode::KEY_RIGHT_ARROW);
  EXPECT_EQ(focusName(window), "stays");
}

TEST_F(KeyTargetsPackageTest, ADestroyedPackageLetsGoOfItsButtonsAndAButtonMovesBetweenPackages) {
  // Held by pointer so that reset() can destroy it in the middle of the test, while the button
  // lives on in the scene.
  auto first = std::make_unique<KeyTargetsPackage>();
  KeyTargetsPackage second;
  SpriteButton* button = addTarget(*first, 0, 0, "button");
  second.pushBackButton(button, button);
  // A button belongs to one package at a time: pushing it into second took it out of first.
  EXPECT_FALSE(first->checkIfExistButton(button));
  EXPECT_EQ(button->getKeyTargetsPackage(), &second);
  first->pushBackButton(button, button);
  first->setSelectedButton(button);
  first.reset();
  // The package clears the button's pointer back to it and the selection as it dies, so the
  // surviving button does not refer to a destroyed package.
  EXPECT_EQ(button->getKeyTargetsPackage(), nullptr);
  EXPECT_FALSE(button->isSelected());

  const KeyTargetsPackage copy(second);
  EXPECT_TRUE(copy.getTargetsMap().empty()) << "a copy is a fresh package";
}

}  // namespace
