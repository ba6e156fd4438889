/*
 * Moves and zooms a content holder inside a clipped view, driven by touches, wheel steps,
 * scheduled steps and actions. One finger drags through _dragBy and two pinch through _pinch; when
 * fingers lift, _endGesture hands over to inertia, the bounce-back or the zoom bounce. These paths
 * share m_speed, the cached position limits and the flags that tell which movement is running. The
 * limits come from view size, content size and scale, so clamping is only as current as the last
 * _refreshPosLimit. A newly claimed touch or a scroll from code first calls stopAllMove, so that
 * an earlier movement does not keep writing the position.
 */
#include "framework/ui/ScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/action_composite.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/event_dispatcher.h"
#include "framework/ui/ScrollInnerContainerNormal.h"

namespace {

// The keys name the scheduled steps on this node, and unscheduling needs the same key as
// scheduling. Inertia and the two zoom steps have separate keys, so one can be stopped without the
// others.
constexpr const char* kSpeedSampleKey = "checkTouchMoveSpeed";
constexpr const char* kInertiaKey = "inertiaMove";
constexpr const char* kScaleStepKey = "scaleStep";
constexpr const char* kScaleBounceKey = "scaleBounceStep";
// A frame longer than this divides the measured movement by the usual frame time.
constexpr float kLongFrame = 0.017f;
constexpr float kUsualFrame = 0.0167f;

// The overlap's area, each side counting as 0 when negative.
float overlapArea(const brio::Rect& a, const brio::Rect& b) {
  const float width = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
  const float height = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
  // Both clamps are needed: rectangles apart on both axes give two negative sides, and -3 by -4
  // would otherwise count as an area of 12.
  return std::max(width, 0.f) * std::max(height, 0.f);
}

float ratio(float area, const brio::Rect& divisor) {
  if (divisor.size.width == 0.f || divisor.size.height == 0.f) return 0.f;
  const float value = area / (divisor.size.width * divisor.size.height);
  // NaN also ends as 0 here, because a comparison with NaN is false.
  return value > 0.f ? value : 0.f;
}

// One axis's limits: a narrow content rests anywhere between the view's edges.
void axisLimits(float view, float content, float& min, float& max) {
  // A view of 300 with content of 1000 gives -700 to 0, and with content of 200 it gives 0 to 100.
  // In both cases min is not above max, which std::clamp in _inPlaceTarget requires.
  min = content < view ? 0.f : view - content;
  max = content < view ? view - content : 0.f;
}

}  // namespace

ScrollContainer* ScrollContainer::create(const brio::Size& viewSize, const brio::Size& innerSize,
                                         ScrollInnerContainer* innerContainer) {
  auto* container = new ScrollContainer();
  if (!container->init(viewSize, innerSize, innerContainer)) {
    // After a failed init the creation reference is still held here, so it is given back by hand;
    // only a ready object reaches autorelease.
    container->release();
    return nullptr;
  }
  container->autorelease();
  return container;
}

// Touches still listed are released here too: nothing else would.
ScrollContainer::~ScrollContainer() { _releaseTouches(); }

bool ScrollContainer::init(const brio::Size& viewSize, const brio::Size& innerSize,
                           ScrollInnerContainer* innerContainer) {
  if (!Node::init()) return false;
  setAnchorPoint(brio::Vec2());
  m_clippingNode = brio::ClippingRectangleNode::create();
  m_clippingNode->setAnchorPoint(brio::Vec2());
  m_clippingNode->setClippingEnabled(true);
  m_clippingNode->setCascadeOpacityEnabled(true);
  addChild(m_clippingNode);
  // This has to follow the creation of the clipping node: the override skips the clipping size and
  // region while m_clippingNode is null.
  setContentSize(viewSize);
  m_innerContainer = innerContainer != nullptr ? innerContainer : ScrollInnerContainerNormal::create();
  if (m_innerContainer == nullptr) return false;
  m_innerContainer->setContentSize(innerSize);
  m_innerContainer->setScrollContainer(this);
  m_clippingNode->addChild(m_innerContainer);
  // m_enabled already starts as true, so setEnabled(true) would return early; the listener is
  // therefore switched on directly.
  _enableTouchListener();
  setCascadeOpacityEnabled(true);
  // Both the view size and the content size must be set by now, since the limits are computed from
  // them and the clamp then uses the limits.
  _refreshPosLimit();
  _moveInsideLimits();
  return true;
}

void ScrollContainer::setContentSize(const brio::Size& size) {
  Node::setContentSize(size);
  if (m_clippingNode == nullptr) return;
  m_clippingNode->setContentSize(size);
  m_clippingNode->setClippingRegion(brio::Rect(brio::Vec2(), size));
}

void ScrollContainer::onExit() {
  Node::onExit();
  setEnabled(false);
  setMouseWheelScaleEnabled(false);
}

// --- Switches ----------------------------------------------------------------------------------------------------

void ScrollContainer::setEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  if (enabled) {
    _enableTouchListener();
    return;
  }
  _disableTouchListener();
  // The order matters: _endGesture returns early while two or more touches are listed and starts
  // inertia or the bounce-back only on an empty list.
  _releaseTouches();
  _endGesture();
}

