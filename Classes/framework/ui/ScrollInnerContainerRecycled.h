// The recycling list: the content holder of a virtual list of any length that makes only as many cell nodes as
// are visible. Indices 0 to count - 1 each have a box, from a grid rule (equal cells, or sizes from a callback) or
// from a callback. After every movement of the content the holder finds the indices whose boxes meet the view,
// gives each newly visible index a cell (one from the recycled stack, else a new one) and takes back the cells whose
// indices left the view.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/ui/ScrollInnerContainer.h"

// Engine thread only, except the visibility workers: a pass over more than kThreadedPassMinimum indices without an
// equal cell size runs three worker threads beside the engine thread and joins them before it returns. The workers
// read the view rectangle and the box cache (mode above 0, refilled on the engine thread before they start) or call
// getCellBoundingBoxAtIndex (mode 0: the box callback must then be safe on several threads at once), and insert
// into m_cellsInView under the pass's own mutex. Nothing else runs off the engine thread.
class ScrollInnerContainerRecycled : public ScrollInnerContainer {
 public:
  using CellCallback = std::function<void(int, ScrollContainerCell*)>;
  using BoundingBoxCallback = std::function<brio::Rect(int)>;
  using CreateCellCallback = std::function<ScrollContainerCell*()>;
  using RecycleCellCallback = std::function<void(ScrollContainerCell*)>;
  // Passes over more indices than this without an equal cell size use the workers.
  static constexpr int kThreadedPassMinimum = 32;

  // The box form: boxes from boundingBoxAtIndex, no rule. createCell may be empty (plain cells are made).
  static ScrollInnerContainerRecycled* create(CellCallback initCell, CellCallback setCell,
                                              BoundingBoxCallback boundingBoxAtIndex, CreateCellCallback createCell);
  // The size form: the grid rule with equal cells of cellSize, the holder sized to fit.
  static ScrollInnerContainerRecycled* create(CellCallback initCell, CellCallback setCell, const brio::Size& cellSize,
                                              CreateCellCallback createCell);
  ~ScrollInnerContainerRecycled() override;

  using ScrollInnerContainer::init;
  virtual bool init(CellCallback initCell, CellCallback setCell, BoundingBoxCallback boundingBoxAtIndex,
                    CreateCellCallback createCell);
  virtual bool init(CellCallback initCell, CellCallback setCell, const brio::Size& cellSize,
                    CreateCellCallback createCell);

  // Sizes the holder (rule and auto size on), then refills and re-places the live cells; a duration other than 0
  // also refills their content. The duration is not a time.
  void refreshCellsPos(float duration) override;
  // Refills after the movement, then the base.
  void onChange() override;
  int getCellsCount() const override { return m_cellsCount; }

  // The game's fillers: initCell for a cell made for the first time, setCell for a reused one and on refresh.
  void setMethodForInitCellCallback(CellCallback callback) { m_initCellCallback = std::move(callback); }
  void setMethodForSetCellCallback(CellCallback callback) { m_setCellCallback = std::move(callback); }
  void setBoundingBoxAtIndexCallback(BoundingBoxCallback callback) {
    m_boundingBoxAtIndexCallback = std::move(callback);
  }
  void setMethodForCreateCellCallback(CreateCellCallback callback) { m_createCellCallback = std::move(callback); }
  void setRecycleCellExtraCallback(RecycleCellCallback callback) { m_recycleCellExtraCallback = std::move(callback); }

  // Count changes: a negative count is 0; refresh lays out afterwards.
  void setCellsCount(int count, bool refresh);
  void addCells(int count, bool refresh);
  // Recycles the live cells of the removed indices and of the one just below the new count.
  void removeCells(int count, bool refresh);
  void clearCells() { removeCells(m_cellsCount, true); }
  void setRefreshCellsInRuleEnabled(bool rule, bool autoContentSize);
  bool isRefreshCellsInRuleEnabled() const { return m_refreshCellsInRuleEnabled; }
  // Equal cells of size (rule and auto size on), laid out at once.
  void enableDefaultCellSize(const brio::Size& size);
  void disableDefaultCellSize() { m_defaultCellSizeEnabled = false; }
  const brio::Size& getDefaultCellSize() const { return m_defaultCellSize; }
  bool isDefaultCellSizeEnabled() const { return m_defaultCellSizeEnabled; }
  // Widens the view by gain on each side when finding visible boxes.
  void setViewGainSizeForRecycleCells(const brio::Vec2& gain);
  // 1: the cache is refilled at each pass; 2 and above: only when shorter than the count; 0: no cache; negative:
  // never refilled (it must cover every index).
  void setManualRefreshCellsBoundingBoxesCache(int mode) { m_boundingBoxesCacheMode = mode; }
  void refreshCellsBoundingBoxesCache();

