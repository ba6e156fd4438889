#include "engine/render/sprite_batch_node.h"

#include <gtest/gtest.h>

#include "engine/render/layer_color.h"
#include "engine/render/render_fixture.h"
#include "engine/render/texture_cache.h"

namespace brio {
namespace {

using test::RGBA;
using namespace test::colors;

class SpriteBatchNodeTest : public test::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Four 2 x 2 cells in a row: red, green, blue, white.
    const Image image = test::makeImage(8, 2, [](int x, int) {
      const RGBA colours[] = {kRed, kGreen, kBlue, kWhite};
      return colours[x / 2];
    });
    m_texture = TextureCache::getInstance().addImage(image, "batch-cells");
    m_texture->setAliasTexParameters();
  }

  // A 20 x 20 sprite of one cell centred at (x, y).
  Sprite* cell(int index, float x, float y) {
    Sprite* sprite = Sprite::createWithTexture(m_texture, Rect(float(index) * 2.f, 0, 2, 2));
    sprite->setPosition(x, y);
    sprite->setScale(10.f);
    return sprite;
  }

  Texture2D* m_texture = nullptr;
};

TEST_F(SpriteBatchNodeTest, SpritesOfOneTextureDrawInOneCallInTheirOrder) {
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(m_texture);
  ASSERT_NE(batch, nullptr);
  batch->setPosition(10, 0);
  batch->addChild(cell(0, 20, 20));
  Sprite* green = cell(1, 50, 20);
  batch->addChild(green);
  // Overlapping at (80, 20): the higher local z is drawn last; a negative-z child of a sprite goes behind it.
  batch->addChild(cell(2, 80, 20), 1);
  batch->addChild(cell(3, 80, 20), 0);
  Sprite* behind = Sprite::createWithTexture(m_texture, Rect(6, 0, 2, 2));  // white, in the green sprite's space
  behind->setPosition(1, 2);                                                // centred on green's top edge
  green->addChild(behind, -1);
  m_scene->addChild(batch);
  m_scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 10, 10));
  frame();
  EXPECT_EQ(batch->getDrawnQuadCount(), 5);
  EXPECT_EQ(m_renderer->drawCallCount(), 2);  // the batch and the layer
  expectPixel(30, 20, kRed);
  expectPixel(60, 20, kGreen);  // in front of the white child
  expectPixel(60, 35, kWhite);  // the child's upper half shows above green
  expectPixel(90, 20, kBlue);
  expectPixel(5, 5, kBlue);
}

TEST_F(SpriteBatchNodeTest, OnlySpritesOfTheBatchTextureAreAccepted) {
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(m_texture);
  const Image red = test::makeImage(1, 1, [](int, int) { return kRed; });
  Texture2D* other = TextureCache::getInstance().addImage(red, "other");
  batch->addChild(Sprite::createWithTexture(other));
  batch->addChild(Node::create());
  batch->addChild(cell(0, 0, 0), 0, 7);
  EXPECT_EQ(batch->getChildrenCount(), 1u);
  EXPECT_NE(batch->getChildByTag(7), nullptr);
  EXPECT_EQ(SpriteBatchNode::createWithTexture(nullptr), nullptr);
  EXPECT_EQ(SpriteBatchNode::create("no/such/sheet.png"), nullptr);
}

TEST_F(SpriteBatchNodeTest, HiddenSpritesAndTheirChildrenAreLeftOut) {
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(m_texture);
  Sprite* hidden = cell(0, 20, 20);
  hidden->addChild(cell(1, 0, 0));
  hidden->setVisible(false);
  batch->addChild(hidden);
  batch->addChild(cell(2, 50, 20));
  m_scene->addChild(batch);
  frame();
  EXPECT_EQ(batch->getDrawnQuadCount(), 1);
  expectPixel(20, 20, RGBA{0, 0, 0, 255});
  expectPixel(50, 20, kBlue);
}

}  // namespace
}  // namespace brio
