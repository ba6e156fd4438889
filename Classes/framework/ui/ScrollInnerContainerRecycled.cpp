/*
 * Shows a long list of cells with few cell objects, by reusing those that leave the view. A box
 * for an index comes from the callback, or from a grid rule that uses a default size or the
 * callback's sizes. A refresh first sizes the holder if the rule asks for it; then a visibility
 * pass lists the indices whose boxes meet the view, moves cells no longer needed from m_cells to
 * the m_recycledCells stack, and pulls cells for the new indices. A change of the view runs the
 * same pass without the sizing. m_cellsInView and m_cellsToRecycle are scratch lists, rebuilt by
 * the pass.
 */
#include "framework/ui/ScrollInnerContainerRecycled.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <system_error>
#include <thread>

#include "framework/ui/ScrollContainer.h"

namespace {

// A row or column number from a quotient, truncated towards 0 and kept within int (NaN counts as 0).
long long truncated(double quotient) {
  // NaN is the one value that differs from itself. It has to be caught here, because clamp would
  // let it through to the cast.
  if (!(quotient == quotient)) return 0;
  // Casting a double outside the target's range is undefined, hence the clamp first. Truncation
  // goes towards 0, so -0.5 gives 0 and -1.5 gives -1.
  return static_cast<long long>(std::clamp(quotient, double(INT_MIN), double(INT_MAX)));
}

}  // namespace

// Cells get their boxes from boundingBoxAtIndex, and the grid rule starts switched off.
ScrollInnerContainerRecycled* ScrollInnerContainerRecycled::create(CellCallback initCell, CellCallback setCell,
                                                                   BoundingBoxCallback boundingBoxAtIndex,
                                                                   CreateCellCallback createCell) {
  auto* inner = new ScrollInnerContainerRecycled();
  if (!inner->init(std::move(initCell), std::move(setCell), std::move(boundingBoxAtIndex), std::move(createCell))) {
    inner->release();
    return nullptr;
  }
  inner->autorelease();
  return inner;
}

// Cells share one size and are laid out by the grid rule, which also sizes the holder.
ScrollInnerContainerRecycled* ScrollInnerContainerRecycled::create(CellCallback initCell, CellCallback setCell,
                                                                   const brio::Size& cellSize,
                                                                   CreateCellCallback createCell) {
  auto* inner = new ScrollInnerContainerRecycled();
  if (!inner->init(std::move(initCell), std::move(setCell), cellSize, std::move(createCell))) {
    inner->release();
    return nullptr;
  }
  inner->autorelease();
  return inner;
}

ScrollInnerContainerRecycled::~ScrollInnerContainerRecycled() {
  // Gives back the reference that _stack took for each cell still waiting on the stack.
  for (ScrollContainerCell* cell : m_recycledCells) cell->release();
}

bool ScrollInnerContainerRecycled::init(CellCallback initCell, CellCallback setCell,
                                        BoundingBoxCallback boundingBoxAtIndex, CreateCellCallback createCell) {
  if (!ScrollInnerContainer::init()) return false;
  m_initCellCallback = std::move(initCell);
  m_setCellCallback = std::move(setCell);
  m_boundingBoxAtIndexCallback = std::move(boundingBoxAtIndex);
  m_createCellCallback = std::move(createCell);
  m_refreshCellsInRuleEnabled = false;
  m_autoContentSizeInRule = false;
  m_defaultCellSizeEnabled = false;
  m_cellsCount = 0;
  // Mode 1 refills the box cache before each scanning pass. 0 neither fills nor reads it, and a
  // higher value refills it only when it holds fewer boxes than there are cells.
  m_boundingBoxesCacheMode = 1;
  m_viewGainEnabled = false;
  m_innerContainerType = 1;
  return true;
}

bool ScrollInnerContainerRecycled::init(CellCallback initCell, CellCallback setCell, const brio::Size& cellSize,
                                        CreateCellCallback createCell) {
  // The box callback returns an empty box because it is not asked while the rule and the default
  // size are both on. Switching the rule off later would bring it into use.
  if (!init(
          std::move(initCell), std::move(setCell), [](int) { return brio::Rect(); }, std::move(createCell))) {
    return false;
  }
  // These have to follow the call above, which resets the flags to false.
  m_defaultCellSizeEnabled = true;
  m_defaultCellSize = cellSize;
  m_refreshCellsInRuleEnabled = true;
  m_autoContentSizeInRule = true;
  return true;
}

