// The recycling list: which indices get cells, how cells are made, reused and refilled, counts that change, the
// threaded visibility pass of unequal cells, and the selection carousel, on stepped frames.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>
#include <vector>

#include "ScrollFixture.h"

namespace {

using ui_test::kViewCentre;
using ui_test::kViewSide;

// Runs a recycling list inside a scroll view and checks it from two sides. Callbacks record each
// cell that is made or refilled and stamp the index into its tag, while geometry helpers work out
// from the boxes which indices ought to be live. A test builds a list, moves the view, and
// compares the set of used cells with a literal range or with that geometry. A new list replaces
// the pointers to the previous one, so loops remove the old scroll view first.
class RecycledListTest : public ui_test::ScrollTest {
 protected:
  // The fillers write the index into the cell's tag, which stands for its content.
  ScrollInnerContainerRecycled::CellCallback recorder(std::vector<std::pair<int, ScrollContainerCell*>>* calls) {
    // The callback holds this and a pointer to one of the fixture's vectors, so the list must not
    // call it after the fixture is gone.
    return [calls, this](int index, ScrollContainerCell* cell) {
      calls->emplace_back(index, cell);
      // Filled by the init recorder as well as the set recorder, so it lines up with m_sets only
      // after both have been cleared and no cell has been made since.
      m_recycledDuringSet.push_back(cell->isRecycledCell());
      cell->setTag(index);
    };
  }

  ScrollInnerContainerRecycled* addList(int count, const brio::Size& cellSize, int perRow = 1,
                                        ScrollContainer::Direction direction = ScrollContainer::Direction::Vertical) {
    m_list = ScrollInnerContainerRecycled::create(recorder(&m_inits), recorder(&m_sets), cellSize, nullptr);
    return finish(count, perRow, direction);
  }

  // Sizes from a box callback under the grid rule.
  ScrollInnerContainerRecycled* addUnequalList(int count, int perRow,
                                               const ScrollInnerContainerRecycled::BoundingBoxCallback& box) {
    m_list = ScrollInnerContainerRecycled::create(recorder(&m_inits), recorder(&m_sets), box, nullptr);
    // Set before finish gives the count, so that the first layout already follows the rule.
    m_list->setRefreshCellsInRuleEnabled(true, true);
    return finish(count, perRow, ScrollContainer::Direction::Vertical);
  }

  ScrollInnerContainerRecycled* finish(int count, int perRow, ScrollContainer::Direction direction) {
    m_scroll = addScroll(brio::Size(kViewSide, kViewSide), m_list);
    m_scroll->setDirection(direction);
    m_list->setMaxCellsCountInX(perRow);
    // Last on purpose: giving the count lays the cells out, using the direction and the cells per
    // row set above. Giving the same count again later would lay out nothing.
    m_list->setCellsCount(count, true);
    return m_list;
  }

  std::set<int> liveIndices() const {
    std::set<int> indices;
    for (const ScrollContainerCell* cell : m_list->getUsedCells()) {
      EXPECT_TRUE(cell->isVisible());
      // A cell handed to a new index without being refilled would still carry the old index in its
      // tag.
      EXPECT_EQ(cell->getTag(), cell->getIndex()) << "the content is the index's";
      indices.insert(cell->getIndex());
    }
    // The set drops duplicates, so a smaller set means that two cells claim the same index.
    EXPECT_EQ(indices.size(), m_list->getUsedCells().size()) << "one cell an index";
    return indices;
  }

  // Every index whose box meets the view (touching edges count), tested one by one; or only those that overlap it.
  std::set<int> indicesInView(bool touching = true) const {
    std::set<int> indices;
    const brio::Rect view = m_scroll->getViewRectInInnerContainer();
    for (int i = 0; i < m_list->getCellsCount(); ++i) {
      const brio::Rect box = m_list->getCellBoundingBoxAtIndex(i);
      // Strict comparisons, so a box that only shares an edge with the view does not count as
      // overlapping.
      const bool overlaps = box.getMaxX() > view.getMinX() && box.getMinX() < view.getMaxX() &&
                            box.getMaxY() > view.getMinY() && box.getMinY() < view.getMaxY();
      if (touching ? box.intersectsRect(view) : overlaps) indices.insert(i);
    }
    return indices;
  }

