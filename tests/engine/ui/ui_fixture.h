// Fixture of the widget tests: a fresh director with the null renderer and a running scene of 960 x 640 points
// (one point a window pixel), and touches given in scene points.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/ui/widget.h"
#include "support/frames.h"

namespace brio::test {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::resetForTests();
    m_scene = kri_test::runNewScene();
  }
  void TearDown() override { Director::resetForTests(); }

  static Director* director() { return &Director::getInstance(); }

  // Touch phases at a scene point (the director takes window pixels, y down).
  static void touchBegan(const Vec2& point, int id = 1) { director()->dispatchTouchBegan(id, window(point)); }
  static void touchMoved(const Vec2& point, int id = 1) { director()->dispatchTouchMoved(id, window(point)); }
  static void touchEnded(const Vec2& point, int id = 1) { director()->dispatchTouchEnded(id, window(point)); }
  static void touchCancelled(const Vec2& point, int id = 1) { director()->dispatchTouchCancelled(id, window(point)); }
  static void tap(const Vec2& point) {
    touchBegan(point);
    touchEnded(point);
  }

  // A touch-enabled widget of the given size whose bottom-left corner is at origin, added to parent (the scene
  // when null); its touch and click callbacks append "<name>:<event>" to m_trace.
  Widget* addWidget(const std::string& name, const Rect& box, Node* parent = nullptr) {
    Widget* widget = Widget::create();
    widget->setName(name);
    widget->setAnchorPoint(Vec2());
    widget->setPosition(box.origin);
    widget->setContentSize(box.size);
    widget->setTouchEnabled(true);
    trackTouches(widget);
    (parent != nullptr ? parent : m_scene)->addChild(widget);
    return widget;
  }

  void trackTouches(Widget* widget) {
    const std::string name = widget->getName();
    widget->addTouchEventListener([this, name](Ref*, Widget::TouchEventType type) {
      static const char* const kNames[] = {"began", "moved", "ended", "canceled"};
      m_trace.push_back(name + ":" + kNames[int(type)]);
    });
    widget->addClickEventListener([this, name](Ref*) { m_trace.push_back(name + ":click"); });
  }

  Scene* m_scene = nullptr;
  std::vector<std::string> m_trace;

 private:
  static Vec2 window(const Vec2& point) { return Vec2(point.x, director()->getFrameSize().height - point.y); }
};

}  // namespace brio::test
