// The grid holder, a scroll view's default content: explicit cells placed row by row (cells per row from the
// holder), each cell under the one directly above it, with the cells' own margins; the holder grows to fit.
#pragma once

#include <functional>

#include "framework/ui/ScrollInnerContainer.h"

// Engine thread only. Cells are children of the holder and listed in index order.
class ScrollInnerContainerNormal : public ScrollInnerContainer {
 public:
  using CellLess = std::function<bool(ScrollContainerCell*, ScrollContainerCell*)>;

  static ScrollInnerContainerNormal* create();
  bool init() override;

  // Positions are computed from the top down; the holder's size only grows. Duration 0 places the cells at once,
  // otherwise they move there over the duration.
  void refreshCellsPos(float duration) override;

  // Cell management; refresh lays out afterwards with refreshCellsPos(duration).
  void pushBackCell(ScrollContainerCell* cell, bool refresh, float duration);
  // An index at or beyond the count appends; a negative one is ignored.
  void insertCell(int index, ScrollContainerCell* cell, bool refresh, float duration);
  // shrinkSize takes the cell's room off the holder first. Unknown indices and cells are ignored.
  void removeCell(int index, bool shrinkSize, bool refresh, float duration);
  void removeCell(ScrollContainerCell* cell, bool shrinkSize, bool refresh, float duration);
  void popBackCell(bool shrinkSize, bool refresh, float duration);
  void popFrontCell(bool shrinkSize, bool refresh, float duration);
  // resetSize gives the holder the view's size (at its scale).
  void clearCell(bool resetSize);
  // Sorts and renumbers; no layout.
  void sortCells(const CellLess& less);
  ScrollContainerCell* getCellAtIndex(int index) const;

  // Selection area over the cells.
  void scrollCellToSpecArea(int index, float duration) override;
  void scrollCellToSpecArea(ScrollContainerCell* cell, float duration) override;
  bool scrollNextCellToSpecArea(float duration) override;
  bool scrollPreviousCellToSpecArea(float duration) override;
  bool getDifferPosForCellToSpecArea(int index, brio::Vec2& out) override;
  bool getNextCellIndex(int* out) override;
  bool getPreviousCellIndex(int* out) override;

 private:
  void _adopt(ScrollContainerCell* cell, int index);
  void _renumberFrom(int index);
  brio::Vec2 _penOf(int index, int perRow) const;
  void _growToFit(const ScrollContainerCell* rightmost, const ScrollContainerCell* lowest);
  void _shrinkFor(const ScrollContainerCell* cell);
  void _applyTargets(float duration);
  brio::Size _fittedToView(brio::Size size) const;
};