  // Equal cells: every overlapping index has a cell, and a cell only an index that at least touches the view.
  void expectCellsOfTheView() const {
    // Cells on an edge may go either way: a row touching the view's bottom edge gets a cell, one
    // touching the top does not. So the check has a lower bound, the overlapping indices, and an
    // upper bound, the touching ones.
    const std::set<int> live = liveIndices();
    for (const int index : indicesInView(false)) EXPECT_EQ(live.count(index), 1u) << index;
    const std::set<int> touching = indicesInView();
    for (const int index : live) EXPECT_EQ(touching.count(index), 1u) << index;
  }

  static std::set<int> range(int from, int to) {
    // Both ends are included: range(97, 99) holds three indices.
    std::set<int> indices;
    for (int i = from; i <= to; ++i) indices.insert(i);
    return indices;
  }

  ScrollContainer* m_scroll = nullptr;
  ScrollInnerContainerRecycled* m_list = nullptr;
  std::vector<std::pair<int, ScrollContainerCell*>> m_inits;
  std::vector<std::pair<int, ScrollContainerCell*>> m_sets;
  std::vector<bool> m_recycledDuringSet;
};

TEST_F(RecycledListTest, CellsFollowTheViewAndALeavingCellIsReusedForTheArrivingIndex) {
  addList(100, brio::Size(kViewSide, 100.f));
  EXPECT_EQ(m_list->getInnerContainerType(), 1);
  EXPECT_EQ(m_list->getContentSize(), brio::Size(kViewSide, 10000.f));
  EXPECT_EQ(liveIndices(), range(97, 99)) << "the view starts at the bottom";
  m_scroll->scrollToShowTopSide(0.f);
  EXPECT_EQ(liveIndices(), range(0, 3)) << "the row touching the view's bottom edge included";
  // The three cells from the bottom were reused at the top and one more was made for the touching
  // row, which leaves four in use and none spare.
  EXPECT_EQ(m_inits.size(), 4u);
  EXPECT_EQ(m_list->getRecycledCells().size(), 0u);

  ScrollContainerCell* first = m_list->getUsedCellAtIndex(0);
  // Heights count from the bottom, so the first of 100 rows has its lower edge at 10000 - 100 =
  // 9900.
  EXPECT_EQ(first->getPosition(), brio::Vec2(0.f, 9900.f));
  // Both records are cleared so that entry 0 of each belongs to the one refill caused by the next
  // scroll.
  m_sets.clear();
  m_recycledDuringSet.clear();
  m_scroll->scrollByDifferPos(brio::Vec2(0.f, 100.f), 0.f, false);
  EXPECT_EQ(liveIndices(), range(1, 4));
  ASSERT_EQ(m_sets.size(), 1u);
  EXPECT_EQ(m_sets[0], std::make_pair(4, first)) << "the same node, through the set-cell callback";
  EXPECT_TRUE(m_recycledDuringSet[0]) << "still marked recycled while refilled";
  EXPECT_FALSE(first->isRecycledCell());
  EXPECT_EQ(m_list->getUsedCellAtIndex(0), nullptr);
  EXPECT_EQ(m_inits.size(), 4u);
}

TEST_F(RecycledListTest, AThousandCellsScrolledThroughMakeOnlyTheVisibleCells) {
  addList(1000, brio::Size(kViewSide, 100.f));
  m_scroll->scrollToShowTopSide(0.f);
  m_scroll->scrollToShowBottomSide(2.f);
  // Checked on every frame, because a gap in the middle of the scroll would be invisible once it
  // has come to rest.
  for (int frame = 0; frame < 130; ++frame) {
    kri_test::pumpFrames(1);
    SCOPED_TRACE(frame);
    expectCellsOfTheView();
  }
  for (int throwCount = 0; throwCount < 5; ++throwCount) {
    drag(kViewCentre, brio::Vec2(0.f, -120.f), 3);
    settle(m_scroll);
    expectCellsOfTheView();
  }
  const size_t made = m_inits.size();
  EXPECT_LE(made, 5u) << "at most the visible rows, and one more while a row is half out";
  // Every cell ever made is either in use or waiting for reuse; none is lost or destroyed on the
  // way.
  EXPECT_EQ(m_list->getUsedCells().size() + m_list->getRecycledCells().size(), made);
  EXPECT_EQ(m_list->getChildrenCount(), made) << "recycled cells stay children, invisible";
  EXPECT_GT(m_sets.size(), 100u) << "the rest reused";
}

TEST_F(RecycledListTest, ShrinkingTheCountRecyclesTheRemovedCellsAndTheRefreshRefillsTheLastOne) {
  addList(10, brio::Size(kViewSide, 30.f));
  EXPECT_EQ(liveIndices(), range(0, 9));
  m_sets.clear();
  // All ten rows were visible, so ten nodes exist: afterwards five serve indices 0 to 4 and five
  // wait for reuse.
  m_list->setCellsCount(5, true);
  EXPECT_EQ(liveIndices(), range(0, 4));
  EXPECT_EQ(m_list->getRecycledCells().size(), 5u);
  ASSERT_FALSE(m_sets.empty());
  EXPECT_EQ(m_sets.front().first, 4) << "index 4 back, on a reused node";
  EXPECT_EQ(m_list->getContentSize(), brio::Size(kViewSide, kViewSide)) << "at least the view's size";

  // Removing more cells than there are stops at zero, as does the negative count below.
  m_list->removeCells(100, true);
  EXPECT_EQ(m_list->getCellsCount(), 0);
  EXPECT_TRUE(m_list->getUsedCells().empty());
  m_list->setCellsCount(-3, true);
  EXPECT_EQ(m_list->getCellsCount(), 0);
  m_list->addCells(0, true);
  EXPECT_EQ(m_list->getCellsCount(), 0);
}

TEST_F(RecycledListTest, RefreshesKeepOrRefillTheContentOfTheLiveCells) {
  addList(20, brio::Size(kViewSide, 100.f));
  const size_t inits = m_inits.size();
  m_sets.clear();
  m_list->setCellsCount(20, true);
  EXPECT_TRUE(m_sets.empty()) << "an unchanged count lays out and fills nothing";
  // The duration decides: 0 moves the live cells and leaves their content alone, while the 1
  // second used further down refills each of them once.
  m_list->refreshCellsPos(0.f);
  EXPECT_TRUE(m_sets.empty()) << "a zero duration only re-places";
  m_list->refreshCellsInView(false);
  EXPECT_EQ(m_sets.size(), m_list->getUsedCells().size());
  m_sets.clear();
  m_list->refreshCellsPos(1.f);
  EXPECT_EQ(m_sets.size(), m_list->getUsedCells().size());
  m_sets.clear();
  // Index 19 is live because the view starts at the bottom; only that one cell is refilled. Index
  // 0 is out of view, so the same call does nothing for it.
  m_list->setCellInView(19);
  ASSERT_EQ(m_sets.size(), 1u);
  EXPECT_EQ(m_sets[0].first, 19);
  m_list->setCellInView(0);
  EXPECT_EQ(m_sets.size(), 1u) << "index 0 has no cell";
  // No refresh made a new node; the existing ones were refilled in place.
  EXPECT_EQ(m_inits.size(), inits);
}

// Cells of unequal heights in three columns; more than 32 indices take the threaded pass, whose set must equal the
// one tested index by index, in every cache mode.
TEST_F(RecycledListTest, TheThreadedPassOfUnequalCellsFindsWhatASingleThreadFinds) {
  // 32 is the last count without threads and 33 the first with them. 301 is large and leaves one
  // cell alone in its last row of three.
  for (const int count : {32, 33, 301}) {
    for (const int mode : {1, 0, 2}) {
      // Heights run from 20 to 110 in a cycle of seven. As 7 and 3 share no factor, every column
      // gets all the heights and the rows do not line up.
      addUnequalList(count, 3, [](int i) { return brio::Rect(0.f, 0.f, 90.f, 20.f + float(i % 7) * 15.f); });
      m_list->setManualRefreshCellsBoundingBoxesCache(mode);
      m_scroll->scrollToShowTopSide(0.f);
      for (int step = 0; step < 8; ++step) {
        // Exact here, touching boxes included, without the leeway that equal cells get.
        EXPECT_EQ(liveIndices(), indicesInView()) << count << " cells, mode " << mode << ", step " << step;
        m_scroll->scrollByDifferPos(brio::Vec2(0.f, 173.f), 0.f, false);
      }
      m_scroll->removeFromParent();
    }
  }
}

TEST_F(RecycledListTest, BoxesOfTheRuleHangFromTheTopColumnByColumn) {
  addUnequalList(5, 2, [](int i) { return brio::Rect(0.f, 0.f, 50.f + float(i) * 10.f, 100.f + float(i) * 10.f); });
  // In the sums below, 5 is the left inset, 11 the top and 13 the bottom. The taller column sets
  // the height: 100 + 120 + 140 = 360 against 240, giving 384.
  m_list->setMargin(ScrollContainerMargin{5.f, 7.f, 11.f, 13.f});
  // Column 0 holds 0, 2, 4 (heights 100, 120, 140); column 1 holds 1, 3 (110, 130).
  const float height = 13.f + 11.f + 360.f;
  EXPECT_EQ(m_list->getContentSize().height, height);
  // Y comes from the column and x from the row. Box 3 lies under box 1, at 384 - 11 - 110 - 130 =
  // 133, but starts at 5 + 70 = 75, right of box 2, and not at box 1's 55.
  const brio::Rect expected[] = {{5.f, height - 11.f - 100.f, 50.f, 100.f},
                                 {55.f, height - 11.f - 110.f, 60.f, 110.f},
                                 {5.f, height - 11.f - 220.f, 70.f, 120.f},
                                 {75.f, height - 11.f - 240.f, 80.f, 130.f},
                                 {5.f, height - 11.f - 360.f, 90.f, 140.f}};
  std::vector<brio::Rect> all;
  m_list->getAllCellsBoundingBoxes(all);
  ASSERT_EQ(all.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m_list->getCellBoundingBoxAtIndex(i), expected[i]) << i;
    EXPECT_EQ(all[size_t(i)], expected[i]) << i;
  }
}

