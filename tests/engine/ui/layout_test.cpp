#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include "engine/render/layer_color.h"
#include "engine/render/render_fixture.h"
#include "ui_fixture.h"

namespace brio {
namespace {

using Gravity = LinearLayoutParameter::Gravity;

struct ChildSpec {
  Size size;
  Vec2 anchor;
  float scale;
  Gravity gravity;
  Margin margin;
  Vec2 expected;  // position after the flow
};

class LayoutFlowTest : public test::UiTest {
 protected:
  Layout* makeLayout(Layout::Type type, const Size& size) {
    Layout* layout = Layout::create();
    layout->setLayoutType(type);
    layout->setContentSize(size);
    m_scene->addChild(layout);
    return layout;
  }

  static Widget* addChild(Layout* layout, const ChildSpec& spec) {
    Widget* child = Widget::create();
    child->setContentSize(spec.size);
    child->setAnchorPoint(spec.anchor);
    child->setScale(spec.scale);
    LinearLayoutParameter* parameter = LinearLayoutParameter::create();
    parameter->setGravity(spec.gravity);
    parameter->setMargin(spec.margin);
    child->setLayoutParameter(parameter);
    layout->addChild(child);
    return child;
  }

  static void expectPositions(Layout* layout, const std::vector<ChildSpec>& specs) {
    for (size_t i = 0; i < specs.size(); ++i) {
      const Vec2& at = layout->getChildren()[i]->getPosition();
      EXPECT_FLOAT_EQ(at.x, specs[i].expected.x) << "child " << i;
      EXPECT_FLOAT_EQ(at.y, specs[i].expected.y) << "child " << i;
    }
  }
};

TEST_F(LayoutFlowTest, VerticalFlowStacksDownwardsWithMarginsGravityAndAnchors) {
  // A 200 x 300 layout. Each child's bottom goes below the one before, after its top margin and the bottom margin
  // of the one before; gravity places it across the width between its side margins.
  const std::vector<ChildSpec> specs = {
      {Size(50, 20), Vec2(0, 0), 1.f, Gravity::None, Margin(5, 10, 0, 3), Vec2(5, 270)},
      {Size(40, 30), Vec2(0.5f, 0.5f), 1.f, Gravity::Right, Margin(0, 4, 8, 0), Vec2(172, 248)},
      {Size(60, 10), Vec2(0, 1), 2.f, Gravity::CenterHorizontal, Margin(10, 0, 30, 0), Vec2(30, 233)},
      {Size(10, 10), Vec2(1, 0), 1.f, Gravity::Bottom, Margin(2, 0, 0, 0), Vec2(12, 203)},  // other axis: left
  };
  Layout* layout = makeLayout(Layout::Type::Vertical, Size(200, 300));
  for (const ChildSpec& spec : specs) addChild(layout, spec);
  director()->mainLoop(0.f);
  expectPositions(layout, specs);
}

TEST_F(LayoutFlowTest, HorizontalFlowRunsRightwardsWithGravityAcrossTheHeight) {
  const std::vector<ChildSpec> specs = {
      {Size(20, 10), Vec2(0, 0), 1.f, Gravity::None, Margin(4, 6, 2, 0), Vec2(4, 84)},
      {Size(30, 20), Vec2(0.5f, 0.5f), 1.f, Gravity::Bottom, Margin(1, 0, 0, 5), Vec2(42, 15)},
      {Size(10, 40), Vec2(0, 0), 1.f, Gravity::CenterVertical, Margin(0, 10, 0, 0), Vec2(57, 25)},
  };
  Layout* layout = makeLayout(Layout::Type::Horizontal, Size(100, 100));
  for (const ChildSpec& spec : specs) addChild(layout, spec);
  layout->forceDoLayout();
  expectPositions(layout, specs);
}

TEST_F(LayoutFlowTest, FlowFollowsChangesBeforeTheNextFrame) {
  Layout* layout = makeLayout(Layout::Type::Vertical, Size(100, 100));
  Widget* first = addChild(layout, {Size(10, 10), Vec2(), 1.f, Gravity::None, Margin(), Vec2()});
  Widget* second = addChild(layout, {Size(10, 10), Vec2(), 1.f, Gravity::None, Margin(), Vec2()});
  Node* loose = Node::create();
  loose->setPosition(7, 7);
  layout->addChild(loose);
  director()->mainLoop(0.f);
  EXPECT_EQ(second->getPosition(), Vec2(0, 80));
  EXPECT_EQ(loose->getPosition(), Vec2(7, 7));  // not a widget: left alone

  layout->setContentSize(Size(100, 50));  // the top moves down
  director()->mainLoop(0.f);
  EXPECT_EQ(first->getPosition(), Vec2(0, 40));

  LinearLayoutParameter* right = LinearLayoutParameter::create();
  right->setGravity(Gravity::Right);
  second->setLayoutParameter(right);
  director()->mainLoop(0.f);
  EXPECT_EQ(second->getPosition(), Vec2(90, 30));

  layout->removeChild(first);
  director()->mainLoop(0.f);
  EXPECT_EQ(second->getPosition(), Vec2(90, 40));

  second->setContentSize(Size(10, 20));
  layout->requestDoLayout();
  director()->mainLoop(0.f);
  EXPECT_EQ(second->getPosition(), Vec2(90, 30));
}

TEST_F(LayoutFlowTest, AbsoluteLayoutKeepsPositions) {
  Layout* layout = makeLayout(Layout::Type::Absolute, Size(100, 100));
  Widget* child = addChild(layout, {Size(10, 10), Vec2(), 1.f, Gravity::Right, Margin(1, 1, 1, 1), Vec2()});
  child->setPosition(33, 44);
  director()->mainLoop(0.f);
  EXPECT_EQ(child->getPosition(), Vec2(33, 44));
}

// ---- drawing ----

class LayoutDrawTest : public test::RenderTest {
 protected:
  static constexpr test::RGBA kClear{0, 0, 0, 255};
  static constexpr test::RGBA kGreen{0, 255, 0, 255};

