#include "engine/render/scissor_clip.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/renderer.h"
#include "engine/render/gl_renderer.h"

namespace brio {

namespace {

// The scissor state before each open region, innermost last (GL thread, while the frame is drawn).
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

}  // namespace

void ScissorClip::addCommands(Renderer* renderer, float globalZOrder, const Rect& world,
                              const std::function<void()>& addClipped) {
  // The scissor set-up runs first and the reset last whatever the clipped commands' global z: those are sorted
  // inside a group of their own, between the two.
  GroupBeginCommand group(globalZOrder);
  renderer->addCommand(&group);
  m_begin.init(0.f, [world](GLRenderer& gl) { pushScissor(gl, world); });
  renderer->addCommand(&m_begin);
  GroupBeginCommand clipped(0.f);
  renderer->addCommand(&clipped);
  addClipped();
  GroupEndCommand end;
  renderer->addCommand(&end);
  m_end.init(0.f, [](GLRenderer&) { popScissor(); });
  renderer->addCommand(&m_end);
  renderer->addCommand(&end);
}

}  // namespace brio
