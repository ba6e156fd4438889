/*
 * Keeps a grid of explicit cells, places them row by row and fits the holder around them. Adding,
 * inserting, removing and sorting edit m_cells and keep the index stored in the cells in step with
 * their place in that list. A layout has three stages: refreshCellsPos gives the cells targets
 * measured from the holder's top edge, _growToFit enlarges the holder if needed, and _applyTargets
 * turns the targets into real positions once the final height is known. The selection functions
 * turn an index or a cell into a scroll distance.
 */
#include "framework/ui/ScrollInnerContainerNormal.h"

#include <algorithm>

#include "engine/core/action_interval.h"
#include "framework/ui/ScrollContainer.h"

// A failed init drops the one reference from new and yields null. On success that reference goes
// to the autorelease pool, so a caller that keeps the holder must retain it or add it to a parent.
ScrollInnerContainerNormal* ScrollInnerContainerNormal::create() {
  auto* inner = new ScrollInnerContainerNormal();
  if (!inner->init()) {
    inner->release();
    return nullptr;
  }
  inner->autorelease();
  return inner;
}

bool ScrollInnerContainerNormal::init() {
  if (!ScrollInnerContainer::init()) return false;
  // Tells this holder from the recycled one, which sets 1 in its own init.
  m_innerContainerType = 0;
  return true;
}

// --- Layout ------------------------------------------------------------------------------------------------------

// The pen of a cell, in the layout's top-down space: right of its left neighbour (and not left of the cell above),
// under the cell directly above it.
brio::Vec2 ScrollInnerContainerNormal::_penOf(int index, int perRow) const {
  const ScrollContainerMargin& margin = getMargin();
  const ScrollContainerCell* above = index >= perRow ? m_cells[size_t(index - perRow)] : nullptr;
  // y is 0 at the holder's top edge and negative below it, because the final height is not known
  // yet.
  brio::Vec2 pen(margin.left, -margin.top);
  if (index % perRow > 0) {
    const ScrollContainerCell* left = m_cells[size_t(index - 1)];
    // A target x is the left edge of the cell: 10, with a width of 100 and a right margin of 5,
    // puts the pen at 115.
    pen.x = left->getTargetPos().x + left->getContentSize().width + left->getMargin().right;
    if (above != nullptr) pen.x = std::max(pen.x, above->getTargetPos().x);
  }
  // The target is the lower left corner, so only the bottom margin of the upper cell lies between
  // it and the pen.
  if (above != nullptr) pen.y = above->getTargetPos().y - above->getMargin().bottom;
  return pen;
}

void ScrollInnerContainerNormal::refreshCellsPos(float duration) {
  if (m_cells.empty()) return;
  // At least 1, since _penOf divides by it.
  const int perRow = std::max(1, getMaxCellsCountInX());
  const ScrollContainerCell* rightmost = nullptr;
  const ScrollContainerCell* lowest = nullptr;
  // Index order matters: _penOf reads the targets of cells index - 1 and index - perRow, which
  // must already come from this pass. Targets left by an earlier pass are in the holder's real
  // coordinates.
  for (size_t i = 0; i < m_cells.size(); ++i) {
    ScrollContainerCell* cell = m_cells[i];
    const brio::Vec2 pen = _penOf(int(i), perRow);
    // A move still running from an earlier refresh would carry the cell on towards its old target.
    cell->stopActionByTag(kCellMoveTag);
    cell->clearTargetPos();
    const ScrollContainerMargin& m = cell->getMargin();
    // With the pen at y -10, a top margin of 5 and a height of 50, the target y is -65.
    cell->setTargetPos(brio::Vec2(pen.x + m.left, pen.y - m.top - cell->getContentSize().height));
    if (rightmost == nullptr || cell->getTargetPos().x > rightmost->getTargetPos().x) rightmost = cell;
    if (lowest == nullptr || cell->getTargetPos().y < lowest->getTargetPos().y) lowest = cell;
  }
  // Must run before _applyTargets, which reads the height set here.
  _growToFit(rightmost, lowest);
  _applyTargets(duration);
}

void ScrollInnerContainerNormal::_growToFit(const ScrollContainerCell* rightmost, const ScrollContainerCell* lowest) {
  const float wantedWidth = rightmost->getTargetPos().x + rightmost->getContentSize().width +
                            rightmost->getMargin().right + getMargin().right;
  // Negating the target y gives the depth below the top edge. A lowest target of -110, no cell
  // margin and a holder bottom margin of 10 need a height of 120.
  const float wantedHeight = lowest->getMargin().bottom - lowest->getTargetPos().y + getMargin().bottom;
  brio::Size size = getContentSize();
  const bool grew = wantedWidth > size.width || wantedHeight > size.height;
  size.width = std::max(size.width, wantedWidth);
  size.height = std::max(size.height, wantedHeight);
  if (grew && getScrollContainer() != nullptr) getScrollContainer()->setInnerContainerSize(_fittedToView(size));
}

