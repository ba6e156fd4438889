#include "framework/ui/ScrollContainerCell.h"

#include "framework/ui/ScrollContainer.h"
#include "framework/ui/ScrollInnerContainer.h"

brio::Size ScrollContainerCell::m_defaultSize(100.f, 100.f);
ScrollContainerMargin ScrollContainerCell::m_defaultMargin;

ScrollContainerCell* ScrollContainerCell::create() {
  auto* cell = new ScrollContainerCell();
  if (!cell->init()) {
    cell->release();
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

bool ScrollContainerCell::init() {
  if (!Node::init()) return false;
  m_updateCallback = [](float, ScrollContainerCell*) {};
  setAnchorPoint(brio::Vec2(0.5f, 0.5f));
  setIgnoreAnchorPointForPosition(true);
  m_parentInnerContainer = nullptr;
  m_scrollContainer = nullptr;
  m_hasTargetPos = false;
  m_isRecycled = false;
  m_index = 0;
  m_margin = m_defaultMargin;
  setContentSize(m_defaultSize);
  setCascadeOpacityEnabled(true);
  return true;
}

void ScrollContainerCell::update(float dt) {
  if (m_updateCallback) m_updateCallback(dt, this);
}

void ScrollContainerCell::setParentInnerContainer(ScrollInnerContainer* inner) {
  m_parentInnerContainer = inner;
  m_scrollContainer = inner != nullptr ? inner->getScrollContainer() : nullptr;
}

void ScrollContainerCell::setUpdateCallback(UpdateCallback callback) { m_updateCallback = std::move(callback); }

void ScrollContainerCell::setTargetPos(const brio::Vec2& target) {
  m_targetPos = target;
  m_hasTargetPos = true;
}

void ScrollContainerCell::setTargetPosX(float x) { setTargetPos(brio::Vec2(x, getTargetPos().y)); }

void ScrollContainerCell::setTargetPosY(float y) { setTargetPos(brio::Vec2(getTargetPos().x, y)); }

void ScrollContainerCell::setContentSizeWithRefreshPos(const brio::Size& size) {
  setContentSize(size);
  if (m_parentInnerContainer != nullptr) m_parentInnerContainer->refreshCellsPos(0.f);
}

void ScrollContainerCell::scrollToView(float duration) {
  if (m_scrollContainer != nullptr) m_scrollContainer->moveInnerRectToView(getBoundingBox(), duration);
}

void ScrollContainerCell::scrollToViewPos(const brio::Vec2& viewPos, float duration) {
  if (m_scrollContainer != nullptr) {
    m_scrollContainer->scrollPosToPos(centreOf(getBoundingBox()), viewPos, duration, false);
  }
}

void ScrollContainerCell::scrollToViewNorPos(const brio::Vec2& viewNorPos, float duration) {
  if (m_scrollContainer != nullptr) {
    m_scrollContainer->scrollPosToNorPos(centreOf(getBoundingBox()), viewNorPos, duration, false);
  }
}

void ScrollContainerCell::scrollToViewMiddle(float duration) { scrollToViewNorPos(brio::Vec2(0.5f, 0.5f), duration); }

void ScrollContainerCell::scrollToSpecArea(float duration) {
  if (m_parentInnerContainer != nullptr) m_parentInnerContainer->scrollCellToSpecArea(this, duration);
}

bool ScrollContainerCell::isIntersectInView() const {
  return m_scrollContainer != nullptr && m_scrollContainer->isRectIntersectClippingView(getBoundingBox());
}

float ScrollContainerCell::getThisCellAreaRatioInViewByView(const brio::Rect& viewRect) const {
  if (m_scrollContainer == nullptr) return 0.f;
  return m_scrollContainer->getAreaValueWithInnerRectAndViewRectByView(getBoundingBox(), viewRect);
}

float ScrollContainerCell::getThisCellAreaRatioInViewByThis(const brio::Rect& viewRect) const {
  if (m_scrollContainer == nullptr) return 0.f;
  return m_scrollContainer->getAreaValueWithInnerRectAndViewRectByInner(getBoundingBox(), viewRect);
}

float ScrollContainerCell::getThisCellAreaRatioInSpecAreaByView() const {
  if (m_parentInnerContainer == nullptr) return 0.f;
  return getThisCellAreaRatioInViewByView(m_parentInnerContainer->getSpecArea());
}

float ScrollContainerCell::getThisCellAreaRatioInSpecAreaByThis() const {
  if (m_parentInnerContainer == nullptr) return 0.f;
  return getThisCellAreaRatioInViewByThis(m_parentInnerContainer->getSpecArea());
}

brio::Vec2 ScrollContainerCell::getOffsetFromSpecAreaToThisCell() const {
  if (m_parentInnerContainer == nullptr || m_scrollContainer == nullptr) return brio::Vec2();
  return m_parentInnerContainer->getSpecAreaMidPoint() -
         m_scrollContainer->getPositionInClippingView(centreOf(getBoundingBox()));
}

void ScrollContainerCell::startCheckSelected() {
  schedule([this](float dt) { checkSelected(dt); }, 0.f, kCheckSelectedKey);
}

void ScrollContainerCell::stopCheckSelected() { unschedule(kCheckSelectedKey); }

// Elects this cell as the holder's candidate when it is nearer to the area's centre than the candidate.
void ScrollContainerCell::checkSelected(float /*dt*/) {
  ScrollInnerContainer* inner = m_parentInnerContainer;
  if (inner == nullptr || inner->getBackupSelectedCell() == this) return;
  if (inner->getBackupSelectedCell() != nullptr) {
    brio::Vec2 point;
    float distance = 0.f;
    inner->_getCalValueForSelected(point, distance);
    if (!(inner->_distanceToSelectedPoint(this) < distance)) return;
  }
  inner->setBackupSelectedCell(this);
}