void ScrollContainer::setMouseWheelScaleEnabled(bool enabled) {
  if (enabled == m_mouseWheelScaleEnabled) return;
  m_mouseWheelScaleEnabled = enabled;
  if (!enabled) {
    if (m_mouseListener) getEventDispatcher()->removeEventListener(m_mouseListener.get());
    m_mouseListener.reset();
    return;
  }
  if (m_mouseListener) return;
  m_mouseListener = brio::EventListenerMouse::create();
  m_mouseListener->onMouseScroll = [this](brio::EventMouse* event) { _onMouseScroll(event); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_mouseListener.get(), this);
}

// The listener is kept while the container is disabled, so the choice made here still holds after
// setEnabled(false) and a later setEnabled(true).
void ScrollContainer::setSwallowTouches(bool swallow) {
  if (m_touchListener) m_touchListener->setSwallowTouches(swallow);
}

void ScrollContainer::setManualTouchArea(bool enabled, const brio::Rect& area) {
  m_manualTouchAreaEnabled = enabled;
  m_manualTouchArea = area;
}

void ScrollContainer::getTouchArea(brio::Rect& out) const {
  // The area is read when a touch begins, so a change applies to the next touch and not to one
  // already claimed.
  out = m_manualTouchAreaEnabled ? m_manualTouchArea : brio::Rect(brio::Vec2(), getContentSize());
}

void ScrollContainer::_enableTouchListener() {
  // The listener is created and registered once; later calls only flip its enabled state, and
  // m_touchListenerActive keeps repeated calls from doing even that.
  if (!m_touchListener) {
    m_touchListener = brio::EventListenerTouchOneByOne::create();
    m_touchListener->onTouchBegan = [this](brio::Touch* t, brio::Event* e) { return _onTouchBegan(t, e); };
    m_touchListener->onTouchMoved = [this](brio::Touch* t, brio::Event* e) { _onTouchMoved(t, e); };
    m_touchListener->onTouchEnded = [this](brio::Touch* t, brio::Event* e) { _onTouchEnded(t, e); };
    m_touchListener->onTouchCancelled = [this](brio::Touch* t, brio::Event* e) { _onTouchCancelled(t, e); };
    m_touchListener->setSwallowTouches(true);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener.get(), this);
  }
  if (m_touchListenerActive) return;
  m_touchListenerActive = true;
  m_touchListener->setEnabled(true);
}

void ScrollContainer::_disableTouchListener() {
  if (!m_touchListenerActive) return;
  m_touchListenerActive = false;
  m_touchListener->setEnabled(false);
}

void ScrollContainer::_releaseTouches() {
  // Each listed touch was retained once in _onTouchBegan, so the release and the clearing belong
  // together; a touch left in the list would be released a second time when it ends.
  for (brio::Touch* touch : m_touches) touch->release();
  m_touches.clear();
}

// --- Limits ------------------------------------------------------------------------------------------------------

void ScrollContainer::setInnerContainerSize(const brio::Size& size) {
  m_innerContainer->setContentSize(size);
  _refreshPosLimit();
  _moveInsideLimits();
}

void ScrollContainer::_refreshPosLimit() {
  // The limits apply to the holder's position, which is in view units, so the content size is
  // scaled first. Content 1000 wide at scale 0.5 counts as 500, which in a view of 300 allows -200
  // to 0.
  const brio::Size scaled = m_innerContainer->getContentSize() * m_innerContainer->getScale();
  axisLimits(getContentSize().width, scaled.width, m_posLimitMin.x, m_posLimitMax.x);
  axisLimits(getContentSize().height, scaled.height, m_posLimitMin.y, m_posLimitMax.y);
}

bool ScrollContainer::_isInPlace(const brio::Vec2& pos) const {
  // The limits themselves count as in place, so content resting exactly on an edge starts no
  // bounce-back.
  return pos.x >= m_posLimitMin.x && pos.x <= m_posLimitMax.x && pos.y >= m_posLimitMin.y && pos.y <= m_posLimitMax.y;
}

brio::Vec2 ScrollContainer::_inPlaceTarget(const brio::Vec2& pos) const {
  return brio::Vec2(std::clamp(pos.x, m_posLimitMin.x, m_posLimitMax.x),
                    std::clamp(pos.y, m_posLimitMin.y, m_posLimitMax.y));
}

void ScrollContainer::_moveInsideLimits() {
  const brio::Vec2& pos = m_innerContainer->getPosition();
  // No onChange is sent from here; a caller that must report the move does so itself, as the zoom
  // does after clamping.
  if (!_isInPlace(pos)) m_innerContainer->setPosition(_inPlaceTarget(pos));
}

// Drags, inertia steps and scrolls at once write the position through here, so each write is
// reported. Movements run by actions bypass it and use scheduleOnChange instead.
void ScrollContainer::_setInnerPosition(const brio::Vec2& pos) {
  m_innerContainer->setPosition(pos);
  m_innerContainer->onChange();
}

// --- Geometry ----------------------------------------------------------------------------------------------------

