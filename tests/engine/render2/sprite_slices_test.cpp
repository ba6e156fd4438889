// A sprite with a centre rectangle draws its picture in nine slices stretched to its content size.
#include <gtest/gtest.h>

#include "engine/render/render_fixture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture_cache.h"

namespace brio {
namespace {

using test::RGBA;
using namespace test::colors;

// A 9 x 9 picture in thirds: red top-left, green top-right, blue bottom-left, white bottom-right corners, grey edges,
// cyan centre. y counts from the top.
RGBA thirdsAt(int x, int y) {
  const int column = x / 3;
  const int row = y / 3;
  if (column == 1 && row == 1) return kCyan;
  if (column == 1 || row == 1) return kGray;
  if (row == 0) return column == 0 ? kRed : kGreen;
  return column == 0 ? kBlue : kWhite;
}

const Rect kThirds(1.f / 3.f, 1.f / 3.f, 1.f / 3.f, 1.f / 3.f);

struct Probe {
  int x, y;  // y from the bottom
  RGBA expected;
};

class SpriteSlicesTest : public test::RenderTest {
 protected:
  // The picture as a frame: plain, or stored turned 90 degrees clockwise in a larger texture at (2, 1).
  static SpriteFrame* thirdsFrame(bool rotated) {
    const char* key = rotated ? "thirds-rotated" : "thirds";
    Image image = rotated ? test::makeImage(13, 12,
                                            [](int x, int y) {
                                              const bool inside = x >= 2 && x < 11 && y >= 1 && y < 10;
                                              return inside ? thirdsAt(y - 1, 8 - (x - 2)) : kBlack;
                                            })
                          : test::makeImage(9, 9, thirdsAt);
    Texture2D* texture = TextureCache::getInstance().addImage(image, key);
    texture->setAliasTexParameters();
    const Rect rect = rotated ? Rect(2, 1, 9, 9) : Rect(0, 0, 9, 9);
    return SpriteFrame::createWithTexture(texture, rect, rotated, Vec2(), rect.size);
  }

  // A sliced sprite of the frame with its bottom-left corner at (10, 10).
  Sprite* addSliced(SpriteFrame* frame, const Size& size) {
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setCenterRectNormalized(kThirds);
    sprite->setAnchorPoint(Vec2());
    sprite->setPosition(10, 10);
    sprite->setContentSize(size);
    m_scene->addChild(sprite);
    return sprite;
  }

  void expectProbes(std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) expectPixel(p.x, p.y, p.expected);
  }
};

TEST_F(SpriteSlicesTest, CornersKeepTheirSizeAndTheMiddleStretches) {
  for (bool rotated : {false, true}) {
    SCOPED_TRACE(rotated ? "rotated frame" : "plain frame");
    Sprite* sprite = addSliced(thirdsFrame(rotated), Size(40, 21));  // x 10..49, y 10..30
    EXPECT_EQ(sprite->getOriginalSize(), Size(9, 9));
    frame();
    EXPECT_EQ(m_renderer->drawCallCount(), 1);
    EXPECT_EQ(sprite->getSlicedQuads().size(), 9u);
    expectProbes({
        {10, 10, kBlue},  {12, 12, kBlue},  {13, 10, kGray},  {10, 13, kGray},  // bottom-left corner, 3 x 3
        {49, 10, kWhite}, {47, 12, kWhite}, {46, 12, kGray},                    // bottom-right
        {10, 30, kRed},   {12, 28, kRed},   {12, 27, kGray},                    // top-left
        {49, 30, kGreen}, {47, 28, kGreen}, {30, 30, kGray},  {49, 20, kGray},  // top-right, top and right edges
        {30, 20, kCyan},  {13, 13, kCyan},  {46, 27, kCyan},                    // the centre fills the middle
        {9, 10, kBlack},  {50, 30, kBlack}, {30, 31, kBlack}, {30, 9, kBlack},  // nothing outside
    });
    sprite->removeFromParent();
  }
}

TEST_F(SpriteSlicesTest, FlippingMirrorsTheSlicesAndTheDefaultCentreDrawsWhole) {
  Sprite* sprite = addSliced(thirdsFrame(false), Size(31, 13));  // x 10..40, y 10..22
  sprite->setFlippedX(true);
  frame();
  expectProbes({{10, 10, kWhite}, {40, 10, kBlue}, {10, 22, kGreen}, {40, 22, kRed}});

  sprite->setFlippedX(false);
  sprite->setCenterRectNormalized(Rect(0, 0, 1, 1));
  EXPECT_FALSE(sprite->isSliced());
  EXPECT_TRUE(sprite->getSlicedQuads().empty());
  frame();
  // Unsliced, the 9 x 9 picture sits unscaled in the middle of its 31 x 13 content: x 21..29, y 12..20.
  expectProbes({{20, 12, kBlack}, {21, 12, kBlue}, {21, 11, kBlack}, {29, 20, kGreen}, {30, 20, kBlack}});
}

TEST_F(SpriteSlicesTest, TrimmedMarginsStayEmptyAndCapsShrinkToASmallSize) {
  // The 9 x 9 picture is what remains of a 12 x 9 one trimmed of 3 columns on the left: offset (1.5, 0). Thirds of
  // the untrimmed picture are 4 points wide, so the drawn picture starts at the last point of the left corner.
  Texture2D* texture = TextureCache::getInstance().addImage(test::makeImage(9, 9, thirdsAt), "thirds-trimmed");
  texture->setAliasTexParameters();
  SpriteFrame* trimmed = SpriteFrame::createWithTexture(texture, Rect(0, 0, 9, 9), false, Vec2(1.5f, 0.f), Size(12, 9));
  Sprite* sprite = addSliced(trimmed, Size(40, 9));  // x 10..49
  frame();
  expectProbes({{10, 12, kBlack}, {12, 12, kBlack}, {13, 12, kBlue}, {19, 12, kBlue}, {49, 12, kWhite}});

  sprite->setSpriteFrame(thirdsFrame(false));
  sprite->setContentSize(Size(4, 9));  // caps of 3 + 3 in 4 points: 2 each, no middle column
  frame();
  EXPECT_EQ(sprite->getSlicedQuads().size(), 6u);
  expectProbes({{10, 10, kBlue}, {11, 10, kBlue}, {12, 10, kWhite}, {13, 10, kWhite}, {14, 10, kBlack}});
}

}  // namespace
}  // namespace brio