// --- Count and settings ------------------------------------------------------------------------------------------

void ScrollInnerContainerRecycled::setCellsCount(int count, bool refresh) {
  // A negative count empties the list.
  count = std::max(count, 0);
  if (count > m_cellsCount) {
    addCells(count - m_cellsCount, true);
  } else if (count < m_cellsCount) {
    removeCells(m_cellsCount - count, true);
  }
  // An unchanged count takes neither branch, so this is the one refresh it gets.
  if (refresh) refreshCellsPos(0.f);
}

void ScrollInnerContainerRecycled::addCells(int count, bool refresh) {
  if (count <= 0) return;
  // Compares against the room left instead of adding first, since a signed overflow is undefined.
  // The count stops at INT_MAX.
  m_cellsCount = count > INT_MAX - m_cellsCount ? INT_MAX : m_cellsCount + count;
  if (refresh) refreshCellsPos(0.f);
}

void ScrollInnerContainerRecycled::removeCells(int count, bool refresh) {
  count = std::min(count, m_cellsCount);
  if (count < 1) return;
  const int from = m_cellsCount - count - 1;
  // _recycleCell erases from m_cells, which would invalidate the iterators of a loop running over
  // it directly.
  const std::deque<ScrollContainerCell*> live = m_cells;
  for (ScrollContainerCell* cell : live) {
    if (cell->getIndex() >= from && cell->getIndex() < m_cellsCount) _recycleCell(cell);
  }
  // Lowered only after the loop, whose upper bound is the old count.
  m_cellsCount -= count;
  if (refresh) refreshCellsPos(0.f);
}

void ScrollInnerContainerRecycled::setRefreshCellsInRuleEnabled(bool rule, bool autoContentSize) {
  // No layout runs here; the new rule shows with the next refresh or pass.
  m_refreshCellsInRuleEnabled = rule;
  m_autoContentSizeInRule = autoContentSize;
}

void ScrollInnerContainerRecycled::enableDefaultCellSize(const brio::Size& size) {
  m_defaultCellSize = size;
  m_defaultCellSizeEnabled = true;
  m_refreshCellsInRuleEnabled = true;
  m_autoContentSizeInRule = true;
  refreshCellsPos(0.f);
}

void ScrollInnerContainerRecycled::setViewGainSizeForRecycleCells(const brio::Vec2& gain) {
  m_viewGainSize = gain;
  // A zero gain switches the extension off. The new value counts from the next visibility pass.
  m_viewGainEnabled = gain != brio::Vec2();
}

void ScrollInnerContainerRecycled::refreshCellsBoundingBoxesCache() {
  // getAllCellsBoundingBoxes appends, so without the clear the old boxes would keep the front
  // places and answer for the new indices.
  m_cellsBoundingBoxesCache.clear();
  getAllCellsBoundingBoxes(m_cellsBoundingBoxesCache);
}

// --- Boxes -------------------------------------------------------------------------------------------------------

// Cells per row below 1 count as 1.
int ScrollInnerContainerRecycled::_cellsPerRow() const { return std::max(1, getMaxCellsCountInX()); }

// Gives the lower left corner of the box. Under the rule it is measured from the holder's top
// edge, so it shifts whenever the content height changes.
brio::Vec2 ScrollInnerContainerRecycled::getCellPosition(int index) const {
  if (!m_refreshCellsInRuleEnabled) return m_boundingBoxAtIndexCallback(index).origin;
  const int perRow = _cellsPerRow();
  const ScrollContainerMargin& margin = getMargin();
  const float top = getContentSize().height - margin.top;
  // One more than the row number, because the corner is the lower one. With 3 per row, cells of
  // 100 by 50, a height of 200 and no margins, index 4 is in column 1 of row 1 and lands at x 100,
  // y 100.
  const int rowsDown = index / perRow + 1;
  if (m_defaultCellSizeEnabled) {
    return brio::Vec2(margin.left + float(index % perRow) * m_defaultCellSize.width,
                      top - float(rowsDown) * m_defaultCellSize.height);
  }
  brio::Vec2 pos(margin.left, top);
  // x adds up the widths to the left in the same row, y the heights in the same column including
  // the cell itself. With 3 per row, index 4 uses the width of 3 and the heights of 1 and 4. The
  // cost grows with the row number, so full passes use getAllCellsBoundingBoxes.
  for (int i = (index / perRow) * perRow; i < index; ++i) pos.x += m_boundingBoxAtIndexCallback(i).size.width;
  for (int i = index % perRow; i <= index; i += perRow) pos.y -= m_boundingBoxAtIndexCallback(i).size.height;
  return pos;
}

