// What the director drives to draw a frame, and a renderer that draws nothing (tests, headless runs).
#pragma once

#include "engine/core/mat4.h"
#include "engine/core/types.h"

namespace brio {

class RenderCommand;  // defined by the GL backend (engine/render/render_command.h)

// Engine thread only. Drawing nodes receive the renderer in Node::draw() and submit their work to it.
class Renderer {
 public:
  virtual ~Renderer();

  // Called by the director before the scene is visited, and after the notification node has been visited.
  virtual void beginFrame() = 0;
  virtual void endFrame() = 0;
  // Draw calls issued since the last beginFrame().
  virtual int drawCallCount() const = 0;

  // Fills rect (node space) transformed by transform with a flat colour (transition overlays). Default: nothing.
  virtual void drawSolidRect(const Mat4& transform, const Rect& rect, const Color4F& color);
  // Takes a drawing node's command (quads, custom GL work, group markers); the renderer copies what it needs before
  // returning. Default: ignored (the null renderer draws nothing).
  virtual void addCommand(RenderCommand* command) {}
};

// Counts frames and submissions and draws nothing.
class NullRenderer : public Renderer {
 public:
  void beginFrame() override;
  void endFrame() override;
  int drawCallCount() const override { return m_drawCalls; }
  void drawSolidRect(const Mat4& transform, const Rect& rect, const Color4F& color) override;

  long long framesBegun() const { return m_framesBegun; }
  long long framesEnded() const { return m_framesEnded; }

 private:
  int m_drawCalls = 0;
  long long m_framesBegun = 0;
  long long m_framesEnded = 0;
};

}  // namespace brio
