#include "engine/render/clipping_rectangle_node.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/renderer.h"
#include "engine/render/gl_renderer.h"

namespace brio {

namespace {

// The scissor state before each open rectangle, innermost last (GL thread, while the frame is drawn).
struct ScissorState {
  GLboolean enabled;
  GLint box[4];
};
std::vector<ScissorState>& savedScissors() {
  static std::vector<ScissorState> states;
  return states;
}

// World rectangle to frame-buffer pixels through the renderer's projection and viewport.
void pixelBox(const GLRenderer& renderer, const Rect& world, GLint box[4]) {
  const Mat4& projection = renderer.getProjection();
  const Vec2 a = projection.transformPoint(Vec2(world.getMinX(), world.getMinY()));
  const Vec2 b = projection.transformPoint(Vec2(world.getMaxX(), world.getMaxY()));
  auto toPixelX = [&](float ndc) {
    return renderer.getViewportX() + std::lround((ndc + 1.f) * 0.5f * float(renderer.getViewportWidth()));
  };
  auto toPixelY = [&](float ndc) {
    return renderer.getViewportY() + std::lround((ndc + 1.f) * 0.5f * float(renderer.getViewportHeight()));
  };
  const long x0 = std::min(toPixelX(a.x), toPixelX(b.x));
  const long x1 = std::max(toPixelX(a.x), toPixelX(b.x));
  const long y0 = std::min(toPixelY(a.y), toPixelY(b.y));
  const long y1 = std::max(toPixelY(a.y), toPixelY(b.y));
  box[0] = GLint(x0);
  box[1] = GLint(y0);
  box[2] = GLint(x1 - x0);
  box[3] = GLint(y1 - y0);
}

void beginScissor(const GLRenderer& renderer, const Rect& world) {
  ScissorState saved{};
  saved.enabled = glIsEnabled(GL_SCISSOR_TEST);
  glGetIntegerv(GL_SCISSOR_BOX, saved.box);
  savedScissors().push_back(saved);
  GLint box[4];
  pixelBox(renderer, world, box);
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

void endScissor() {
  if (savedScissors().empty()) return;
  const ScissorState saved = savedScissors().back();
  savedScissors().pop_back();
  glScissor(saved.box[0], saved.box[1], saved.box[2], saved.box[3]);
  if (saved.enabled) {
    glEnable(GL_SCISSOR_TEST);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

}  // namespace

ClippingRectangleNode* ClippingRectangleNode::create() { return createAutoreleased<ClippingRectangleNode>(); }

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& region) {
  ClippingRectangleNode* node = create();
  if (node != nullptr) node->setClippingRegion(region);
  return node;
}

void ClippingRectangleNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!isVisible()) return;
  if (!m_enabled) {
    Node::visit(renderer, parentTransform, parentFlags);
    return;
  }
  const Rect world = (parentTransform * getNodeToParentTransform()).transformRect(m_region);
  // The scissor set-up, the children and the reset keep this order whatever the children's global z: the children
  // are sorted inside a group of their own.
  GroupBeginCommand group(getGlobalZOrder());
  renderer->addCommand(&group);
  m_beginCommand.init(0.f, [world](GLRenderer& gl) { beginScissor(gl, world); });
  renderer->addCommand(&m_beginCommand);
  GroupBeginCommand children(0.f);
  renderer->addCommand(&children);
  Node::visit(renderer, parentTransform, parentFlags);
  GroupEndCommand end;
  renderer->addCommand(&end);
  m_endCommand.init(0.f, [](GLRenderer&) { endScissor(); });
  renderer->addCommand(&m_endCommand);
  renderer->addCommand(&end);
}

}  // namespace brio