brio::Rect ScrollContainer::getViewRectInInnerContainer(const brio::Vec2& margin) const {
  const float scale = m_innerContainer->getScale();
  // Inverts q * s + p for the view's corners. With the holder at (-100, 0), scale 2 and a view of
  // 300 by 200, the visible part starts at (50, 0) and measures 150 by 100. The scale must not be
  // 0, and the margin is in inner units.
  const brio::Vec2 origin = -m_innerContainer->getPosition() / scale;
  const brio::Size size = getContentSize() * (1.f / scale);
  return brio::Rect(origin - margin, brio::Size(size.width + 2.f * margin.x, size.height + 2.f * margin.y));
}

bool ScrollContainer::isPointInClippingView(const brio::Vec2& point, const brio::Vec2& margin) const {
  return getViewRectInInnerContainer(margin).containsPoint(point);
}

bool ScrollContainer::isRectInClippingView(const brio::Rect& rect, const brio::Vec2& margin) const {
  const brio::Rect view = getViewRectInInnerContainer(margin);
  // Two opposite corners are enough for an upright rectangle: if both lie inside the view, so does
  // everything between them.
  return view.containsPoint(rect.origin) && view.containsPoint(brio::Vec2(rect.getMaxX(), rect.getMaxY()));
}

bool ScrollContainer::isRectIntersectClippingView(const brio::Rect& rect, const brio::Vec2& margin) const {
  return getViewRectInInnerContainer(margin).intersectsRect(rect);
}

brio::Vec2 ScrollContainer::getPositionInClippingView(const brio::Vec2& point) const {
  return point * m_innerContainer->getScale() + m_innerContainer->getPosition();
}

brio::Rect ScrollContainer::getRectInClippingView(const brio::Rect& rect) const {
  return brio::Rect(getPositionInClippingView(rect.origin), rect.size * m_innerContainer->getScale());
}

float ScrollContainer::getAreaValueWithInnerRectAndViewRectByInner(const brio::Rect& innerRect,
                                                                   const brio::Rect& viewRect) const {
  const brio::Rect mapped = getRectInClippingView(innerRect);
  // A mapped rectangle of 100 by 100 lying half inside a view rectangle of 200 by 100 gives 0.5
  // here, while the ByView variant gives 0.25 for the same overlap of 5000.
  return ratio(overlapArea(mapped, viewRect), mapped);
}

float ScrollContainer::getAreaValueWithInnerRectAndViewRectByView(const brio::Rect& innerRect,
                                                                  const brio::Rect& viewRect) const {
  return ratio(overlapArea(getRectInClippingView(innerRect), viewRect), viewRect);
}

// --- Touches -----------------------------------------------------------------------------------------------------

bool ScrollContainer::_onTouchBegan(brio::Touch* touch, brio::Event* /*event*/) {
  brio::Rect area;
  getTouchArea(area);
  if (!area.containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
  // The touch is kept in m_touches beyond this call, so it needs its own reference; _onTouchEnded
  // or _releaseTouches gives it back.
  touch->retain();
  m_touches.push_back(touch);
  // A finger landing on moving content holds it where it is, even beyond a limit. The pull back
  // into the limits waits until _endGesture.
  stopAllMove();
  if (m_touches.size() == 1) {
    if (!m_isTracking) _startTracking();
    if (m_innerContainer->getPageViewThreshold() != 0.f) m_innerContainer->setPageViewTouchBeganCellToSelectedCell();
    return true;
  }
  // A second finger ends the drag without inertia. If sampling went on, the position shifts made
  // by the pinch would be measured as throwing speed.
  if (m_isTracking) _stopTracking();
  if (m_touchScaleEnabled && !m_isPinching) _startPinch();
  return true;
}

void ScrollContainer::_startTracking() {
  m_isTracking = true;
  // Taking the position before the first sample makes that sample measure only movement since
  // tracking began.
  m_lastPos = m_innerContainer->getPosition();
  schedule([this](float dt) { _checkTouchMoveSpeed(dt); }, 0.f, kSpeedSampleKey);
}

void ScrollContainer::_stopTracking() {
  m_isTracking = false;
  unschedule(kSpeedSampleKey);
}

void ScrollContainer::_startPinch() {
  // A running zoom or zoom bounce also writes the scale and uses m_scaleAnimAnchor, so it has to
  // end before the pinch sets its own anchor.
  stopAllScale();
  m_isPinching = true;
  const brio::Vec2 a = convertToNodeSpace(m_touches[0]->getLocation());
  const brio::Vec2 b = convertToNodeSpace(m_touches[1]->getLocation());
  // The midpoint is fixed in inner space for the whole pinch. Two fingers moving in parallel keep
  // their distance and so leave the scale unchanged.
  m_scaleAnimAnchor = _clippingNodeToInner((a + b) * 0.5f);
  m_pinchDistance = a.distance(b);
}

void ScrollContainer::_onTouchMoved(brio::Touch* touch, brio::Event* /*event*/) {
  const bool first = !m_touches.empty() && m_touches[0] == touch;
  if (m_touchMoveEnabled && m_direction != Direction::None && m_touches.size() == 1 && first) {
    // When one of two fingers lifts, the other becomes the first in the list and tracking restarts
    // here with a fresh m_lastPos, so the earlier pinch adds nothing to the speed.
    if (!m_isTracking) _startTracking();
    // Both points are converted before subtracting, which gives the movement in this node's own
    // units.
    _dragBy(convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation()));
    return;
  }
  // The size test comes first because it guards the access to m_touches[1]. Fingers after the
  // second are listed but do not drive the pinch.
  const bool ofTheTwo = m_touches.size() >= 2 && (first || m_touches[1] == touch);
  if (m_touchScaleEnabled && m_isPinching && ofTheTwo) _pinch();
}

