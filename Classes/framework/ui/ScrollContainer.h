// The scroll view: a node of fixed size that shows a content holder (an inner container) through a clipping
// rectangle. The player drags the content, throws it (inertia), pulls it beyond its edges within a band and sees it
// pulled back (bounce), and zooms it with two fingers or the mouse wheel; code scrolls and zooms it to positions,
// rectangles and cells, at once or over a time. Every movement of the content is reported to the holder's onChange.
//
// Spaces: the view space is the container's own (anchor (0, 0), the view spans (0, 0) to its size); the inner space
// is the holder's. With holder position p and uniform scale s, an inner point q lies at q * s + p in the view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event_listener_mouse.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/render/clipping_rectangle_node.h"
#include "framework/ui/ScrollContainerConfig.h"
#include "framework/ui/ScrollInnerContainer.h"

// Engine thread only: touch and mouse handlers, scheduled steps and actions all run there.
class ScrollContainer : public brio::Node {
 public:
  enum class Direction : std::int8_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };
  // Action tags on the holder.
  static constexpr int kScrollActionTag = 638563;
  static constexpr int kBounceActionTag = 638564;
  // Scale change per wheel step.
  static constexpr float kWheelScaleStep = 0.04f;

  // innerContainer may be null (a grid holder is made). Autoreleased, or null when initialisation fails.
  static ScrollContainer* create(const brio::Size& viewSize, const brio::Size& innerSize,
                                 ScrollInnerContainer* innerContainer);
  ~ScrollContainer() override;

  using brio::Node::init;
  virtual bool init(const brio::Size& viewSize, const brio::Size& innerSize, ScrollInnerContainer* innerContainer);
  // The clipping node and its region follow; the limits are not recomputed.
  void setContentSize(const brio::Size& size) override;
  // Disables the container and the wheel; nothing enables them again on a later entry.
  void onExit() override;

  // --- Switches --------------------------------------------------------------------------------------------------
  void setDirection(Direction direction) { m_direction = direction; }
  Direction getDirection() const { return m_direction; }
  void setEnabled(bool enabled);
  bool isEnabled() const { return m_enabled; }
  void setTouchMoveEnable(bool enabled) { m_touchMoveEnabled = enabled; }
  bool isMoveEnable() const { return m_touchMoveEnabled; }
  void setTouchScaleEnabled(bool enabled) { m_touchScaleEnabled = enabled; }
  bool isTouchScaleEnabled() const { return m_touchScaleEnabled; }
  void setMouseWheelScaleEnabled(bool enabled);
  bool isMouseWheelScaleEnabled() const { return m_mouseWheelScaleEnabled; }
  void setMoveInertiaEnable(bool enabled) { m_inertiaEnabled = enabled; }
  void setClippingEnabled(bool enabled) { m_clippingNode->setClippingEnabled(enabled); }
  void setSwallowTouches(bool swallow);
  // Touches outside the area (view space) are not claimed.
  void setManualTouchArea(bool enabled, const brio::Rect& area);
  void getTouchArea(brio::Rect& out) const;

  // --- Parts and state -------------------------------------------------------------------------------------------
  ScrollInnerContainer* getInnerContainer() const { return m_innerContainer; }
  brio::ClippingRectangleNode* getClippingNode() const { return m_clippingNode; }
  const std::uint8_t& getInnerContainerType() const { return m_innerContainer->getInnerContainerType(); }
  const brio::Size& getInnerContainerSize() const { return m_innerContainer->getContentSize(); }
  float getInnerContainerScale() const { return m_innerContainer->getScale(); }
  const brio::Vec2& getNowInnerContainerSpeed() const { return m_speed; }
  // Tracking, inertia, bounce-back or a scroll action.
  bool isInMoved() const { return m_isInertiaMoving || m_isScrollMoving || m_isBouncing || m_isTracking; }
  bool isTracking() const { return m_isTracking; }
  bool isPinching() const { return m_isPinching; }
  bool isInertiaMoving() const { return m_isInertiaMoving; }
  bool isScrollMoving() const { return m_isScrollMoving; }
  bool isScaleMoving() const { return m_isScaleMoving; }
  bool isScaleBouncing() const { return m_isScaleBouncing; }
  bool isBouncing() const { return m_isBouncing; }
  const brio::Vec2& getPosLimitMin() const { return m_posLimitMin; }
  const brio::Vec2& getPosLimitMax() const { return m_posLimitMax; }
  void addChildToInnerContainer(brio::Node* node) { m_innerContainer->addChild(node); }
  void addChildToInnerContainer(brio::Node* node, int z) { m_innerContainer->addChild(node, z); }
  // Recomputes the limits and moves the content inside them (no notification).
  void setInnerContainerSize(const brio::Size& size);
  void setInnerContainerMoveConfig(const ScrollContainerMoveConfig& config) { m_moveConfig = config; }
  ScrollContainerMoveConfig& getInnerContainerMoveConfig() { return m_moveConfig; }
  void setInnerContainerScaleConfig(const ScrollContainerScaleConfig& config) { m_scaleConfig = config; }
  ScrollContainerScaleConfig& getInnerContainerScaleConfig() { return m_scaleConfig; }
  void setInnerContainerOnChangeCallback(ScrollInnerContainer::OnChangeCallback callback) {
    m_innerContainer->setOnChangeCallback(std::move(callback));
  }

  // --- Geometry (inner space unless said; margin widens the view on each side) ----------------------------------
  brio::Rect getViewRectInInnerContainer(const brio::Vec2& margin = brio::Vec2()) const;
  bool isPointInClippingView(const brio::Vec2& point, const brio::Vec2& margin = brio::Vec2()) const;
  bool isRectInClippingView(const brio::Rect& rect, const brio::Vec2& margin = brio::Vec2()) const;
  bool isRectIntersectClippingView(const brio::Rect& rect, const brio::Vec2& margin = brio::Vec2()) const;
  // Inner space to view space.
  brio::Vec2 getPositionInClippingView(const brio::Vec2& point) const;
  brio::Rect getRectInClippingView(const brio::Rect& rect) const;
  // The overlap of the mapped inner rectangle with a view rectangle, over the mapped rectangle's area (ByInner) or
  // the view rectangle's (ByView); 0 for an empty divisor or no overlap.
  float getAreaValueWithInnerRectAndViewRectByInner(const brio::Rect& innerRect, const brio::Rect& viewRect) const;
  float getAreaValueWithInnerRectAndViewRectByView(const brio::Rect& innerRect, const brio::Rect& viewRect) const;

  // --- Scrolling (duration 0: at once; ignoreLimits false keeps the target inside the limits) -------------------
  void scrollByDifferPos(const brio::Vec2& diff, float duration, bool ignoreLimits);
  void scrollPosToPos(const brio::Vec2& innerPos, const brio::Vec2& viewPos, float duration, bool ignoreLimits);
  void scrollPosToNorPos(const brio::Vec2& innerPos, const brio::Vec2& viewNorPos, float duration, bool ignoreLimits);
  void scrollNorPosToPos(const brio::Vec2& innerNorPos, const brio::Vec2& viewPos, float duration, bool ignoreLimits);
  void scrollNorPosToNorPos(const brio::Vec2& innerNorPos, const brio::Vec2& viewNorPos, float duration,
                            bool ignoreLimits);
  void scrollToShowLeftSide(float duration);
  void scrollToShowRightSide(float duration);
  void scrollToShowTopSide(float duration);
  void scrollToShowBottomSide(float duration);
  // Scrolls the least needed to show the inner rectangle; true when a move was needed.
  bool moveInnerRectToView(const brio::Rect& rect, float duration);
  void stopAllMove();
  void stopScrollMove();
  void stopInertiaMove();

  // --- Zooming (uniform; the anchor is held still on the screen) -------------------------------------------------
  void setInnerContainerScaleWithInnerPos(float scale, const brio::Vec2& innerPos);
  void setInnerContainerScaleWithInnerNorPos(float scale, const brio::Vec2& norPos);
  void setInnerContainerScaleWithClippingNodePos(float scale, const brio::Vec2& viewPos);
  void setInnerContainerScaleWithClippingNodeNorPos(float scale, const brio::Vec2& viewNorPos);
  void startInnerContainerScaleWithInnerPos(float scale, const brio::Vec2& innerPos, float duration);
  void startInnerContainerScaleWithInnerNorPos(float scale, const brio::Vec2& norPos, float duration);
  void startInnerContainerScaleWithClippingNodePos(float scale, const brio::Vec2& viewPos, float duration);
  void startInnerContainerScaleWithClippingNodeNorPos(float scale, const brio::Vec2& viewNorPos, float duration);
  // Ends an animated zoom where it stands, then the zoom bounce.
  void stopInnerContainerScale();
  // Ends the animated zoom and the zoom bounce, no bounce.
  void stopAllScale();

  // --- Touch handlers --------------------------------------------------------------------------------------------
  virtual void _checkTouchMoveSpeed(float dt);
  virtual void _inertiaMove(float dt);
  virtual bool _onTouchBegan(brio::Touch* touch, brio::Event* event);
  virtual void _onTouchMoved(brio::Touch* touch, brio::Event* event);
  virtual void _onTouchEnded(brio::Touch* touch, brio::Event* event);
  virtual void _onTouchCancelled(brio::Touch* touch, brio::Event* event);
  void _onMouseScroll(brio::EventMouse* event);

 private:
  // Limits and places.
  void _refreshPosLimit();
  bool _isInPlace(const brio::Vec2& pos) const;
  brio::Vec2 _inPlaceTarget(const brio::Vec2& pos) const;
  void _moveInsideLimits();
  void _setInnerPosition(const brio::Vec2& pos);
  // Listeners.
  void _enableTouchListener();
  void _disableTouchListener();
  void _releaseTouches();
  // Gestures.
  void _startTracking();
  void _stopTracking();
  void _startPinch();
  void _dragBy(const brio::Vec2& delta);
  float _dragAxis(float pos, float from, float delta, float min, float max, float overscroll, float& speed) const;
  void _pinch();
  float _pinchScale(float change) const;
  void _endGesture();
  // Movements.
  void _startInertia();
  float _bounceDamping(float pos, float min, float max, float overscroll) const;
  void _clampToBand(brio::Vec2& pos);
  void _startBounceBack();
  void _onBounceBackEnd();
  void _runScroll(const brio::Vec2& target, float duration);
  void _onScrollEnd();
  void _scrolledAtOnce();
  // Zoom steps.
  void _scaleStep(float dt);
  void _scaleBounceStep(float dt);
  bool _advanceScale(float dt);
  void _startScaleBounce();
  void _endScaleBounce();
  brio::Vec2 _clippingNodeToInner(const brio::Vec2& viewPos) const;
  brio::Vec2 _viewNorToPos(const brio::Vec2& viewNorPos) const;
  brio::Vec2 _innerNorToPos(const brio::Vec2& innerNorPos) const;

  brio::RefPtr<brio::EventListenerTouchOneByOne> m_touchListener;  // null until the first enabling
  brio::RefPtr<brio::EventListenerMouse> m_mouseListener;          // only while wheel zoom is on
  std::vector<brio::Touch*> m_touches;                             // claimed, in order of beginning; retained
  ScrollContainerScaleConfig m_scaleConfig;
  ScrollContainerMoveConfig m_moveConfig;
  bool m_isTracking = false;
  bool m_isPinching = false;
  bool m_isInertiaMoving = false;
  bool m_isScrollMoving = false;
  bool m_isScaleMoving = false;
  bool m_isScaleBouncing = false;
  bool m_isBouncing = false;
  brio::Vec2 m_speed;  // points per second
  bool m_inertiaEnabled = true;
  bool m_enabled = true;
  bool m_touchListenerActive = false;
  bool m_touchMoveEnabled = true;
  bool m_touchScaleEnabled = false;
  bool m_mouseWheelScaleEnabled = false;
  brio::Vec2 m_posLimitMin;
  brio::Vec2 m_posLimitMax;
  brio::Vec2 m_lastPos;
  brio::ClippingRectangleNode* m_clippingNode = nullptr;  // child of the container
  ScrollInnerContainer* m_innerContainer = nullptr;       // child of the clipping node
  Direction m_direction = Direction::Both;
  float m_scaleRate = 1.f;
  brio::Vec2 m_scaleAnimAnchor;
  brio::Vec2 m_scaleAnchor;
  float m_scaleAnimDuration = 0.f;
  float m_scaleAnimElapsed = 0.f;
  float m_pinchDistance = 100.f;
  bool m_manualTouchAreaEnabled = false;
  brio::Rect m_manualTouchArea;
};
