#include "engine/render/scale9_sprite.h"

#include <gtest/gtest.h>

#include "engine/render/render_fixture.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture_cache.h"

namespace brio {
namespace {

using test::RGBA;
using namespace test::colors;

// A 12 x 16 picture with 4-point caps: red top-left, green top-right, blue bottom-left, white bottom-right corners,
// grey edges, cyan centre. y counts from the top.
constexpr int kPictureW = 12;
constexpr int kPictureH = 16;
const Rect kInsets(4, 4, 4, 8);

RGBA pictureAt(int x, int y) {
  const int column = x < 4 ? 0 : (x < 8 ? 1 : 2);
  const int row = y < 4 ? 0 : (y < 12 ? 1 : 2);
  if (column == 1 && row == 1) return kCyan;
  if (column == 1 || row == 1) return kGray;
  if (row == 0) return column == 0 ? kRed : kGreen;
  return column == 0 ? kBlue : kWhite;
}

class Scale9SpriteTest : public test::RenderTest {
 protected:
  // The picture as a frame: plain, or stored turned 90 degrees clockwise in its texture at (2, 3).
  SpriteFrame* pictureFrame(bool rotated) {
    Image image;
    if (rotated) {
      image = test::makeImage(kPictureH + 4, kPictureW + 6, [](int x, int y) {
        const bool inside = x >= 2 && x < 2 + kPictureH && y >= 3 && y < 3 + kPictureW;
        return inside ? pictureAt(y - 3, kPictureH - 1 - (x - 2)) : kBlack;
      });
    } else {
      image = test::makeImage(kPictureW, kPictureH, pictureAt);
    }
    Texture2D* texture = TextureCache::getInstance().addImage(image, rotated ? "s9-rotated" : "s9-plain");
    texture->setAliasTexParameters();
    const Rect rect = rotated ? Rect(2, 3, kPictureW, kPictureH) : Rect(0, 0, kPictureW, kPictureH);
    return SpriteFrame::createWithTexture(texture, rect, rotated, Vec2(), rect.size);
  }

  Scale9Sprite* addSprite(bool rotated, const Size& size) {
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(pictureFrame(rotated), kInsets);
    sprite->setAnchorPoint(Vec2());
    sprite->setPosition(10, 10);
    sprite->setContentSize(size);
    m_scene->addChild(sprite);
    return sprite;
  }

  // The nine parts of a sprite at (10, 10) of the given size with caps of (capX, capY) pixels.
  void expectParts(const Size& size, int capX, int capY) {
    const int x0 = 10;
    const int y0 = 10;
    const int x1 = 10 + int(size.width) - 1;
    const int y1 = 10 + int(size.height) - 1;
    struct Probe {
      int x, y;
      RGBA expected;
    };
    const Probe probes[] = {
        // bottom-left corner, unscaled: its outer and its inner pixel
        {x0, y0, kBlue},
        {x0 + capX - 1, y0 + capY - 1, kBlue},
        // bottom-right
        {x1, y0, kWhite},
        {x1 - capX + 1, y0 + capY - 1, kWhite},
        // top-left
        {x0, y1, kRed},
        {x0 + capX - 1, y1 - capY + 1, kRed},
        // top-right
        {x1, y1, kGreen},
        {x1 - capX + 1, y1 - capY + 1, kGreen},
        // bottom and top edges
        {x0 + capX, y0, kGray},
        {x1 - capX, y1, kGray},
        // left and right edges
        {x0, y0 + capY, kGray},
        {x1, y1 - capY, kGray},
        // centre
        {(x0 + x1) / 2, (y0 + y1) / 2, kCyan},
        // outside
        {x0 - 1, y0, kBlack},
        {x1 + 1, y1, kBlack},
        {x0, y1 + 1, kBlack},
    };
    for (const Probe& p : probes) {
      EXPECT_TRUE(test::near(pixel(p.x, p.y), p.expected)) << "at " << p.x << "," << p.y << ": " << pixel(p.x, p.y);
    }
  }
};

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeAtEverySize) {
  for (bool rotated : {false, true}) {
    SCOPED_TRACE(rotated ? "rotated frame" : "plain frame");
    Scale9Sprite* sprite = addSprite(rotated, Size(40, 24));
    EXPECT_EQ(sprite->getOriginalSize(), Size(kPictureW, kPictureH));
    frame();
    EXPECT_EQ(m_renderer->drawCallCount(), 1);
    expectParts(Size(40, 24), 4, 4);
    sprite->setPreferredSize(Size(100, 70));
    frame();
    expectParts(Size(100, 70), 4, 4);
    sprite->removeFromParent();
  }
}

TEST_F(Scale9SpriteTest, TrimmedFrameSlicesItsUntrimmedPicture) {
  // The 12 x 16 picture is what remains of a 16 x 20 one trimmed of 3 columns on the left, 1 on the right, 1 row at
  // the top and 3 at the bottom: offset (1, 1). Cap insets count in the untrimmed picture: 7 left, 5 right, 5 top,
  // 7 bottom.
  Texture2D* texture = TextureCache::getInstance().addImage(test::makeImage(kPictureW, kPictureH, pictureAt), "trim");
  texture->setAliasTexParameters();
  SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, kPictureW, kPictureH), false, Vec2(1, 1),
                                                      Size(16, 20));
  Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(frame, Rect(7, 5, 4, 8));
  EXPECT_EQ(sprite->getContentSize(), Size(16, 20));
  sprite->setAnchorPoint(Vec2());
  sprite->setPosition(10, 10);
  sprite->setContentSize(Size(40, 28));  // x 10..49, y 10..37
  m_scene->addChild(sprite);
  this->frame();
  struct Probe {
    int x, y;
    RGBA expected;
  };
  const Probe probes[] = {
      {12, 20, kBlack}, {20, 12, kBlack}, {49, 20, kBlack}, {30, 37, kBlack},  // the trimmed margins stay empty
      {13, 13, kBlue},  {16, 16, kBlue},  {17, 13, kGray},  {13, 17, kGray},   // bottom-left corner and its edges
      {48, 36, kGreen}, {45, 33, kGreen}, {44, 36, kGray},                     // top-right corner, top edge
      {30, 24, kCyan},
  };
  for (const Probe& p : probes) {
    EXPECT_TRUE(test::near(pixel(p.x, p.y), p.expected)) << "at " << p.x << "," << p.y << ": " << pixel(p.x, p.y);
  }
}

