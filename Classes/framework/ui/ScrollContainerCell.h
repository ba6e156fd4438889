// One cell of a scroll view's content holder: a node whose position is its bottom-left corner, with an index, a
// margin for the grid layout, a layout target, and shortcuts that scroll it into view or into the selection area.
#pragma once

#include <functional>
#include <string>

#include "engine/core/node.h"
#include "framework/ui/ScrollContainerConfig.h"

class ScrollContainer;
class ScrollInnerContainer;

// The centre of a box: a cell's, a selection area's.
inline brio::Vec2 centreOf(const brio::Rect& box) { return brio::Vec2(box.getMidX(), box.getMidY()); }

// Engine thread only. The back pointers to the holder and the scroll view are not retained: the holder owns the cell
// as its child.
class ScrollContainerCell : public brio::Node {
 public:
  using UpdateCallback = std::function<void(float, ScrollContainerCell*)>;
  // The key of the per-frame selection check.
  static constexpr const char* kCheckSelectedKey = "checkSelected";

  static ScrollContainerCell* create();
  // Update callback a no-op, index 0, margin and size the class-wide defaults, cascading opacity on.
  bool init() override;
  // Runs the update callback with (dt, this) while the engine update is scheduled.
  void update(float dt) override;

  // Sets the holder and takes the scroll view from it.
  void setParentInnerContainer(ScrollInnerContainer* inner);
  ScrollInnerContainer* getParentInnerContainer() const { return m_parentInnerContainer; }
  ScrollContainer* getScrollContainer() const { return m_scrollContainer; }
  void setIndex(int index) { m_index = index; }
  int getIndex() const { return m_index; }
  void setMargin(const ScrollContainerMargin& margin) { m_margin = margin; }
  const ScrollContainerMargin& getMargin() const { return m_margin; }
  void setIsRecycledCell(bool recycled) { m_isRecycled = recycled; }
  bool isRecycledCell() const { return m_isRecycled; }
  void setUpdateCallback(UpdateCallback callback);

  // The grid layout's target; getTargetPos() is the node position while none is set.
  void setTargetPos(const brio::Vec2& target);
  void setTargetPosX(float x);
  void setTargetPosY(float y);
  void clearTargetPos() { m_hasTargetPos = false; }
  brio::Vec2 getTargetPos() const { return m_hasTargetPos ? m_targetPos : getPosition(); }
  bool hasTargetPos() const { return m_hasTargetPos; }

  // Sets the size, then lays the holder out again at once.
  void setContentSizeWithRefreshPos(const brio::Size& size);

  // Scrolling the cell (nothing without a holder and a scroll view).
  void scrollToView(float duration);
  void scrollToViewPos(const brio::Vec2& viewPos, float duration);
  void scrollToViewNorPos(const brio::Vec2& viewNorPos, float duration);
  void scrollToViewMiddle(float duration);
  void scrollToSpecArea(float duration);

  // Where the cell is on screen (false and 0 without a scroll view).
  bool isIntersectInView() const;
  float getThisCellAreaRatioInViewByView(const brio::Rect& viewRect) const;
  float getThisCellAreaRatioInViewByThis(const brio::Rect& viewRect) const;
  float getThisCellAreaRatioInSpecAreaByView() const;
  float getThisCellAreaRatioInSpecAreaByThis() const;
  // The selection area's centre minus the view position of the cell's centre.
  brio::Vec2 getOffsetFromSpecAreaToThisCell() const;

  // The selection check (see ScrollInnerContainer): every frame while started.
  void startCheckSelected();
  void stopCheckSelected();
  void checkSelected(float dt);

  static const brio::Size& getDefaultSize() { return m_defaultSize; }
  static void setDefaultSize(const brio::Size& size) { m_defaultSize = size; }
  static const ScrollContainerMargin& getDefaultMargin() { return m_defaultMargin; }
  static void setDefaultMargin(const ScrollContainerMargin& margin) { m_defaultMargin = margin; }

 private:
  UpdateCallback m_updateCallback;
  ScrollInnerContainer* m_parentInnerContainer = nullptr;  // not retained
  ScrollContainer* m_scrollContainer = nullptr;            // not retained
  ScrollContainerMargin m_margin;
  int m_index = 0;
  brio::Vec2 m_targetPos;
  bool m_hasTargetPos = false;
  bool m_isRecycled = false;

  static brio::Size m_defaultSize;
  static ScrollContainerMargin m_defaultMargin;
};