// Each side at least the view's at the holder's scale.
brio::Size ScrollInnerContainerNormal::_fittedToView(brio::Size size) const {
  const ScrollContainer* scroll = getScrollContainer();
  if (scroll == nullptr) return size;
  const brio::Size& view = scroll->getContentSize();
  // Sizes are in the holder's unscaled space: for a view 300 wide at scale 0.5, a width of 400
  // covers just 200 and is raised to 600.
  if (size.width * getScaleX() < view.width) size.width = view.width / getScaleX();
  if (size.height * getScaleY() < view.height) size.height = view.height / getScaleY();
  return size;
}

void ScrollInnerContainerNormal::_applyTargets(float duration) {
  const float height = getContentSize().height;
  for (ScrollContainerCell* cell : m_cells) {
    // Adding the height moves the origin from the top edge to the bottom one: in a holder 120
    // high, -60 becomes 60. This may run just once per layout, as a second pass would add the
    // height again.
    const brio::Vec2 target = cell->getTargetPos() + brio::Vec2(0.f, height);
    cell->setTargetPos(target);
    // Written as a negation so that a NaN duration also places the cell at once.
    if (!(duration > 0.f)) {
      cell->setPosition(target);
      continue;
    }
    brio::Action* move = brio::MoveTo::create(duration, target);
    if (move == nullptr) {
      cell->setPosition(target);
      continue;
    }
    // The tag is how the next refreshCellsPos finds and stops this move.
    move->setTag(kCellMoveTag);
    cell->runAction(move);
  }
}

// --- Cells -------------------------------------------------------------------------------------------------------

void ScrollInnerContainerNormal::_adopt(ScrollContainerCell* cell, int index) {
  cell->setIndex(index);
  cell->setParentInnerContainer(this);
  cell->setUpdateCallback(getCellsUpdateCallback());
}

void ScrollInnerContainerNormal::_renumberFrom(int index) {
  for (size_t i = size_t(index); i < m_cells.size(); ++i) m_cells[i]->setIndex(int(i));
}

void ScrollInnerContainerNormal::pushBackCell(ScrollContainerCell* cell, bool refresh, float duration) {
  if (cell == nullptr) return;
  // The count before the push is the new cell's index.
  _adopt(cell, int(m_cells.size()));
  m_cells.push_back(cell);
  addChild(cell);
  if (isCellsUpdateEnabled()) cell->scheduleUpdate();
  if (isSpecAreaModeEnabled()) cell->startCheckSelected();
  if (refresh) refreshCellsPos(duration);
}

void ScrollInnerContainerNormal::insertCell(int index, ScrollContainerCell* cell, bool refresh, float duration) {
  if (cell == nullptr || index < 0) return;
  if (index >= int(m_cells.size())) {
    pushBackCell(cell, refresh, duration);
    return;
  }
  _adopt(cell, index);
  m_cells.insert(m_cells.begin() + index, cell);
  addChild(cell);
  if (isCellsUpdateEnabled()) cell->scheduleUpdate();
  if (isSpecAreaModeEnabled()) {
    cell->checkSelected(0.f);
    cell->startCheckSelected();
  }
  // The new cell got its index in _adopt, so numbering resumes behind it: after an insert at 1
  // among three cells, the old 1 and 2 become 2 and 3.
  _renumberFrom(index + 1);
  if (refresh) refreshCellsPos(duration);
}

void ScrollInnerContainerNormal::removeCell(int index, bool shrinkSize, bool refresh, float duration) {
  if (index < 0 || index >= int(m_cells.size())) return;
  ScrollContainerCell* cell = m_cells[size_t(index)];
  // Has to come before the erase, because _shrinkFor counts the cell as still present.
  if (shrinkSize) _shrinkFor(cell);
  // m_cells holds plain pointers, so the cell leaves the list before removeFromParent can drop a
  // reference to it.
  m_cells.erase(m_cells.begin() + index);
  _forgetCell(cell);
  cell->removeFromParent();
  _renumberFrom(index);
  if (refresh) refreshCellsPos(duration);
}