void ScrollContainer::_dragBy(const brio::Vec2& delta) {
  const brio::Vec2 pos = m_innerContainer->getPosition();
  brio::Vec2 next = pos;
  // Ruling out only the opposite direction lets Both pass the two tests. None never gets here, as
  // _onTouchMoved filters it out.
  if (m_direction != Direction::Vertical) {
    next.x = _dragAxis(pos.x + delta.x, pos.x, delta.x, m_posLimitMin.x, m_posLimitMax.x, m_moveConfig.maxOverscrollX,
                       m_speed.x);
  }
  if (m_direction != Direction::Horizontal) {
    next.y = _dragAxis(pos.y + delta.y, pos.y, delta.y, m_posLimitMin.y, m_posLimitMax.y, m_moveConfig.maxOverscrollY,
                       m_speed.y);
  }
  _setInnerPosition(next);
}

// A movement away from a limit is damped beyond it, and stops at the band's outer edge.
float ScrollContainer::_dragAxis(float pos, float from, float delta, float min, float max, float overscroll,
                                 float& speed) const {
  // With limits of -700 to 0, an overscroll of 100 and a resistance of 0.5, content at 20 dragged
  // by 10 goes to 25, and from 98 it would reach 103 but is held at 100. The sign tests let a drag
  // back towards the limit keep its full length.
  if (pos < min) {
    if (delta < 0.f) pos = from + delta * m_moveConfig.dragResistance;
    if (pos <= min - overscroll) {
      pos = min - overscroll;
      speed = 0.f;
    }
  } else if (pos > max) {
    if (delta > 0.f) pos = from + delta * m_moveConfig.dragResistance;
    if (pos >= max + overscroll) {
      pos = max + overscroll;
      speed = 0.f;
    }
  }
  return pos;
}

void ScrollContainer::_pinch() {
  const float distance =
      convertToNodeSpace(m_touches[0]->getLocation()).distance(convertToNodeSpace(m_touches[1]->getLocation()));
  // The sensitivity is the scale change per 100 units of finger distance: at sensitivity 1,
  // spreading from 200 to 230 adds 0.3. The distance is stored anew each time, so each change
  // counts from the previous move.
  const float change = (distance - m_pinchDistance) * m_scaleConfig.pinchSensitivity * 0.01f;
  m_pinchDistance = distance;
  setInnerContainerScaleWithInnerPos(_pinchScale(change), m_scaleAnimAnchor);
}

float ScrollContainer::_pinchScale(float change) const {
  const float current = m_innerContainer->getScale();
  float scale = current + change;
  // Beyond maxScale a growing pinch is damped, then capped at maxScaleLimit. With 2, 2.5 and a
  // damping of 0.5, a change of 0.4 from 2.4 gives 2.6, cut to 2.5. The excess over maxScale stays
  // until the zoom bounce; the lower side mirrors this.
  if (scale > m_scaleConfig.maxScale) {
    if (change > 0.f) scale = current + change * m_scaleConfig.beyondLimitScaleDamping;
    scale = std::min(scale, m_scaleConfig.maxScaleLimit);
  } else if (scale < m_scaleConfig.minScale) {
    if (change < 0.f) scale = current + change * m_scaleConfig.beyondLimitScaleDamping;
    scale = std::max(scale, m_scaleConfig.minScaleLimit);
  }
  return scale;
}

void ScrollContainer::_onTouchEnded(brio::Touch* touch, brio::Event* /*event*/) {
  const auto found = std::find(m_touches.begin(), m_touches.end(), touch);
  // A touch may be absent here if _releaseTouches has already emptied the list; it then must not
  // be released again.
  if (found != m_touches.end()) {
    m_touches.erase(found);
    touch->release();
  }
  _endGesture();
}

// A cancelled touch ends like a lifted one, so the content still gets its inertia or its pull back
// into the limits.
void ScrollContainer::_onTouchCancelled(brio::Touch* touch, brio::Event* event) { _onTouchEnded(touch, event); }

// With no finger left the drag ends in inertia (or the bounce-back); with at most one left a pinch ends in the zoom
// bounce.
void ScrollContainer::_endGesture() {
  if (m_touches.size() >= 2) return;
  if (m_touches.empty()) {
    // Tracking is off after a pinch, so lifting the last finger then leads straight to the
    // bounce-back; a tracked drag passes through inertia first.
    if (m_isTracking) {
      _stopTracking();
      _startInertia();
    } else {
      _startBounceBack();
    }
  }
  if (m_isPinching) {
    m_isPinching = false;
    _startScaleBounce();
  }
}

