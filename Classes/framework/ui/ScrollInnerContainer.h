// The content holder that a scroll view moves and zooms: it owns the cells, lays them out, hears every movement of
// the content (onChange), may run the cells' per-frame updates, and offers the selection area: a fixed rectangle of
// the view whose nearest cell becomes the selected one, to which the content snaps when it comes to rest, with
// optional page turning by a short drag.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "engine/core/node.h"
#include "framework/ui/ScrollContainerCell.h"
#include "framework/ui/ScrollContainerConfig.h"

class ScrollContainer;

// Engine thread only. The scroll view pointer is not retained (the scroll view owns the holder). Cells are children
// of the holder.
class ScrollInnerContainer : public brio::Node {
 public:
  using CellsUpdateCallback = ScrollContainerCell::UpdateCallback;
  using OnChangeCallback = std::function<void()>;
  using SelectedCellChangedCallback = std::function<void(ScrollContainerCell*)>;
  // Action tag of a cell's move in the grid layout.
  static constexpr int kCellMoveTag = 638566;
  // Scheduler priority of the selection step: before the cells' checks of the same frame.
  static constexpr int kSelectionStepPriority = -2;

  bool init() override;
  // The selection step; scheduled only while the selection area is on.
  void update(float dt) override;

  // Lays out the cells; duration 0 places them at once.
  virtual void refreshCellsPos(float duration) = 0;
  virtual std::deque<ScrollContainerCell*>& getCells() { return m_cells; }
  // After every movement of the content: marks the selection for a snap and calls the change callback when on.
  virtual void onChange();
  virtual int getCellsCount() const { return int(m_cells.size()); }
  // area in view space; moveSpeed points per second of the snap (0: no snap); stopSpeed becomes the scroll view's
  // inertia stop speed; pageFactor of the area's size turns a page (0: no page turning).
  virtual void enableSpecAreaMode(const brio::Rect& area, bool autoMove, float moveSpeed, float stopSpeed,
                                  float pageFactor);
  virtual void disableSpecAreaMode();
  virtual void scrollCellToSpecArea(int index, float duration) = 0;
  virtual void scrollCellToSpecArea(ScrollContainerCell* cell, float duration) = 0;
  virtual bool scrollNextCellToSpecArea(float duration) = 0;
  virtual bool scrollPreviousCellToSpecArea(float duration) = 0;
  // The scroll (view space) that brings the index's centre to the area's centre; false for an unknown index.
  virtual bool getDifferPosForCellToSpecArea(int index, brio::Vec2& out) = 0;
  virtual bool getNextCellIndex(int* out) = 0;
  virtual bool getPreviousCellIndex(int* out) = 0;
  virtual void _calValueForBackupSelected();
  virtual void _onChange(float dt);
  virtual void _moveToSelectedCell();

  // 0 the grid holder, 1 the recycling list.
  const std::uint8_t& getInnerContainerType() const { return m_innerContainerType; }
  void setScrollContainer(ScrollContainer* scroll) { m_scrollContainer = scroll; }
  ScrollContainer* getScrollContainer() const { return m_scrollContainer; }
  // Stores the margin, then lays out at once.
  void setMargin(const ScrollContainerMargin& margin);
  const ScrollContainerMargin& getMargin() const { return m_margin; }
  void setMaxCellsCountInX(int count) { m_maxCellsCountInX = count; }
  int getMaxCellsCountInX() const { return m_maxCellsCountInX; }
  void setCellsUpdateCallback(const CellsUpdateCallback& callback);
  void setCellsUpdateEnable(bool enabled);
  bool isCellsUpdateEnabled() const { return m_cellsUpdateEnabled; }
  const CellsUpdateCallback& getCellsUpdateCallback() const { return m_cellsUpdateCallback; }
  // Stores the callback and switches it on.
  void setOnChangeCallback(OnChangeCallback callback);
  void setOnChangeEnabled(bool enabled) { m_onChangeEnabled = enabled; }
  bool isOnChangeEnabled() const { return m_onChangeEnabled; }
  // _onChange every frame (while the scroll view's actions run), or not.
  void scheduleOnChange();
  void unscheduleOnChange();

