/*
 * Connects a node to the event dispatcher and turns raw touches into pressed states and callbacks.
 * A touch passes the checks in onTouchBegan() once; later phases update the highlight, and the
 * highlight left at the lift decides between Ended with a click and Canceled. State changes reach
 * subclasses through onPressStateChanged(), size changes through onSizeChanged(). The focus is one
 * pointer shared by all widgets.
 */
#include "engine/ui/widget.h"

#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/touch.h"

namespace brio {

namespace {

// Not retained, so the destructor and cleanup() must clear it when it points to the widget going
// away.
Widget* g_focusedWidget = nullptr;

}  // namespace

Widget* Widget::create() { return createAutoreleased<Widget>(); }

Widget::~Widget() {
  // The listener's lambdas hold a plain this, so it has to leave the dispatcher before the widget
  // is gone.
  dropTouchListener();
  if (g_focusedWidget == this) g_focusedWidget = nullptr;
  if (m_layoutParameter != nullptr) m_layoutParameter->release();
}

bool Widget::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

// ---- touches ----

void Widget::setTouchEnabled(bool enabled) {
  if (enabled == m_touchEnabled) return;
  m_touchEnabled = enabled;
  if (enabled) {
    registerTouchListener();
  } else {
    dropTouchListener();
    setHighlighted(false);
  }
}

void Widget::setSwallowTouches(bool swallow) {
  m_swallowTouches = swallow;
  // Before the listener exists only the flag is stored; registerTouchListener() applies it on
  // creation.
  if (m_touchListener != nullptr) m_touchListener->setSwallowTouches(swallow);
}

void Widget::registerTouchListener() {
  if (m_touchListener == nullptr) {
    m_touchListener = EventListenerTouchOneByOne::create();
    // Our own reference keeps the listener usable after the dispatcher drops it in a cleanup, so
    // entering again adds the same object.
    m_touchListener->retain();
    m_touchListener->setSwallowTouches(m_swallowTouches);
    m_touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    m_touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    m_touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    m_touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
  }
  EventDispatcher* dispatcher = getEventDispatcher();
  // Both setTouchEnabled() and onEnter() come here, so the check prevents adding the listener
  // twice.
  if (!dispatcher->hasEventListener(m_touchListener)) {
    dispatcher->addEventListenerWithSceneGraphPriority(m_touchListener, this);
  }
}

void Widget::dropTouchListener() {
  if (m_touchListener == nullptr) return;
  getEventDispatcher()->removeEventListener(m_touchListener);
  m_touchListener->release();
  m_touchListener = nullptr;
}

void Widget::onEnter() {
  if (m_touchEnabled) registerTouchListener();
  Node::onEnter();
}

void Widget::cleanup() {
  Node::cleanup();  // the dispatcher forgets the listener; registerTouchListener() adds it again on enter
  // Clears the pressed look without sending Canceled to the touch callback.
  setHighlighted(false);
  if (g_focusedWidget == this) g_focusedWidget = nullptr;
}

bool Widget::isAncestorsVisible() const {
  // Starts at the widget itself, so its own hidden state counts too.
  for (const Node* node = this; node != nullptr; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
  const Size& size = getContentSize();
  // In node space the rectangle starts at (0, 0) whatever the anchor point is, and the node's
  // transform is already undone.
  return Rect(0.f, 0.f, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
  for (const Node* node = getParent(); node != nullptr; node = node->getParent()) {
    const auto* widget = dynamic_cast<const Widget*>(node);
    if (widget != nullptr && widget->isClippingChildren() && !widget->hitTest(worldPoint)) return false;
  }
  return true;
}

bool Widget::takesTouchAt(const Vec2& worldPoint) const {
  return hitTest(worldPoint) && isClippingParentContainsPoint(worldPoint);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
  const Vec2 location = touch->getLocation();
  if (!m_enabled || !m_touchEnabled || !isAncestorsVisible() || !takesTouchAt(location)) return false;
  m_touchBegan = location;
  m_touchMoved = location;
  setHighlighted(true);
  sendTouchEvent(TouchEventType::Began);
  return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
  m_touchMoved = touch->getLocation();
  // Sliding off clears the highlight and sliding back restores it while the touch stays claimed.
  setHighlighted(m_enabled && takesTouchAt(m_touchMoved));
  sendTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
  m_touchEnded = touch->getLocation();
  // Read before the highlight is cleared below. A widget disabled during the touch has already
  // lost it, so the lift reports Canceled and no click.
  const bool inside = m_highlighted;
  // sendTouchEvent() holds the widget only for its own callback; this reference also covers the
  // click that follows.
  RefPtr<Widget> keepAlive(this);
  setHighlighted(false);
  if (!inside) {
    sendTouchEvent(TouchEventType::Canceled);
    return;
  }
  sendTouchEvent(TouchEventType::Ended);
  if (m_clickCallback) {
    // Called through a copy, since the callback may replace or clear m_clickCallback while it
    // runs.
    const ClickCallback callback = m_clickCallback;
    callback(this);
  }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
  m_touchEnded = touch->getLocation();
  setHighlighted(false);
  sendTouchEvent(TouchEventType::Canceled);
}

void Widget::sendTouchEvent(TouchEventType type) {
  if (!m_touchCallback) return;
  RefPtr<Widget> keepAlive(this);
  const TouchCallback callback = m_touchCallback;  // the callback may replace itself
  callback(this, type);
}

// ---- states ----

void Widget::setHighlighted(bool highlighted) {
  if (highlighted == m_highlighted) return;
  m_highlighted = highlighted;
  onPressStateChanged();
}

void Widget::setEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  // Set directly instead of through setHighlighted(), so subclasses get one onPressStateChanged()
  // call with both states already updated.
  m_highlighted = m_highlighted && enabled;
  onPressStateChanged();
}

void Widget::setBright(bool bright) {
  if (bright == m_bright) return;
  m_bright = bright;
  onPressStateChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
  if (ignore == m_ignoreSize) return;
  m_ignoreSize = ignore;
  // With no size set before, the current one becomes the fixed size; otherwise the refresh would
  // shrink the widget to zero.
  if (!ignore && m_customSize.isZero()) m_customSize = getContentSize();
  refreshContentSize();
}

void Widget::setContentSize(const Size& size) {
  m_customSize = size;
  Size adapted;
  // While adapting to a 64x32 picture, a request for 100x50 leaves the node at 64x32, but
  // m_customSize keeps 100x50 for when adapting is turned off.
  Node::setContentSize(m_ignoreSize && getAdaptedSize(&adapted) ? adapted : size);
  onSizeChanged();
}

// ---- focus and layout ----

void Widget::setFocusEnabled(bool enabled) {
  m_focusEnabled = enabled;
  if (!enabled && g_focusedWidget == this) g_focusedWidget = nullptr;
}

void Widget::requestFocus() {
  if (m_focusEnabled) g_focusedWidget = this;
}

Widget* Widget::getFocusedWidget() { return g_focusedWidget; }

void Widget::setLayoutParameter(LinearLayoutParameter* parameter) {
  // Retained before the old one is released, so setting the same parameter again cannot destroy it
  // in between.
  if (parameter != nullptr) parameter->retain();
  if (m_layoutParameter != nullptr) m_layoutParameter->release();
  m_layoutParameter = parameter;
  if (auto* parent = dynamic_cast<Widget*>(getParent())) parent->onChildLayoutChanged();
}

}  // namespace brio
