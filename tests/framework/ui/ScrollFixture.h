// Fixture of the scroll view, holder and recycling list tests: the button fixture's scene and synthetic touches, a
// scroll view of 300 x 300 points with its bottom-left corner at kViewCorner, drags of several steps with a frame
// between steps, and wheel events; the class-wide cell defaults are put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "ButtonFixture.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_mouse.h"
#include "framework/ui/ScrollContainer.h"
#include "framework/ui/ScrollContainerCell.h"
#include "framework/ui/ScrollInnerContainerNormal.h"
#include "framework/ui/ScrollInnerContainerRecycled.h"

namespace ui_test {

constexpr float kViewSide = 300.f;
const brio::Vec2 kViewCorner(100.f, 100.f);
// The view's centre in the scene.
const brio::Vec2 kViewCentre = kViewCorner + brio::Vec2(kViewSide / 2.f, kViewSide / 2.f);

class ScrollTest : public ButtonTest {
 protected:
  void TearDown() override {
    ScrollContainerCell::setDefaultSize(brio::Size(100.f, 100.f));
    ScrollContainerCell::setDefaultMargin(ScrollContainerMargin());
    ButtonTest::TearDown();
  }

  // A scroll view of kViewSide x kViewSide at kViewCorner in the scene (entered).
  ScrollContainer* addScroll(const brio::Size& inner, ScrollInnerContainer* holder = nullptr) {
    ScrollContainer* scroll = ScrollContainer::create(brio::Size(kViewSide, kViewSide), inner, holder);
    EXPECT_NE(scroll, nullptr);
    scroll->setPosition(kViewCorner);
    m_scene->addChild(scroll);
    return scroll;
  }

  // A finger from `from` by `by` in `steps` equal moves, a frame of dt after each, then lifted.
  static void drag(const brio::Vec2& from, const brio::Vec2& by, int steps = 1, float dt = kri_test::kFrameSeconds,
                   bool lift = true) {
    began(from);
    for (int i = 1; i <= steps; ++i) {
      moved(from + by * (float(i) / float(steps)));
      kri_test::pumpFrames(1, dt);
    }
    if (lift) ended(from + by);
  }

  static void wheel(float steps, const brio::Vec2& at = kViewCentre) {
    brio::EventMouse event(brio::EventMouse::Kind::Scroll, at);
    event.setScrollData(0.f, steps);
    brio::Director::getInstance().getEventDispatcher()->dispatchEvent(&event);
  }

  // Frames of 1/60 s until the view rests (at most seconds of them).
  static void settle(const ScrollContainer* scroll, float seconds = 5.f) {
    for (int i = 0; i < int(seconds * 60.f) && (scroll->isInMoved() || scroll->isScaleBouncing()); ++i) {
      kri_test::pumpFrames(1);
    }
  }

  static brio::Vec2 innerPos(const ScrollContainer* scroll) { return scroll->getInnerContainer()->getPosition(); }
};

}  // namespace ui_test