TEST_F(RecycledListTest, ASingleRowFindsColumnsFromTheViewsWidth) {
  // With no limit on cells per row all 50 share one row, 50 * 100 = 5000 wide.
  addList(50, brio::Size(100.f, kViewSide), INT_MAX, ScrollContainer::Direction::Horizontal);
  EXPECT_EQ(m_list->getContentSize(), brio::Size(5000.f, kViewSide));
  EXPECT_EQ(liveIndices(), range(0, 3));
  // The finger stays down, so the cells are checked at an offset of exactly 150, halfway through
  // index 1; ended lifts it afterwards.
  drag(kViewCentre, brio::Vec2(-150.f, 0.f), 1, kri_test::kFrameSeconds, false);
  EXPECT_EQ(liveIndices(), range(1, 4));
  ended(kViewCentre - brio::Vec2(150.f, 0.f));
  // The last cell cannot reach the middle, since the view stops at the end of the content, leaving
  // the final three cells in view.
  m_list->scrollCellToViewMiddle(49, 0.f);
  EXPECT_EQ(liveIndices(), range(47, 49));
  m_list->scrollCellToView(-1, 0.f);
  m_list->scrollCellToView(50, 0.f);
  EXPECT_EQ(liveIndices(), range(47, 49)) << "unknown indices are ignored";
  m_list->scrollCellToView(10, 0.f);
  EXPECT_EQ(liveIndices(), range(10, 13));
}

