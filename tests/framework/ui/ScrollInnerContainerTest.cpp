// The grid holder's layout and cell management, and the selection area (election, snap, page turn) driven by
// synthetic touches on stepped frames.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "ScrollFixture.h"

namespace {

using ui_test::kViewCentre;
using ui_test::kViewSide;

// Checks where the grid holder puts its cells and how it numbers them, then how the selection area
// elects a cell, reports it and snaps the content to it. addGrid only fills a holder, so
// refreshCellsPos must run before positions mean anything; addCarousel does that as well, then
// sets the callback and the area. Election and snapping happen on frames, so tests step some
// before they read the selection. m_scroll is the view built last, and m_reported collects the
// reported cells in order.
ScrollContainerCell* cellOf(const brio::Size& size, const ScrollContainerMargin& margin = {}) {
  ScrollContainerCell* cell = ScrollContainerCell::create();
  cell->setContentSize(size);
  cell->setMargin(margin);
  return cell;
}

class ScrollInnerContainerTest : public ui_test::ScrollTest {
 protected:
  // The grid holder of a new scroll view with an inner size of 10 x 10 and cells of these sizes.
  ScrollInnerContainerNormal* addGrid(const std::vector<brio::Size>& sizes, int perRow,
                                      const ScrollContainerMargin& margin = {}) {
    // The inner size is far below the view's, so the larger sizes found later come from the layout
    // and not from this value.
    m_scroll = addScroll(brio::Size(10.f, 10.f));
    // No holder is passed to addScroll, so the cast relies on the view creating a
    // ScrollInnerContainerNormal by default.
    auto* grid = static_cast<ScrollInnerContainerNormal*>(m_scroll->getInnerContainer());
    grid->setMaxCellsCountInX(perRow);
    grid->setMargin(margin);
    for (const brio::Size& size : sizes) grid->pushBackCell(cellOf(size), false, 0.f);
    return grid;
  }

  // A row of ten 100 x 100 cells with the selection area on the view's middle cell.
  ScrollInnerContainerNormal* addCarousel(float moveSpeed, float pageFactor) {
    // INT_MAX cells per row keep all ten in one row of 1000 points.
    ScrollInnerContainerNormal* row = addGrid(std::vector<brio::Size>(10, brio::Size(100.f, 100.f)), INT_MAX);
    m_scroll->setDirection(ScrollContainer::Direction::Horizontal);
    row->refreshCellsPos(0.f);
    // Set before the area is enabled, so that the first election is reported too.
    row->setOnSelectedCellChangedCallback([this](ScrollContainerCell* cell) { m_reported.push_back(cell); });
    // The area covers x from 100 to 200 in the view, just where cell 1 lies while the content is
    // at 0. The very high stop speed ends a throw at once, which leaves the snap alone to move the
    // content after a drag.
    row->enableSpecAreaMode(brio::Rect(100.f, 0.f, 100.f, 100.f), true, moveSpeed, 2147483648.f, pageFactor);
    kri_test::pumpFrames(2);
    return row;
  }

