// The pack's layout layers, written by the authoring tool, load into the layer group and build their nodes with the
// pictures of the pack.
#include <string>

#include "PackFixture.h"
#include "editor/layout/layout.h"
#include "engine/render/sprite.h"
#include "framework/ui/VerinLabel.h"
#include "framework/ui/VerinLoadingBar.h"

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