// A sample in a frame without time is skipped: it would divide by zero.
void ScrollContainer::_checkTouchMoveSpeed(float dt) {
  if (!m_inertiaEnabled || !(dt > 0.f)) return;
  // After a frame of 0.1 seconds, 5 units of movement give about 299 units a second instead of 50,
  // so a hitch in the middle of a swipe does not weaken the throw.
  const float divisor = dt <= kLongFrame ? dt : kUsualFrame;
  const brio::Vec2 pos = m_innerContainer->getPosition();
  // The speed is replaced and not averaged, so a finger held still before lifting leaves a speed
  // of 0 and throws nothing.
  m_speed = (pos - m_lastPos) / divisor;
  m_lastPos = pos;
}

void ScrollContainer::_onMouseScroll(brio::EventMouse* event) {
  const float y = event->getScrollY();
  // The wheel has its own listener, which setEnabled does not touch, so the enabled state is
  // checked here.
  if (!m_enabled || y == 0.f) return;
  // A positive scroll value shrinks the content: one step from scale 1 gives 0.96. The result is
  // clamped to the resting range, so the wheel needs no zoom bounce, and the zoom is centred on
  // the view, not on the pointer.
  float scale = m_innerContainer->getScale() - y * kWheelScaleStep;
  if (scale > m_scaleConfig.maxScale) {
    scale = m_scaleConfig.maxScale;
  } else if (scale < m_scaleConfig.minScale) {
    scale = m_scaleConfig.minScale;
  }
  setInnerContainerScaleWithClippingNodeNorPos(scale, brio::Vec2(0.5f, 0.5f));
}

// --- Inertia and bounce-back -------------------------------------------------------------------------------------

void ScrollContainer::_startInertia() {
  if (!m_inertiaEnabled) {
    m_speed = brio::Vec2();
    _startBounceBack();
    return;
  }
  m_isInertiaMoving = true;
  schedule([this](float dt) { _inertiaMove(dt); }, 0.f, kInertiaKey);
}

void ScrollContainer::_inertiaMove(float dt) {
  const brio::Vec2 pos = m_innerContainer->getPosition();
  // The factor applies once per step, not per second: at 0.95 a speed of 1000 becomes 950, then
  // 902.5.
  m_speed *= m_moveConfig.inertiaFactor;
  if (m_moveConfig.outOfPlaceFactor < 1.f && !_isInPlace(pos)) m_speed *= m_moveConfig.outOfPlaceFactor;
  if (m_moveConfig.bounceEnabled) {
    // Truncation lets an overshoot of less than one unit pass undamped at a whole-number limit:
    // 0.6 beyond a limit of 0 is read as 0.
    m_speed.x *= _bounceDamping(std::trunc(pos.x), m_posLimitMin.x, m_posLimitMax.x, m_moveConfig.maxOverscrollX);
    m_speed.y *= _bounceDamping(std::trunc(pos.y), m_posLimitMin.y, m_posLimitMax.y, m_moveConfig.maxOverscrollY);
  }
  // Squared lengths avoid a square root. The stop speed must be above 0, because the strict
  // comparison can never hold at 0. Returning is necessary, since the bounce-back may now be
  // running and a further write would disturb it.
  if (m_speed.lengthSquared() < m_moveConfig.stopSpeed * m_moveConfig.stopSpeed) {
    stopInertiaMove();
    return;
  }
  brio::Vec2 next = pos + m_speed * dt;
  if (m_moveConfig.bounceEnabled) _clampToBand(next);
  _setInnerPosition(next);
}

float ScrollContainer::_bounceDamping(float pos, float min, float max, float overscroll) const {
  if (pos >= min && pos <= max) return 1.f;
  if (overscroll == 0.f) return 0.f;
  const float overshoot = pos < min ? min - pos : pos - max;
  // With an overscroll of 100, being 25 beyond the limit keeps 0.75 of the speed, and being 100 or
  // more beyond keeps none. The zero overscroll handled above would divide by zero here.
  return std::max(0.f, 1.f - overshoot / overscroll);
}

void ScrollContainer::_clampToBand(brio::Vec2& pos) {
  const float maxX = m_posLimitMax.x + m_moveConfig.maxOverscrollX;
  const float minX = m_posLimitMin.x - m_moveConfig.maxOverscrollX;
  // Each axis is held separately, so a throw stopped at the side can go on vertically. Reaching
  // the outer edge exactly also clears that axis's speed.
  if (pos.x >= maxX || pos.x <= minX) {
    pos.x = pos.x >= maxX ? maxX : minX;
    m_speed.x = 0.f;
  }
  const float maxY = m_posLimitMax.y + m_moveConfig.maxOverscrollY;
  const float minY = m_posLimitMin.y - m_moveConfig.maxOverscrollY;
  if (pos.y >= maxY || pos.y <= minY) {
    pos.y = pos.y >= maxY ? maxY : minY;
    m_speed.y = 0.f;
  }
}

void ScrollContainer::stopInertiaMove() {
  m_isInertiaMoving = false;
  unschedule(kInertiaKey);
  m_speed = brio::Vec2();
  // Unlike stopAllMove, this ends with the bounce-back, so content stopped beyond a limit does not
  // stay there.
  _startBounceBack();
}