  ScrollContainer* m_scroll = nullptr;
  std::vector<ScrollContainerCell*> m_reported;
};

TEST_F(ScrollInnerContainerTest, AColumnStacksEachCellUnderTheOneAboveByItsOwnHeightAndMargins) {
  ScrollInnerContainerNormal* grid = addGrid({{100.f, 50.f}, {100.f, 80.f}, {100.f, 200.f}, {100.f, 150.f}}, 1,
                                             ScrollContainerMargin{7.f, 0.f, 20.f, 4.f});
  // Cell 0 gets 3 points on its left, 5 above and 10 below. Its bottom is then at 20 + 5 + 50 = 75
  // below the holder's top, and the next cell's at 75 + 10 + 80 = 165.
  grid->getCellAtIndex(0)->setMargin(ScrollContainerMargin{3.f, 0.f, 5.f, 10.f});
  grid->refreshCellsPos(0.f);
  // Downwards from the top margin: -75, -165, -365, -515; the holder grows to 519 and lifts them by it.
  EXPECT_EQ(grid->getContentSize(), brio::Size(kViewSide, 519.f)) << "the width at least the view's";
  // Each y is 519 less the depth of the cell's bottom, as in 519 - 75 = 444; the x of cell 0 is
  // the holder's 7 plus its own 3.
  const brio::Vec2 expected[] = {{10.f, 444.f}, {7.f, 354.f}, {7.f, 154.f}, {7.f, 4.f}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(grid->getCellAtIndex(i)->getPosition(), expected[i]) << i;
  EXPECT_EQ(m_scroll->getPosLimitMin().y, kViewSide - 519.f);
}

TEST_F(ScrollInnerContainerTest, ACellStartsUnderTheCellDirectlyAboveItNotUnderATallNeighbour) {
  ScrollInnerContainerNormal* grid = addGrid({{100.f, 200.f}, {100.f, 50.f}, {100.f, 50.f}, {100.f, 50.f}}, 2);
  grid->refreshCellsPos(0.f);
  // The columns need only 250 points, but the holder is at least as tall as the view, so depths
  // count from 300. Cell 3 starts under the 50 points of cell 1 and gets 300 - 50 - 50 = 200;
  // below the tall cell 0 it would be at 50.
  const brio::Vec2 expected[] = {{0.f, 100.f}, {100.f, 250.f}, {0.f, 50.f}, {100.f, 200.f}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(grid->getCellAtIndex(i)->getPosition(), expected[i]) << i;

  grid->refreshCellsPos(0.5f);
  EXPECT_NE(grid->getCellAtIndex(0)->getActionByTag(ScrollInnerContainer::kCellMoveTag), nullptr);
  // Forty frames are about 0.67 s, longer than the 0.5 s of the move.
  kri_test::pumpFrames(40);
  EXPECT_EQ(grid->getCellAtIndex(3)->getPosition(), expected[3]) << "moved there over the time";
}

TEST_F(ScrollInnerContainerTest, TheHolderShrinksOnlyWhenAskedAndClearingGivesItTheViewSize) {
  ScrollInnerContainerNormal* grid = addGrid(std::vector<brio::Size>(5, brio::Size(100.f, 100.f)), 1);
  grid->refreshCellsPos(0.f);
  EXPECT_EQ(grid->getContentSize().height, 500.f);
  grid->removeCell(4, false, true, 0.f);
  EXPECT_EQ(grid->getContentSize().height, 500.f) << "the layout never shrinks it";
  // The second argument asks for the shrink. It takes off the 100 points of this cell alone: the
  // result is 400 although the three cells left fill only 300, as the earlier removal did not
  // shrink the holder.
  grid->removeCell(3, true, true, 0.f);
  EXPECT_EQ(grid->getContentSize().height, 400.f);
  EXPECT_EQ(grid->getCellsCount(), 3);

  ScrollContainerCell* inserted = cellOf(brio::Size(100.f, 100.f));
  grid->insertCell(0, inserted, true, 0.f);
  EXPECT_EQ(grid->getCellAtIndex(0), inserted);
  EXPECT_EQ(grid->getCellAtIndex(3)->getIndex(), 3) << "the following cells renumbered";
  grid->insertCell(-1, cellOf(brio::Size(1.f, 1.f)), true, 0.f);
  EXPECT_EQ(grid->getCellsCount(), 4) << "a negative index is ignored";

  // Sorting by falling index reverses the four cells, so the one inserted at 0 must end at 3 and
  // be renumbered to match.
  grid->sortCells([](ScrollContainerCell* a, ScrollContainerCell* b) { return a->getIndex() > b->getIndex(); });
  EXPECT_EQ(grid->getCellAtIndex(3), inserted);
  EXPECT_EQ(inserted->getIndex(), 3);

  // Selected first, so that clearing has a selection to drop; otherwise the holder would keep a
  // pointer to a removed cell.
  grid->setSelectedCell(inserted);
  grid->clearCell(true);
  EXPECT_EQ(grid->getCellsCount(), 0);
  EXPECT_EQ(grid->getContentSize(), brio::Size(kViewSide, kViewSide));
  EXPECT_EQ(grid->getSelectedCell(), nullptr);
  EXPECT_EQ(grid->getChildrenCount(), 0u);
}

TEST_F(ScrollInnerContainerTest, TheCellNearestTheAreaIsSelectedAndReportedAndNeedsNoSnap) {
  ScrollInnerContainerNormal* row = addCarousel(2000.f, 0.1f);
  ASSERT_NE(row->getSelectedCell(), nullptr);
  EXPECT_EQ(row->getSelectedCell()->getIndex(), 1);
  ASSERT_EQ(m_reported.size(), 1u);
  EXPECT_EQ(m_reported[0], row->getCellAtIndex(1));
  kri_test::pumpFrames(5);
  EXPECT_FALSE(m_scroll->isInMoved()) << "a selected cell already at the area's centre needs no scroll";
  EXPECT_EQ(innerPos(m_scroll), brio::Vec2());
  // The stop speed given to enableSpecAreaMode ends up in the view's own move config.
  EXPECT_FLOAT_EQ(m_scroll->getInnerContainerMoveConfig().stopSpeed, 2147483648.f);

  row->showDebugSpecArea(true);
  // The marker is a child of the view and not of the holder, so it stays in place while the cells
  // scroll.
  const brio::Node* shown = m_scroll->getChildByName("DebugSpecArea");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getBoundingBox(), row->getSpecArea());
  row->showDebugSpecArea(false);
  EXPECT_EQ(m_scroll->getChildByName("DebugSpecArea"), nullptr);
}

// A drag of 40 points to the left leaves cell 1 the nearest; with a page factor of 0.1 (10 points) it still turns
// to cell 2.
TEST_F(ScrollInnerContainerTest, AShortDragTurnsAPageWithAPageFactorAndSnapsBackWithout) {
  struct Case {
    float pageFactor;
    float restX;
    int selected;
  };
  // After 40 points to the left the centres of cells 1 and 2 are at 110 and 210, that is 40 and 60
  // from the area's centre at 150. Without a factor cell 1 wins and the content returns to 0; with
  // 0.1 the drag exceeds 10 points and goes on to cell 2 at -100.
  for (const Case& c : {Case{0.1f, -100.f, 2}, Case{0.f, 0.f, 1}}) {
    ScrollInnerContainerNormal* row = addCarousel(2000.f, c.pageFactor);
    drag(kViewCentre, brio::Vec2(-40.f, 0.f), 2);
    settle(m_scroll);
    // The view can be at rest for a moment between the end of the drag's movement and the start of
    // the snap, so some frames and a second settle are needed.
    kri_test::pumpFrames(3);
    settle(m_scroll);
    EXPECT_NEAR(innerPos(m_scroll).x, c.restX, 1e-3f) << c.pageFactor;
    ASSERT_NE(row->getSelectedCell(), nullptr);
    EXPECT_EQ(row->getSelectedCell()->getIndex(), c.selected) << c.pageFactor;
    // The next case builds its view in the same place, so this one must go first or both would lie
    // under the finger.
    m_scroll->removeFromParent();
  }
}

TEST_F(ScrollInnerContainerTest, ASnapSpeedOfZeroMovesNothing) {
  ScrollInnerContainerNormal* row = addCarousel(0.f, 0.f);
  drag(kViewCentre, brio::Vec2(-40.f, 0.f), 2);
  kri_test::pumpFrames(10);
  // The content stays where the finger left it, while the election still works and keeps cell 1 as
  // the nearest.
  EXPECT_EQ(innerPos(m_scroll), brio::Vec2(-40.f, 0.f));
  EXPECT_FALSE(m_scroll->isInMoved());
  EXPECT_EQ(row->getSelectedCell()->getIndex(), 1);
}

TEST_F(ScrollInnerContainerTest, RemovingTheSelectedCellElectsTheNearestRemainingOne) {
  ScrollInnerContainerNormal* row = addCarousel(2000.f, 0.f);
  row->removeCell(1, false, true, 0.f);
  // Both pointers are cleared within the removal itself; the new election waits for the frames
  // below.
  EXPECT_EQ(row->getSelectedCell(), nullptr);
  EXPECT_EQ(row->getBackupSelectedCell(), nullptr);
  kri_test::pumpFrames(3);
  settle(m_scroll);
  ASSERT_NE(row->getSelectedCell(), nullptr);
  EXPECT_EQ(row->getSelectedCell()->getIndex(), 1) << "the old cell 2 moved into its place";
  EXPECT_EQ(m_reported.back(), row->getSelectedCell());

  EXPECT_TRUE(row->scrollNextCellToSpecArea(0.f));
  // The selection is cell 1, so the next is cell 2 at 200, and bringing it to the area at 100
  // takes -100.
  EXPECT_EQ(innerPos(m_scroll).x, -100.f);
  row->disableSpecAreaMode();
  EXPECT_EQ(row->getSelectedCell(), nullptr);
  int index = -1;
  EXPECT_TRUE(row->getPreviousCellIndex(&index)) << "without a selection both give index 0";
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(row->getNextCellIndex(&index));
  EXPECT_EQ(index, 0);
}

TEST_F(ScrollInnerContainerTest, ACellScrollsItselfIntoViewAndKnowsItsShareOfTheView) {
  ScrollInnerContainerNormal* grid = addGrid(std::vector<brio::Size>(6, brio::Size(100.f, 100.f)), 1);
  grid->refreshCellsPos(0.f);
  ScrollContainerCell* first = grid->getCellAtIndex(0);
  EXPECT_EQ(first->getScrollContainer(), m_scroll);
  EXPECT_FALSE(first->isIntersectInView()) << "the view shows the bottom";
  first->scrollToView(0.f);
  // Six cells make 600 points with cell 0 at 500 to 600, so 300 - 600 = -300 brings its top to the
  // view's top.
  EXPECT_EQ(innerPos(m_scroll).y, -300.f);
  EXPECT_TRUE(first->isIntersectInView());
  EXPECT_FLOAT_EQ(first->getThisCellAreaRatioInViewByThis(brio::Rect(0.f, 0.f, kViewSide, kViewSide)), 1.f);
  // The same overlap measured against the view: 100 x 100 of 300 x 300 is a ninth.
  EXPECT_FLOAT_EQ(first->getThisCellAreaRatioInViewByView(brio::Rect(0.f, 0.f, kViewSide, kViewSide)), 1.f / 9.f);
  // Cell 5 lies at 0 to 100, and centring it would need y = 150 - 50 = 100, which is beyond the
  // upper limit of 0.
  grid->getCellAtIndex(5)->scrollToViewMiddle(0.f);
  EXPECT_EQ(innerPos(m_scroll).y, 0.f) << "the limits keep the last cell at the bottom";
}

}  // namespace
