/*
 * Stacks widget children along one axis, fills an optional background and clips drawing on
 * request. Changes to the children, flow type or size only set a dirty flag, so several changes
 * cost one pass. The next visit of a visible layout runs that pass before anything is drawn, then
 * draws either directly or inside a scissor region. Both flows get each child's scaled size,
 * anchor, margins and gravity from one helper, and move children without resizing them.
 */
#include "engine/ui/layout.h"

#include <cmath>

#include "engine/core/renderer.h"

namespace brio {

namespace {

using Gravity = LinearLayoutParameter::Gravity;

// A child's place in the flow: its drawn size and the anchor its position stands for.
struct Placement {
  Size size;
  Vec2 anchor;
  Margin margin;
  Gravity gravity = Gravity::None;
};

Placement placementOf(const Widget& child) {
  Placement p;
  const Size& content = child.getContentSize();
  // The absolute scale keeps the size positive for a child mirrored by a negative scale.
  p.size = Size(content.width * std::fabs(child.getScaleX()), content.height * std::fabs(child.getScaleY()));
  // When the anchor is ignored, the position stands for the bottom-left corner, which is anchor
  // (0, 0).
  p.anchor = child.isIgnoreAnchorPointForPosition() ? Vec2() : child.getAnchorPoint();
  if (const LinearLayoutParameter* parameter = child.getLayoutParameter()) {
    p.margin = parameter->getMargin();
    p.gravity = parameter->getGravity();
  }
  return p;
}

}  // namespace

Layout* Layout::create() { return createAutoreleased<Layout>(); }

bool Layout::init() {
  if (!Widget::init()) return false;
  setAnchorPoint(Vec2());
  ignoreContentAdaptWithSize(false);
  return true;
}

void Layout::setLayoutType(Type type) {
  if (type == m_type) return;
  m_type = type;
  m_layoutDirty = true;
}

void Layout::addChild(Node* child, int localZOrder) {
  Widget::addChild(child, localZOrder);
  m_layoutDirty = true;
}

void Layout::removeChild(Node* child, bool cleanup) {
  Widget::removeChild(child, cleanup);
  m_layoutDirty = true;
}

void Layout::removeAllChildren() {
  Widget::removeAllChildren();
  m_layoutDirty = true;
}

// ---- flow ----

void Layout::forceDoLayout() {
  // Cleared before the pass, so a request made while children are being placed is kept for the
  // next visit.
  m_layoutDirty = false;
  switch (m_type) {
    case Type::Vertical: layOutVertically(); break;
    case Type::Horizontal: layOutHorizontally(); break;
    case Type::Absolute: break;
  }
}

void Layout::layOutVertically() {
  const Size& size = getContentSize();
  // y points up, so the flow starts at the full height and moves down. With height 300, a child 50
  // high with margins 10 above and 5 below gets bottom 240, and the next one starts at 235.
  float top = size.height;
  for (Node* node : getChildren()) {
    auto* child = dynamic_cast<Widget*>(node);
    if (child == nullptr) continue;
    const Placement p = placementOf(*child);
    float left = p.margin.left;
    if (p.gravity == Gravity::Right) {
      left = size.width - p.margin.right - p.size.width;
    } else if (p.gravity == Gravity::CenterHorizontal) {
      // Centres in the space left between the margins: width 200, margins 10 and 30 and a child 60
      // wide give 10 + 100 * 0.5 = 60.
      left = p.margin.left + (size.width - p.margin.left - p.margin.right - p.size.width) * 0.5f;
    }
    const float bottom = top - p.margin.top - p.size.height;
    child->setPosition(left + p.anchor.x * p.size.width, bottom + p.anchor.y * p.size.height);
    top = bottom - p.margin.bottom;
  }
}

void Layout::layOutHorizontally() {
  const Size& size = getContentSize();
  float right = 0.f;
  for (Node* node : getChildren()) {
    auto* child = dynamic_cast<Widget*>(node);
    if (child == nullptr) continue;
    const Placement p = placementOf(*child);
    float bottom = size.height - p.margin.top - p.size.height;
    if (p.gravity == Gravity::Bottom) {
      bottom = p.margin.bottom;
    } else if (p.gravity == Gravity::CenterVertical) {
      bottom = p.margin.bottom + (size.height - p.margin.top - p.margin.bottom - p.size.height) * 0.5f;
    }
    // Adjoining margins add up, they do not overlap: a right margin of 4 and a next left margin of
    // 8 leave 12 points.
    const float left = right + p.margin.left;
    child->setPosition(left + p.anchor.x * p.size.width, bottom + p.anchor.y * p.size.height);
    right = left + p.size.width + p.margin.right;
  }
}

// ---- drawing ----

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!isVisible()) return;
  if (m_layoutDirty) forceDoLayout();
  if (m_clippingEnabled) {
    visitClipped(renderer, parentTransform, parentFlags);
  } else {
    Widget::visit(renderer, parentTransform, parentFlags);
  }
}

void Layout::visitClipped(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  const Size& size = getContentSize();
  // Computed here because the clip must be known before the base visit adds the drawing commands
  // that it encloses.
  const Rect world = (parentTransform * getNodeToParentTransform()).transformRect(Rect(Vec2(), size));
  m_clipScissor.addCommands(renderer, getGlobalZOrder(), world,
                            [&] { Widget::visit(renderer, parentTransform, parentFlags); });
}

void Layout::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  const Size& size = getContentSize();
  if (m_backGroundType != BackGroundColorType::Solid || size.width <= 0.f || size.height <= 0.f) return;
  const unsigned alpha = unsigned(m_backGroundOpacity) * getDisplayedOpacity() / 255u;
  if (alpha == 0) return;
  const Color3B& c = m_backGroundColor;
  // The blend mode expects premultiplied colour, so each channel is scaled by alpha. Opacity 128
  // on a layout displayed at 128 gives alpha 64, and white becomes (64, 64, 64, 64).
  const Color4B color(uint8_t(c.r * alpha / 255), uint8_t(c.g * alpha / 255), uint8_t(c.b * alpha / 255),
                      uint8_t(alpha));
  const auto corner = [&](QuadVertex& vertex, float x, float y) {
    const Vec2 p = transform.transformPoint(Vec2(x, y));
    vertex = QuadVertex{p.x, p.y, 0.f, color, 0.5f, 0.5f};
  };
  corner(m_backGroundQuad.bl, 0.f, 0.f);
  corner(m_backGroundQuad.br, size.width, 0.f);
  corner(m_backGroundQuad.tl, 0.f, size.height);
  corner(m_backGroundQuad.tr, size.width, size.height);
  // The command gets a pointer to the member quad, not to a local, so the vertices outlast this
  // call.
  m_backGroundCommand.init(getGlobalZOrder(), 0, nullptr, BlendFunc::kAlphaPremultiplied, &m_backGroundQuad, 1);
  renderer->addCommand(&m_backGroundCommand);
}

}  // namespace brio