  // Boxes in the holder's space; row 0 hangs from the top.
  brio::Vec2 getCellPosition(int index) const;
  brio::Rect getCellBoundingBoxAtIndex(int index) const;
  void getAllCellsBoundingBoxes(std::vector<brio::Rect>& out) const;

  std::deque<ScrollContainerCell*>& getUsedCells() { return m_cells; }
  const std::vector<ScrollContainerCell*>& getRecycledCells() const { return m_recycledCells; }
  // The live cell showing index, or null.
  ScrollContainerCell* getUsedCellAtIndex(int index) const;
  // Runs setCell on the live cell of index, when there is one.
  void setCellInView(int index);
  // Re-places every live cell from its box; unless positionsOnly, refills it with setCell too.
  void refreshCellsInView(bool positionsOnly);
  // The same with the boxes from the cache, which must hold every live index.
  void refreshCellsInViewByUsingCache(bool positionsOnly);
  void scrollCellToView(int index, float duration);
  void scrollCellToViewMiddle(int index, float duration);

  // Selection area over the indices.
  void scrollCellToSpecArea(int index, float duration) override;
  void scrollCellToSpecArea(ScrollContainerCell* cell, float duration) override;
  bool scrollNextCellToSpecArea(float duration) override;
  bool scrollPreviousCellToSpecArea(float duration) override;
  bool getDifferPosForCellToSpecArea(int index, brio::Vec2& out) override;
  bool getNextCellIndex(int* out) override;
  bool getPreviousCellIndex(int* out) override;

  // The visibility pass and the refill (run by every movement).
  void _checkCellsInView();
  void refreshCellsForNewAndRecycle();
  // The indices found by the last pass with their boxes, in increasing index (an ordered map kept flat: the pass
  // runs on every movement and allocates nothing once warm).
  const std::vector<std::pair<int, brio::Rect>>& getCellsInView() const { return m_cellsInView; }

 private:
  bool _isValidIndex(int index) const { return index >= 0 && index < m_cellsCount; }
  int _cellsPerRow() const;
  brio::Rect _viewRect() const;
  void _findEqualCellsInView(const brio::Rect& view);
  void _findCellsInView(const brio::Rect& view);
  void _findCellsInRange(const brio::Rect& view, int from, int to, std::mutex& lock);
  void _sizeToRule();
  void _recycleCell(ScrollContainerCell* cell);
  void _recycleLeavingCells();
  void _stack(ScrollContainerCell* cell);
  void _pullCell(int index, const brio::Rect& box);
  ScrollContainerCell* _takeCell(bool& reused);
  void _placeCell(ScrollContainerCell* cell, const brio::Rect& box);

  std::vector<std::pair<int, brio::Rect>> m_cellsInView;  // written by the pass (workers under its mutex)
  std::vector<ScrollContainerCell*> m_cellsToRecycle;     // scratch of the refill
  bool m_refreshCellsInRuleEnabled = false;
  bool m_autoContentSizeInRule = false;
  std::vector<ScrollContainerCell*> m_recycledCells;  // retained while stacked; still children, invisible
  CellCallback m_initCellCallback;
  CellCallback m_setCellCallback;
  CreateCellCallback m_createCellCallback;
  BoundingBoxCallback m_boundingBoxAtIndexCallback;
  RecycleCellCallback m_recycleCellExtraCallback;
  int m_cellsCount = 0;
  bool m_defaultCellSizeEnabled = false;
  brio::Size m_defaultCellSize;
  brio::Vec2 m_viewGainSize;
  bool m_viewGainEnabled = false;
  std::vector<brio::Rect> m_cellsBoundingBoxesCache;  // the box of every index; only read by the workers
  int m_boundingBoxesCacheMode = 1;
};