brio::Rect ScrollInnerContainerRecycled::getCellBoundingBoxAtIndex(int index) const {
  if (!m_refreshCellsInRuleEnabled) return m_boundingBoxAtIndexCallback(index);
  // Under the rule only the size of the callback's box counts; its origin is ignored.
  const brio::Size size = m_defaultCellSizeEnabled ? m_defaultCellSize : m_boundingBoxAtIndexCallback(index).size;
  return brio::Rect(getCellPosition(index), size);
}

// One pass: a running x per row and a running y per column.
void ScrollInnerContainerRecycled::getAllCellsBoundingBoxes(std::vector<brio::Rect>& out) const {
  if (!m_refreshCellsInRuleEnabled) {
    for (int i = 0; i < m_cellsCount; ++i) out.push_back(m_boundingBoxAtIndexCallback(i));
    return;
  }
  const int perRow = _cellsPerRow();
  const ScrollContainerMargin& margin = getMargin();
  const float top = getContentSize().height - margin.top;
  // Holds the lower edge reached so far in each column. With 2 per row, a top of 200 and heights
  // of 40, 60 and 30, the boxes start at y 160, 140 and 130.
  std::vector<float> columnY;
  float x = margin.left;
  for (int i = 0; i < m_cellsCount; ++i) {
    const int column = i % perRow;
    if (column == 0) x = margin.left;
    // The first row visits the columns in order, so a push lands exactly at its column. Growing on
    // demand keeps the vector no longer than the cell count, however large the row setting is.
    if (size_t(column) >= columnY.size()) columnY.push_back(top);
    const brio::Size size = m_defaultCellSizeEnabled ? m_defaultCellSize : m_boundingBoxAtIndexCallback(i).size;
    columnY[size_t(column)] -= size.height;
    out.emplace_back(x, columnY[size_t(column)], size.width, size.height);
    x += size.width;
  }
}

// --- Layout ------------------------------------------------------------------------------------------------------

void ScrollInnerContainerRecycled::refreshCellsPos(float duration) {
  // Sizing comes first because the rule's boxes depend on the content height.
  if (m_refreshCellsInRuleEnabled && m_autoContentSizeInRule) _sizeToRule();
  refreshCellsForNewAndRecycle();
  // The pass above places just the cells it pulls; those that stayed in view get their new boxes
  // here. The duration animates nothing: a value other than 0 makes the set callback run for the
  // live cells as well.
  refreshCellsInView(duration == 0.f);
}

// The holder fits the rule's grid (the height from the column of the last index), at least the view's size.
void ScrollInnerContainerRecycled::_sizeToRule() {
  const ScrollContainerMargin& margin = getMargin();
  // The index that ends the first row: 1 for two cells at 3 per row, and -1 for an empty list.
  const int last = std::min(_cellsPerRow(), m_cellsCount) - 1;
  float width = last < 0 ? margin.left : getCellBoundingBoxAtIndex(last).getMaxX();
  width += margin.right;
  // With a height of 0 the top edge lies at y 0, so the boxes computed next have negative y values
  // that give their depth directly.
  setContentSize(brio::Size(width, 0.f));
  float height = margin.top + margin.bottom;
  // Three cells 50 high in one column under a top margin of 10 put the last origin at -160; a
  // bottom margin of 10 makes the height 170.
  if (m_cellsCount > 0) height = margin.bottom - getCellBoundingBoxAtIndex(m_cellsCount - 1).origin.y;
  ScrollContainer* scroll = getScrollContainer();
  if (scroll == nullptr) {
    setContentSize(brio::Size(width, height));
    return;
  }
  const brio::Size& view = scroll->getContentSize();
  // Dividing by the scale converts the view's size to the holder's space: a view 600 wide at scale
  // 2 needs a width of at least 300.
  if (width * getScaleX() < view.width) width = view.width / getScaleX();
  if (height * getScaleY() < view.height) height = view.height / getScaleY();
  scroll->setInnerContainerSize(brio::Size(width, height));
}

