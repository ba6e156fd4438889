// The base of the UI widgets: a node that can take touches on its content rectangle, with touch and click callbacks,
// enabled, bright and pressed states, focus, and a layout parameter read by the Layout that holds it.
#pragma once

#include <functional>

#include "engine/core/node.h"
#include "engine/ui/linear_layout_parameter.h"

namespace brio {

class EventListenerTouchOneByOne;
class Event;
class Touch;

// Engine thread only. Touches are off until setTouchEnabled(true); they then arrive through the director's event
// dispatcher at the widget's scene-graph priority (front-most first). A touch is claimed when it begins on the
// content rectangle (edges included) of an enabled widget whose ancestors are all visible, and, inside a clipping
// Layout, on the visible part; a claimed touch is swallowed (not passed to listeners behind) unless
// setSwallowTouches(false). Anchor point (0.5, 0.5).
class Widget : public Node {
 public:
  enum class TouchEventType { Began, Moved, Ended, Canceled };
  // Where a texture name is looked up: an image file, or a frame of the SpriteFrameCache.
  enum class TextureResType { Local = 0, Plist = 1 };

  // sender is the widget. Ended comes when the finger lifts on the widget, Canceled when it lifts elsewhere or the
  // touch is cancelled. Callbacks may remove or destroy the widget's parent; the widget lives until they return.
  using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
  // After Ended, when the touch that began on the widget also ends on it.
  using ClickCallback = std::function<void(Ref* sender)>;

  static Widget* create();
  ~Widget() override;
  bool init() override;

  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return m_touchEnabled; }
  // Default true.
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const { return m_swallowTouches; }
  // A disabled widget claims no touch and drops its pressed state. Subclasses extend it.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return m_enabled; }
  // The normal (true) or dimmed look; subclasses show it in onPressStateChanged(). Default true.
  void setBright(bool bright);
  bool isBright() const { return m_bright; }
  // True while a claimed touch is down on the widget.
  bool isHighlighted() const { return m_highlighted; }

  // One callback of each kind; a new one replaces the old, an empty one clears it.
  void addTouchEventListener(TouchCallback callback) { m_touchCallback = std::move(callback); }
  void addClickEventListener(ClickCallback callback) { m_clickCallback = std::move(callback); }

  // worldPoint (GL points) lies on the content rectangle, edges included.
  virtual bool hitTest(const Vec2& worldPoint) const;
  // Every clipping Layout above the widget shows worldPoint.
  bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
  // World locations of the current or last touch's phases.
  const Vec2& getTouchBeganPosition() const { return m_touchBegan; }
  const Vec2& getTouchMovePosition() const { return m_touchMoved; }
  const Vec2& getTouchEndPosition() const { return m_touchEnded; }

  // True (the default): a widget that shows a picture or text takes the size of what it shows, and a size set with
  // setContentSize is only remembered. False: the size set is kept and the picture or text is fitted to it (when
  // no size was ever set, the current one is kept). Widgets without a picture or text always take the size set.
  void ignoreContentAdaptWithSize(bool ignore);
  bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }
  void setContentSize(const Size& size) override;

  // At most one widget has the focus. Focus is enabled by default; requestFocus() on a widget without it does
  // nothing. A destroyed or cleaned-up widget gives the focus up.
  void setFocusEnabled(bool enabled);
  bool isFocusEnabled() const { return m_focusEnabled; }
  void requestFocus();
  bool isFocused() const { return getFocusedWidget() == this; }
  static Widget* getFocusedWidget();

  // Retained; null removes it. The parent Layout re-lays out its children before the next draw.
  void setLayoutParameter(LinearLayoutParameter* parameter);
  LinearLayoutParameter* getLayoutParameter() const { return m_layoutParameter; }

  // Registers the touch listener again after a cleanup when touches are on.
  void onEnter() override;
  void cleanup() override;

 protected:
  // The touch handlers; overrides call the base to keep the states and callbacks.
  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);
  // Enabled, bright or pressed state changed: show the matching look.
  virtual void onPressStateChanged() {}
  // The size of what the widget shows, when it adapts to it (see ignoreContentAdaptWithSize); false when it shows
  // nothing that has a size.
  virtual bool getAdaptedSize(Size* size) const { return false; }
  // Applies the size rule again after what the widget shows changed; calls onSizeChanged().
  void refreshContentSize() { setContentSize(m_customSize); }
  // The content size changed: fit the renderers to it.
  virtual void onSizeChanged() {}
  // A child's layout parameter changed (Layout re-lays out).
  virtual void onChildLayoutChanged() {}
  // Children are drawn and touched only inside the content rectangle (clipping Layout).
  virtual bool isClippingChildren() const { return false; }

  void sendTouchEvent(TouchEventType type);
  void setHighlighted(bool highlighted);

 private:
  void registerTouchListener();
  void dropTouchListener();
  bool isAncestorsVisible() const;
  bool takesTouchAt(const Vec2& worldPoint) const;

  EventListenerTouchOneByOne* m_touchListener = nullptr;  // retained while touches are on
  bool m_touchEnabled = false;
  bool m_swallowTouches = true;
  bool m_enabled = true;
  bool m_bright = true;
  bool m_highlighted = false;
  bool m_ignoreSize = true;
  bool m_focusEnabled = true;
  TouchCallback m_touchCallback;
  ClickCallback m_clickCallback;
  Vec2 m_touchBegan;
  Vec2 m_touchMoved;
  Vec2 m_touchEnded;
  Size m_customSize;                                   // the size last set
  LinearLayoutParameter* m_layoutParameter = nullptr;  // retained
};

}  // namespace brio
