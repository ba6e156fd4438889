/*
 * Sends touches through the director to widgets in a running scene and checks which widget takes
 * them, what its callbacks report and when it looks pressed. The fixture's callbacks and the
 * backstop listener write to one shared m_trace, so a single comparison proves both the order of
 * events and the absence of others. Further tests cover removal during a callback, re-adding,
 * clipping by a parent and the one focus shared by the widgets.
 */
#include "engine/ui/widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_touch.h"
#include "engine/ui/layout.h"
#include "ui_fixture.h"

namespace brio {
namespace {

using Trace = std::vector<std::string>;

class WidgetTest : public test::UiTest {
 protected:
  // A listener behind every widget that records the touches that reach it.
  void addBackstop() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch*, Event*) {
      m_trace.push_back("backstop:began");
      // Claims the touch, but no callback is set for its end, so a whole tap leaves one backstop
      // entry.
      return true;
    };
    // Priority 1 has to place this listener after the widgets in the scene; otherwise it would
    // also record touches that a widget swallows.
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
  }
};

TEST_F(WidgetTest, TapInsideSendsBeganEndedAndClick) {
  Widget* button = addWidget("w", Rect(100, 100, 50, 40));
  touchBegan(Vec2(120, 120));
  EXPECT_TRUE(button->isHighlighted());
  // One point away from the start, so that the began and end positions can be told apart below.
  touchEnded(Vec2(121, 121));
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(m_trace, (Trace{"w:began", "w:ended", "w:click"}));
  EXPECT_EQ(button->getTouchBeganPosition(), Vec2(120, 120));
  EXPECT_EQ(button->getTouchEndPosition(), Vec2(121, 121));
}

TEST_F(WidgetTest, WidgetThatCannotTakeTheTouchLetsItPass) {
  struct Case {
    const char* name;
    Vec2 point;
    std::function<void(Widget*, Node* parent)> setUp;
  };
  // The widget covers (100, 100) to (150, 140), so the first two points miss it narrowly. The
  // other rows tap inside it, where only the changed state can let the touch pass.
  const Case cases[] = {
      {"outside", Vec2(99, 120), [](Widget*, Node*) {}},
      {"above the top edge", Vec2(120, 140.5f), [](Widget*, Node*) {}},
      {"disabled", Vec2(120, 120), [](Widget* w, Node*) { w->setEnabled(false); }},
      {"touch off", Vec2(120, 120), [](Widget* w, Node*) { w->setTouchEnabled(false); }},
      {"hidden", Vec2(120, 120), [](Widget* w, Node*) { w->setVisible(false); }},
      {"hidden parent", Vec2(120, 120), [](Widget*, Node* parent) { parent->setVisible(false); }},
  };
  addBackstop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own parent; removing it at the end takes the widget along, so no widget of
    // an earlier row can answer the next tap.
    Node* parent = Node::create();
    m_scene->addChild(parent);
    Widget* widget = addWidget("w", Rect(100, 100, 50, 40), parent);
    c.setUp(widget, parent);
    m_trace.clear();
    tap(c.point);
    EXPECT_EQ(m_trace, (Trace{"backstop:began"}));
    parent->removeFromParent();
  }
}

TEST_F(WidgetTest, EdgesOfTheContentRectangleCount) {
  Widget* widget = addWidget("w", Rect(100, 100, 50, 40));
  widget->setScale(2.f);  // around its bottom-left anchor: covers (100, 100) to (200, 180)
  // Two exact opposite corners, then a point near the right edge. Unscaled, the widget would end
  // at x = 150 and miss the last two.
  for (const Vec2& point : {Vec2(100, 100), Vec2(200, 180), Vec2(199, 101)}) {
    m_trace.clear();
    tap(point);
    EXPECT_EQ(m_trace, (Trace{"w:began", "w:ended", "w:click"})) << point.x << "," << point.y;
  }
}

TEST_F(WidgetTest, FrontWidgetSwallowsUnlessTold) {
  Widget* back = addWidget("back", Rect(0, 0, 200, 200));
  // Added after the back widget and inside its area, so it is asked first, and (60, 60) lies in
  // both.
  Widget* front = addWidget("front", Rect(50, 50, 50, 50));
  tap(Vec2(60, 60));
  EXPECT_EQ(m_trace, (Trace{"front:began", "front:ended", "front:click"}));

  front->setSwallowTouches(false);
  m_trace.clear();
  tap(Vec2(60, 60));
  // Each phase runs from front to back, and a widget's click directly follows its own end, so
  // "front:click" comes before "back:ended".
  EXPECT_EQ(m_trace, (Trace{"front:began", "back:began", "front:ended", "front:click", "back:ended", "back:click"}));
  EXPECT_TRUE(back->isSwallowTouches());
}

