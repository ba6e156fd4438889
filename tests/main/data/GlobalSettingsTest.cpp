// The screen settings' reward targets, measured half a second after the request in the running scene, the
// first-version flag, and the one global sound listener.
#include "main/data/GlobalSettings.h"

#include <gtest/gtest.h>

#include "PlayerDataFixture.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "support/frames.h"

namespace {

// The targets are static and outlive a test, so TearDown puts back the points that the first test
// expects to find at its start.
class GlobalSettingsTest : public PlayerDataFixture {
 protected:
  void TearDown() override {
    GlobalSettings::GS_GOLD_ICON_POS = brio::Vec2(130.f, 600.f);
    GlobalSettings::GS_DIAMOND_ICON_POS = brio::Vec2(350.f, 600.f);
    GlobalSettings::GS_DEFENSE_TEXT_POS = brio::Vec2(700.f, 600.f);
    PlayerDataFixture::TearDown();
  }
};

// The gold icon and the stage text are placed in the scene and the diamond icon is left out, so
// one run shows both a measured target and one that keeps its old point.
TEST_F(GlobalSettingsTest, RewardTargetsAreMeasuredHalfASecondLaterAndMissingOnesKeepTheirPoints) {
  EXPECT_EQ(GlobalSettings::GS_GOLD_ICON_POS, brio::Vec2(130.f, 600.f));
  EXPECT_EQ(GlobalSettings::GS_DIAMOND_ICON_POS, brio::Vec2(350.f, 600.f));
  EXPECT_EQ(GlobalSettings::GS_DEFENSE_TEXT_POS, brio::Vec2(700.f, 600.f));
  brio::Scene* scene = kri_test::runNewScene();
  // The gold icon hangs under a moved parent so that its own position differs from its position in
  // the scene.
  brio::Node* bar = brio::Node::create();
  bar->setPosition(brio::Vec2(100.f, 500.f));
  scene->addChild(bar);
  brio::Node* gold = brio::Node::create();
  gold->setName(GlobalSettings::kGoldIconName);
  gold->setPosition(brio::Vec2(20.f, 30.f));
  bar->addChild(gold);
  brio::Node* stage = brio::Node::create();
  stage->setName(GlobalSettings::kDefenseTextName);
  stage->setPosition(brio::Vec2(640.f, 610.f));
  scene->addChild(stage);

  GlobalSettings::refreshGoldDiamondDefensePos();
  // 27 frames of 1/60 s make 0.45 s, just short of the delay. The 6 frames below bring the sum to
  // 33/60 = 0.55 s, just past it. The margin on both sides keeps the test clear of float rounding.
  kri_test::pumpFrames(27, 1.f / 60.f);
  EXPECT_EQ(GlobalSettings::GS_GOLD_ICON_POS, brio::Vec2(130.f, 600.f)) << "not before half a second";
  kri_test::pumpFrames(6, 1.f / 60.f);
  // The parent's (100, 500) plus the icon's own (20, 30) gives (120, 530), so the target is in
  // scene coordinates.
  EXPECT_EQ(GlobalSettings::GS_GOLD_ICON_POS, brio::Vec2(120.f, 530.f));
  EXPECT_EQ(GlobalSettings::GS_DIAMOND_ICON_POS, brio::Vec2(350.f, 600.f)) << "no such node";
  EXPECT_EQ(GlobalSettings::GS_DEFENSE_TEXT_POS, brio::Vec2(640.f, 610.f));
}

TEST_F(GlobalSettingsTest, TheFirstVersionFlagIsSavedAndLoaded) {
  GlobalSettings::GS_FIRST_BIG_VERSION = 0;
  // On a fresh save folder there is no saved flag, and the reload leaves 0.
  GlobalSettings::reloadFirstBigVersion();
  EXPECT_EQ(GlobalSettings::GS_FIRST_BIG_VERSION, 0);
  GlobalSettings::recordFirstBigVersion();
  // The value in memory is cleared so that the 1 read next can come only from the store.
  GlobalSettings::GS_FIRST_BIG_VERSION = 0;
  GlobalSettings::reloadFirstBigVersion();
  EXPECT_EQ(GlobalSettings::GS_FIRST_BIG_VERSION, 1);
}

TEST_F(GlobalSettingsTest, TheGlobalListenerIsBoundOnce) {
  GlobalSettings::addGlobalListener();
  brio::EventListenerCustom* listener = GlobalSettings::getGlobalListener();
  ASSERT_NE(listener, nullptr);
  // A second call must keep the first listener; the equal pointers below show that it was not
  // replaced.
  GlobalSettings::addGlobalListener();
  EXPECT_EQ(GlobalSettings::getGlobalListener(), listener);
}

}  // namespace
