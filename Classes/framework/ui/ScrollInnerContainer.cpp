#include "framework/ui/ScrollInnerContainer.h"

#include <cmath>

#include "engine/render/sprite.h"
#include "framework/ui/ScrollContainer.h"

namespace {

constexpr const char* kOnChangeKey = "onChange";
constexpr const char* kDebugSpecAreaName = "DebugSpecArea";

}  // namespace

bool ScrollInnerContainer::init() {
  m_cellsUpdateCallback = [](float, ScrollContainerCell*) {};
  m_onChangeCallback = [] {};
  if (!Node::init()) return false;
  setCascadeOpacityEnabled(true);
  return true;
}

void ScrollInnerContainer::setMargin(const ScrollContainerMargin& margin) {
  m_margin = margin;
  refreshCellsPos(0.f);
}

void ScrollInnerContainer::setCellsUpdateCallback(const CellsUpdateCallback& callback) {
  m_cellsUpdateCallback = callback;
  for (ScrollContainerCell* cell : m_cells) cell->setUpdateCallback(callback);
}

void ScrollInnerContainer::setCellsUpdateEnable(bool enabled) {
  m_cellsUpdateEnabled = enabled;
  for (ScrollContainerCell* cell : m_cells) {
    if (enabled) {
      cell->scheduleUpdate();
    } else {
      cell->unscheduleUpdate();
    }
  }
}

void ScrollInnerContainer::setOnChangeCallback(OnChangeCallback callback) {
  m_onChangeCallback = std::move(callback);
  m_onChangeEnabled = true;
}

void ScrollInnerContainer::onChange() {
  m_needToRefreshSpecAreaMove = true;
  if (m_onChangeEnabled && m_onChangeCallback) m_onChangeCallback();
}

void ScrollInnerContainer::_onChange(float /*dt*/) { onChange(); }

void ScrollInnerContainer::scheduleOnChange() {
  schedule([this](float dt) { _onChange(dt); }, 0.f, kOnChangeKey);
}

void ScrollInnerContainer::unscheduleOnChange() { unschedule(kOnChangeKey); }

// --- Selection area ----------------------------------------------------------------------------------------------

void ScrollInnerContainer::enableSpecAreaMode(const brio::Rect& area, bool autoMove, float moveSpeed, float stopSpeed,
                                              float pageFactor) {
  m_specAreaModeEnabled = true;
  m_specArea = area;
  m_specAreaMoveSpeed = moveSpeed;
  m_specAreaMidPoint = centreOf(area);
  m_specAreaAutoMove = autoMove;
  m_selectedCellChanged = false;
  m_needToRefreshSpecAreaMove = false;
  if (m_scrollContainer != nullptr) m_scrollContainer->getInnerContainerMoveConfig().stopSpeed = stopSpeed;
  m_selectedCell = nullptr;
  m_backupSelectedCell = nullptr;
  m_pageViewThreshold = pageFactor;
  const int direction = _scrollDirection();
  const float side = direction == 1   ? area.size.width
                     : direction == 2 ? area.size.height
                                      : std::hypot(area.size.width, area.size.height);
  m_pageViewDistance = pageFactor * side;
  scheduleUpdateWithPriority(kSelectionStepPriority);
  for (ScrollContainerCell* cell : getCells()) cell->startCheckSelected();
}

void ScrollInnerContainer::disableSpecAreaMode() {
  m_specAreaModeEnabled = false;
  m_selectedCell = nullptr;
  m_backupSelectedCell = nullptr;
  m_pageViewTouchBeganCell = nullptr;
  m_pageViewThreshold = 0.f;
  m_pageViewDistance = 0.f;
  unscheduleUpdate();
  for (ScrollContainerCell* cell : getCells()) cell->stopCheckSelected();
}

void ScrollInnerContainer::setSelectedCell(ScrollContainerCell* cell) {
  m_selectedCellIndex = cell != nullptr ? cell->getIndex() : -1;
  m_selectedCellChanged = true;
  m_needToRefreshSpecAreaMove = true;
  m_selectedCell = cell;
  _calValueForBackupSelected();
}

void ScrollInnerContainer::setBackupSelectedCell(ScrollContainerCell* cell) {
  m_backupSelectedCell = cell;
  _calValueForBackupSelected();
}

void ScrollInnerContainer::_getCalValueForSelected(brio::Vec2& point, float& distance) const {
  point = m_calSelectedPoint;
  distance = m_calSelectedDistance;
}

float ScrollInnerContainer::_distanceToSelectedPoint(const ScrollContainerCell* cell) const {
  return (centreOf(cell->getBoundingBox()) - m_calSelectedPoint).lengthSquared();
}

void ScrollInnerContainer::_calValueForBackupSelected() {
  m_calSelectedPoint = (m_specAreaMidPoint - getPosition()) / getScaleX();
  const ScrollContainerCell* cell = m_backupSelectedCell != nullptr ? m_backupSelectedCell : m_selectedCell;
  if (cell != nullptr) m_calSelectedDistance = _distanceToSelectedPoint(cell);
}