TEST_F(WidgetTest, LiftingOutsideCancelsAndComingBackRestoresThePress) {
  Widget* widget = addWidget("w", Rect(100, 100, 50, 40));
  touchBegan(Vec2(110, 110));
  // Outside the widget the press look goes, but the touch still belongs to it: all three moves are
  // reported, and the place of the lift decides between a click and a cancel.
  touchMoved(Vec2(300, 300));
  EXPECT_FALSE(widget->isHighlighted());
  touchMoved(Vec2(111, 111));
  EXPECT_TRUE(widget->isHighlighted());
  touchMoved(Vec2(300, 300));
  touchEnded(Vec2(300, 300));
  EXPECT_EQ(m_trace, (Trace{"w:began", "w:moved", "w:moved", "w:moved", "w:canceled"}));

  m_trace.clear();
  touchBegan(Vec2(110, 110));
  // The point is inside, yet a cancelled touch gives neither an end nor a click.
  touchCancelled(Vec2(110, 110));
  EXPECT_EQ(m_trace, (Trace{"w:began", "w:canceled"}));
  EXPECT_FALSE(widget->isHighlighted());
}

TEST_F(WidgetTest, DisablingDuringATouchEndsItWithoutClick) {
  Widget* widget = addWidget("w", Rect(100, 100, 50, 40));
  touchBegan(Vec2(110, 110));
  widget->setEnabled(false);
  EXPECT_FALSE(widget->isHighlighted());
  touchEnded(Vec2(110, 110));
  // Read only after the lift, so this fixes that one cancel is reported and no click, not which of
  // the two calls reports it.
  EXPECT_EQ(m_trace, (Trace{"w:began", "w:canceled"}));
}

TEST_F(WidgetTest, ClickCallbackMayRemoveTheWidget) {
  Widget* widget = addWidget("w", Rect(100, 100, 50, 40));
  // Takes the place of the fixture's click callback, which is why the trace has no "w:click".
  widget->addClickEventListener([this](Ref* sender) {
    // The widget is still handling its touch here, so it must stay alive until that returns,
    // although the scene lets go of it.
    static_cast<Node*>(sender)->removeFromParent();
    m_trace.push_back("removed");
  });
  tap(Vec2(110, 110));
  EXPECT_EQ(m_trace, (Trace{"w:began", "w:ended", "removed"}));
  EXPECT_EQ(m_scene->getChildrenCount(), 0u);
  // Runs a frame after the removal, to show that nothing still depends on the widget.
  director()->mainLoop(0.f);
}

TEST_F(WidgetTest, TouchesWorkAgainAfterCleanupAndReAdding) {
  Widget* widget = addWidget("w", Rect(100, 100, 50, 40));
  // Holds the widget while it has no parent; released only once the scene owns it again.
  widget->retain();
  widget->removeFromParent();  // cleans up: the dispatcher forgets the listener
  tap(Vec2(110, 110));
  EXPECT_TRUE(m_trace.empty());
  m_scene->addChild(widget);
  widget->release();
  // Adding the widget back must register its listener anew, and the fixture's callbacks must have
  // survived the cleanup.
  tap(Vec2(110, 110));
  EXPECT_EQ(m_trace, (Trace{"w:began", "w:ended", "w:click"}));
}

TEST_F(WidgetTest, ClippingLayoutHidesItsChildFromTouchesOutsideIt) {
  Layout* clip = Layout::create();
  clip->setPosition(100, 100);
  clip->setContentSize(Size(50, 50));
  clip->setClippingEnabled(true);
  m_scene->addChild(clip);
  addWidget("w", Rect(0, 0, 200, 200), clip);  // covers (100, 100) to (300, 300), shown only to (150, 150)
  addBackstop();
  tap(Vec2(140, 140));
  // Inside the child's 200 x 200 but outside the layout's 50 x 50, so the touch goes on to the
  // backstop. The same tap with clipping off reaches the child.
  tap(Vec2(160, 160));
  EXPECT_EQ(m_trace, (Trace{"w:began", "w:ended", "w:click", "backstop:began"}));

  clip->setClippingEnabled(false);
  m_trace.clear();
  tap(Vec2(160, 160));
  EXPECT_EQ(m_trace, (Trace{"w:began", "w:ended", "w:click"}));
}

TEST_F(WidgetTest, OneFocusedWidgetAtATime) {
  Widget* a = addWidget("a", Rect(0, 0, 10, 10));
  Widget* b = addWidget("b", Rect(20, 0, 10, 10));
  a->requestFocus();
  EXPECT_TRUE(a->isFocused());
  b->requestFocus();
  EXPECT_FALSE(a->isFocused());
  EXPECT_EQ(Widget::getFocusedWidget(), b);
  // With focus disabled, the request is ignored and does not take the focus from the other widget.
  a->setFocusEnabled(false);
  a->requestFocus();
  EXPECT_EQ(Widget::getFocusedWidget(), b);
  // The focused widget is held in static state, so leaving the scene has to clear it or a stale
  // pointer would remain.
  b->removeFromParent();
  EXPECT_EQ(Widget::getFocusedWidget(), nullptr);
}

}  // namespace
}  // namespace brio
