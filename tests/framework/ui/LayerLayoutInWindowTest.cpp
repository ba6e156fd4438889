// The panel that covers the part of a layer inside the visible window (960 x 640 points here).
#include "framework/ui/LayerLayoutInWindow.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/layer.h"

namespace {

using LayerLayoutInWindowTest = ui_test::UiTest;

// The panel's origin is how far the layer's bottom-left corner lies outside the window, and its
// size is what remains visible. For a 400 x 300 layer at (-100, -40) that gives origin (100, 40)
// and size 300 x 260; at (800, 600) the window leaves 960 - 800 = 160 by 640 - 600 = 40. With
// nothing visible along an axis the size there is 0, not negative, while the origin may lie past
// the layer's end, as 900 does for a height of 500.
TEST_F(LayerLayoutInWindowTest, PanelCoversTheVisiblePartOfTheLayer) {
  struct Case {
    const char* what;
    brio::Rect layer;  // position and size in the scene
    brio::Rect panel;  // position and size in the layer
  };
  const Case cases[] = {
      {"the window's own size at the origin", {0, 0, 960, 640}, {0, 0, 960, 640}},
      {"twice as wide, left half shown", {0, 0, 1920, 640}, {0, 0, 960, 640}},
      {"twice as wide, scrolled to its right half", {-960, 0, 1920, 640}, {960, 0, 960, 640}},
      {"smaller, inside the window", {100, 50, 400, 300}, {0, 0, 400, 300}},
      {"sticking out at the top right", {800, 600, 400, 300}, {0, 0, 160, 40}},
      {"sticking out at the bottom left", {-100, -40, 400, 300}, {100, 40, 300, 260}},
      {"wholly right of the window: empty", {2000, 0, 500, 500}, {0, 0, 0, 500}},
      {"wholly below the window: empty", {0, -900, 500, 500}, {0, 900, 500, 0}},
  };
  for (const Case& c : cases) {
    brio::Layer* layer = brio::Layer::create();
    // Makes the position mean the layer's bottom-left corner, which is what the table's origins
    // are.
    layer->setIgnoreAnchorPointForPosition(true);
    layer->setPosition(c.layer.origin);
    layer->setContentSize(c.layer.size);
    m_scene->addChild(layer);
    LayerLayoutInWindow* panel = LayerLayoutInWindow::create(layer);
    ASSERT_NE(panel, nullptr);
    layer->addChild(panel);
    // No frame has run since the panel was made, so its place can't depend on a later layout pass.
    EXPECT_EQ(panel->getPosition(), c.panel.origin) << c.what;
    EXPECT_EQ(panel->getContentSize(), c.panel.size) << c.what;
    EXPECT_EQ(panel->getTargetLayer(), layer);
    // Takes the panel along with the layer, so the next case starts with neither in the scene.
    layer->removeFromParent();
  }
}

TEST_F(LayerLayoutInWindowTest, CentreHolderFollowsANewTarget) {
  LayerLayoutInWindow* panel = LayerLayoutInWindow::create();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getTargetLayer(), nullptr);
  EXPECT_EQ(panel->getContentSize(), brio::Size());
  // Fetched while there is no target, so the later position check shows that setting a target
  // moves an existing holder.
  brio::Node* holder = panel->getCenterHolder();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(panel->getCenterHolder(), holder) << "made once";
  EXPECT_EQ(holder->getParent(), panel);

  brio::Layer* layer = brio::Layer::create();
  layer->setIgnoreAnchorPointForPosition(true);
  layer->setContentSize(brio::Size(1920.f, 640.f));
  layer->setPosition(-960.f, 0.f);
  m_scene->addChild(layer);
  panel->setTargetLayer(layer);
  // The centre is in the panel's coordinates: half of the visible 960 x 640. In the layer's
  // coordinates the same point would be (1440, 320).
  EXPECT_EQ(holder->getPosition(), brio::Vec2(480.f, 320.f));
  panel->setTargetLayer(nullptr);
  EXPECT_EQ(panel->getTargetLayer(), nullptr);
  EXPECT_EQ(holder->getPosition(), brio::Vec2(480.f, 320.f)) << "null only forgets the target";
}

TEST_F(LayerLayoutInWindowTest, DebugMaskIsAGreenBackground) {
  LayerLayoutInWindow* panel = LayerLayoutInWindow::create();
  ASSERT_NE(panel, nullptr);
  panel->showDebugMask(true);
  EXPECT_EQ(panel->getBackGroundColorType(), brio::Layout::BackGroundColorType::Solid);
  EXPECT_EQ(panel->getBackGroundColor(), brio::Color3B(0, 255, 0));
  EXPECT_EQ(panel->getBackGroundColorOpacity(), 100);
  panel->showDebugMask(false);
  EXPECT_EQ(panel->getBackGroundColorType(), brio::Layout::BackGroundColorType::None);
}

}  // namespace