void ScrollContainer::_startBounceBack() {
  const brio::Vec2 pos = m_innerContainer->getPosition();
  if (_isInPlace(pos)) return;
  m_isBouncing = true;
  // The action moves the holder without _setInnerPosition, so changes are reported on a schedule
  // until _onBounceBackEnd or stopAllMove ends it.
  m_innerContainer->scheduleOnChange();
  brio::Action* bounce = brio::Sequence::create(
      {brio::EaseQuadraticActionOut::create(brio::MoveTo::create(m_moveConfig.bounceBackTime, _inPlaceTarget(pos))),
       brio::CallFunc::create([this] { _onBounceBackEnd(); })});
  bounce->setTag(kBounceActionTag);
  m_innerContainer->runAction(bounce);
}

void ScrollContainer::_onBounceBackEnd() {
  m_isBouncing = false;
  m_innerContainer->unscheduleOnChange();
}

// --- Programmatic scrolling --------------------------------------------------------------------------------------

void ScrollContainer::scrollByDifferPos(const brio::Vec2& diff, float duration, bool ignoreLimits) {
  brio::Vec2 target = m_innerContainer->getPosition() + diff;
  if (!ignoreLimits) target = _inPlaceTarget(target);
  // Stopping does not shift the content, so the target computed above stays valid. A scroll
  // requested during another one therefore starts from where the content currently stands.
  stopAllMove();
  // Written this way, the test also sends negative and NaN durations down the immediate path.
  if (!(duration > 0.f)) {
    _setInnerPosition(target);
    _scrolledAtOnce();
    return;
  }
  _runScroll(target, duration);
}

void ScrollContainer::_scrolledAtOnce() {
  if (!m_innerContainer->isSpecAreaModeEnabled()) return;
  m_innerContainer->setBackupSelectedCell(nullptr);
  // The loop runs over a copy, so a change to the holder's cell list during checkSelected cannot
  // invalidate the iteration.
  const std::deque<ScrollContainerCell*> cells = m_innerContainer->getCells();
  for (ScrollContainerCell* cell : cells) cell->checkSelected(0.f);
}

void ScrollContainer::_runScroll(const brio::Vec2& target, float duration) {
  m_isScrollMoving = true;
  // This must be matched by one unscheduleOnChange, which comes from _onScrollEnd, from
  // stopScrollMove or from the failure branch below.
  m_innerContainer->scheduleOnChange();
  brio::Action* scroll = brio::Sequence::create(
      {brio::MoveTo::create(duration, target), brio::CallFunc::create([this] { _onScrollEnd(); })});
  if (scroll == nullptr) {  // an unusable duration
    m_isScrollMoving = false;
    m_innerContainer->unscheduleOnChange();
    return;
  }
  scroll->setTag(kScrollActionTag);
  m_innerContainer->runAction(scroll);
}

void ScrollContainer::_onScrollEnd() {
  m_innerContainer->unscheduleOnChange();
  // Reports the final position once scheduled reporting has stopped. The flag is cleared only at
  // the end, so isScrollMoving still reads true during this call.
  m_innerContainer->onChange();
  ScrollContainerCell* selected = m_innerContainer->getSelectedCell();
  if (m_innerContainer->isSpecAreaModeEnabled() && selected != nullptr &&
      selected->getOffsetFromSpecAreaToThisCell().lengthSquared() < 0.1f) {
    m_innerContainer->setNeedToRefreshSpecAreaMove(false);
  }
  m_isScrollMoving = false;
}

void ScrollContainer::scrollPosToPos(const brio::Vec2& innerPos, const brio::Vec2& viewPos, float duration,
                                     bool ignoreLimits) {
  // The shift is the wanted place minus the point's present place in the view: a point now at 120
  // and wanted at 50 moves by -70. The normalised variants convert their points and end here too.
  scrollByDifferPos(viewPos - getPositionInClippingView(innerPos), duration, ignoreLimits);
}

void ScrollContainer::scrollPosToNorPos(const brio::Vec2& innerPos, const brio::Vec2& viewNorPos, float duration,
                                        bool ignoreLimits) {
  scrollPosToPos(innerPos, _viewNorToPos(viewNorPos), duration, ignoreLimits);
}

void ScrollContainer::scrollNorPosToPos(const brio::Vec2& innerNorPos, const brio::Vec2& viewPos, float duration,
                                        bool ignoreLimits) {
  scrollPosToPos(_innerNorToPos(innerNorPos), viewPos, duration, ignoreLimits);
}

void ScrollContainer::scrollNorPosToNorPos(const brio::Vec2& innerNorPos, const brio::Vec2& viewNorPos, float duration,
                                           bool ignoreLimits) {
  scrollPosToPos(_innerNorToPos(innerNorPos), _viewNorToPos(viewNorPos), duration, ignoreLimits);
}

void ScrollContainer::scrollToShowLeftSide(float duration) {
  const brio::Vec2& pos = m_innerContainer->getPosition();
  scrollByDifferPos(brio::Vec2(m_posLimitMax.x - pos.x, 0.f), duration, false);
}

void ScrollContainer::scrollToShowRightSide(float duration) {
  const brio::Vec2& pos = m_innerContainer->getPosition();
  scrollByDifferPos(brio::Vec2(m_posLimitMin.x - pos.x, 0.f), duration, false);
}