TEST_F(RecycledListTest, AZeroCellSizeShowsNothingAndNoCellsPerRowCountAsOne) {
  for (const brio::Size size : {brio::Size(0.f, 100.f), brio::Size(100.f, 0.f), brio::Size()}) {
    addList(10, size);
    EXPECT_TRUE(m_list->getUsedCells().empty());
    // Scrolling asks for the visible cells again, which must cope with a zero size just as the
    // first layout did.
    m_scroll->scrollByDifferPos(brio::Vec2(0.f, 50.f), 0.f, false);
    EXPECT_TRUE(m_list->getUsedCells().empty());
    m_scroll->removeFromParent();
  }
  EXPECT_TRUE(m_inits.empty());

  // Zero cells per row would give no rows to lay out; counted as one, ten cells stack up to 10 *
  // 100 = 1000.
  addList(10, brio::Size(kViewSide, 100.f), 0);
  EXPECT_EQ(m_list->getContentSize(), brio::Size(kViewSide, 1000.f));
  EXPECT_EQ(liveIndices(), range(7, 9));
}

TEST_F(RecycledListTest, TheCarouselSettlesOneCellInTheAreaAndReportsIt) {
  addList(20, brio::Size(100.f, 100.f), INT_MAX, ScrollContainer::Direction::Horizontal);
  std::vector<int> reported;
  m_list->setOnSelectedCellChangedCallback(
      [&reported](ScrollContainerCell* cell) { reported.push_back(cell != nullptr ? cell->getIndex() : -1); });
  m_list->enableSpecAreaMode(brio::Rect(0.f, 0.f, 100.f, 100.f), true, 2000.f, 2147483648.f, 0.1f);
  // The selection is worked out as frames run, so it is read only after stepping a few; the same
  // holds after each move below.
  kri_test::pumpFrames(2);
  EXPECT_EQ(reported, std::vector<int>{0});

  drag(kViewCentre, brio::Vec2(-40.f, 0.f), 2);
  for (int i = 0; i < 5; ++i) settle(m_scroll);
  kri_test::pumpFrames(3);
  // The drag covered only 40, yet the list comes to rest a whole cell width along, with index 1
  // exactly in the area.
  EXPECT_EQ(innerPos(m_scroll).x, -100.f);
  ASSERT_NE(m_list->getSelectedCell(), nullptr);
  EXPECT_EQ(m_list->getSelectedCell()->getIndex(), 1);
  EXPECT_EQ(reported.back(), 1);
  EXPECT_NEAR(m_list->getSelectedCell()->getOffsetFromSpecAreaToThisCell().x, 0.f, 1e-3f)
      << "across, the area's centre";

  EXPECT_TRUE(m_list->scrollNextCellToSpecArea(0.f));
  kri_test::pumpFrames(2);
  EXPECT_EQ(m_list->getSelectedCell()->getIndex(), 2);
  brio::Vec2 diff;
  // The list has indices 0 to 19, so 20 is refused by the return value.
  EXPECT_FALSE(m_list->getDifferPosForCellToSpecArea(20, diff));
  EXPECT_TRUE(m_list->getDifferPosForCellToSpecArea(0, diff));
  // With cell 2 in the area, cell 0 lies two widths to the left, so the content has to move 2 *
  // 100 to the right.
  EXPECT_EQ(diff, brio::Vec2(200.f, 0.f));
}

}  // namespace