TEST_F(Scale9SpriteTest, CapsShrinkInProportionBelowTheirSize) {
  // Caps of 4 + 4 in 6 points wide: 3 each; 8 high keeps them whole.
  Scale9Sprite* sprite = addSprite(false, Size(6, 8));
  frame();
  EXPECT_TRUE(test::near(pixel(12, 13), kBlue)) << pixel(12, 13);
  EXPECT_TRUE(test::near(pixel(13, 13), kWhite)) << pixel(13, 13);
  EXPECT_TRUE(test::near(pixel(12, 14), kRed)) << pixel(12, 14);
  EXPECT_TRUE(test::near(pixel(13, 17), kGreen)) << pixel(13, 17);
  EXPECT_EQ(sprite->getQuads().size(), 4u);  // the edges and the centre have no area
}

TEST_F(Scale9SpriteTest, SimpleRenderingStretchesTheWholePicture) {
  Scale9Sprite* sprite = addSprite(false, Size(24, 32));
  sprite->setRenderingType(Scale9Sprite::RenderingType::Simple);
  frame();
  EXPECT_EQ(sprite->getQuads().size(), 1u);
  EXPECT_TRUE(test::near(pixel(10 + 7, 10 + 7), kBlue)) << pixel(17, 17);  // corner doubled to 8 x 8
  EXPECT_TRUE(test::near(pixel(10 + 8, 10 + 1), kGray)) << pixel(18, 11);
}

TEST_F(Scale9SpriteTest, ColourAndOpacityCascadeFromParentToChildren) {
  Node* parent = Node::create();
  parent->setCascadeOpacityEnabled(true);
  parent->setCascadeColorEnabled(true);
  m_scene->addChild(parent);
  Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(pictureFrame(false), kInsets);
  sprite->setAnchorPoint(Vec2());
  sprite->setPosition(10, 10);
  sprite->setContentSize(Size(40, 40));
  parent->addChild(sprite);
  Node* child = Node::create();
  sprite->addChild(child);
  parent->setOpacity(128);
  sprite->setColor(Color3B(255, 0, 0));
  frame();
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));
  // White corner tinted red at half opacity over black: (128, 0, 0); straight alpha blends alpha with itself too.
  EXPECT_TRUE(test::near(pixel(49, 10), RGBA{128, 0, 0, 191})) << pixel(49, 10);
}

TEST_F(Scale9SpriteTest, SizeComesFromTheFirstPictureAndStaysAcrossFrameChanges) {
  Scale9Sprite* empty = Scale9Sprite::create();
  EXPECT_TRUE(empty->getQuads().empty());
  ASSERT_TRUE(empty->setSpriteFrame(pictureFrame(false)));
  EXPECT_EQ(empty->getContentSize(), Size(kPictureW, kPictureH));
  empty->setContentSize(Size(300, 90));
  ASSERT_TRUE(empty->setSpriteFrame(pictureFrame(true)));
  EXPECT_EQ(empty->getContentSize(), Size(300, 90));
  EXPECT_FALSE(empty->setSpriteFrame(static_cast<SpriteFrame*>(nullptr)));
  EXPECT_EQ(Scale9Sprite::create("no/such/file.png"), nullptr);
  EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no such frame"), nullptr);
}

TEST_F(Scale9SpriteTest, FileSpriteWithoutInsetsCutsThirds) {
  test::TempDir dir;
  ASSERT_TRUE(test::makeImage(kPictureW, kPictureH, pictureAt).saveToFile(dir.file("s9.png")));
  Scale9Sprite* sprite = Scale9Sprite::create(dir.file("s9.png"));
  ASSERT_NE(sprite, nullptr);
  sprite->getTexture()->setAliasTexParameters();
  sprite->setAnchorPoint(Vec2());
  sprite->setPosition(10, 10);
  sprite->setContentSize(Size(60, 60));
  m_scene->addChild(sprite);
  frame();
  // Thirds of 12 x 16: 4 points on the sides, 16 / 3 at top and bottom; the corner's first 4 rows are red.
  EXPECT_TRUE(test::near(pixel(13, 69), kRed)) << pixel(13, 69);
  EXPECT_TRUE(test::near(pixel(14, 69), kGray)) << pixel(14, 69);
  EXPECT_TRUE(test::near(pixel(40, 40), kCyan)) << pixel(40, 40);
}

}  // namespace
}  // namespace brio