void ScrollContainer::scrollToShowTopSide(float duration) {
  const brio::Vec2& pos = m_innerContainer->getPosition();
  // For a view of 300 and content of 1000, a holder at -700 puts the content's upper edge, 1000,
  // at the view's upper edge, 300. The minimum therefore shows the top and the maximum the bottom.
  scrollByDifferPos(brio::Vec2(0.f, m_posLimitMin.y - pos.y), duration, false);
}

void ScrollContainer::scrollToShowBottomSide(float duration) {
  const brio::Vec2& pos = m_innerContainer->getPosition();
  scrollByDifferPos(brio::Vec2(0.f, m_posLimitMax.y - pos.y), duration, false);
}

bool ScrollContainer::moveInnerRectToView(const brio::Rect& rect, float duration) {
  const brio::Rect view = getViewRectInInnerContainer();
  brio::Vec2 target = rect.origin;
  bool changed = false;
  // For a visible span of 0 to 300, a rectangle at 280 with width 50 must start at 250 or less, so
  // the target is 250 and the content shifts by -30 at scale 1. A rectangle wider than the view
  // cannot pass both tests and counts as changed.
  if (rect.origin.x < view.origin.x || rect.origin.x > view.getMaxX() - rect.size.width) {
    target.x = rect.origin.x < view.origin.x ? view.origin.x : view.getMaxX() - rect.size.width;
    changed = true;
  }
  if (rect.origin.y < view.origin.y || rect.origin.y > view.getMaxY() - rect.size.height) {
    target.y = rect.origin.y < view.origin.y ? view.origin.y : view.getMaxY() - rect.size.height;
    changed = true;
  }
  // Even when the rectangle already shows, running inertia or a scroll would carry it away. The
  // call then goes on with a shift of zero, which stops that movement, and still returns false.
  if (!changed && !m_isInertiaMoving && !m_isScrollMoving) return false;
  scrollByDifferPos((target - rect.origin) * m_innerContainer->getScale(), duration, false);
  return changed;
}

// Each flag is set exactly while its step or action is scheduled, so a clear flag has nothing to stop (scrolling
// from code every frame then costs no scheduler look-ups).
void ScrollContainer::stopAllMove() {
  // Cleared whatever the flags say, because a tracked drag leaves its last sample here without any
  // inertia running.
  m_speed = brio::Vec2();
  if (m_isInertiaMoving) {
    m_isInertiaMoving = false;
    unschedule(kInertiaKey);
  }
  stopScrollMove();
  if (m_isBouncing) {
    m_isBouncing = false;
    m_innerContainer->stopActionByTag(kBounceActionTag);
    m_innerContainer->unscheduleOnChange();
  }
}

void ScrollContainer::stopScrollMove() {
  if (!m_isScrollMoving) return;
  m_isScrollMoving = false;
  // An action stopped by tag does not reach its closing callback, so the flag and the scheduled
  // reporting are ended here.
  m_innerContainer->stopActionByTag(kScrollActionTag);
  m_innerContainer->unscheduleOnChange();
}

// --- Zooming -----------------------------------------------------------------------------------------------------

void ScrollContainer::setInnerContainerScaleWithInnerPos(float scale, const brio::Vec2& innerPos) {
  // Remembered so that a later zoom bounce turns around the same point as the zoom that left the
  // range.
  m_scaleAnchor = innerPos;
  const float old = m_innerContainer->getScale();
  // Keeps q * s + p equal before and after. For an inner point at 100 with the holder at -50,
  // going from scale 1 to 2 moves the holder to -150, and the point stays at 50 in the view.
  const brio::Vec2 pos = m_innerContainer->getPosition() + innerPos * (old - scale);
  m_innerContainer->setScale(scale);
  m_innerContainer->setPosition(pos);
  // The new scale changes the limits, so they are refreshed before clamping. The clamp can shift
  // the anchor when zooming out near an edge; onChange follows it, so only the final position is
  // reported.
  _refreshPosLimit();
  _moveInsideLimits();
  m_innerContainer->onChange();
}

brio::Vec2 ScrollContainer::_clippingNodeToInner(const brio::Vec2& viewPos) const {
  return (viewPos - m_innerContainer->getPosition()) / m_innerContainer->getScale();
}

brio::Vec2 ScrollContainer::_viewNorToPos(const brio::Vec2& viewNorPos) const {
  const brio::Size& size = m_clippingNode->getContentSize();
  return brio::Vec2(viewNorPos.x * size.width, viewNorPos.y * size.height);
}

brio::Vec2 ScrollContainer::_innerNorToPos(const brio::Vec2& innerNorPos) const {
  // The unscaled size is right here, as inner points do not include the scale: (0.5, 0.5) is the
  // content's centre at any zoom.
  const brio::Size& size = m_innerContainer->getContentSize();
  return brio::Vec2(innerNorPos.x * size.width, innerNorPos.y * size.height);
}

void ScrollContainer::setInnerContainerScaleWithInnerNorPos(float scale, const brio::Vec2& norPos) {
  setInnerContainerScaleWithInnerPos(scale, _innerNorToPos(norPos));
}