void ScrollInnerContainerNormal::removeCell(ScrollContainerCell* cell, bool shrinkSize, bool refresh, float duration) {
  // Compares pointers without reading through them, so null or a foreign cell simply finds
  // nothing.
  const auto found = std::find(m_cells.begin(), m_cells.end(), cell);
  if (found != m_cells.end()) removeCell(int(found - m_cells.begin()), shrinkSize, refresh, duration);
}

void ScrollInnerContainerNormal::popBackCell(bool shrinkSize, bool refresh, float duration) {
  if (!m_cells.empty()) removeCell(int(m_cells.size()) - 1, shrinkSize, refresh, duration);
}

void ScrollInnerContainerNormal::popFrontCell(bool shrinkSize, bool refresh, float duration) {
  if (!m_cells.empty()) removeCell(0, shrinkSize, refresh, duration);
}

void ScrollInnerContainerNormal::_shrinkFor(const ScrollContainerCell* cell) {
  const int count = int(m_cells.size());
  const int perRow = std::max(1, getMaxCellsCountInX());
  const ScrollContainerMargin& m = cell->getMargin();
  brio::Size size = getContentSize();
  // Width is given back only if the cells fitted in one row. With 3 per row, going from 3 cells to
  // 2 narrows the holder, going from 4 to 3 does not.
  if (count - 1 < perRow) size.width -= m.left + cell->getContentSize().width + m.right;
  // The last row disappears if it held a single cell: with 3 per row and 7 cells, 6 % 3 is 0 and
  // the height shrinks.
  if ((count - 1) % perRow == 0) size.height -= m.top + cell->getContentSize().height + m.bottom;
  if (getScrollContainer() != nullptr) getScrollContainer()->setInnerContainerSize(_fittedToView(size));
}

void ScrollInnerContainerNormal::clearCell(bool resetSize) {
  // Works on a copy so that the list is already empty while the cells are being detached.
  const std::deque<ScrollContainerCell*> cells = m_cells;
  m_cells.clear();
  for (ScrollContainerCell* cell : cells) {
    _forgetCell(cell);
    cell->removeFromParent();
  }
  ScrollContainer* scroll = getScrollContainer();
  if (resetSize && scroll != nullptr) scroll->setInnerContainerSize(scroll->getContentSize() * (1.f / getScaleX()));
  setSelectedCell(nullptr);
}

void ScrollInnerContainerNormal::sortCells(const CellLess& less) {
  // less must be a strict ordering that returns false for equal cells, as std::sort requires.
  // Equal cells may change places.
  std::sort(m_cells.begin(), m_cells.end(), less);
  _renumberFrom(0);
}

ScrollContainerCell* ScrollInnerContainerNormal::getCellAtIndex(int index) const {
  return index >= 0 && index < int(m_cells.size()) ? m_cells[size_t(index)] : nullptr;
}

// --- Selection area ----------------------------------------------------------------------------------------------

bool ScrollInnerContainerNormal::getDifferPosForCellToSpecArea(int index, brio::Vec2& out) {
  const ScrollContainerCell* cell = getCellAtIndex(index);
  if (cell == nullptr) return false;
  _calValueForBackupSelected();
  // Measured from the cell's bounding box, not from its target. On a false return, out is left
  // untouched.
  out = _differToSpecArea(centreOf(cell->getBoundingBox()));
  return true;
}

void ScrollInnerContainerNormal::scrollCellToSpecArea(ScrollContainerCell* cell, float duration) {
  if (cell == nullptr) return;
  _calValueForBackupSelected();
  _scrollBy(_differToSpecArea(centreOf(cell->getBoundingBox())), duration);
}

void ScrollInnerContainerNormal::scrollCellToSpecArea(int index, float duration) {
  ScrollContainerCell* cell = getCellAtIndex(index);
  if (cell != nullptr) scrollCellToSpecArea(cell, duration);
}

bool ScrollInnerContainerNormal::getNextCellIndex(int* out) { return _nextIndex(getCellsCount(), out); }

bool ScrollInnerContainerNormal::getPreviousCellIndex(int* out) { return _previousIndex(getCellsCount(), out); }

bool ScrollInnerContainerNormal::scrollNextCellToSpecArea(float duration) {
  int index = 0;
  if (!getNextCellIndex(&index)) return false;
  // The pointer picks the cell overload, which ignores null.
  scrollCellToSpecArea(getCellAtIndex(index), duration);
  return true;
}

bool ScrollInnerContainerNormal::scrollPreviousCellToSpecArea(float duration) {
  int index = 0;
  if (!getPreviousCellIndex(&index)) return false;
  scrollCellToSpecArea(getCellAtIndex(index), duration);
  return true;
}