void ScrollInnerContainerRecycled::onChange() {
  // Runs before the base class's part, so that part finds live cells that match the current view.
  refreshCellsForNewAndRecycle();
  ScrollInnerContainer::onChange();
}

// --- The visibility pass -----------------------------------------------------------------------------------------

brio::Rect ScrollInnerContainerRecycled::_viewRect() const {
  const brio::Vec2 gain = m_viewGainEnabled ? m_viewGainSize : brio::Vec2();
  // Needs a scroll container; _checkCellsInView tests for one before calling.
  return getScrollContainer()->getViewRectInInnerContainer(gain);
}

void ScrollInnerContainerRecycled::_checkCellsInView() {
  m_cellsInView.clear();
  // The list stays empty in these cases, so the pass that follows recycles every live cell.
  if (getScrollContainer() == nullptr || m_cellsCount == 0) return;
  const brio::Rect view = _viewRect();
  // Equal cells allow the visible range to be computed directly, whatever the count; otherwise the
  // boxes have to be tested one by one.
  if (m_defaultCellSizeEnabled) {
    _findEqualCellsInView(view);
  } else {
    _findCellsInView(view);
  }
}

// The direct row and column range of a grid of equal cells; a cell size of 0 shows nothing.
void ScrollInnerContainerRecycled::_findEqualCellsInView(const brio::Rect& view) {
  const double width = m_defaultCellSize.width;
  const double height = m_defaultCellSize.height;
  // The negated comparisons also reject NaN, and nothing below divides by 0.
  if (!(width > 0.0) || !(height > 0.0)) return;
  const long long perRow = _cellsPerRow();
  const ScrollContainerMargin& margin = getMargin();
  const double top = getContentSize().height;
  const long long firstColumn = std::max(0LL, truncated((view.getMinX() - margin.left) / width));
  // A view that ends a full cell or more left of the grid gives -1 or less here, and the column
  // loop does not run.
  const long long lastColumn = std::min(perRow - 1, truncated((view.getMaxX() - margin.left) / width));
  // Rows count downwards while y grows upwards, so the view's upper edge gives the first row. In a
  // holder 1000 high with rows of 100 and no margin, a view from y 400 to 700 covers rows 3 to 6.
  const long long firstRow = std::max(0LL, truncated((top - (view.getMaxY() + margin.top)) / height));
  // The second bound stops the loop at the end of the list however far the view reaches: 10 cells
  // at 3 per row end in row 3.
  const long long lastRow = std::min(truncated((top - (view.getMinY() + margin.top)) / height), m_cellsCount / perRow);
  // The boxes of the rule, row by row without a division each.
  const brio::Size& size = m_defaultCellSize;
  const float rowsTop = getContentSize().height - margin.top;
  for (long long row = firstRow; row <= lastRow; ++row) {
    const float y = rowsTop - float(row + 1) * size.height;
    for (long long column = firstColumn; column <= lastColumn; ++column) {
      const long long index = row * perRow + column;
      // The last row may be partly filled or empty. The break also guarantees that the index fits
      // the int it is cast to.
      if (index >= m_cellsCount) break;
      m_cellsInView.emplace_back(int(index),
                                 brio::Rect(margin.left + float(column) * size.width, y, size.width, size.height));
    }
  }
}