void ScrollContainer::setInnerContainerScaleWithClippingNodePos(float scale, const brio::Vec2& viewPos) {
  setInnerContainerScaleWithInnerPos(scale, _clippingNodeToInner(viewPos));
}

void ScrollContainer::setInnerContainerScaleWithClippingNodeNorPos(float scale, const brio::Vec2& viewNorPos) {
  setInnerContainerScaleWithClippingNodePos(scale, _viewNorToPos(viewNorPos));
}

void ScrollContainer::startInnerContainerScaleWithInnerPos(float scale, const brio::Vec2& innerPos, float duration) {
  // The bounce uses the same duration, rate, anchor and elapsed fields, so it must end before they
  // are overwritten.
  if (m_isScaleBouncing) _endScaleBounce();
  if (!(duration > 0.f)) {
    // A scale set at once starts no zoom bounce, so a value outside the configured range stays
    // until something else changes it.
    setInnerContainerScaleWithInnerPos(scale, innerPos);
    return;
  }
  m_isScaleMoving = true;
  m_scaleAnimDuration = duration;
  m_scaleRate = (scale - m_innerContainer->getScale()) / duration;
  m_scaleAnimAnchor = innerPos;
  m_scaleAnimElapsed = 0.f;
  schedule([this](float dt) { _scaleStep(dt); }, 0.f, kScaleStepKey);
}

void ScrollContainer::startInnerContainerScaleWithInnerNorPos(float scale, const brio::Vec2& norPos, float duration) {
  startInnerContainerScaleWithInnerPos(scale, _innerNorToPos(norPos), duration);
}

void ScrollContainer::startInnerContainerScaleWithClippingNodePos(float scale, const brio::Vec2& viewPos,
                                                                  float duration) {
  // The view point is converted once, at the start, so the zoom keeps to that spot of the content
  // throughout.
  startInnerContainerScaleWithInnerPos(scale, _clippingNodeToInner(viewPos), duration);
}

void ScrollContainer::startInnerContainerScaleWithClippingNodeNorPos(float scale, const brio::Vec2& viewNorPos,
                                                                     float duration) {
  startInnerContainerScaleWithClippingNodePos(scale, _viewNorToPos(viewNorPos), duration);
}

// One step of the running zoom at scaleRate; true when its time is up (the last step is cut to the time left).
bool ScrollContainer::_advanceScale(float dt) {
  m_scaleAnimElapsed += dt;
  const bool done = m_scaleAnimDuration <= m_scaleAnimElapsed;
  // With a duration of 0.5 and 0.48 elapsed, a frame of 0.03 reaches 0.51 and only 0.02 of it is
  // used. The steps thus add up to the duration and the zoom does not overshoot its target.
  const float step = done ? dt - (m_scaleAnimElapsed - m_scaleAnimDuration) : dt;
  setInnerContainerScaleWithInnerPos(m_innerContainer->getScale() + step * m_scaleRate, m_scaleAnimAnchor);
  return done;
}

void ScrollContainer::_scaleStep(float dt) {
  // Finishing goes through the public stop, so a zoom that ends outside the range is bounced back.
  // The bounce's own step only ends itself, as its target is a limit of the range.
  if (_advanceScale(dt)) stopInnerContainerScale();
}

void ScrollContainer::_scaleBounceStep(float dt) {
  if (_advanceScale(dt)) _endScaleBounce();
}

void ScrollContainer::stopInnerContainerScale() {
  m_isScaleMoving = false;
  unschedule(kScaleStepKey);
  _startScaleBounce();
}

void ScrollContainer::stopAllScale() {
  m_isScaleMoving = false;
  unschedule(kScaleStepKey);
  _endScaleBounce();
}

void ScrollContainer::_startScaleBounce() {
  const float current = m_innerContainer->getScale();
  float target = 0.f;
  float time = 0.f;
  if (current < m_scaleConfig.minScale) {
    target = m_scaleConfig.minScale;
    time = m_scaleConfig.minScaleBounceTime;
  } else if (current > m_scaleConfig.maxScale) {
    target = m_scaleConfig.maxScale;
    time = m_scaleConfig.maxScaleBounceTime;
  } else {
    return;
  }
  // An animated zoom would keep writing the scale and share its fields with the bounce, so it ends
  // first.
  if (m_isScaleMoving) {
    m_isScaleMoving = false;
    unschedule(kScaleStepKey);
  }
  if (!(time > 0.f)) {  // no time to animate: snap into the range
    setInnerContainerScaleWithInnerPos(target, m_scaleAnchor);
    return;
  }
  m_isScaleBouncing = true;
  m_scaleAnimElapsed = 0.f;
  m_scaleAnimDuration = time;
  // From 2.4 back to 2 in 0.2 seconds the rate is -2 a second; the sign carries the direction, so
  // _advanceScale serves both ways.
  m_scaleRate = (target - current) / time;
  m_scaleAnimAnchor = m_scaleAnchor;
  schedule([this](float dt) { _scaleBounceStep(dt); }, 0.f, kScaleBounceKey);
}

void ScrollContainer::_endScaleBounce() {
  m_isScaleBouncing = false;
  unschedule(kScaleBounceKey);
}
