#include "engine/core/renderer.h"

namespace brio {

Renderer::~Renderer() = default;

void Renderer::drawSolidRect(const Mat4&, const Rect&, const Color4F&) {}

void NullRenderer::beginFrame() {
  drawCalls_ = 0;
  ++framesBegun_;
}

void NullRenderer::endFrame() { ++framesEnded_; }

void NullRenderer::drawSolidRect(const Mat4&, const Rect&, const Color4F&) { ++drawCalls_; }

}  // namespace brio
