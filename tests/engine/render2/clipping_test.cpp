/*
 * Renders small node trees and reads pixels back to check how stencil nodes and scissor rectangles
 * cut what their children draw. A test hangs its nodes under m_scene, calls frame() to draw them,
 * and only then probes pixels; a change to the tree shows up in the next frame. The probed
 * children are mostly a red layer that covers every probed point, so black there means clipped. A
 * square at 20 with size 30 covers pixels 20 to 49, which is why many probes sit in pairs on
 * either side of an edge.
 */
#include <gtest/gtest.h>

#include "engine/render/clipping_node.h"
#include "engine/render/clipping_rectangle_node.h"
#include "engine/render/layer_color.h"
#include "engine/render/render_fixture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"

namespace brio {
namespace {

using test::RGBA;
using namespace test::colors;

// The position is the corner with the lowest x and y. The default is opaque white, so as a stencil
// the whole square has full alpha; its own colour is not expected on screen.
LayerColor* square(float x, float y, float size, const Color4B& color = Color4B(255, 255, 255, 255)) {
  LayerColor* layer = LayerColor::create(color, size, size);
  layer->setPosition(x, y);
  return layer;
}

LayerColor* fullRed() { return LayerColor::create(Color4B(255, 0, 0, 255), 128, 96); }

using ClippingTest = test::RenderTest;

TEST_F(ClippingTest, StencilShowsChildrenInsideOrOutsideWhenInverted) {
  for (bool inverted : {false, true}) {
    SCOPED_TRACE(inverted ? "inverted" : "plain");
    ClippingNode* clipper = ClippingNode::create(square(20, 20, 30));
    clipper->setInverted(inverted);
    clipper->addChild(fullRed());
    m_scene->addChild(clipper);
    frame();
    const RGBA inside = inverted ? kBlack : kRed;
    const RGBA outside = inverted ? kRed : kBlack;
    expectPixel(20, 20, inside);
    expectPixel(49, 49, inside);
    expectPixel(19, 20, outside);
    expectPixel(50, 49, outside);
    expectPixel(100, 80, outside);
    // Both passes share one scene. Left in place, the plain clipper would still paint red inside
    // the square, where the inverted pass expects black.
    clipper->removeFromParent();
  }
}

TEST_F(ClippingTest, AlphaThresholdDropsStencilPixelsNotAboveIt) {
  // Three columns of stencil alpha: 0, 64 and 255.
  Image image = test::makeImage(3, 1, [](int x, int) { return RGBA{255, 255, 255, x == 0 ? 0 : (x == 1 ? 64 : 255)}; });
  Texture2D* texture = TextureCache::getInstance().addImage(image, "alpha-columns");
  // Without smoothing, each column keeps its exact alpha. Blending would give the transparent
  // column a little of its neighbour's 64, enough to pass a threshold of 0.
  texture->setAliasTexParameters();
  struct Case {
    float threshold;
    bool counts[3];
  };
  // A pixel counts when its alpha is above the threshold, and 1 accepts every pixel the stencil
  // covers, even at alpha 0. Alpha 64 is about 0.25 of full, so it passes 0 but not 0.5.
  const Case cases[] = {{1.f, {true, true, true}}, {0.f, {false, true, true}}, {0.5f, {false, false, true}}};
  // All three side by side in one frame: the clipping nodes share one program, each with its own threshold.
  for (int row = 0; row < 3; ++row) {
    Sprite* stencil = Sprite::createWithTexture(texture);
    stencil->setAnchorPoint(Vec2());
    stencil->setPosition(10.f, 10.f + 25.f * float(row));
    stencil->setScale(20.f);  // columns at x 10-29, 30-49, 50-69; 20 rows high
    ClippingNode* clipper = ClippingNode::create(stencil);
    clipper->setAlphaThreshold(cases[row].threshold);
    clipper->addChild(fullRed());
    m_scene->addChild(clipper);
  }
  frame();
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(cases[row].threshold);
    const int y = 15 + 25 * row;
    for (int column = 0; column < 3; ++column) {
      expectPixel(20 + 20 * column, y, cases[row].counts[column] ? kRed : kBlack);
    }
    // Just past the last column, which ends at 69: even a threshold of 1 admits only pixels the
    // stencil covers.
    expectPixel(80, y, kBlack);
  }
}

TEST_F(ClippingTest, NestedStencilsClipToTheirIntersectionAndRestoreAfter) {
  ClippingNode* outer = ClippingNode::create(square(10, 10, 50));  // 10..59
  ClippingNode* inner = ClippingNode::create(square(40, 40, 50));  // 40..89
  inner->addChild(fullRed());
  outer->addChild(inner);
  // A sibling after the inner node is clipped by the outer stencil only.
  LayerColor* green = square(0, 0, 30, Color4B(0, 255, 0, 255));
  // Green spans 0 to 29 and the outer stencil starts at 10, so (15, 15) shows and (5, 5) does not.
  // Were the inner clip, which starts at 40, still active, no green would appear at all.
  outer->addChild(green);
  m_scene->addChild(outer);
  LayerColor* after = square(100, 0, 20, Color4B(0, 255, 0, 255));
  m_scene->addChild(after);
  frame();
  expectPixel(45, 45, kRed);
  expectPixel(59, 59, kRed);
  expectPixel(60, 60, kBlack);  // inside the inner stencil only
  expectPixel(35, 45, kBlack);  // inside the outer stencil only
  expectPixel(15, 15, kGreen);
  expectPixel(5, 5, kBlack);
  expectPixel(110, 10, kGreen);  // after the clipping node, nothing is clipped
}

TEST_F(ClippingTest, InvertedMaskShowsTheSceneThroughItsHoles) {
  // A half-dark mask over a red scene, with holes cut by plain sprites added to an empty stencil node.
  m_scene->addChild(fullRed());
  Node* holes = Node::create();
  ClippingNode* mask = ClippingNode::create(holes);
  mask->setInverted(true);
  mask->setAlphaThreshold(1.f);
  mask->addChild(LayerColor::create(Color4B(0, 0, 0, 128), 128, 96));
  m_scene->addChild(mask);
  for (const Rect& hole : {Rect(10, 10, 20, 20), Rect(60, 40, 30, 10), Rect(100, 80, 0, 0)}) {
    Sprite* cut = Sprite::create();
    cut->setTextureRect(Rect(0, 0, hole.size.width, hole.size.height));
    cut->setAnchorPoint(Vec2());
    cut->setPosition(hole.origin);
    holes->addChild(cut);
  }
  frame();
  // Black at alpha 128 leaves 127/255 of the red below it: 255 becomes 127.
  const RGBA dimmed{127, 0, 0, 255};
  expectPixel(15, 15, kRed);
  expectPixel(89, 49, kRed);
  expectPixel(35, 15, dimmed);
  expectPixel(100, 80, dimmed);  // a hole without area keeps the mask whole
  // With no holes left, the inverted stencil excludes nothing and the mask covers the former hole
  // at (15, 15) too, so the stencil must be drawn anew for each frame.
  holes->removeAllChildren();
  frame();
  expectPixel(15, 15, dimmed);
}

TEST_F(ClippingTest, EightLevelsNestAndADeeperOneOnlyLosesItsOwnClip) {
  // Squares shrinking by 2 pixels a side per level: the eighth, 14..85, bounds them all.
  Node* parent = m_scene;
  for (int level = 0; level < 8; ++level) {
    const float inset = 2.f * float(level);
    ClippingNode* clipper = ClippingNode::create(square(inset, inset, 100.f - 2.f * inset));
    parent->addChild(clipper);
    // Each clipper becomes the parent of the next, so the clips accumulate. At level 7 the inset
    // is 14 and the size 100 - 28 = 72, giving 14 to 85.
    parent = clipper;
  }
  ClippingNode* tooDeep = ClippingNode::create(square(50, 50, 10));
  tooDeep->addChild(fullRed());
  parent->addChild(tooDeep);
  // Lies outside all the squares, so it shows only if the stencil state is fully restored, even
  // after a level too many.
  m_scene->addChild(square(110, 0, 10, Color4B(0, 255, 0, 255)));
  frame();
  expectPixel(14, 14, kRed);
  expectPixel(30, 30, kRed);  // outside the ninth stencil: it could not clip
  expectPixel(85, 85, kRed);
  expectPixel(13, 50, kBlack);
  expectPixel(86, 50, kBlack);
  expectPixel(115, 5, kGreen);
}

TEST_F(ClippingTest, ChildrenStayClippedWhateverTheirGlobalZ) {
  ClippingNode* clipper = ClippingNode::create(square(20, 20, 30));
  LayerColor* red = fullRed();
  // If this order moved the red layer's drawing out of the clipper's own stencil pass, (60, 60)
  // would turn red.
  red->setGlobalZOrder(5.f);
  clipper->addChild(red);
  m_scene->addChild(clipper);
  frame();
  expectPixel(30, 30, kRed);
  expectPixel(60, 60, kBlack);
}

TEST_F(ClippingTest, ClippingNodeWithoutStencilDrawsChildrenUnclipped) {
  ClippingNode* clipper = ClippingNode::create();
  clipper->addChild(fullRed());
  m_scene->addChild(clipper);
  frame();
  expectPixel(5, 5, kRed);
  expectPixel(120, 90, kRed);
}

TEST_F(ClippingTest, StencilRunsItsActionsWhileTheClippingNodeRuns) {
  // Held here, so that the stencil outlives the clipping node's removal.
  RefPtr<Node> stencil(Node::create());
  ClippingNode* clipper = ClippingNode::create(stencil.get());
  EXPECT_FALSE(stencil->isRunning());
  m_scene->addChild(clipper);
  // The scene enters with its first frame, so the stencil can be running only after this call.
  // Removal below stops it at once, without another frame.
  frame();
  EXPECT_TRUE(stencil->isRunning());
  clipper->removeFromParent();
  EXPECT_FALSE(stencil->isRunning());
}

TEST_F(ClippingTest, ScissorRectangleFollowsTheNodeTransform) {
  // Region (5, 5, 15, 10) of a node at (20, 20) scaled 2: world pixels 30..59 by 30..49.
  ClippingRectangleNode* clipper = ClippingRectangleNode::create(Rect(5, 5, 15, 10));
  clipper->setPosition(20, 20);
  clipper->setScale(2.f);
  LayerColor* red = fullRed();
  // Offsets the node's own position: the red layer starts at 20 + 2 * -20 = -20 in the world and
  // covers the whole view. Otherwise (5, 5) would stay black once clipping is off.
  red->setPosition(-20, -20);
  clipper->addChild(red);
  m_scene->addChild(clipper);
  frame();
  expectPixel(30, 30, kRed);
  expectPixel(59, 49, kRed);
  expectPixel(29, 30, kBlack);
  expectPixel(60, 40, kBlack);
  expectPixel(40, 50, kBlack);
  clipper->setClippingEnabled(false);
  frame();
  expectPixel(5, 5, kRed);
  expectPixel(120, 90, kRed);
}

// The rectangles share x 40 to 69 and y 10 to 69, and the stencil raises the lower edge to 20. If
// the inner rectangle replaced the outer one instead of intersecting it, (70, 30) would be red.
TEST_F(ClippingTest, NestedScissorsIntersectAndCombineWithStencils) {
  ClippingRectangleNode* outer = ClippingRectangleNode::create(Rect(10, 10, 60, 60));  // 10..69
  ClippingRectangleNode* inner = ClippingRectangleNode::create(Rect(40, 0, 60, 96));   // 40..99
  ClippingNode* stencil = ClippingNode::create(square(0, 20, 128));                    // y 20..
  stencil->addChild(fullRed());
  inner->addChild(stencil);
  outer->addChild(inner);
  m_scene->addChild(outer);
  // Outside both rectangles, so it is visible only when the scissor has been lifted after the
  // outer node.
  LayerColor* after = square(100, 0, 20, Color4B(0, 255, 0, 255));
  m_scene->addChild(after);
  frame();
  expectPixel(40, 20, kRed);
  expectPixel(69, 69, kRed);
  expectPixel(39, 30, kBlack);
  expectPixel(70, 30, kBlack);
  expectPixel(50, 15, kBlack);  // inside both rectangles, outside the stencil
  expectPixel(110, 10, kGreen);
}

}  // namespace
}  // namespace brio
