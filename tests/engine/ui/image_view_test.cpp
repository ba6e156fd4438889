#include "engine/ui/image_view.h"

#include <gtest/gtest.h>

#include "engine/render/render_fixture.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

namespace brio {
namespace {

using test::RGBA;
using namespace test::colors;

constexpr RGBA kClear{0, 0, 0, 255};

// A 12 x 16 picture cut by 4-point caps: red top corners, blue bottom corners, grey edges, cyan centre (y down).
constexpr int kPictureW = 12;
constexpr int kPictureH = 16;
const Rect kInsets(4, 4, 4, 8);

RGBA pictureAt(int x, int y) {
  const bool middleColumn = x >= 4 && x < 8;
  const bool middleRow = y >= 4 && y < 12;
  if (middleColumn && middleRow) return kCyan;
  if (middleColumn || middleRow) return kGray;
  return y < 4 ? kRed : kBlue;
}

class ImageViewTest : public test::RenderTest {
 protected:
  void SetUp() override {
    test::RenderTest::SetUp();
    Texture2D* texture = TextureCache::getInstance().addImage(test::makeImage(kPictureW, kPictureH, pictureAt),
                                                              "picture");
    texture->setAliasTexParameters();
    SpriteFrameCache::getInstance().addSpriteFrame(
        SpriteFrame::createWithTexture(texture, Rect(0, 0, kPictureW, kPictureH)), "picture.png");
  }

  // A view of the picture with its bottom-left corner at (10, 10).
  ImageView* addView() {
    ImageView* view = ImageView::create("picture.png", Widget::TextureResType::Plist);
    view->setAnchorPoint(Vec2());
    view->setPosition(10, 10);
    m_scene->addChild(view);
    return view;
  }
};

TEST_F(ImageViewTest, SizeFollowsThePictureUntilNineSliceScalingIsOn) {
  ImageView* view = addView();
  EXPECT_TRUE(view->hasPicture());
  view->setContentSize(Size(40, 30));
  EXPECT_EQ(view->getContentSize(), Size(kPictureW, kPictureH));
  EXPECT_EQ(view->getVirtualRenderer()->getContentSize(), Size(kPictureW, kPictureH));

  view->setScale9Enabled(true);
  EXPECT_FALSE(view->isIgnoreContentAdaptWithSize());
  EXPECT_EQ(view->getContentSize(), Size(40, 30));
  EXPECT_EQ(view->getVirtualRenderer()->getPreferredSize(), Size(40, 30));
  view->setContentSize(Size(50, 20));
  EXPECT_EQ(view->getVirtualRenderer()->getPreferredSize(), Size(50, 20));
}

TEST_F(ImageViewTest, NineSliceKeepsCornersWhileStretchingDrawsThemLarger) {
  ImageView* view = addView();
  view->setCapInsets(kInsets);
  view->setScale9Enabled(true);
  view->setContentSize(Size(40, 30));
  frame();
  expectPixel(10, 10, kBlue);  // bottom-left corner, 4 x 4
  expectPixel(13, 13, kBlue);
  expectPixel(20, 12, kGray);   // bottom edge past the corner
  expectPixel(30, 25, kCyan);   // stretched centre
  expectPixel(49, 39, kRed);    // top-right corner
  expectPixel(50, 25, kClear);  // outside

  view->setScale9Enabled(false);  // the picture stretched whole to 40 x 30: its bottom corner is 13 x 7 points
  frame();
  expectPixel(20, 12, kBlue);
  expectPixel(30, 25, kCyan);
}

TEST_F(ImageViewTest, RemovingThePictureKeepsTheSizeAndDrawsNothing) {
  ImageView* view = addView();
  view->setScale9Enabled(true);
  view->setContentSize(Size(40, 30));
  view->loadTexture("");
  EXPECT_FALSE(view->hasPicture());
  EXPECT_EQ(view->getContentSize(), Size(40, 30));
  frame();
  expectPixel(30, 25, kClear);

  view->loadTexture("picture.png", Widget::TextureResType::Plist);  // the new renderer keeps the settings
  frame();
  expectPixel(13, 13, kBlue);
  expectPixel(20, 12, kGray);
}

TEST_F(ImageViewTest, PictureThatDoesNotLoadLeavesTheViewEmpty) {
  for (const auto type : {Widget::TextureResType::Local, Widget::TextureResType::Plist}) {
    ImageView* view = ImageView::create("no-such-picture.png", type);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->hasPicture());
    EXPECT_EQ(view->getContentSize(), Size());
  }
}

}  // namespace
}  // namespace brio
