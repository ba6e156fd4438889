#include "engine/ui/layout.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/renderer.h"
#include "engine/render/gl_renderer.h"

namespace brio {

namespace {

using Gravity = LinearLayoutParameter::Gravity;

// The scissor state before each open clipping layout, innermost last (GL thread, while the frame is drawn).
struct SavedScissor {
  GLboolean enabled;
  GLint box[4];
};

std::vector<SavedScissor>& savedScissors() {
  static std::vector<SavedScissor> saved;
  return saved;
}

// A world rectangle in frame-buffer pixels, through the renderer's projection and viewport: x, y, width, height.
void toPixelBox(const GLRenderer& renderer, const Rect& world, GLint box[4]) {
  const Mat4& projection = renderer.getProjection();
  const Vec2 a = projection.transformPoint(Vec2(world.getMinX(), world.getMinY()));
  const Vec2 b = projection.transformPoint(Vec2(world.getMaxX(), world.getMaxY()));
  const auto pixel = [](float ndc, int origin, int extent) {
    return GLint(origin + std::lround((ndc + 1.f) * 0.5f * float(extent)));
  };
  const GLint x0 = pixel(std::min(a.x, b.x), renderer.getViewportX(), renderer.getViewportWidth());
  const GLint x1 = pixel(std::max(a.x, b.x), renderer.getViewportX(), renderer.getViewportWidth());
  const GLint y0 = pixel(std::min(a.y, b.y), renderer.getViewportY(), renderer.getViewportHeight());
  const GLint y1 = pixel(std::max(a.y, b.y), renderer.getViewportY(), renderer.getViewportHeight());
  box[0] = x0;
  box[1] = y0;
  box[2] = x1 - x0;
  box[3] = y1 - y0;
}

void pushScissor(const GLRenderer& renderer, const Rect& world) {
  SavedScissor saved{};
  saved.enabled = glIsEnabled(GL_SCISSOR_TEST);
  glGetIntegerv(GL_SCISSOR_BOX, saved.box);
  savedScissors().push_back(saved);
  GLint box[4];
  toPixelBox(renderer, world, box);
  if (saved.enabled) {
    const GLint x0 = std::max(box[0], saved.box[0]);
    const GLint y0 = std::max(box[1], saved.box[1]);
    const GLint x1 = std::min(box[0] + box[2], saved.box[0] + saved.box[2]);
    const GLint y1 = std::min(box[1] + box[3], saved.box[1] + saved.box[3]);
    box[0] = x0;
    box[1] = y0;
    box[2] = std::max(0, x1 - x0);
    box[3] = std::max(0, y1 - y0);
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(box[0], box[1], box[2], box[3]);
}

void popScissor() {
  if (savedScissors().empty()) return;
  const SavedScissor saved = savedScissors().back();
  savedScissors().pop_back();
  glScissor(saved.box[0], saved.box[1], saved.box[2], saved.box[3]);
  if (saved.enabled) {
    glEnable(GL_SCISSOR_TEST);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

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
  p.size = Size(content.width * std::fabs(child.getScaleX()), content.height * std::fabs(child.getScaleY()));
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
  m_layoutDirty = false;
  switch (m_type) {
    case Type::Vertical: layOutVertically(); break;
    case Type::Horizontal: layOutHorizontally(); break;
    case Type::Absolute: break;
  }
}

void Layout::layOutVertically() {
  const Size& size = getContentSize();
  float top = size.height;
  for (Node* node : getChildren()) {
    auto* child = dynamic_cast<Widget*>(node);
    if (child == nullptr) continue;
    const Placement p = placementOf(*child);
    float left = p.margin.left;
    if (p.gravity == Gravity::Right) {
      left = size.width - p.margin.right - p.size.width;
    } else if (p.gravity == Gravity::CenterHorizontal) {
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
  const Rect world = (parentTransform * getNodeToParentTransform()).transformRect(Rect(Vec2(), size));
  // The scissor set-up runs first and the reset last whatever the children's global z: the children are sorted
  // inside a group of their own, between the two.
  GroupBeginCommand group(getGlobalZOrder());
  renderer->addCommand(&group);
  m_clipBeginCommand.init(0.f, [world](GLRenderer& gl) { pushScissor(gl, world); });
  renderer->addCommand(&m_clipBeginCommand);
  GroupBeginCommand children(0.f);
  renderer->addCommand(&children);
  Widget::visit(renderer, parentTransform, parentFlags);
  GroupEndCommand end;
  renderer->addCommand(&end);
  m_clipEndCommand.init(0.f, [](GLRenderer&) { popScissor(); });
  renderer->addCommand(&m_clipEndCommand);
  renderer->addCommand(&end);
}

void Layout::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  const Size& size = getContentSize();
  if (m_backGroundType != BackGroundColorType::Solid || size.width <= 0.f || size.height <= 0.f) return;
  const unsigned alpha = unsigned(m_backGroundOpacity) * getDisplayedOpacity() / 255u;
  if (alpha == 0) return;
  const Color3B& c = m_backGroundColor;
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
  m_backGroundCommand.init(getGlobalZOrder(), 0, nullptr, BlendFunc::kAlphaPremultiplied, &m_backGroundQuad, 1);
  renderer->addCommand(&m_backGroundCommand);
}

}  // namespace brio
