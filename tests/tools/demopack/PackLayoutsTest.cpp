// The pack's layout layers, written by the authoring tool, load into the layer group and build their nodes with the
// pictures of the pack.
#include <string>

#include "PackFixture.h"
#include "editor/actions/actions.h"
#include "editor/layout/layout.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "framework/ui/VerinLabel.h"
#include "framework/ui/VerinLoadingBar.h"
#include "support/frames.h"

using PackLayoutsTest = PackFixture;

TEST_F(PackLayoutsTest, TheDemoLoadingPanelBuildsFromTheSecondLayer) {
  EditorJsonMapGroup group;
  group.addLayer("set_2");
  ASSERT_FALSE(group.getLayerDataMap("set_2").hasError()) << "res/editor/set_2.aet";
  brio::RefPtr<brio::Node> panel = group.createNode("w_demo_loading", true, true);
  ASSERT_NE(panel.get(), nullptr);
  EditorNodeMatcher matcher;
  matcher.addNameMatchNode(panel.get());
  brio::Sprite* logo = nullptr;
  VerinLabel* title = nullptr;
  VerinLoadingBar* bar = nullptr;
  ASSERT_TRUE(matcher.match("Sprite_logo", &logo, true));
  ASSERT_TRUE(matcher.match("al_demo_title", &title, true));
  ASSERT_TRUE(matcher.match("l_demo_bar", &bar, true));
  EXPECT_NE(logo->getTexture(), nullptr) << "the sheet loaded with the first node";
  EXPECT_EQ(title->getString(), "Loading the demo");
  EXPECT_NE(bar->getSpriteFrame(), nullptr);
  EXPECT_EQ(bar->getPercent(), 0.f);
}

TEST_F(PackLayoutsTest, TheLoadingPanelAnimatesAsAuthored) {
  brio::Scene* scene = kri_test::runNewScene();
  EditorJsonMapGroup group;
  group.addLayer("set_2");
  brio::RefPtr<brio::Node> panel = group.createNode("w_demo_loading", true, true);
  ASSERT_NE(panel.get(), nullptr);
  scene->addChild(panel.get());
  EditorNodeMatcher matcher;
  matcher.addNameMatchNode(panel.get());
  brio::Sprite* logo = nullptr;
  VerinLabel* title = nullptr;
  ASSERT_TRUE(matcher.match("Sprite_logo", &logo, true));
  ASSERT_TRUE(matcher.match("al_demo_title", &title, true));
  int shown = 0;
  EditorActionSetting::setEditorCallFunc(title, "l_DemoTitleShown", [&shown] { ++shown; });

  kri_test::pumpFrames(6, 0.05f);  // 0.3 s
  EXPECT_GT(logo->getScale(), 1.02f) << "the logo grows";
  EXPECT_GT(title->getOpacity(), 60);
  EXPECT_LT(title->getOpacity(), 200) << "the title is fading in";
  kri_test::pumpFrames(8, 0.05f);  // 0.7 s
  EXPECT_EQ(title->getOpacity(), 255);
  EXPECT_EQ(shown, 1);
  kri_test::pumpFrames(10, 0.05f);  // 1.2 s: past the top of the pulse
  EXPECT_LT(logo->getScale(), 1.06f);

  ASSERT_NE(EditorActionSetting::runEditorActionByTag(title, 1), nullptr) << "the fade is stored under tag 1";
  kri_test::pumpFrames(2, 0.05f);
  EXPECT_LT(title->getOpacity(), 100) << "replayed from its start";
  kri_test::pumpFrames(12, 0.05f);
  EXPECT_EQ(shown, 2);
}