void ScrollInnerContainer::setPageViewTouchBeganCellToSelectedCell() {
  m_pageViewTouchBeganCell = m_selectedCell;
  m_pageViewTouchBeganPos = getPosition();
}

void ScrollInnerContainer::showDebugSpecArea(bool show) {
  if (m_scrollContainer == nullptr) return;
  if (!show) {
    m_scrollContainer->removeChildByName(kDebugSpecAreaName);
    return;
  }
  brio::Sprite* area = brio::Sprite::create();
  area->setTextureRect(brio::Rect(brio::Vec2(), m_specArea.size));
  area->setAnchorPoint(brio::Vec2());
  area->setPosition(m_specArea.origin);
  area->setColor(brio::Color3B(255, 0, 0));
  area->setOpacity(100);
  m_scrollContainer->addChild(area, 0, kDebugSpecAreaName);
}

void ScrollInnerContainer::_forgetCell(const ScrollContainerCell* cell) {
  if (m_selectedCell == cell) setSelectedCell(nullptr);
  if (m_backupSelectedCell == cell) m_backupSelectedCell = nullptr;
  if (m_pageViewTouchBeganCell == cell) m_pageViewTouchBeganCell = nullptr;
}

// --- The selection step ------------------------------------------------------------------------------------------

void ScrollInnerContainer::update(float /*dt*/) {
  _selectCandidate();
  if (m_selectedCellChanged) {
    m_selectedCellChanged = false;
    if (m_onSelectedCellChangedCallback) m_onSelectedCellChangedCallback(m_selectedCell);
  }
  if (!_readyToSnap()) return;
  m_needToRefreshSpecAreaMove = false;
  if (_turnPage()) return;
  _moveToSelectedCell();
  m_pageViewTouchBeganCell = nullptr;
}

void ScrollInnerContainer::_selectCandidate() {
  ScrollContainerCell* candidate = m_backupSelectedCell;
  const bool unchanged = candidate == m_selectedCell && candidate != nullptr &&
                         candidate->getIndex() == m_selectedCellIndex;
  if (candidate == nullptr || unchanged) {
    _calValueForBackupSelected();
  } else {
    setSelectedCell(candidate);
  }
}

bool ScrollInnerContainer::_readyToSnap() const {
  const bool resting = m_scrollContainer != nullptr && !m_scrollContainer->isInMoved();
  return m_specAreaAutoMove && resting && m_needToRefreshSpecAreaMove && m_selectedCell != nullptr;
}

// A drag of the page distance from the cell selected when the touch began moves on to its neighbour.
bool ScrollInnerContainer::_turnPage() {
  if (m_pageViewThreshold == 0.f || m_selectedCell != m_pageViewTouchBeganCell) return false;
  const brio::Vec2 moved = getPosition() - m_pageViewTouchBeganPos;
  if (moved.lengthSquared() < m_pageViewDistance * m_pageViewDistance) return false;
  int index = 0;
  const bool found = moved.x - moved.y < 0.f ? getNextCellIndex(&index) : getPreviousCellIndex(&index);
  if (!found) return false;
  brio::Vec2 diff;
  if (getDifferPosForCellToSpecArea(index, diff) && m_specAreaMoveSpeed != 0.f) {
    _scrollBy(diff, diff.length() / m_specAreaMoveSpeed);
  }
  m_pageViewTouchBeganCell = nullptr;
  return true;
}

// The snap; a snap speed of 0 moves nothing (it would divide by it).
void ScrollInnerContainer::_moveToSelectedCell() {
  if (m_selectedCell == nullptr || m_specAreaMoveSpeed == 0.f) return;
  const brio::Vec2 diff = _differToSpecArea(centreOf(m_selectedCell->getBoundingBox()));
  const int direction = _scrollDirection();
  if (direction == 0 || diff == brio::Vec2()) return;
  _scrollBy(diff, diff.length() / m_specAreaMoveSpeed);
}

brio::Vec2 ScrollInnerContainer::_differToSpecArea(const brio::Vec2& centre) {
  brio::Vec2 diff = (m_calSelectedPoint - centre) * getScaleX();
  const int direction = _scrollDirection();
  if (direction == 1) diff.y = 0.f;
  if (direction == 2) diff.x = 0.f;
  return diff;
}

void ScrollInnerContainer::_scrollBy(const brio::Vec2& diff, float duration) {
  if (m_scrollContainer != nullptr) m_scrollContainer->scrollByDifferPos(diff, std::fabs(duration), false);
}

int ScrollInnerContainer::_scrollDirection() const {
  return m_scrollContainer != nullptr ? int(m_scrollContainer->getDirection()) : 0;
}

bool ScrollInnerContainer::_nextIndex(int count, int* out) const {
  const int index = m_selectedCell != nullptr ? m_selectedCell->getIndex() : -1;
  if (index + 1 >= count) return false;
  *out = index + 1;
  return true;
}

bool ScrollInnerContainer::_previousIndex(int count, int* out) const {
  const int index = m_selectedCell != nullptr ? m_selectedCell->getIndex() : 1;
  if (index - 1 < 0 || index - 1 >= count) return false;
  *out = index - 1;
  return true;
}
