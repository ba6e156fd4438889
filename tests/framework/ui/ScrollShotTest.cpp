// A recycling list drawn through its scroll view, every pixel against the picture computed here: rows of three
// colours, each 100 points wide in a view of 60, half a row scrolled past the top. What lies outside the view, the
// wide rows' right parts and the rows above and below it, is clipped.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/sprite.h"
#include "framework/ui/ScrollContainer.h"
#include "framework/ui/ScrollInnerContainerRecycled.h"

namespace {

using brio::test::RGBA;
using namespace brio::test::colors;

constexpr int kLeft = 30;  // the view's bottom-left corner in the scene
constexpr int kBottom = 30;
constexpr int kViewW = 60;
constexpr int kViewH = 40;
constexpr int kRowH = 16;
constexpr int kRows = 10;

const brio::Color3B kRowColours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

void fillRow(int index, ScrollContainerCell* cell) {
  auto* row = static_cast<brio::Sprite*>(cell->getChildByTag(1));
  if (row == nullptr) {
    row = brio::Sprite::create();
    row->setTextureRect(brio::Rect(0.f, 0.f, 100.f, float(kRowH)));
    row->setAnchorPoint(brio::Vec2());
    cell->addChild(row, 0, 1);
  }
  row->setColor(kRowColours[index % 3]);
}

class ScrollShotTest : public ui_test::UiShotTest {};

TEST_F(ScrollShotTest, RowsShowOnlyInsideTheView) {
  auto* list = ScrollInnerContainerRecycled::create(fillRow, fillRow, brio::Size(float(kViewW), float(kRowH)), nullptr);
  ScrollContainer* scroll = ScrollContainer::create(brio::Size(float(kViewW), float(kViewH)), brio::Size(), list);
  ASSERT_NE(scroll, nullptr);
  scroll->setPosition(float(kLeft), float(kBottom));
  m_scene->addChild(scroll);
  list->setCellsCount(kRows, true);
  scroll->scrollToShowTopSide(0.f);
  scroll->scrollByDifferPos(brio::Vec2(0.f, kRowH / 2.f), 0.f, false);
  frame();
  saveShot("scroll_recycled_rows");
  const float position = list->getPositionY();  // -112: the lower half of row 0, then rows 1 and 2
  const int wrong = mismatches(0, 0, kWidth, kHeight, [&](int x, int y) {
    const bool inView = x >= kLeft && x < kLeft + kViewW && y >= kBottom && y < kBottom + kViewH;
    if (!inView) return kBlack;
    const float innerY = float(y - kBottom) + 0.5f - position;
    const int index = int((float(kRows * kRowH) - innerY) / float(kRowH));
    const brio::Color3B c = kRowColours[index % 3];
    return RGBA{c.r, c.g, c.b, 255};
  });
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(position, -112.f);
}

}  // namespace