  // --- Selection area --------------------------------------------------------------------------------------------
  void setOnSelectedCellChangedCallback(SelectedCellChangedCallback callback) {
    m_onSelectedCellChangedCallback = std::move(callback);
  }
  ScrollContainerCell* getSelectedCell() const { return m_selectedCell; }
  void setSelectedCell(ScrollContainerCell* cell);
  ScrollContainerCell* getBackupSelectedCell() const { return m_backupSelectedCell; }
  // Stores the candidate and recomputes the reference point and distance.
  void setBackupSelectedCell(ScrollContainerCell* cell);
  void _getCalValueForSelected(brio::Vec2& point, float& distance) const;
  const brio::Rect& getSpecArea() const { return m_specArea; }
  const brio::Vec2& getSpecAreaMidPoint() const { return m_specAreaMidPoint; }
  bool isSpecAreaModeEnabled() const { return m_specAreaModeEnabled; }
  void setNeedToRefreshSpecAreaMove(bool need) { m_needToRefreshSpecAreaMove = need; }
  float getPageViewThreshold() const { return m_pageViewThreshold; }
  // Remembers the selected cell and the holder's position as the start of a page turn.
  void setPageViewTouchBeganCellToSelectedCell();
  // A red sprite over the area, child "DebugSpecArea" of the scroll view (true), or its removal.
  void showDebugSpecArea(bool show);
  // The cell's centre's squared distance to the reference point.
  float _distanceToSelectedPoint(const ScrollContainerCell* cell) const;

 protected:
  // The selected cell forgets a cell that leaves the holder.
  void _forgetCell(const ScrollContainerCell* cell);
  // The scroll that brings an inner-space centre to the area's centre, along the scroll view's direction.
  brio::Vec2 _differToSpecArea(const brio::Vec2& centre);
  // Scrolls by diff over duration, limits kept (nothing without a scroll view).
  void _scrollBy(const brio::Vec2& diff, float duration);
  // The next or previous index of the selected cell within count; see getNextCellIndex.
  bool _nextIndex(int count, int* out) const;
  bool _previousIndex(int count, int* out) const;

  std::uint8_t m_innerContainerType = 0;
  std::deque<ScrollContainerCell*> m_cells;

 private:
  void _selectCandidate();
  bool _readyToSnap() const;
  bool _turnPage();
  int _scrollDirection() const;

  CellsUpdateCallback m_cellsUpdateCallback;
  OnChangeCallback m_onChangeCallback;
  ScrollContainer* m_scrollContainer = nullptr;  // not retained
  ScrollContainerMargin m_margin;
  int m_maxCellsCountInX = 1;
  bool m_cellsUpdateEnabled = false;
  bool m_onChangeEnabled = false;
  SelectedCellChangedCallback m_onSelectedCellChangedCallback;
  brio::Rect m_specArea;
  brio::Vec2 m_specAreaMidPoint;
  bool m_specAreaModeEnabled = false;
  float m_specAreaMoveSpeed = 400.f;
  ScrollContainerCell* m_selectedCell = nullptr;        // one of the cells, not retained
  ScrollContainerCell* m_backupSelectedCell = nullptr;  // one of the cells, not retained
  bool m_selectedCellChanged = false;
  bool m_needToRefreshSpecAreaMove = false;
  bool m_specAreaAutoMove = true;
  brio::Vec2 m_calSelectedPoint;
  float m_calSelectedDistance = 0.f;
  int m_selectedCellIndex = -1;
  float m_pageViewThreshold = 0.f;
  float m_pageViewDistance = 0.f;
  ScrollContainerCell* m_pageViewTouchBeganCell = nullptr;  // not retained
  brio::Vec2 m_pageViewTouchBeganPos;
};
