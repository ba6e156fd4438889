// Badge buttons driven by name through "SPRP": show, hide and refresh reach the bound buttons in the running scene
// only, and the badge shows only on an enabled button.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ButtonFixture.h"
#include "framework/ui/SpriteButtonRedPoint.h"

namespace {

using ui_test::kNormalFrame;

// Registered in SetUp() under this name, so that create() can find it as a sprite frame.
constexpr const char* kBadgeFrame = "red_point.png";

class BadgeButtonTest : public ui_test::ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    // Runs after the base set-up and before a test creates its first button. The frame is drawn in
    // memory, 8 x 8 and plain red, so no image file is needed.
    ui_test::addFrame(kBadgeFrame, 8, 8, [](int, int) { return brio::test::RGBA{255, 0, 0, 255}; });
  }

  // A badge button bound to name, in the scene.
  SpriteButtonRedPoint* addBadgeButton(const char* name) {
    // Starts with the badge hidden and no refresh callback. A test that wants one binds the same
    // name again with it.
    SpriteButtonRedPoint* button = SpriteButtonRedPoint::create(kNormalFrame, kBadgeFrame);
    EXPECT_NE(button, nullptr);
    m_scene->addChild(button);
    button->bindTarget(name);
    return button;
  }
  // Reads the badge's own flag, which combines the request with the enabled state;
  // isShownRedPoint() gives the request alone.
  static bool badgeVisible(const SpriteButtonRedPoint* button) { return button->getRedPoint()->isVisible(); }
};

TEST_F(BadgeButtonTest, ShowAndHideByNameAndOnlyOnAnEnabledButton) {
  SpriteButtonRedPoint* shop = addBadgeButton("ShopReds");
  SpriteButtonRedPoint* menu = addBadgeButton("MainMenuRed");
  brio::Node* badge = shop->getRedPoint();
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->getLocalZOrder(), SpriteButtonRedPoint::kBadgeZOrder);
  EXPECT_EQ(badge->getPosition(), brio::Vec2(20.f, 10.f)) << "the centre of the 40 x 20 button";
  EXPECT_FALSE(badgeVisible(shop));

  SpriteButtonRedPoint::dispatchShowHideEvent("ShopReds", true);
  EXPECT_TRUE(shop->isShownRedPoint());
  EXPECT_TRUE(badgeVisible(shop));
  EXPECT_FALSE(badgeVisible(menu)) << "another name";

  // Disabling hides the badge but keeps the request, so enabling brings it back without a new
  // event.
  shop->setEnabled(false);
  EXPECT_FALSE(badgeVisible(shop)) << "shown but disabled";
  shop->setEnabled(true);
  EXPECT_TRUE(badgeVisible(shop));
  SpriteButtonRedPoint::dispatchShowHideEvent("ShopReds", false);
  EXPECT_FALSE(badgeVisible(shop));
  EXPECT_FALSE(shop->isShownRedPoint());
}

TEST_F(BadgeButtonTest, ARefreshCallsTheCallbackOfEveryBoundButtonOnStageWithItsData) {
  std::vector<std::pair<SpriteButtonRedPoint*, void*>> calls;
  const auto record = [&calls](SpriteButtonRedPoint* button, void* data) { calls.emplace_back(button, data); };
  SpriteButtonRedPoint* first = addBadgeButton("ShopReds");
  SpriteButtonRedPoint* second = addBadgeButton("ShopReds");
  SpriteButtonRedPoint* other = addBadgeButton("RoleLvRed");
  first->bindTarget("ShopReds", record);
  second->bindTarget("ShopReds", record);
  other->bindTarget("RoleLvRed", record);
  const brio::RefPtr<SpriteButtonRedPoint> offStage(SpriteButtonRedPoint::create(kNormalFrame, kBadgeFrame));
  // Bound like the others but without a parent. The refresh below must give two calls, not three.
  offStage->bindTarget("ShopReds", record);

  int data = 0;
  SpriteButtonRedPoint::dispatchRefreshEvent("ShopReds", &data);
  ASSERT_EQ(calls.size(), 2u);
  // The order in which the buttons are reached is left open, so this checks membership, and the
  // comparison after the loop makes sure that one button was not called twice.
  for (const auto& [button, received] : calls) {
    EXPECT_TRUE(button == first || button == second);
    EXPECT_EQ(received, &data);
  }
  EXPECT_NE(calls[0].first, calls[1].first);

  calls.clear();
  m_scene->addChild(offStage.get());
  SpriteButtonRedPoint::dispatchRefreshEvent("ShopReds", nullptr);
  EXPECT_EQ(calls.size(), 3u) << "the button bound off stage reacts once it is on stage";

  calls.clear();
  // The first button leaves the name, so the second and the formerly off-stage one remain: two
  // calls.
  first->bindTarget("RoleLvRed");
  SpriteButtonRedPoint::dispatchRefreshEvent("ShopReds", nullptr);
  EXPECT_EQ(calls.size(), 2u) << "binding again replaces the name, and the one-argument form keeps the callback";
  // Calls the kept callback directly, without an event, and passes a null data pointer.
  first->refreshByRefreshCallback();
  EXPECT_EQ(calls.back(), std::make_pair(first, static_cast<void*>(nullptr)));
}

TEST_F(BadgeButtonTest, SetRedPointMovesANodeUnderTheButtonAndShowsItByTheRequest) {
  SpriteButtonRedPoint* button = addBadgeButton("fairyLvRed");
  brio::Node* old = button->getRedPoint();
  brio::Node* elsewhere = brio::Node::create();
  brio::Node* dot = brio::Node::create();
  // The dot already has a parent in the running scene, and a node can have one parent at a time,
  // so setRedPoint() has to detach it before adding it to the button.
  elsewhere->addChild(dot);
  m_scene->addChild(elsewhere);
  // The request is made while the old badge is in place. The new one must take it over and appear
  // without another event.
  SpriteButtonRedPoint::dispatchShowHideEvent("fairyLvRed", true);

  button->setRedPoint(dot);
  EXPECT_EQ(old->getParent(), nullptr);
  EXPECT_EQ(dot->getParent(), button);
  EXPECT_EQ(dot->getLocalZOrder(), SpriteButtonRedPoint::kBadgeZOrder);
  EXPECT_TRUE(dot->isVisible());
  EXPECT_TRUE(dot->isRunning()) << "moved without cleanup";

  SpriteButtonRedPoint* bare = SpriteButtonRedPoint::create(kNormalFrame, "");
  EXPECT_EQ(bare->getRedPoint(), nullptr);
  // With no badge to show, the call still records the request and must not touch the null badge.
  bare->showRedPoint();
  EXPECT_TRUE(bare->isShownRedPoint());
}

}  // namespace