  Layout* addLayout(const Rect& box, Node* parent) {
    Layout* layout = Layout::create();
    layout->setPosition(box.origin);
    layout->setContentSize(box.size);
    parent->addChild(layout);
    return layout;
  }
};

TEST_F(LayoutDrawTest, SolidBackgroundFadesWithTheLayoutOpacity) {
  Layout* layout = addLayout(Rect(10, 10, 40, 30), m_scene);
  frame();
  EXPECT_TRUE(test::near(pixel(20, 20), kClear)) << pixel(20, 20);  // None draws nothing

  layout->setBackGroundColorType(Layout::BackGroundColorType::Solid);
  layout->setBackGroundColor(Color3B(255, 0, 0));
  layout->setBackGroundColorOpacity(128);
  frame();
  EXPECT_TRUE(test::near(pixel(20, 20), test::RGBA{128, 0, 0, 255})) << pixel(20, 20);
  EXPECT_TRUE(test::near(pixel(55, 20), kClear)) << pixel(55, 20);

  layout->setOpacity(128);  // 128 x 128 / 255 of red over black
  frame();
  EXPECT_TRUE(test::near(pixel(20, 20), test::RGBA{64, 0, 0, 255})) << pixel(20, 20);
}

TEST_F(LayoutDrawTest, ClippingShowsChildrenOnlyInsideNestedLayouts) {
  Layout* outer = addLayout(Rect(20, 20, 60, 40), m_scene);
  outer->setClippingEnabled(true);
  Layout* inner = addLayout(Rect(30, -10, 60, 30), outer);  // reaches past the outer's right and bottom edges
  inner->setClippingEnabled(true);
  inner->setClippingType(Layout::ClippingType::Scissor);
  LayerColor* fill = LayerColor::create(Color4B(0, 255, 0, 255), 200, 200);
  fill->setPosition(-100, -100);
  fill->setGlobalZOrder(5.f);  // drawn after everything else, still clipped
  inner->addChild(fill);
  frame();
  // Visible: x 50..79 (inner from 50, outer to 80), y 20..39 (outer from 20, inner to 40).
  struct Probe {
    int x, y;
    bool green;
  };
  const Probe probes[] = {{50, 20, true},  {79, 39, true},  {65, 30, true},  {49, 30, false},
                          {80, 30, false}, {65, 19, false}, {65, 40, false}, {100, 80, false}};
  for (const Probe& probe : probes) {
    const test::RGBA actual = pixel(probe.x, probe.y);
    EXPECT_TRUE(test::near(actual, probe.green ? kGreen : kClear)) << probe.x << "," << probe.y << " " << actual;
  }

  outer->setClippingEnabled(false);
  inner->setClippingEnabled(false);
  frame();
  EXPECT_TRUE(test::near(pixel(100, 80), kGreen)) << pixel(100, 80);
}

}  // namespace
}  // namespace brio
