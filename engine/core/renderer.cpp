/*
 * Supplies a solid fill that draws nothing by default, and a renderer that counts calls;
 * beginFrame() resets only the draw calls.
 */
#include "engine/core/renderer.h"

namespace brio {

Renderer::~Renderer() = default;

void Renderer::drawSolidRect(const Mat4&, const Rect&, const Color4F&) {}

void NullRenderer::beginFrame() {
  m_drawCalls = 0;
  ++m_framesBegun;
}

void NullRenderer::endFrame() { ++m_framesEnded; }

void NullRenderer::drawSolidRect(const Mat4&, const Rect&, const Color4F&) { ++m_drawCalls; }

}  // namespace brio