void ScrollInnerContainerRecycled::_findCellsInView(const brio::Rect& view) {
  // Beyond mode 1 a changed box alone does not trigger a refill, so whoever changes one has to
  // call refreshCellsBoundingBoxesCache.
  const bool refill = m_boundingBoxesCacheMode == 1 || m_cellsBoundingBoxesCache.size() < size_t(m_cellsCount);
  // The cache is filled before a worker starts, so the threads only read it.
  if (m_boundingBoxesCacheMode > 0 && refill) refreshCellsBoundingBoxesCache();
  std::mutex lock;
  if (m_cellsCount <= kThreadedPassMinimum) {
    _findCellsInRange(view, 0, m_cellsCount, lock);
    return;
  }
  // The last part takes the remainder: 1003 cells would split into three parts of 250 and one of
  // 253.
  const int quarter = m_cellsCount / 4;
  std::vector<std::thread> workers;
  for (int part = 0; part < 3; ++part) {
    const int from = part * quarter;
    try {
      // The worker borrows view and lock by reference, so it must be joined before this function
      // returns. In cache mode 0 it also calls the box callback, which then has to bear calls from
      // several threads at once.
      workers.emplace_back(
          [this, &view, &lock, from, quarter] { _findCellsInRange(view, from, from + quarter, lock); });
    } catch (const std::system_error&) {  // no thread to be had: this thread does the part
      _findCellsInRange(view, from, from + quarter, lock);
    }
  }
  _findCellsInRange(view, 3 * quarter, m_cellsCount, lock);
  for (std::thread& worker : workers) worker.join();
  // The threads append in no fixed order. Sorting restores index order, so cells are pulled in the
  // same sequence as after a single-threaded pass.
  std::sort(m_cellsInView.begin(), m_cellsInView.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Runs on a worker or the engine thread: reads only the view, the cache and the box rule.
void ScrollInnerContainerRecycled::_findCellsInRange(const brio::Rect& view, int from, int to, std::mutex& lock) {
  const bool cached = m_boundingBoxesCacheMode != 0;
  for (int index = from; index < to; ++index) {
    // An index beyond the end of the cache falls back to the box rule.
    const bool inCache = cached && size_t(index) < m_cellsBoundingBoxesCache.size();
    const brio::Rect box = inCache ? m_cellsBoundingBoxesCache[size_t(index)] : getCellBoundingBoxAtIndex(index);
    if (!box.intersectsRect(view)) continue;
    // Taken just for a hit, so the box tests themselves run in parallel.
    const std::lock_guard<std::mutex> guard(lock);
    m_cellsInView.emplace_back(index, box);
  }
}

// --- The refill --------------------------------------------------------------------------------------------------

void ScrollInnerContainerRecycled::refreshCellsForNewAndRecycle() {
  _checkCellsInView();
  // Starts with all live cells. Those still in view are struck out below, and what remains is
  // recycled.
  m_cellsToRecycle.assign(m_cells.begin(), m_cells.end());
  // With no live cell these limits make every index count as new.
  int lowest = INT_MAX;
  int highest = INT_MIN;
  for (const ScrollContainerCell* cell : m_cellsToRecycle) {
    lowest = std::min(lowest, cell->getIndex());
    highest = std::max(highest, cell->getIndex());
  }
  size_t kept = 0;
  for (const auto& entry : m_cellsInView) {
    if (entry.first >= m_cellsCount) continue;
    if (entry.first < lowest || entry.first > highest) {  // no live cell can show it
      // Keeps the indices that still need a cell, compacted in place. kept never passes the read
      // position, so no unread entry is overwritten. With 3 to 8 live and 5 to 10 in view, 9 and
      // 10 are kept and the cells of 3 and 4 are left to recycle.
      m_cellsInView[kept++] = entry;
      continue;
    }
    const auto shown = std::find_if(
        m_cellsToRecycle.begin(), m_cellsToRecycle.end(),
        [&entry](const ScrollContainerCell* cell) { return cell->getIndex() == entry.first; });
    if (shown != m_cellsToRecycle.end()) {
      m_cellsToRecycle.erase(shown);
    } else {
      m_cellsInView[kept++] = entry;
    }
  }
  m_cellsInView.resize(kept);
  // Recycling before pulling lets the cells just freed serve the new indices in the same pass, so
  // fewer have to be created.
  _recycleLeavingCells();
  for (size_t i = 0; i < m_cellsInView.size(); ++i) _pullCell(m_cellsInView[i].first, m_cellsInView[i].second);
}

// The cells left in the scratch leave the live queue in one sweep, then go on the stack in their order.
void ScrollInnerContainerRecycled::_recycleLeavingCells() {
  if (m_cellsToRecycle.empty()) return;
  // Marks all leaving cells first, so that one sweep over m_cells removes them instead of a search
  // and an erase for each.
  for (ScrollContainerCell* cell : m_cellsToRecycle) cell->setIsRecycledCell(true);
  m_cells.erase(std::remove_if(m_cells.begin(), m_cells.end(),
                               [](const ScrollContainerCell* cell) { return cell->isRecycledCell(); }),
                m_cells.end());
  for (ScrollContainerCell* cell : m_cellsToRecycle) _stack(cell);
  m_cellsToRecycle.clear();
}

void ScrollInnerContainerRecycled::_recycleCell(ScrollContainerCell* cell) {
  const auto live = std::find(m_cells.begin(), m_cells.end(), cell);
  // A cell that is not live is ignored, so none gets on the stack twice by this way.
  if (live == m_cells.end()) return;
  cell->setIsRecycledCell(true);
  m_cells.erase(live);
  _stack(cell);
}

void ScrollInnerContainerRecycled::_stack(ScrollContainerCell* cell) {
  m_recycledCells.push_back(cell);
  // The stack owns a reference of its own, given back by _takeCell or the destructor. The cell
  // stays a hidden child of the holder.
  cell->retain();
  cell->setVisible(false);
  // Its update and its selection check; neither runs while both switches are off.
  if (isCellsUpdateEnabled()) cell->unscheduleUpdate();
  if (isSpecAreaModeEnabled()) cell->stopCheckSelected();
  // Comes last, when the cell is already stacked and hidden.
  if (m_recycleCellExtraCallback) m_recycleCellExtraCallback(cell);
}

ScrollContainerCell* ScrollInnerContainerRecycled::_takeCell(bool& reused) {
  reused = !m_recycledCells.empty();
  if (reused) {
    // The cell stacked last is reused first.
    ScrollContainerCell* cell = m_recycledCells.back();
    cell->setVisible(true);
    m_recycledCells.pop_back();
    cell->release();  // the holder, its parent, keeps it
    return cell;
  }
  ScrollContainerCell* cell = m_createCellCallback ? m_createCellCallback() : nullptr;
  // Covers both a missing create callback and one that returns null.
  if (cell == nullptr) cell = ScrollContainerCell::create();
  // Done once per cell object; a recycled cell has kept its parent and needs neither step.
  addChild(cell);
  cell->setParentInnerContainer(this);
  return cell;
}

void ScrollInnerContainerRecycled::_pullCell(int index, const brio::Rect& box) {
  bool reused = false;
  ScrollContainerCell* cell = _takeCell(reused);
  m_cells.push_back(cell);
  if (isCellsUpdateEnabled()) cell->scheduleUpdate();
  if (isSpecAreaModeEnabled()) {
    cell->checkSelected(0.f);
    cell->startCheckSelected();
  }
  _placeCell(cell, box);
  // Set before the callbacks, so that getUsedCellAtIndex already finds the cell when they run.
  cell->setIndex(index);
  if (!reused) {
    // A new cell gets the init callback and not the set callback, so initCell must also fill in
    // the content for this index.
    if (m_initCellCallback) m_initCellCallback(index, cell);
    return;
  }
  if (m_setCellCallback) m_setCellCallback(index, cell);
  // The mark stays on during the set callback. It has to be cleared afterwards, or the next sweep
  // in _recycleLeavingCells would drop the cell from m_cells without stacking it.
  cell->setIsRecycledCell(false);
}

void ScrollInnerContainerRecycled::_placeCell(ScrollContainerCell* cell, const brio::Rect& box) {
  cell->setPosition(box.origin);
  cell->setContentSize(box.size);
}

// --- Live cells --------------------------------------------------------------------------------------------------

ScrollContainerCell* ScrollInnerContainerRecycled::getUsedCellAtIndex(int index) const {
  // Searches the live cells, so a valid index outside the view gives null.
  const auto found = std::find_if(m_cells.begin(), m_cells.end(),
                                  [index](const ScrollContainerCell* cell) { return cell->getIndex() == index; });
  return found != m_cells.end() ? *found : nullptr;
}

void ScrollInnerContainerRecycled::setCellInView(int index) {
  ScrollContainerCell* cell = getUsedCellAtIndex(index);
  // An index without a live cell needs nothing now: the callbacks fill it when it is pulled.
  if (cell != nullptr && m_setCellCallback) m_setCellCallback(index, cell);
}

void ScrollInnerContainerRecycled::refreshCellsInView(bool positionsOnly) {
  // A copy, because the set callback may change the count and with it m_cells.
  const std::deque<ScrollContainerCell*> live = m_cells;
  for (ScrollContainerCell* cell : live) {
    _placeCell(cell, getCellBoundingBoxAtIndex(cell->getIndex()));
    if (!positionsOnly && m_setCellCallback) m_setCellCallback(cell->getIndex(), cell);
  }
}

void ScrollInnerContainerRecycled::refreshCellsInViewByUsingCache(bool positionsOnly) {
  const std::deque<ScrollContainerCell*> live = m_cells;
  for (ScrollContainerCell* cell : live) {
    const size_t index = size_t(cell->getIndex());
    const bool inCache = index < m_cellsBoundingBoxesCache.size();
    // Takes the cached boxes as they stand, without a refill; indices past the end of the cache
    // use the box rule.
    _placeCell(cell, inCache ? m_cellsBoundingBoxesCache[index] : getCellBoundingBoxAtIndex(cell->getIndex()));
    if (!positionsOnly && m_setCellCallback) m_setCellCallback(cell->getIndex(), cell);
  }
}

void ScrollInnerContainerRecycled::scrollCellToView(int index, float duration) {
  if (_isValidIndex(index) && getScrollContainer() != nullptr) {
    // The box is computed from the index, so the cell need not be live.
    getScrollContainer()->moveInnerRectToView(getCellBoundingBoxAtIndex(index), duration);
  }
}

void ScrollInnerContainerRecycled::scrollCellToViewMiddle(int index, float duration) {
  if (_isValidIndex(index) && getScrollContainer() != nullptr) {
    // The point (0.5, 0.5) stands for the middle of the view.
    getScrollContainer()->scrollPosToNorPos(centreOf(getCellBoundingBoxAtIndex(index)), brio::Vec2(0.5f, 0.5f),
                                            duration, false);
  }
}

// --- Selection area ----------------------------------------------------------------------------------------------

bool ScrollInnerContainerRecycled::getDifferPosForCellToSpecArea(int index, brio::Vec2& out) {
  if (!_isValidIndex(index)) return false;
  _calValueForBackupSelected();
  // Uses the computed box, so it also works for an index that has no live cell. On a false return,
  // out keeps its value.
  out = _differToSpecArea(centreOf(getCellBoundingBoxAtIndex(index)));
  return true;
}

void ScrollInnerContainerRecycled::scrollCellToSpecArea(int index, float duration) {
  brio::Vec2 diff;
  if (getDifferPosForCellToSpecArea(index, diff)) _scrollBy(diff, duration);
}

void ScrollInnerContainerRecycled::scrollCellToSpecArea(ScrollContainerCell* cell, float duration) {
  // The pointer is compared before it is used, so null and cells on the stack are ignored.
  if (std::find(m_cells.begin(), m_cells.end(), cell) != m_cells.end())
    scrollCellToSpecArea(cell->getIndex(), duration);
}

// Steps through the full count and not just the live cells, so the result may have no cell yet.
bool ScrollInnerContainerRecycled::getNextCellIndex(int* out) { return _nextIndex(m_cellsCount, out); }

bool ScrollInnerContainerRecycled::getPreviousCellIndex(int* out) { return _previousIndex(m_cellsCount, out); }

bool ScrollInnerContainerRecycled::scrollNextCellToSpecArea(float duration) {
  int index = 0;
  if (!getNextCellIndex(&index)) return false;
  // Scrolls by index, since the target may have no cell until the scroll brings it into view.
  scrollCellToSpecArea(index, duration);
  return true;
}

bool ScrollInnerContainerRecycled::scrollPreviousCellToSpecArea(float duration) {
  int index = 0;
  if (!getPreviousCellIndex(&index)) return false;
  scrollCellToSpecArea(index, duration);
  return true;
}
